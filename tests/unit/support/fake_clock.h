// A clock that moves only when told: sleeping jumps to the deadline, and the local time is
// whatever the test sets.
#pragma once

#include <ctime>

#include "base/clock.h"

namespace appgen::test {

class FakeClock : public Clock {
  public:
    [[nodiscard]] time_point now() const override { return m_now; }
    void sleepUntil(time_point deadline) override {
        if (deadline > m_now) m_now = deadline;
    }
    [[nodiscard]] std::tm localTime() const override { return m_localTime; }

    // Sets the local time from its calendar fields (month 1 to 12).
    void setLocalTime(int year, int month, int day, int hour, int minute, int second = 0) {
        m_localTime = std::tm{};
        m_localTime.tm_year = year - 1900;
        m_localTime.tm_mon = month - 1;
        m_localTime.tm_mday = day;
        m_localTime.tm_hour = hour;
        m_localTime.tm_min = minute;
        m_localTime.tm_sec = second;
    }

  private:
    time_point m_now{};
    std::tm m_localTime{};
};

} // namespace appgen::test
