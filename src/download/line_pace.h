// The pace of a real serial line: each byte takes ten bit times (a start bit, eight data
// bits, a stop bit). A pseudo-terminal passes bytes at once whatever speed is set; the
// virtual terminal uses this to answer when a real line would have let it.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>

#include "base/clock.h"

namespace appgen {

// How long `bytes` take on a line at `bitsPerSecond`; nothing for an unknown speed (0).
[[nodiscard]] constexpr Clock::time_point::duration lineTime(std::size_t bytes, int bitsPerSecond) {
    if (bitsPerSecond <= 0) return {};
    const auto nanoseconds = static_cast<long long>(bytes) * 10 * 1'000'000'000LL / bitsPerSecond;
    return std::chrono::duration_cast<Clock::time_point::duration>(
        std::chrono::nanoseconds(nanoseconds));
}

// One line shared by both directions in turn: bytes come, then the reply goes.
class LinePace {
  public:
    // Bytes that began to come at `arrival`: when the last of them would have come.
    Clock::time_point received(std::size_t bytes, int bitsPerSecond, Clock::time_point arrival) {
        m_busyUntil = std::max(m_busyUntil, arrival) + lineTime(bytes, bitsPerSecond);
        return m_busyUntil;
    }
    // A reply sent once the line is free: when it would have reached the other side whole.
    Clock::time_point replied(std::size_t bytes, int bitsPerSecond) {
        m_busyUntil += lineTime(bytes, bitsPerSecond);
        return m_busyUntil;
    }

  private:
    Clock::time_point m_busyUntil{};
};

// Sleeps that end on time: a timed sleep wakes late by the time the system takes to wake a
// thread (some 0.1 ms on a busy machine, 1 % of a block's exchange), so each sleep aims that
// much early, by the lateness of the sleeps before it.
class PunctualWake {
  public:
    explicit PunctualWake(Clock& clock) : m_clock(clock) {}

    void sleepUntil(Clock::time_point due) {
        const auto aim = due - m_lead;
        m_clock.sleepUntil(aim);
        const auto late = m_clock.now() - aim;
        m_lead = std::clamp((3 * m_lead + late) / 4, Clock::time_point::duration::zero(), MaxLead);
    }
    // How late a woken thread runs here, as the sleeps so far measured it.
    [[nodiscard]] Clock::time_point::duration lateness() const { return m_lead; }

  private:
    static constexpr Clock::time_point::duration MaxLead = std::chrono::milliseconds(1);
    Clock& m_clock;
    Clock::time_point::duration m_lead{};
};

} // namespace appgen
