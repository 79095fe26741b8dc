// The real time: the steady clock for deadlines and pauses, the local time for the
// terminal's clock. Sleeping blocks the calling thread.
#pragma once

#include "base/clock.h"

namespace appgen {

class SystemClock final : public Clock {
  public:
    [[nodiscard]] time_point now() const override;
    void sleepUntil(time_point deadline) override;
    [[nodiscard]] std::tm localTime() const override;
};

} // namespace appgen
