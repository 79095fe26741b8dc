// The seam for time: the simulator's clock and the download's deadlines and pauses. Tests use
// a fake whose sleep only moves its time, so a long time-out costs nothing.
#pragma once

#include <chrono>
#include <ctime>

namespace appgen {

class Clock {
  public:
    using time_point = std::chrono::steady_clock::time_point;
    virtual ~Clock() = default;
    [[nodiscard]] virtual time_point now() const = 0;
    virtual void sleepUntil(time_point deadline) = 0;
    // The local date and time, for the terminal's clock.
    [[nodiscard]] virtual std::tm localTime() const = 0;
};

} // namespace appgen
