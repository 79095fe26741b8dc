// What the download protocol counts on from a serial link, as typed test suites: the contract
// runs on the fake the protocol tests use and on each real link over a pseudo-terminal, so
// that the fake cannot drift from the real thing, nor one real link from the other. A test
// file instantiates them for its links.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/system_clock.h"
#include "download/download_protocol.h"
#include "download/posix/pseudo_terminal.h"
#include "support/fake_clock.h"
#include "support/fake_dialogs.h"
#include "support/fake_link.h"
#include "support/temp_dir.h"

namespace appgen::contract {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// Gives an empty string when the link holds no open failure, so an assertion can stream it without
// checking first.
inline std::string reasonOf(const SerialLink& link) {
    const auto failure = link.openFailure();
    return failure ? failure->reason : std::string();
}

// Copies exactly the characters of the view, with no terminator: "ORVANE\r" becomes 7 bytes.
inline Bytes bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// The way back from bytes(). It is built from the range, so a zero byte in the middle does not end
// the string.
inline std::string text(std::span<const std::uint8_t> b) {
    return {b.begin(), b.end()};
}

// The fake on its fake clock: every wait is instant.
struct FakeRig {
    // Declared before the link, which is built with a reference to it; members are constructed in
    // this order and destroyed in reverse.
    test::FakeClock clock;
    test::FakeLink link{clock};
    // With no slack, expectEndedAt() asks for the exact deadline: its lower and upper bounds fall
    // together.
    static constexpr auto Slack = 0ms; // how late a wait may end

    FakeRig() { EXPECT_TRUE(link.open("fake")); }
    void farEndSends(std::string_view s, std::chrono::milliseconds after = 0ms) {
        link.arrive(s, after);
    }
    // Joins the recorded writes from the first one on and cuts the result to n bytes. Nothing is
    // consumed, so a second call starts again at the same first byte; the pseudo-terminal's
    // version does consume.
    std::string farEndReceives(std::size_t n) {
        std::string got;
        for (const auto& w : link.writes)
            got += text(w.bytes);
        return got.substr(0, n);
    }
    void farEndHangsUp() { link.hangUp(); }
};

// A real link on the slave of a pseudo-terminal, the far end on its master.
template <class Link>
struct PtyRig {
    SystemClock clock;
    // Declared before the link, so that on destruction the link goes first, while its far end
    // still exists.
    std::unique_ptr<PseudoTerminal> pty;
    Link link;
    std::vector<std::thread> senders;
    static constexpr auto Slack = 250ms; // a busy machine wakes a thread late

    PtyRig() {
        std::string error;
        pty = PseudoTerminal::create(error);
        if (!pty) {
            // gtest's ASSERT macros return from the function and cannot be used in a constructor,
            // so the failure is recorded and the constructor left by hand.
            ADD_FAILURE() << error;
            return;
        }
        EXPECT_TRUE(link.open(pty->slavePath())) << reasonOf(link);
        EXPECT_TRUE(link.applyLineSettings({115200, 8, Parity::None, StopBits::One}));
    }
    // The delayed senders use this rig's terminal, so they must finish before the members go. A
    // std::thread destroyed while still joinable would also end the whole program.
    ~PtyRig() {
        for (auto& t : senders)
            t.join();
    }
    // The sender threads hold a pointer to this rig, so it must stay where it was built.
    PtyRig(const PtyRig&) = delete;
    PtyRig& operator=(const PtyRig&) = delete;

    void farEndSends(std::string_view s, std::chrono::milliseconds after = 0ms) {
        const Bytes b = bytes(s);
        if (after == 0ms) {
            EXPECT_TRUE(pty->write(b));
            // The tests for a purge and for a deadline already past count on the bytes having
            // arrived when this returns.
            std::this_thread::sleep_for(20ms); // through the pseudo-terminal to the link
            return;
        }
        // Returns at once, so that the test can be inside its read when the bytes come. The thread
        // takes its own copy of the bytes, since the caller's view may be gone by then.
        senders.emplace_back([this, b, after] {
            std::this_thread::sleep_for(after);
            EXPECT_TRUE(pty->write(b));
        });
    }
    // One read may bring fewer than n bytes, so it goes on until there are enough or two seconds
    // have passed. The last piece is kept whole: extra bytes in it make the result longer than n,
    // and the comparison then fails.
    std::string farEndReceives(std::size_t n) {
        std::string got;
        std::uint8_t buffer[256];
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        while (got.size() < n) {
            const auto r = pty->read(buffer, deadline);
            if (r.status != PseudoTerminal::Status::Data) break;
            got += text(std::span(buffer, r.count));
        }
        return got;
    }
    // Leaves the pointer null, so nothing may be sent or received through the rig after this, and
    // no delayed sender may still be waiting.
    void farEndHangsUp() { pty.reset(); }
};

// Works with whatever rig offers a clock, a link, Slack and the three farEnd calls. gtest builds a
// new fixture for each test, so no bytes or lost state carry over from one to the next.
template <class Rig>
class serial_link_contract : public ::testing::Test {
  protected:
    Rig rig;

    // The deadline is a point on the rig's own clock, fixed at the moment of the call. Tests take
    // it after farEndSends(), whose 20 ms pause on a real link would otherwise eat into the wait.
    [[nodiscard]] Clock::time_point in(std::chrono::milliseconds ms) const {
        return rig.clock.now() + ms;
    }
    // Cuts the buffer to the count the link reported, so a read that timed out shows as a shorter
    // string and not as one padded with zeros.
    std::string read(std::size_t n, Clock::time_point deadline) {
        Bytes into(n);
        const std::size_t got = rig.link.read(into, deadline);
        return text(std::span(into).first(got));
    }
    // The wait ended at the deadline: not before it, and not much after it.
    void expectEndedAt(Clock::time_point deadline) {
        EXPECT_GE(rig.clock.now(), deadline);
        // On a pseudo-terminal a read given 150 ms may end between 150 and 400 ms after its start.
        EXPECT_LE(rig.clock.now(), deadline + Rig::Slack);
    }
};

TYPED_TEST_SUITE_P(serial_link_contract);

TYPED_TEST_P(serial_link_contract, a_read_returns_what_came_when_the_deadline_passes) {
    this->rig.farEndSends("abc");
    const auto deadline = this->in(150ms);
    // Asks for 8 bytes when only 3 come, so a link that returns with the first bytes it finds
    // would end too early.
    EXPECT_EQ(this->read(8, deadline), "abc");
    this->expectEndedAt(deadline);
}

TYPED_TEST_P(serial_link_contract, a_read_with_nothing_coming_times_out_at_the_deadline) {
    const auto deadline = this->in(100ms);
    EXPECT_EQ(this->read(4, deadline), "");
    this->expectEndedAt(deadline);
    // Silence is not a hang-up: a timeout must leave the link usable.
    EXPECT_FALSE(this->rig.link.lost());
}

TYPED_TEST_P(serial_link_contract, a_read_returns_as_soon_as_it_is_full) {
    this->rig.farEndSends("ab");
    // The second half comes while the read is waiting, so the read has to join two arrivals into
    // one result.
    this->rig.farEndSends("cd", 50ms);
    const auto deadline = this->in(2000ms);
    EXPECT_EQ(this->read(4, deadline), "abcd");
    // The bytes are due after about 50 ms; half of the two seconds leaves room for a slow machine,
    // yet still catches a read that sits out its deadline.
    EXPECT_LT(this->rig.clock.now(), deadline - 1000ms);
}

TYPED_TEST_P(serial_link_contract, what_a_read_leaves_the_next_one_gets) {
    this->rig.farEndSends("hello");
    // A link may take all five bytes from the device at once, but must then keep the three that
    // were not asked for.
    EXPECT_EQ(this->read(2, this->in(100ms)), "he");
    EXPECT_EQ(this->read(3, this->in(100ms)), "llo");
}

TYPED_TEST_P(serial_link_contract, bytes_already_there_are_read_after_the_deadline) {
    this->rig.farEndSends("x");
    // The deadline limits the waiting only; a link that checks the time before it looks for bytes
    // would return nothing here.
    const auto past = this->rig.clock.now() - 1ms;
    EXPECT_EQ(this->read(1, past), "x");
}

TYPED_TEST_P(serial_link_contract, a_purge_drops_the_bytes_that_came_before_it) {
    this->rig.farEndSends("stale");
    this->rig.link.purge();
    this->rig.farEndSends("fresh");
    EXPECT_EQ(this->read(5, this->in(200ms)), "fresh");
    // One more read shows that nothing is left over behind the fresh bytes.
    EXPECT_EQ(this->read(1, this->in(50ms)), "");
}

TYPED_TEST_P(serial_link_contract, a_write_reaches_the_far_end) {
    const Bytes handshake = bytes("ORVANE\r");
    EXPECT_TRUE(this->rig.link.write(handshake, this->in(85ms)));
    // The carriage return is compared too, so a line that turned it into another character would
    // fail.
    EXPECT_EQ(this->rig.farEndReceives(7), "ORVANE\r");
}

TYPED_TEST_P(serial_link_contract, a_hang_up_makes_reads_and_writes_fail_at_once) {
    this->rig.farEndHangsUp();
    const auto start = this->rig.clock.now();
    EXPECT_EQ(this->read(4, this->in(3000ms)), "");
    // Asked after the read, which gives the link its chance to notice the hang-up.
    EXPECT_TRUE(this->rig.link.lost());
    EXPECT_FALSE(this->rig.link.write(bytes("ORVANE\r"), this->in(85ms)));
    // Covers the read and the write together, though the read alone was allowed 3000 ms.
    EXPECT_LT(this->rig.clock.now() - start, 500ms);
}

// A new test must be added to this list too; gtest rejects a suite whose list and tests do not
// match.
REGISTER_TYPED_TEST_SUITE_P(serial_link_contract, a_read_returns_what_came_when_the_deadline_passes,
                            a_read_with_nothing_coming_times_out_at_the_deadline,
                            a_read_returns_as_soon_as_it_is_full,
                            what_a_read_leaves_the_next_one_gets,
                            bytes_already_there_are_read_after_the_deadline,
                            a_purge_drops_the_bytes_that_came_before_it,
                            a_write_reaches_the_far_end,
                            a_hang_up_makes_reads_and_writes_fail_at_once);

// ---------------------------------------------------------------------------------------
// A real link only: what a device behind it does, and why it does not open.

struct Pty {
    std::unique_ptr<PseudoTerminal> pty;
    Pty() {
        std::string error;
        pty = PseudoTerminal::create(error);
        // Only records the failure, so each user checks the pointer before going on.
        if (!pty) ADD_FAILURE() << error;
    }
};

// Here the type parameter is the link itself, not a rig: these tests open their own links, or fail
// to.
template <class Link>
class real_serial_link : public ::testing::Test {};
TYPED_TEST_SUITE_P(real_serial_link);

TYPED_TEST_P(real_serial_link, a_device_without_modem_lines_takes_the_line_settings) {
    Pty p;
    ASSERT_TRUE(p.pty);
    TypeParam link;
    ASSERT_TRUE(link.open(p.pty->slavePath()));
    struct Case {
        LineSettings settings;
    };
    // All cases run on one open link, so each must replace what the one before it set, with the
    // speed going down as well as up.
    const Case cases[] = {
        {{38400, 8, Parity::None, StopBits::One, true, true}},
        {{9600, 8, Parity::None, StopBits::One, true, false}},
        {{115200, 8, Parity::None, StopBits::One, false, false}},
        {{57600, 8, Parity::None, StopBits::Two, true, true, false, true}}, // a pty does only 8N
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(test::describeSettings(c.settings));
        EXPECT_TRUE(link.applyLineSettings(c.settings));
        // Asks the terminal itself, while the checks below ask the link; a link that merely
        // remembered the settings would pass only those.
        EXPECT_EQ(p.pty->lineSpeed(), c.settings.bitsPerSecond); // the line really changed
        const auto now = link.lineSettings();
        ASSERT_TRUE(now);
        EXPECT_EQ(now->bitsPerSecond, c.settings.bitsPerSecond);
        EXPECT_EQ(now->dataBits, c.settings.dataBits);
        EXPECT_EQ(now->parity, c.settings.parity);
        EXPECT_EQ(now->stopBits, c.settings.stopBits);
        EXPECT_EQ(now->xonXoffOutputFlow, c.settings.xonXoffOutputFlow);
    }
    EXPECT_FALSE(link.lost());
}

TYPED_TEST_P(real_serial_link, refuses_settings_no_device_takes) {
    Pty p;
    ASSERT_TRUE(p.pty);
    TypeParam link;
    ASSERT_TRUE(link.open(p.pty->slavePath()));
    EXPECT_FALSE(link.applyLineSettings({0, 8}));    // no speed: a link never set up
    EXPECT_FALSE(link.applyLineSettings({9600, 0})); // no data bits
    // A refusal must not spoil the link: good settings still go through afterwards.
    EXPECT_TRUE(link.applyLineSettings({9600, 8}));
}

TYPED_TEST_P(real_serial_link, a_missing_device_does_not_open) {
    test::TempDir dir;
    TypeParam link;
    // The directory is new and empty, so the name cannot exist.
    EXPECT_FALSE(link.open((dir.path() / "COM9").string()));
    ASSERT_TRUE(link.openFailure());
    EXPECT_EQ(link.openFailure()->kind, OpenFailure::Kind::NotFound);
    // Writing on a link that never opened reports failure.
    EXPECT_FALSE(link.write(bytes("x"), std::chrono::steady_clock::now() + 50ms));
}

TYPED_TEST_P(real_serial_link, opens_a_device_through_a_symbolic_link) {
    Pty p;
    ASSERT_TRUE(p.pty);
    test::TempDir dir;
    const auto name = dir.path() / "COM3";
    std::filesystem::create_symlink(p.pty->slavePath(), name);
    TypeParam link;
    ASSERT_TRUE(link.open(comPortDevice(3, dir.path()))) << reasonOf(link);
    EXPECT_TRUE(link.write(bytes("Q"), std::chrono::steady_clock::now() + 55ms));
    std::uint8_t got[1];
    // Reading the byte at the master proves that the link reached this very terminal through the
    // name COM3.
    const auto r = p.pty->read(got, std::chrono::steady_clock::now() + 1s);
    EXPECT_EQ(r.status, PseudoTerminal::Status::Data);
    EXPECT_EQ(got[0], 'Q');
}

// A download through a cradle that answers the probe, then pours out bytes and no longer
// reads: what the download returned and the messages it showed. What holds up then differs
// between the links, so each link's test says what it expects.
struct FloodedDownload {
    DownloadResult result;
    std::vector<std::string> messages;
};
// A thread plays the cradle on the master while the download runs on the slave in the calling
// thread. Without a terminal it returns PortNotOpened, which a test expecting another result will
// report.
template <class Link>
FloodedDownload downloadThroughAFloodingCradle() {
    Pty p;
    if (!p.pty) return {DownloadResult::PortNotOpened, {}};
    std::atomic<bool> stop{false}, done{false};
    std::thread cradle([&] {
        std::vector<std::uint8_t> buffer(64);
        const std::vector<std::uint8_t> flood(4096, 'x');
        for (bool probed = false; !probed;) {
            const auto got = p.pty->read(buffer, std::chrono::steady_clock::now() + 5s);
            if (got.status != PseudoTerminal::Status::Data) break;
            // Looks only at the bytes of this read; the rest of the buffer may still hold those of
            // an earlier one.
            probed = std::count(buffer.begin(), buffer.begin() + long(got.count), ProbeByte) > 0;
        }
        if (p.pty->write(std::vector<std::uint8_t>{ProbeByte}))
            while (!stop && p.pty->write(flood)) {
            }
        // Set however the loops above ended, since the draining loop below waits for it.
        done = true;
    });
    Link link;
    SystemClock clock;
    test::FakeDialogs dialogs;
    LanguageState language;
    StringLoader strings(language);
    NoProgress progress;
    DownloadContext ctx{link, clock, dialogs, strings, progress};
    LinkState state;
    ApplicationTemplate tmpl{};
    const auto result = downloadApplication(ctx, state, tmpl, {p.pty->slavePath(), true, 0});
    // Draining the line lets the cradle's last write finish, so that it sees the stop.
    stop = true;
    // The stop is set before the draining starts; otherwise the room made would just be filled by
    // the next block. Non-blocking, so that an empty line cannot hold up the loop, and without
    // becoming the controlling terminal.
    const int drain = ::open(p.pty->slavePath().c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
    // 65536 bytes, room for 16 blocks of the flood in one read.
    std::vector<char> sink(1 << 16);
    while (!done) {
        // The count does not matter; the negation is there because the cast alone does not quiet
        // GCC's warning about an unused result.
        if (drain >= 0) (void)!::read(drain, sink.data(), sink.size());
        std::this_thread::sleep_for(1ms);
    }
    if (drain >= 0) ::close(drain);
    // The thread uses this function's locals by reference, so it must end before they do.
    cradle.join();
    return {result, dialogs.messages};
}

// A second link on a device that one holds: busy, named as held by this very process (the
// lock file names it), whichever of the two links holds it; the holder goes on working.
TYPED_TEST_P(real_serial_link, a_device_held_by_another_link_is_busy_naming_the_holder) {
    Pty p;
    ASSERT_TRUE(p.pty);
    test::TempDir dir;
    const auto name = dir.path() / "COM2";
    std::filesystem::create_symlink(p.pty->slavePath(), name);
    TypeParam holder;
    ASSERT_TRUE(holder.open(p.pty->slavePath())) << reasonOf(holder);
    const std::string self = "(process " + std::to_string(::getpid()) + ")";
    // The same device under its own path and through the symbolic link: a lock that went by the
    // spelling of the name would let the second one in.
    for (const auto& device : {p.pty->slavePath(), name.string()}) {
        SCOPED_TRACE(device);
        TypeParam second;
        EXPECT_FALSE(second.open(device));
        ASSERT_TRUE(second.openFailure());
        EXPECT_EQ(second.openFailure()->kind, OpenFailure::Kind::Busy);
        EXPECT_NE(second.openFailure()->holder.find(self), std::string::npos)
            << second.openFailure()->holder;
        const auto text = describeOpenFailure("COM2", device, *second.openFailure());
        EXPECT_NE(text.find("is in use by another program: "), std::string::npos) << text;
        EXPECT_EQ(text.find("usermod"), std::string::npos) << text;
    }
    // The refused opens must not have disturbed the holder's line.
    EXPECT_TRUE(holder.write(bytes("Q"), std::chrono::steady_clock::now() + 55ms));
    // The holder object lives on to the end of the test, so it is close() that has to free the
    // device, not the destructor.
    holder.close();
    TypeParam after;
    EXPECT_TRUE(after.open(name.string())) << "free again once closed: " << reasonOf(after);
}

REGISTER_TYPED_TEST_SUITE_P(real_serial_link, a_device_without_modem_lines_takes_the_line_settings,
                            refuses_settings_no_device_takes, a_missing_device_does_not_open,
                            opens_a_device_through_a_symbolic_link,
                            a_device_held_by_another_link_is_busy_naming_the_holder);

} // namespace appgen::contract
