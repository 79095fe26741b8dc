// What the download protocol counts on from a serial link, checked against both the fake the
// protocol tests use and the real QSerialPort link on a pseudo-terminal, so that the fake
// cannot drift from the real thing.
#include <gtest/gtest.h>

#include <QCoreApplication>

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
#include "download/ui/serial_port_link.h"
#include "support/fake_clock.h"
#include "support/fake_dialogs.h"
#include "support/fake_link.h"
#include "support/temp_dir.h"

namespace appgen {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// QSerialPort wants a thread with an event dispatcher, as the programs give it; nothing here
// runs the event loop.
class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { m_app = std::make_unique<QCoreApplication>(m_argc, m_argv); }
    void TearDown() override { m_app.reset(); }

  private:
    // QCoreApplication keeps using argc and argv after its constructor returns, so both are
    // members. They are declared ahead of m_app and so outlive it even if TearDown is skipped. The
    // name sits in a writable array because argv takes char*, not const char*.
    int m_argc = 1;
    char m_name[16] = "link_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QCoreApplication> m_app;
};
// Registered while globals are initialised, before main starts the tests. googletest owns the
// environment and deletes it, so nothing here may free it; the variable exists just to run the
// call.
[[maybe_unused]] auto* const qtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

Bytes bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

std::string text(std::span<const std::uint8_t> b) {
    return {b.begin(), b.end()};
}

// The fake on its fake clock: every wait is instant.
struct FakeRig {
    test::FakeClock clock;
    // Built from the clock above, so clock must stay declared first.
    test::FakeLink link{clock};
    static constexpr auto Slack = 0ms; // how late a wait may end

    FakeRig() { EXPECT_TRUE(link.open("fake")); }
    void farEndSends(std::string_view s, std::chrono::milliseconds after = 0ms) {
        link.arrive(s, after);
    }
    // Joins the recorded writes from the first one on and cuts the result to n. Nothing is
    // consumed: a second call starts again at the first byte, unlike the pseudo-terminal rig,
    // where reading takes the bytes away.
    std::string farEndReceives(std::size_t n) {
        std::string got;
        for (const auto& w : link.writes)
            got += text(w.bytes);
        return got.substr(0, n);
    }
    void farEndHangsUp() { link.hangUp(); }
};

// The real link on the slave of a pseudo-terminal, the far end on its master.
struct PtyRig {
    SystemClock clock;
    std::unique_ptr<PseudoTerminal> pty;
    SerialPortLink link;
    // Threads that write after a delay. They use pty through this, and a std::thread destroyed
    // while joinable ends the program, so the destructor joins them before the members go.
    std::vector<std::thread> senders;
    static constexpr auto Slack = 250ms; // a busy machine wakes a thread late

    PtyRig() {
        std::string error;
        pty = PseudoTerminal::create(error);
        if (!pty) {
            ADD_FAILURE() << error;
            return;
        }
        EXPECT_TRUE(link.open(pty->slavePath())) << link.errorText();
        EXPECT_TRUE(link.applyLineSettings({115200, 8, Parity::None, StopBits::One}));
    }
    ~PtyRig() {
        for (auto& t : senders)
            t.join();
    }
    PtyRig(const PtyRig&) = delete;
    PtyRig& operator=(const PtyRig&) = delete;

    void farEndSends(std::string_view s, std::chrono::milliseconds after = 0ms) {
        const Bytes b = bytes(s);
        // An immediate send is written on the test's own thread, and the pause lets the bytes
        // reach the link before the caller goes on. Without it a purge could run before the stale
        // bytes came, or a read with a past deadline could find nothing.
        if (after == 0ms) {
            EXPECT_TRUE(pty->write(b));
            std::this_thread::sleep_for(20ms); // through the pseudo-terminal to the link
            return;
        }
        // The bytes and the delay are captured by value because this call returns before the
        // thread writes. The link under test can meanwhile block in a read on the test's thread.
        senders.emplace_back([this, b, after] {
            std::this_thread::sleep_for(after);
            EXPECT_TRUE(pty->write(b));
        });
    }
    std::string farEndReceives(std::size_t n) {
        std::string got;
        std::uint8_t buffer[256];
        // One deadline covers the whole loop, not one per read, so a trickle of bytes cannot
        // stretch the wait beyond about two seconds.
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        while (got.size() < n) {
            const auto r = pty->read(buffer, deadline);
            // A timeout or a closed line ends the loop with what has come so far, so a missing
            // byte shows as a failed comparison and not as a hang. The result is not cut to n, so
            // surplus bytes show too.
            if (r.status != PseudoTerminal::Status::Data) break;
            got += text(std::span(buffer, r.count));
        }
        return got;
    }
    // Leaves pty null, so farEndSends and farEndReceives must not be called on this rig
    // afterwards.
    void farEndHangsUp() { pty.reset(); }
};

// The test bodies below are compiled once per rig, so a rig must offer clock, link, Slack and the
// three farEnd functions under these names. The base class depends on the template parameter,
// which is why the tests reach its members through this->.
template <class Rig>
class serial_link_contract : public ::testing::Test {
  protected:
    Rig rig;

    // Counts from the rig's own clock. A time from another clock would mean nothing to the fake,
    // whose time does not follow the real one.
    [[nodiscard]] Clock::time_point in(std::chrono::milliseconds ms) const {
        return rig.clock.now() + ms;
    }
    // The buffer is exactly n bytes, so the read is full at n. The result is cut to the count the
    // link reports: a timeout with nothing received gives "", not n zero bytes.
    std::string read(std::size_t n, Clock::time_point deadline) {
        Bytes into(n);
        const std::size_t got = rig.link.read(into, deadline);
        return text(std::span(into).first(got));
    }
    // The wait ended at the deadline: not before it, and not much after it.
    void expectEndedAt(Clock::time_point deadline) {
        // With a deadline of 150 ms the fake must stop at exactly 150, as its Slack is 0, while
        // the pseudo-terminal may stop anywhere from 150 to 400.
        EXPECT_GE(rig.clock.now(), deadline);
        EXPECT_LE(rig.clock.now(), deadline + Rig::Slack);
    }
};

using Rigs = ::testing::Types<FakeRig, PtyRig>;
class RigNames {
  public:
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, FakeRig> ? "fake" : "pseudo_terminal";
    }
};
TYPED_TEST_SUITE(serial_link_contract, Rigs, RigNames);

// Eight bytes are asked for and three come, so the read cannot fill up and has to wait out its
// deadline, yet it must still hand over the three.
TYPED_TEST(serial_link_contract, a_read_returns_what_came_when_the_deadline_passes) {
    this->rig.farEndSends("abc");
    const auto deadline = this->in(150ms);
    EXPECT_EQ(this->read(8, deadline), "abc");
    this->expectEndedAt(deadline);
}

TYPED_TEST(serial_link_contract, a_read_with_nothing_coming_times_out_at_the_deadline) {
    const auto deadline = this->in(100ms);
    EXPECT_EQ(this->read(4, deadline), "");
    this->expectEndedAt(deadline);
    // A quiet line is not a lost one: a timeout must leave the link usable.
    EXPECT_FALSE(this->rig.link.lost());
}

// The second half comes 50 ms into a wait that may last 2000. A read that sat out its deadline
// would give the right bytes but miss the time check, which leaves a slow machine about a second
// to spare.
TYPED_TEST(serial_link_contract, a_read_returns_as_soon_as_it_is_full) {
    this->rig.farEndSends("ab");
    this->rig.farEndSends("cd", 50ms);
    const auto deadline = this->in(2000ms);
    EXPECT_EQ(this->read(4, deadline), "abcd");
    EXPECT_LT(this->rig.clock.now(), deadline - 1000ms);
}

TYPED_TEST(serial_link_contract, what_a_read_leaves_the_next_one_gets) {
    this->rig.farEndSends("hello");
    EXPECT_EQ(this->read(2, this->in(100ms)), "he");
    EXPECT_EQ(this->read(3, this->in(100ms)), "llo");
}

// With the deadline already 1 ms past, the read may not wait at all, but it must still collect
// what is there. The single byte has to arrive before the call, which the sending rig sees to.
TYPED_TEST(serial_link_contract, bytes_already_there_are_read_after_the_deadline) {
    this->rig.farEndSends("x");
    const auto past = this->rig.clock.now() - 1ms;
    EXPECT_EQ(this->read(1, past), "x");
}

// Both words are five bytes long, so a purge that did nothing would make the first read return
// "stale". The last read shows that nothing is left over behind "fresh".
TYPED_TEST(serial_link_contract, a_purge_drops_the_bytes_that_came_before_it) {
    this->rig.farEndSends("stale");
    this->rig.link.purge();
    this->rig.farEndSends("fresh");
    EXPECT_EQ(this->read(5, this->in(200ms)), "fresh");
    EXPECT_EQ(this->read(1, this->in(50ms)), "");
}

TYPED_TEST(serial_link_contract, a_write_reaches_the_far_end) {
    const Bytes handshake = bytes("ORVANE\r");
    EXPECT_TRUE(this->rig.link.write(handshake, this->in(85ms)));
    EXPECT_EQ(this->rig.farEndReceives(7), "ORVANE\r");
}

// The read and the write together must take under 500 ms although the read was allowed 3000, so
// neither may wait for its deadline. The loss is asked about after the read, which gives the link
// a chance to notice it.
TYPED_TEST(serial_link_contract, a_hang_up_makes_reads_and_writes_fail_at_once) {
    this->rig.farEndHangsUp();
    const auto start = this->rig.clock.now();
    EXPECT_EQ(this->read(4, this->in(3000ms)), "");
    EXPECT_TRUE(this->rig.link.lost());
    EXPECT_FALSE(this->rig.link.write(bytes("ORVANE\r"), this->in(85ms)));
    EXPECT_LT(this->rig.clock.now() - start, 500ms);
}

// ---------------------------------------------------------------------------------------
// The real link only.

struct Pty {
    std::unique_ptr<PseudoTerminal> pty;
    // A constructor cannot use the ASSERT macros, so a failure is recorded here and pty stays
    // null. Each test then checks pty itself before using it.
    Pty() {
        std::string error;
        pty = PseudoTerminal::create(error);
        if (!pty) ADD_FAILURE() << error;
    }
};

// The cases run one after another on the same open link, so a setting left over from the case
// before would show. The speed is also read from the pseudo-terminal, independently of what the
// link reports about itself.
TEST(serial_port_link, a_device_without_modem_lines_takes_the_line_settings) {
    Pty p;
    ASSERT_TRUE(p.pty);
    SerialPortLink link;
    ASSERT_TRUE(link.open(p.pty->slavePath()));
    struct Case {
        LineSettings settings;
    };
    const Case cases[] = {
        {{38400, 8, Parity::None, StopBits::One, true, true}},
        {{9600, 8, Parity::None, StopBits::One, true, false}},
        {{115200, 8, Parity::None, StopBits::One, false, false}},
        {{57600, 8, Parity::None, StopBits::Two, true, true, false, true}}, // a pty does only 8N
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(test::describeSettings(c.settings));
        EXPECT_TRUE(link.applyLineSettings(c.settings));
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

TEST(serial_port_link, refuses_settings_no_device_takes) {
    Pty p;
    ASSERT_TRUE(p.pty);
    SerialPortLink link;
    ASSERT_TRUE(link.open(p.pty->slavePath()));
    EXPECT_FALSE(link.applyLineSettings({0, 8}));    // no speed: a link never set up
    EXPECT_FALSE(link.applyLineSettings({9600, 0})); // no data bits
    // A refusal must leave the link open and able to take good settings.
    EXPECT_TRUE(link.applyLineSettings({9600, 8}));
}

TEST(serial_port_link, a_missing_device_does_not_open) {
    test::TempDir dir;
    SerialPortLink link;
    EXPECT_FALSE(link.open((dir.path() / "COM9").string()));
    EXPECT_FALSE(link.errorText().empty());
    // Writing to a link that never opened has to return false.
    EXPECT_FALSE(link.write(bytes("x"), std::chrono::steady_clock::now() + 50ms));
}

TEST(serial_port_link, opens_a_device_through_a_symbolic_link) {
    Pty p;
    ASSERT_TRUE(p.pty);
    test::TempDir dir;
    const auto name = dir.path() / "COM3";
    std::filesystem::create_symlink(p.pty->slavePath(), name);
    SerialPortLink link;
    // comPortDevice returns the path of the symbolic link itself, not its target, so open has to
    // follow it. The byte that arrives at the pseudo-terminal proves that it led to the right
    // device.
    ASSERT_TRUE(link.open(comPortDevice(3, dir.path()))) << link.errorText();
    EXPECT_TRUE(link.write(bytes("Q"), std::chrono::steady_clock::now() + 55ms));
    std::uint8_t got[1];
    const auto r = p.pty->read(got, std::chrono::steady_clock::now() + 1s);
    EXPECT_EQ(r.status, PseudoTerminal::Status::Data);
    EXPECT_EQ(got[0], 'Q');
}

TEST(serial_port_link, a_flood_that_blocks_the_cradle_command_is_named_as_the_cause) {
    Pty p;
    ASSERT_TRUE(p.pty);
    // A cradle that answers the probe, then pours out bytes and no longer reads.
    std::atomic<bool> stop{false}, done{false};
    std::thread cradle([&] {
        std::vector<std::uint8_t> buffer(64);
        const std::vector<std::uint8_t> flood(4096, 'x');
        // Bytes that come before the probe are passed over. The five-second limit on each read
        // lets the thread end, and the test fail, if no probe comes. Only the first got.count
        // bytes are searched, as the rest of the buffer may be left from an earlier read.
        for (bool probed = false; !probed;) {
            const auto got = p.pty->read(buffer, std::chrono::steady_clock::now() + 5s);
            if (got.status != PseudoTerminal::Status::Data) break;
            probed = std::count(buffer.begin(), buffer.begin() + long(got.count), ProbeByte) > 0;
        }
        // The answer goes out before the flood, so the download finds a cradle and gets as far as
        // the speed command. The loop ends when stop is set or a write fails, but stop is looked
        // at only between writes.
        if (p.pty->write(std::vector<std::uint8_t>{ProbeByte}))
            while (!stop && p.pty->write(flood)) {
            }
        done = true;
    });
    SerialPortLink link;
    SystemClock clock;
    test::FakeDialogs dialogs;
    LanguageState language;
    StringLoader strings(language);
    NoProgress progress;
    DownloadContext ctx{link, clock, dialogs, strings, progress};
    LinkState state;
    ApplicationTemplate tmpl{};
    EXPECT_EQ(downloadApplication(ctx, state, tmpl, {p.pty->slavePath(), true, 0}),
              DownloadResult::CradleCommandFlooded);
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{
                                    "Error: Failed to configure IR device!\n" + p.pty->slavePath() +
                                    ": the cradle answered, but a flood of incoming bytes "
                                    "blocked its speed command."}));
    // Draining the line lets the cradle's last write finish, so that it sees the stop.
    stop = true;
    // O_NONBLOCK makes a read of an empty line return, so the loop below can look at done again; a
    // blocking read could hang once the cradle has stopped. O_NOCTTY keeps the device from
    // becoming the test's controlling terminal.
    const int drain = ::open(p.pty->slavePath().c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
    std::vector<char> sink(1 << 16);
    while (!done) {
        if (drain >= 0) (void)!::read(drain, sink.data(), sink.size());
        std::this_thread::sleep_for(1ms);
    }
    if (drain >= 0) ::close(drain);
    // The thread uses p, stop and done by reference, so it must be joined before they go out of
    // scope.
    cradle.join();
}

} // namespace
} // namespace appgen
