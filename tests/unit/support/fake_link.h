// A scripted serial device on a FakeClock. It records what is done with it, each step stamped
// with the fake time ("t=200 write 0F"), lets bytes arrive from the far end at set times and
// hands every write to a far end written by the test. A read with nothing due jumps the
// clock to its deadline, so a time-out costs nothing.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "download/serial_link.h"
#include "support/fake_clock.h"

namespace appgen::test {

// "38400 8N1 DTR -RTS", with " CTS" and " XON" when that flow control is on.
inline std::string describeSettings(const LineSettings& s) {
    static constexpr char parity[] = {'N', 'O', 'E', 'M', 'S'};
    static constexpr const char* stop[] = {"1", "1.5", "2"};
    std::string text = std::to_string(s.bitsPerSecond) + ' ' + std::to_string(s.dataBits) +
                       parity[std::size_t(s.parity)] + stop[std::size_t(s.stopBits)];
    text += s.dtr ? " DTR" : " -DTR";
    text += s.rts ? " RTS" : " -RTS";
    if (s.ctsOutputFlow) text += " CTS";
    if (s.xonXoffOutputFlow) text += " XON";
    return text;
}

inline std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

class FakeLink : public SerialLink {
  public:
    using Bytes = std::span<const std::uint8_t>;

    struct Write {
        std::vector<std::uint8_t> bytes;
        LineSettings settings; // in force when it was written
        Clock::time_point at;
        Clock::time_point::duration allowed; // deadline - at
    };

    explicit FakeLink(FakeClock& clock) : m_clock(clock), m_start(clock.now()) {}

    // --- the script
    bool opens = true;
    // What lineSettings() reports for the open device.
    std::optional<LineSettings> reported = LineSettings{9600, 8, Parity::None, StopBits::One};
    // Settings the device refuses; nothing: it takes all.
    std::function<bool(const LineSettings&)> refuses;
    // Writes that do not get out by their deadline; nothing: all do.
    std::function<bool(Bytes)> stalls;
    // The far end: sees every write that went out, in the settings in force, and may answer
    // with arrive().
    std::function<void(FakeLink&, const Write&)> farEnd;

    // Bytes from the far end, arriving `after` from now.
    void arrive(Bytes bytes, Clock::time_point::duration after = {}) {
        // In the order of arrival: a later arrive() may come earlier.
        const auto at = m_clock.now() + after;
        auto place = std::upper_bound(m_incoming.begin(), m_incoming.end(), at,
                                      [](auto t, const Incoming& i) { return t < i.at; });
        for (const std::uint8_t b : bytes)
            place = m_incoming.insert(place, Incoming{at, b}) + 1;
    }
    void arrive(std::string_view text, Clock::time_point::duration after = {}) {
        arrive(bytesOf(text), after);
    }
    void hangUp() { m_lost = true; }

    // --- the record
    std::vector<std::string> trace;
    std::vector<Write> writes;
    LineSettings current{};
    bool isOpen = false;
    [[nodiscard]] std::size_t unread() const { return m_incoming.size(); }
    [[nodiscard]] long long elapsedMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.now() - m_start)
            .count();
    }

    // --- SerialLink
    bool open(const std::string& device) override {
        note("open " + device);
        isOpen = opens;
        return opens;
    }
    void close() override {
        note("close");
        isOpen = false;
    }
    void setQueueSizes(std::size_t in, std::size_t out) override {
        note("queues " + std::to_string(in) + ' ' + std::to_string(out));
    }
    std::optional<LineSettings> lineSettings() override {
        note("settings?");
        if (!isOpen) return std::nullopt;
        if (reported) current = *reported;
        return reported;
    }
    bool applyLineSettings(const LineSettings& s) override {
        note("apply " + describeSettings(s));
        if (!isOpen || m_lost || (refuses && refuses(s))) return false;
        current = s;
        return true;
    }
    bool write(Bytes bytes, Clock::time_point deadline) override {
        note("write " + describeWrite(bytes));
        if (!isOpen || m_lost) return false;
        if (stalls && stalls(bytes)) {
            m_clock.sleepUntil(deadline);
            return false;
        }
        writes.push_back(
            {{bytes.begin(), bytes.end()}, current, m_clock.now(), deadline - m_clock.now()});
        if (farEnd) farEnd(*this, writes.back());
        return true;
    }
    std::size_t read(std::span<std::uint8_t> into, Clock::time_point deadline) override {
        std::size_t n = 0;
        while (n < into.size()) {
            if (!m_incoming.empty() && m_incoming.front().at <= m_clock.now()) {
                into[n++] = m_incoming.front().byte;
                m_incoming.pop_front();
            } else if (m_lost) {
                break;
            } else if (!m_incoming.empty() && m_incoming.front().at <= deadline) {
                m_clock.sleepUntil(m_incoming.front().at);
            } else {
                m_clock.sleepUntil(deadline);
                break;
            }
        }
        return n;
    }
    void purge() override {
        note("purge");
        while (!m_incoming.empty() && m_incoming.front().at <= m_clock.now())
            m_incoming.pop_front();
    }
    bool lost() const override { return m_lost; }
    std::optional<OpenFailure> openFailure() const override { return failure; }
    // What the device says when it does not open.
    std::optional<OpenFailure> failure;

  private:
    struct Incoming {
        Clock::time_point at;
        std::uint8_t byte;
    };

    // Short writes byte for byte, frames by their size.
    static std::string describeWrite(Bytes bytes) {
        return bytes.size() > 8 ? std::to_string(bytes.size()) + " bytes" : describeBytes(bytes);
    }
    void note(const std::string& what) {
        trace.push_back("t=" + std::to_string(elapsedMs()) + ' ' + what);
    }

    FakeClock& m_clock;
    Clock::time_point m_start;
    std::deque<Incoming> m_incoming;
    bool m_lost = false;
};

} // namespace appgen::test
