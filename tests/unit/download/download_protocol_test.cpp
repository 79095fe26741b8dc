/*
 * Drives the download of an application image to a terminal over a simulated serial link, from
 * single frames and replies up to whole downloads with cradle set-up and retries. Time comes from
 * a fake clock, so exact milliseconds can be expected and a three-second timeout costs no real
 * waiting. A test typically builds a Rig, installs a far end that reacts to writes, calls one
 * protocol function and compares the link's trace, the recorded writes, the messages and the
 * progress events. The far end must be in place before the call, since it replies while the
 * protocol is writing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "download/download_protocol.h"
#include "download/terminal_peer.h"
#include "support/default_template.h"
#include "support/fake_clock.h"
#include "support/fake_dialogs.h"
#include "support/fake_link.h"
#include "template/defaults.h"

namespace appgen {
namespace {

using namespace std::chrono_literals;
using test::describeSettings;
using test::FakeLink;
using Bytes = std::vector<std::uint8_t>;

// Keeps what the protocol reports, in order, in place of a window. open() clears cancel, so a
// cancel set before the window opens is forgotten and only one set while it is open counts. Phases
// are stored as text made with a default LanguageState, which gives the built-in English wording.
class RecordingProgress : public DownloadProgress {
  public:
    void open() override {
        events.push_back("open");
        cancel = false;
    }
    void setValue(int percent) override { values.push_back(percent); }
    void close() override { events.push_back("close"); }
    void showPhase(const DownloadPhase& phase) override {
        phases.push_back(phaseText(phase, english));
    }
    [[nodiscard]] bool cancelled() const override { return cancel; }

    LanguageState english;
    std::vector<std::string> events;
    std::vector<std::string> phases;
    std::vector<int> values;
    bool cancel = false;
};

// ctx refers to the other members, and link is built on clock. Members are constructed in the
// order they are declared, so clock must stay above link, and ctx below everything it refers to. A
// copied or moved Rig would have a ctx that still refers to the old one.
struct Rig : test::DefaultTemplate {
    test::FakeClock clock;
    FakeLink link{clock};
    test::FakeDialogs dialogs;
    RecordingProgress progress;
    DownloadContext ctx{link, clock, dialogs, strings, progress};
    LinkState state;

    Rig() {
        // Distinct texts in several blocks, so that a shifted or repeated block shows, and a
        // code string that only the image converts: a retry must send it converted again.
        for (std::size_t f = 0; f < 5; ++f)
            tmpl.forms[f].prompt[0].assign("Form " + std::to_string(f + 1));
        tmpl.forms[0].hasPrefix[0] = 1;
        tmpl.forms[0].prefixCodes[0].assign("13 10");
    }

    void openLink() { ASSERT_TRUE(link.open("COM1")); }

    // Works on a copy, so nothing that building the image does to its argument reaches tmpl, which
    // the download under test must find as it was set up. The tests take this image before the
    // transfer runs, so it cannot be affected by it.
    [[nodiscard]] DownloadImage expectedImage() const {
        auto copy = std::make_unique<ApplicationTemplate>(tmpl);
        return makeDownloadImage(*copy);
    }
};

// On the heap the Rig keeps one address for its whole life, which the references inside ctx rely
// on.
std::unique_ptr<Rig> rig() {
    return std::make_unique<Rig>();
}

bool isHandshake(const FakeLink::Write& w) {
    return w.bytes == test::bytesOf(HandshakeText);
}
// Size alone tells a frame: 100 data bytes, two for the sum and one for the block number make 103,
// against seven for the handshake and one for a probe or a cradle command.
bool isFrame(const FakeLink::Write& w) {
    return w.bytes.size() == FrameSize;
}
// Reads the byte at index 102, so the write must have passed isFrame first; in a one-byte probe
// that index lies outside the data. Block numbers run from 0 to 119 and fit the byte.
std::size_t blockOf(const FakeLink::Write& w) {
    return w.bytes[FrameSize - 1];
}

// The pointers lead into link.writes and hold only while nothing more is written. They are in
// sending order, so front() is the first send of the block and back() the latest, counted over all
// attempts made on this link.
std::vector<const FakeLink::Write*> framesOf(const FakeLink& link, std::size_t block) {
    std::vector<const FakeLink::Write*> found;
    for (const auto& w : link.writes)
        if (isFrame(w) && blockOf(w) == block) found.push_back(&w);
    return found;
}

std::size_t handshakesIn(const FakeLink& link) {
    return std::size_t(std::count_if(link.writes.begin(), link.writes.end(), isHandshake));
}

// A terminal that answers the n-th handshake with handshakeReplies[n] and the n-th send of
// a block with frameReply(block, n), each after `delay`; beyond the scripts it acknowledges.
struct ScriptedTerminal {
    std::vector<std::string> handshakeReplies;
    std::function<std::string(std::size_t block, int send)> frameReply;
    std::function<Clock::time_point::duration(std::size_t block, int send)> frameDelay;

    // Both counts run on across attempts. A retry's first handshake takes the next entry of the
    // script, not the first one again, and a block refused seven times begins the second attempt
    // at send 7.
    std::size_t handshakes = 0;
    std::map<std::size_t, int> sends;

    // The far end keeps a pointer to this object, so the terminal must stay where it is and
    // outlive the writes on link. A count is read before it is raised, so the first handshake and
    // the first send of a block are number 0. Other writes, such as probes, get no reply.
    void attach(FakeLink& link) {
        link.farEnd = [this](FakeLink& l, const FakeLink::Write& w) {
            if (isHandshake(w)) {
                const std::size_t n = handshakes++;
                l.arrive(n < handshakeReplies.size() ? handshakeReplies[n] : "ACK\r");
            } else if (isFrame(w)) {
                const std::size_t k = blockOf(w);
                const int n = sends[k]++;
                const auto delay = frameDelay ? frameDelay(k, n) : Clock::time_point::duration{};
                l.arrive(frameReply ? frameReply(k, n) : "ACK\r", delay);
            }
        };
    }
};

// A cradle that listens at `speed` only: a probe there gets `answer` back.
void cradleAt(FakeLink& link, int speed, Bytes answer = {ProbeByte}) {
    // speed and answer are captured by copy, so the far end stays valid after this call returns.
    // Only the lone probe byte at the right speed is answered. The command bytes sent to a cradle
    // that was found get nothing back, and the set-up succeeds without a reply to them.
    link.farEnd = [speed, answer](FakeLink& l, const FakeLink::Write& w) {
        if (w.bytes == Bytes{ProbeByte} && w.settings.bitsPerSecond == speed) l.arrive(answer);
    };
}

// The cradle and terminal of `peer` at the far end of `link`: each write reaches the peer at
// the line's speed, and what it replies arrives at once.
void answerAs(TerminalPeer& peer, FakeLink& link) {
    // peer is captured by reference and must outlive the link's use. It is given the speed along
    // with the bytes, and what it puts into replies may be nothing at all.
    link.farEnd = [&peer](FakeLink& l, const FakeLink::Write& w) {
        std::vector<std::uint8_t> replies;
        peer.receive(w.bytes, w.settings.bitsPerSecond, replies);
        l.arrive(replies);
    };
}

// The speeds at which probes went out, in order.
std::vector<int> probeSpeeds(const FakeLink& link) {
    std::vector<int> speeds;
    // The cradle's commands are single bytes too, but none of them equals ProbeByte, so they are
    // not picked up here.
    for (const auto& w : link.writes)
        if (w.bytes == Bytes{ProbeByte}) speeds.push_back(w.settings.bitsPerSecond);
    return speeds;
}

// A trace line without its time.
std::string stepOf(const std::string& line) {
    // "t=200 purge" gives "purge". In a line without a blank, find returns npos, npos + 1 wraps to
    // 0 and the whole line comes back.
    return line.substr(line.find(' ') + 1);
}

std::vector<Bytes> writtenBytes(const FakeLink& link) {
    std::vector<Bytes> out;
    for (const auto& w : link.writes)
        out.push_back(w.bytes);
    return out;
}

// ---------------------------------------------------------------------------------------

TEST(download_make_frame, carries_the_block_its_sum_high_byte_first_and_its_number) {
    struct Case {
        const char* name;
        std::function<std::uint8_t(std::size_t)> byteAt;
        std::size_t k;
        std::uint8_t high, low;
    };
    // 100 bytes of 255 add up to 25500, which is 0x639C, so 0x63 goes before 0x9C. The numbers 0
    // to 99 give 4950, or 0x1356. 100 times 0x80 is 12800, or 0x3200; added as signed bytes it
    // would turn negative. A single 1 at the first and at the last place shows that the sum covers
    // both ends of the block.
    const Case cases[] = {
        {"zeros", [](std::size_t) { return std::uint8_t(0); }, 119, 0x00, 0x00},
        {"all 255", [](std::size_t) { return std::uint8_t(255); }, 0, 0x63, 0x9C},
        {"0 to 99", [](std::size_t i) { return std::uint8_t(i); }, 7, 0x13, 0x56},
        {"a single 1", [](std::size_t i) { return std::uint8_t(i == 0); }, 1, 0x00, 0x01},
        {"a single 1 at the end", [](std::size_t i) { return std::uint8_t(i == 99); }, 2, 0x00,
         0x01},
        {"all 0x80", [](std::size_t) { return std::uint8_t(0x80); }, 64, 0x32, 0x00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<std::uint8_t, DownloadBlockSize> block{};
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = c.byteAt(i);
        const Frame frame = makeFrame(block, c.k);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), frame.begin()));
        EXPECT_EQ(frame[100], c.high);
        EXPECT_EQ(frame[101], c.low);
        EXPECT_EQ(frame[102], c.k);
    }
}

// ---------------------------------------------------------------------------------------

TEST(download_read_reply, ends_at_a_carriage_return_at_ten_bytes_or_after_three_seconds) {
    // Bytes that come in atMs after the port was opened. The clock does not move before readReply
    // is called, so this is also the time since the read began.
    struct Arrival {
        const char* bytes;
        long long atMs;
    };
    struct Case {
        std::vector<Arrival> arrivals;
        std::string reply;
        long long elapsedMs;
        std::size_t left;
    };
    // elapsedMs shows how the read ended: at once when a carriage return or a tenth byte is
    // already there, at 3000 when the time ran out. The carriage return is consumed but not
    // returned, so "AC\rK\r" gives "AC" and leaves the two bytes "K\r". Twelve letters give ten
    // and leave two. Bytes still due when the read ends count as left, so all four of an "ACK\r"
    // due at 3001 remain.
    const Case cases[] = {
        {{{"ACK\r", 0}}, "ACK", 0, 0},
        {{{"ACK", 0}}, "ACK", 3000, 0},
        {{}, "", 3000, 0},
        {{{"\r", 0}}, "", 0, 0},
        {{{"ABCDEFGHIJKL", 0}}, "ABCDEFGHIJ", 0, 2},
        {{{"ABCDEFGHI\r", 0}}, "ABCDEFGHI", 0, 0}, // the tenth byte is the carriage return
        {{{"AC\rK\r", 0}}, "AC", 0, 2},
        {{{"A", 1000}, {"C", 2000}, {"K\r", 2500}}, "ACK", 2500, 0},
        {{{"ACK", 0}, {"\r", 2999}}, "ACK", 2999, 0},
        {{{"ACK", 0}, {"\r", 3001}}, "ACK", 3000, 1}, // too late: left for whoever reads next
        {{{"ACK\r", 2999}}, "ACK", 2999, 0},
        {{{"ACK\r", 3001}}, "", 3000, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply + " after " + std::to_string(c.elapsedMs) + " ms");
        auto r = rig();
        r->openLink();
        for (const auto& a : c.arrivals)
            r->link.arrive(a.bytes, std::chrono::milliseconds(a.atMs));
        EXPECT_EQ(readReply(r->ctx), c.reply);
        EXPECT_EQ(r->link.elapsedMs(), c.elapsedMs);
        EXPECT_EQ(r->link.unread(), c.left);
    }
}

TEST(download_read_reply, returns_at_once_when_the_device_is_lost) {
    auto r = rig();
    r->openLink();
    r->link.arrive("AC");
    r->link.hangUp();
    // The bytes that had come before the loss are still returned. The result alone does not say
    // that the device is gone; it looks like any other short reply.
    EXPECT_EQ(readReply(r->ctx), "AC");
    EXPECT_EQ(r->link.elapsedMs(), 0);
}

// ---------------------------------------------------------------------------------------

TEST(download_send_and_receive, drops_a_stale_reply_before_it_writes) {
    auto r = rig();
    r->openLink();
    r->link.arrive("ACK\r"); // late answer to something sent before
    // The old ACK is queued before the handshake goes out, and the true answer comes during the
    // write. Without the purge the call would return ACK for a handshake that was refused; with
    // the purge after the write the NAK would be lost too.
    r->link.farEnd = [](FakeLink& l, const FakeLink::Write&) { l.arrive("NAK\r"); };
    const auto reply = sendAndReceive(r->ctx, test::bytesOf(HandshakeText));
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, "NAK");
    EXPECT_EQ(r->link.trace, (std::vector<std::string>{"t=0 open COM1", "t=0 purge",
                                                       "t=0 write 4F 52 56 41 4E 45 0D"}));
}

TEST(download_send_and_receive, a_write_that_fails_is_a_failed_send_without_a_wait) {
    auto r = rig();
    r->openLink();
    r->link.hangUp();
    // No value comes back and the clock has not moved. Once a write has failed there is no reply
    // to expect, so the three seconds of readReply are not spent.
    EXPECT_FALSE(sendAndReceive(r->ctx, test::bytesOf(HandshakeText)));
    EXPECT_EQ(r->link.elapsedMs(), 0);
}

TEST(download_send_and_receive, a_write_may_take_five_ms_a_byte_and_fifty_more) {
    struct Case {
        std::size_t size;
        long long allowedMs;
    };
    // A single command byte gets 5 + 50 = 55 ms, the seven-byte handshake 35 + 50 = 85 and a frame
    // 515 + 50 = 565. The elapsed time is exactly that, so no wait for a reply is added after the
    // stall.
    const Case cases[] = {{1, 55}, {7, 85}, {103, 565}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        auto r = rig();
        r->openLink();
        r->link.stalls = [](FakeLink::Bytes) { return true; };
        EXPECT_FALSE(sendAndReceive(r->ctx, Bytes(c.size, 0x55)));
        EXPECT_EQ(r->link.elapsedMs(), c.allowedMs); // the stalled write used all its time
    }
}

// ---------------------------------------------------------------------------------------

TEST(download_probe_speed, answers_only_when_the_first_byte_back_is_the_probe) {
    struct Case {
        const char* name;
        Bytes answer;
        long long answerAfterMs; // after the probe went out
        bool answered;
        long long elapsedMs;
    };
    // A probe pauses 200 ms with RTS off, writes, pauses 200 ms, looks for a byte for up to 100
    // ms, raises RTS and pauses 200 ms again. An echo 299 ms after the write falls into the look,
    // and the probe ends at 200 + 299 + 200 = 699. At 301 ms the look is over and the probe ends
    // at 700. A wrong first byte ends the look as well, so the echo behind it does not count.
    const Case cases[] = {
        {"echo", {0x0F}, 0, true, 600},
        {"another byte", {0x0E}, 0, false, 600},
        {"silence", {}, 0, false, 700},
        {"another byte before the echo", {0x00, 0x0F}, 0, false, 600},
        {"echo within the 100 ms poll", {0x0F}, 299, true, 699},
        {"echo after the poll", {0x0F}, 301, false, 700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = rig();
        r->openLink();
        const Bytes answer = c.answer;
        const auto after = std::chrono::milliseconds(c.answerAfterMs);
        r->link.farEnd = [answer, after](FakeLink& l, const FakeLink::Write&) {
            l.arrive(answer, after);
        };
        EXPECT_EQ(probeSpeed(r->ctx, r->state, 57600), c.answered);
        EXPECT_EQ(r->link.elapsedMs(), c.elapsedMs);
        // The probe leaves the shorter pause in the state for the steps after it. Its own three
        // pauses were still the 200 ms a new LinkState starts with, as the 600 ms above show.
        EXPECT_EQ(r->state.pause, 100ms);
    }
}

TEST(download_probe_speed, sends_the_probe_with_rts_off_at_the_speed_probed) {
    auto r = rig();
    r->openLink();
    // The state starts at another speed than the one probed. The trace therefore shows that the
    // probe sets the speed itself, and the last check that the state keeps it for the commands to
    // follow.
    r->state.lineSettings = {38400, 8, Parity::None, StopBits::One, true, true};
    cradleAt(r->link, 19200);
    EXPECT_TRUE(probeSpeed(r->ctx, r->state, 19200));
    EXPECT_EQ(r->link.trace, (std::vector<std::string>{
                                 "t=0 open COM1",
                                 "t=0 apply 19200 8N1 DTR -RTS",
                                 "t=200 purge",
                                 "t=200 write 0F",
                                 "t=400 apply 19200 8N1 DTR RTS",
                             }));
    EXPECT_EQ(r->link.elapsedMs(), 600);
    EXPECT_EQ(r->state.lineSettings.bitsPerSecond, 19200);
}

TEST(download_probe_speed, an_echo_left_from_an_earlier_probe_is_no_answer) {
    auto r = rig();
    r->openLink();
    // No far end is set, so this queued byte is the only echo there could be. The purge ahead of
    // the write drops it. If it were read, the speed probed now would pass for the cradle's
    // because of an answer to the speed before.
    r->link.arrive(Bytes{ProbeByte}); // came late at the speed probed before
    EXPECT_FALSE(probeSpeed(r->ctx, r->state, 115200));
}

// ---------------------------------------------------------------------------------------

TEST(download_negotiate_cradle, finds_the_cradle_at_115200_and_moves_it_to_38400) {
    auto r = rig();
    r->openLink();
    cradleAt(r->link, 115200);
    ASSERT_EQ(negotiateCradle(r->ctx, r->state, 2), CradleSetup::Ready);
    // One pause comes before each command byte and another after the last, with RTS off
    // throughout. The port changes to 38400 only after that last pause, so the final command still
    // travels at the speed the cradle listens at. The parts add up to 200 at the start, 700 for
    // the failed probe, 300 for the one answered and 500 for the commands: 1700 ms.
    EXPECT_EQ(r->link.trace, (std::vector<std::string>{
                                 "t=0 open COM1",
                                 "t=0 settings?",
                                 "t=0 apply 38400 8N1 DTR RTS",
                                 // probe at 9600: no answer within its 100 ms
                                 "t=200 apply 9600 8N1 DTR -RTS",
                                 "t=400 purge",
                                 "t=400 write 0F",
                                 "t=700 apply 9600 8N1 DTR RTS",
                                 // probe at 115200, with the shorter pause
                                 "t=900 apply 115200 8N1 DTR -RTS",
                                 "t=1000 purge",
                                 "t=1000 write 0F",
                                 "t=1100 apply 115200 8N1 DTR RTS",
                                 // the commands, still at 115200
                                 "t=1200 apply 115200 8N1 DTR -RTS",
                                 "t=1300 write 07",
                                 "t=1400 write 34",
                                 "t=1500 write 51",
                                 "t=1600 apply 38400 8N1 DTR RTS",
                             }));
    EXPECT_EQ(r->link.elapsedMs(), 1700);
    EXPECT_EQ(describeSettings(r->state.lineSettings), "38400 8N1 DTR RTS");
}

TEST(download_negotiate_cradle, probes_the_speeds_in_order_until_one_answers) {
    struct Case {
        int cradle;
        std::vector<int> probed;
        bool found;
        long long elapsedMs;
    };
    // The times are sums: 200 ms at the start, 700 for a miss at 9600, 400 for each later miss,
    // 300 for a hit and 500 for the commands. A cradle at 57600 takes 200 + 700 + 400 + 300 + 500
    // = 2100. Found at 9600, the hit costs 600 and the commands 1000, which makes 1800. A cradle
    // at 4800 is never met, and the five misses end at 200 + 700 + 4 * 400 = 2500.
    const Case cases[] = {
        // Found at 9600 the pauses stay 200 ms; elsewhere they are 100 ms from the second
        // probe on.
        {9600, {9600}, true, 1800},
        {115200, {9600, 115200}, true, 1700},
        {57600, {9600, 115200, 57600}, true, 2100},
        {38400, {9600, 115200, 57600, 38400}, true, 2500},
        {19200, {9600, 115200, 57600, 38400, 19200}, true, 2900},
        {4800, {9600, 115200, 57600, 38400, 19200}, false, 2500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cradle);
        auto r = rig();
        r->openLink();
        cradleAt(r->link, c.cradle);
        EXPECT_EQ(negotiateCradle(r->ctx, r->state, 0) == CradleSetup::Ready, c.found);
        EXPECT_EQ(probeSpeeds(r->link), c.probed);
        EXPECT_EQ(r->link.elapsedMs(), c.elapsedMs);
        if (!c.found) {
            EXPECT_EQ(r->link.writes.size(), 5u); // the five probes, no commands
        }
    }
}

TEST(download_negotiate_cradle, sends_the_command_of_the_speed_index) {
    struct Case {
        int speedIndex;
        int cradle;
        std::uint8_t command;
        int finalSpeed;
    };
    // The command characters fall as the index rises, from '6' for 115200 to '2' for 9600. An
    // index outside the table still ends in Ready, so a caller cannot tell from the result that no
    // speed was chosen.
    const Case cases[] = {
        {0, 9600, '6', 115200},
        {1, 9600, '5', 57600},
        {2, 9600, '4', 38400},
        {3, 9600, '3', 19200},
        {4, 9600, '2', 9600},
        // Outside the table: the select byte again, and the speed the cradle was found at.
        {5, 9600, 0x07, 9600},
        {-1, 57600, 0x07, 57600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speedIndex);
        auto r = rig();
        r->openLink();
        cradleAt(r->link, c.cradle);
        ASSERT_EQ(negotiateCradle(r->ctx, r->state, c.speedIndex), CradleSetup::Ready);
        const auto writes = writtenBytes(r->link);
        ASSERT_GE(writes.size(), 3u);
        // Counting from the end skips the probes, whose number depends on the cradle: one when it
        // is at 9600, three when it is at 57600.
        EXPECT_EQ(std::vector(writes.end() - 3, writes.end()),
                  (std::vector<Bytes>{{0x07}, {c.command}, {'Q'}}));
        // The commands go out at the speed found; the port follows only after "Q".
        for (auto w = r->link.writes.end() - 3; w != r->link.writes.end(); ++w)
            EXPECT_EQ(w->settings.bitsPerSecond, c.cradle);
        EXPECT_EQ(r->link.current.bitsPerSecond, c.finalSpeed);
    }
}

TEST(download_negotiate_cradle, starts_from_the_ports_settings_and_ends_without_flow_control) {
    auto r = rig();
    r->openLink();
    r->link.reported = LineSettings{4800, 7, Parity::Even, StopBits::Two, false, false, true, true};
    cradleAt(r->link, 9600);
    // trace[0] is the open and trace[1] the question for the port's settings, so trace[2] is the
    // first apply. It still carries the CTS and XON that the port reported, while the speed, data
    // bits, parity, DTR and RTS are already those of the set-up. At the end the flow control is
    // gone and the speed is that of index 0.
    ASSERT_EQ(negotiateCradle(r->ctx, r->state, 0), CradleSetup::Ready);
    // The set-up itself runs 8N1; the port's stop bits and flow control are what it had.
    EXPECT_EQ(r->link.trace[2], "t=0 apply 38400 8N1 DTR RTS CTS XON");
    EXPECT_EQ(describeSettings(r->state.lineSettings), "115200 8N1 DTR RTS");
}

TEST(download_negotiate_cradle, stops_probing_a_device_that_is_gone) {
    auto r = rig();
    r->openLink();
    // The device goes away on the first write. The 800 ms are the 200 at the start and the three
    // pauses of that probe; the look for an echo ends at once, and the other four speeds are not
    // tried.
    r->link.farEnd = [](FakeLink& l, const FakeLink::Write&) { l.hangUp(); };
    EXPECT_EQ(negotiateCradle(r->ctx, r->state, 0), CradleSetup::NoAnswer);
    EXPECT_EQ(probeSpeeds(r->link), std::vector<int>{9600});
    EXPECT_EQ(r->link.elapsedMs(), 800); // the first probe's pauses, no more
}

// "Failed to configure IR device!" keeps its text and names the device and the cause below it.
TEST(download_application, names_the_device_and_the_cause_of_a_failed_cradle_set_up) {
    struct Case {
        const char* name;
        void (*set)(FakeLink&);
        DownloadRequest request;
        DownloadResult result;
        std::string_view second;
    };
    // A request holds the device, whether to go through the cradle, the speed index and a name to
    // show. With a name the message reads "COM3 (/dev/ttyS2)", without one the device stands
    // alone. A lost device gives the same result as a silent cradle, CradleNotAnswering, so only
    // the second line of the message tells the two apart.
    const Case cases[] = {
        {"a command byte that does not go out",
         [](FakeLink& l) {
             cradleAt(l, 9600);
             l.stalls = [](FakeLink::Bytes b) { return b.size() == 1 && b[0] == '6'; };
         },
         {"/dev/ttyS2", true, 0, "COM3"},
         DownloadResult::CradleCommandNotSent,
         "COM3 (/dev/ttyS2): the cradle answered, but its speed command could not be sent."},
        {"a device that is gone",
         [](FakeLink& l) {
             l.farEnd = [](FakeLink& link, const FakeLink::Write&) { link.hangUp(); };
         },
         {"/dev/ttyUSB0", true, 0},
         DownloadResult::CradleNotAnswering,
         "/dev/ttyUSB0: the device went away while the cradle was probed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = rig();
        c.set(r->link);
        EXPECT_EQ(downloadApplication(r->ctx, r->state, r->tmpl, c.request), c.result);
        EXPECT_EQ(r->dialogs.messages,
                  (std::vector<std::string>{"Error: Failed to configure IR device!\n" +
                                            std::string(c.second)}));
    }
}

TEST(download_negotiate_cradle, fails_when_a_command_byte_does_not_go_out) {
    auto r = rig();
    r->openLink();
    cradleAt(r->link, 9600);
    // Index 0 sends '6', so the stall hits the middle one of the three commands. A stalled write
    // is not recorded in link.writes, which is why 0x07 is the last entry. Sending "Q" after a
    // lost speed command would complete a set-up that had named no speed.
    r->link.stalls = [](FakeLink::Bytes b) { return b.size() == 1 && b[0] == '6'; };
    EXPECT_EQ(negotiateCradle(r->ctx, r->state, 0), CradleSetup::CommandNotSent);
    EXPECT_EQ(writtenBytes(r->link).back(), Bytes{0x07}); // no "Q" after the lost command
}

TEST(download_negotiate_cradle, names_a_flood_that_holds_a_command_byte_up) {
    auto r = rig();
    r->openLink();
    // The cradle answers the probe, then pours bytes out while the command waits to go.
    r->link.farEnd = [](FakeLink& l, const FakeLink::Write& w) {
        if (w.bytes == Bytes{ProbeByte} && w.settings.bitsPerSecond == 9600) l.arrive("\x0f");
        if (w.bytes == Bytes{CradleSelectByte}) l.arrive(std::string(4096, 'x'));
    };
    // It takes both: the command that cannot go out and the 4096 bytes that come in after the
    // select byte. With the same stall and a quiet line the result is CommandNotSent.
    r->link.stalls = [](FakeLink::Bytes b) { return b.size() == 1 && b[0] == '6'; };
    EXPECT_EQ(negotiateCradle(r->ctx, r->state, 0), CradleSetup::Flooded);

    // The second rig borrows the far end and the stall but has a link and state of its own, as the
    // first ones have already been through a set-up. It is not opened here because
    // downloadApplication opens the port itself.
    auto d = rig();
    d->link.farEnd = r->link.farEnd;
    d->link.stalls = r->link.stalls;
    EXPECT_EQ(downloadApplication(d->ctx, d->state, d->tmpl, {"COM1", true, 0}),
              DownloadResult::CradleCommandFlooded);
    EXPECT_EQ(d->dialogs.messages,
              (std::vector<std::string>{"Error: Failed to configure IR device!\nCOM1: the cradle "
                                        "answered, but a flood of incoming bytes blocked its "
                                        "speed command."}));
}

// ---------------------------------------------------------------------------------------

TEST(download_run_transfer, sends_the_handshake_then_the_120_frames_of_the_image) {
    auto r = rig();
    r->openLink();
    ScriptedTerminal terminal;
    terminal.attach(r->link);
    const DownloadImage image = r->expectedImage();

    EXPECT_EQ(runTransfer(r->ctx, r->tmpl), TransferResult::Transferred);
    // One handshake and 120 frames, each sent once because the terminal acknowledges at the first
    // try. Frame k is therefore write k + 1.
    ASSERT_EQ(r->link.writes.size(), 121u);
    EXPECT_TRUE(isHandshake(r->link.writes[0]));
    for (std::size_t k = 0; k < DownloadBlockCount; ++k) {
        SCOPED_TRACE(k);
        const auto& frame = r->link.writes[k + 1].bytes;
        ASSERT_EQ(frame.size(), FrameSize);
        const auto block = image.block(k);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), frame.begin()));
        // The sum is worked out here from the image, without makeFrame, so an error there would
        // show. At most it is 100 * 255 = 25500, and 25500 / 256 is 99, so the high part fits its
        // byte.
        const unsigned sum = std::accumulate(block.begin(), block.end(), 0u);
        EXPECT_EQ(frame[100], sum / 256);
        EXPECT_EQ(frame[101], sum % 256);
        EXPECT_EQ(frame[102], k);
    }
    EXPECT_EQ(r->dialogs.messages, (std::vector<std::string>{"Download: Downloaded completely!"}));
    EXPECT_EQ(r->progress.events, (std::vector<std::string>{"open", "close"}));
}

TEST(download_run_transfer, blocks_beyond_the_used_image_are_zero_with_a_zero_sum) {
    auto r = rig();
    r->openLink();
    ScriptedTerminal terminal;
    terminal.attach(r->link);
    ASSERT_EQ(runTransfer(r->ctx, r->tmpl), TransferResult::Transferred);
    // Blocks 104 to 119 start at byte 10400 of the image, where this template has nothing more.
    // They are sent all the same, so the terminal gets 120 frames however little the template
    // fills. Only the block number in the last byte is not zero.
    for (std::size_t k = 104; k < DownloadBlockCount; ++k) {
        SCOPED_TRACE(k);
        Bytes expected(FrameSize, 0);
        expected[102] = std::uint8_t(k);
        EXPECT_EQ(r->link.writes[k + 1].bytes, expected);
    }
}

TEST(download_run_transfer, shows_progress_after_each_block_and_100_at_the_end) {
    auto r = rig();
    r->openLink();
    ScriptedTerminal terminal;
    terminal.attach(r->link);
    ASSERT_EQ(runTransfer(r->ctx, r->tmpl), TransferResult::Transferred);
    const auto& v = r->progress.values;
    ASSERT_EQ(v.size(), 122u); // 0 on opening, one per block, 100
    struct Point {
        std::size_t at;
        int value;
    };
    // After block i, counted from 0, the value v[i + 1] is i * 100 / 120 rounded down. Block 12
    // gives v[13] = 10, block 59 gives v[60] = 5900 / 120 = 49 and block 119 gives v[120] = 99.
    // The blocks alone never reach 100, so the last entry needs a call of its own.
    const Point points[] = {{0, 0},   {1, 0},   {2, 0},    {3, 1},    {13, 10},
                            {60, 49}, {61, 50}, {119, 98}, {120, 99}, {121, 100}};
    for (const auto& p : points) {
        SCOPED_TRACE(p.at);
        EXPECT_EQ(v[p.at], p.value);
    }
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
}

TEST(download_run_transfer, takes_up_to_three_handshakes) {
    struct Case {
        const char* name;
        std::vector<std::string> replies;
        TransferResult result;
        std::size_t handshakes;
    };
    // The reply has to be exactly "ACK". readReply takes off the carriage return, so an "ACK"
    // without one passes too, once the read has timed out. The strings with a zero are given their
    // lengths, 5 and 4, because a plain literal would end at the zero and become a valid "ACK". In
    // the row with four replies only three handshakes go out, and the good reply is not reached.
    const Case cases[] = {
        {"at once", {"ACK\r"}, TransferResult::Transferred, 1},
        {"at the third try", {"", "NAK\r", "ACK\r"}, TransferResult::Transferred, 3},
        {"without a carriage return", {"ACK"}, TransferResult::Transferred, 1},
        {"only at the fourth try", {"", "", "", "ACK\r"}, TransferResult::TerminalNotReady, 3},
        {"in small letters", {"ack\r", "ack\r", "ack\r"}, TransferResult::TerminalNotReady, 3},
        {"with a blank before",
         {" ACK\r", " ACK\r", " ACK\r"},
         TransferResult::TerminalNotReady,
         3},
        {"with more behind", {"ACKS\r", "ACK!", "ACKACK\r"}, TransferResult::TerminalNotReady, 3},
        {"with a zero behind",
         {std::string("ACK\0\r", 5), std::string("ACK\0", 4), ""},
         TransferResult::TerminalNotReady,
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = rig();
        r->openLink();
        ScriptedTerminal terminal;
        terminal.handshakeReplies = c.replies;
        terminal.attach(r->link);
        EXPECT_EQ(runTransfer(r->ctx, r->tmpl), c.result);
        EXPECT_EQ(handshakesIn(r->link), c.handshakes);
        if (c.result == TransferResult::TerminalNotReady) {
            EXPECT_EQ(r->link.writes.size(), c.handshakes); // no frame
            EXPECT_EQ(r->dialogs.messages,
                      (std::vector<std::string>{"Error: Terminal is not ready!"}));
            // The window shows while the terminal is waited for, and goes before the message.
            EXPECT_EQ(r->progress.events, (std::vector<std::string>{"open", "close"}));
            EXPECT_EQ(r->progress.phases.back(), "Waiting for the terminal (handshake 3 of 3)...");
        }
    }
}

TEST(download_run_transfer, an_unanswered_handshake_costs_three_seconds) {
    auto r = rig();
    r->openLink();
    ScriptedTerminal terminal;
    terminal.handshakeReplies = {"", "", ""};
    terminal.attach(r->link);
    EXPECT_EQ(runTransfer(r->ctx, r->tmpl), TransferResult::TerminalNotReady);
    // Three waits of 3000 ms make 9000, so the next handshake follows a timeout with no pause of
    // its own.
    EXPECT_EQ(r->link.elapsedMs(), 9000);
}

TEST(download_run_transfer, sends_a_block_up_to_seven_times) {
    struct Case {
        const char* name;
        std::string refusal;
        int refusals;
        TransferResult result;
        std::size_t sends;
    };
    // send counts from 0. Six refusals cover sends 0 to 5, and the seventh send gets its ACK;
    // seven refusals use up the sends and end the transfer. Silence and a wrong reply count alike.
    const Case cases[] = {
        {"refused six times", "NAK\r", 6, TransferResult::Transferred, 7},
        {"refused seven times", "NAK\r", 7, TransferResult::BlockRefused, 7},
        {"unanswered six times", "", 6, TransferResult::Transferred, 7},
        {"unanswered seven times", "", 7, TransferResult::BlockRefused, 7},
        {"answered in small letters", "ack\r", 7, TransferResult::BlockRefused, 7},
    };
    constexpr std::size_t Refused = 37;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = rig();
        r->openLink();
        ScriptedTerminal terminal;
        terminal.frameReply = [&](std::size_t k, int send) -> std::string {
            return k == Refused && send < c.refusals ? c.refusal : "ACK\r";
        };
        terminal.attach(r->link);
        EXPECT_EQ(runTransfer(r->ctx, r->tmpl), c.result);
        EXPECT_EQ(framesOf(r->link, Refused).size(), c.sends);
        const auto& sends = framesOf(r->link, Refused);
        for (const auto* s : sends)
            EXPECT_EQ(s->bytes, sends.front()->bytes); // the same frame each time
        if (c.result == TransferResult::BlockRefused) {
            EXPECT_TRUE(framesOf(r->link, Refused + 1).empty());
            EXPECT_EQ(r->dialogs.messages,
                      (std::vector<std::string>{"Error: Error on downloading!"}));
            EXPECT_EQ(r->progress.events, (std::vector<std::string>{"open", "close"}));
            // The value stays where the last accepted block left it: block 36 gives 36 * 100 / 120
            // = 30. The refused block adds nothing, and a failed transfer does not go on to show
            // 100.
            EXPECT_EQ(r->progress.values.back(), int((Refused - 1) * 100 / 120));
        } else {
            EXPECT_EQ(r->dialogs.messages,
                      (std::vector<std::string>{"Download: Downloaded completely!"}));
        }
    }
}

TEST(download_run_transfer, a_write_that_does_not_go_out_is_a_failed_send) {
    struct Case {
        int stalls;
        TransferResult result;
    };
    const Case cases[] = {{6, TransferResult::Transferred}, {7, TransferResult::BlockRefused}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stalls);
        auto r = rig();
        r->openLink();
        ScriptedTerminal terminal;
        terminal.attach(r->link);
        int stalled = 0;
        // The tests before the last && keep stalled++ from running for other writes, so it counts
        // the tries of block 5 alone. With 6 stalls the seventh try goes out and the count is 7.
        // With 7 the transfer gives up after seven tries, so the count is again 7 and not 8, hence
        // the min.
        r->link.stalls = [&](FakeLink::Bytes b) {
            return b.size() == FrameSize && b[102] == 5 && stalled++ < c.stalls;
        };
        EXPECT_EQ(runTransfer(r->ctx, r->tmpl), c.result);
        EXPECT_EQ(stalled, std::min(c.stalls + 1, 7));
    }
}

TEST(download_run_transfer, the_rest_of_a_long_reply_does_not_pass_for_the_next_one) {
    auto r = rig();
    r->openLink();
    ScriptedTerminal terminal;
    // Block 5: the first reply is ten bytes of noise and then "ACK", the second send is
    // refused, the third taken. Read as the reply to the second send, the rest of the first
    // would let block 5 pass refused.
    terminal.frameReply = [](std::size_t k, int send) -> std::string {
        if (k != 5) return "ACK\r";
        // The first reply is read as "0123456789", because a read ends at ten bytes, and "ACK\r"
        // stays queued. The purge before the second send drops it, so that send reads its own NAK
        // and a third follows. Two sends would mean that the remainder had been taken for an
        // answer.
        return send == 0 ? "0123456789ACK\r" : send == 1 ? "NAK\r" : "ACK\r";
    };
    terminal.attach(r->link);
    EXPECT_EQ(runTransfer(r->ctx, r->tmpl), TransferResult::Transferred);
    EXPECT_EQ(framesOf(r->link, 5).size(), 3u);
}

TEST(download_run_transfer, a_device_lost_mid_transfer_fails_without_waiting) {
    auto r = rig();
    r->openLink();
    ScriptedTerminal terminal;
    terminal.attach(r->link);
    // The scripted far end is copied out before it is replaced, so the new one can hand on every
    // write but frame 50. Calling link.farEnd from inside itself would recurse without end.
    auto inner = r->link.farEnd;
    r->link.farEnd = [inner](FakeLink& l, const FakeLink::Write& w) {
        if (isFrame(w) && blockOf(w) == 50)
            l.hangUp();
        else
            inner(l, w);
    };
    EXPECT_EQ(runTransfer(r->ctx, r->tmpl), TransferResult::BlockRefused);
    EXPECT_EQ(r->link.elapsedMs(), 0);
    // Blocks count from 0, so when frame 50 finds the device gone, blocks 0 to 49 are
    // acknowledged: 50 in all. The text names no device, since runTransfer is given no request to
    // take a name from.
    EXPECT_EQ(r->dialogs.messages,
              (std::vector<std::string>{"Error: Error on downloading!\n"
                                        "The device went away after block 50 of 120."}));
}

// A device gone after some blocks (unplugged, the line hung up) is named with the blocks it
// took, under the message's first line; a block the terminal refuses keeps the one line.
TEST(download_application, names_a_device_that_went_away_and_the_blocks_it_took) {
    struct Case {
        const char* name;
        std::size_t lostAt; // the block whose first send finds the device gone
        bool lost;          // else the terminal refuses that block
        std::string portName;
        std::string second; // the message's second line; empty: none
    };
    // lostAt counts from 0, so it equals the number of blocks taken before the loss: 30 reads
    // "after block 30" and 119 "after block 119". With none taken the wording changes to "before
    // block 1", the first block as a user counts.
    const Case cases[] = {
        {"gone after block 30", 30, true, "",
         "The device /dev/ttyUSB0 went away after block 30 of 120."},
        {"gone at once, named by its COM number", 0, true, "COM3",
         "The device COM3 (/dev/ttyUSB0) went away before block 1 of 120."},
        {"gone before the last block", 119, true, "",
         "The device /dev/ttyUSB0 went away after block 119 of 120."},
        {"a block refused", 30, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = rig();
        ScriptedTerminal terminal;
        terminal.frameReply = [&](std::size_t k, int) -> std::string {
            return k == c.lostAt ? "NAK\r" : "ACK\r";
        };
        terminal.attach(r->link);
        auto inner = r->link.farEnd;
        r->link.farEnd = [&, inner](FakeLink& l, const FakeLink::Write& w) {
            if (c.lost && isFrame(w) && blockOf(w) == c.lostAt) l.hangUp();
            inner(l, w);
        };
        // Two messages come up in turn. The error takes Ok and the retry question takes No, which
        // ends the download after one attempt.
        r->dialogs.answers = {Answer::Ok, Answer::No};
        const DownloadRequest request{"/dev/ttyUSB0", false, 0, c.portName};
        EXPECT_EQ(downloadApplication(r->ctx, r->state, r->tmpl, request),
                  DownloadResult::NotTransferred);
        const std::string first = "Error: Error on downloading!";
        EXPECT_EQ(r->dialogs.messages, (std::vector<std::string>{
                                           c.second.empty() ? first : first + "\n" + c.second,
                                           "Error: Failed to download, would you like to retry?"}));
        // A block that finds the device gone is sent once, as further sends could not succeed. A
        // block the terminal refuses uses all of FrameSends before the attempt fails.
        EXPECT_EQ(framesOf(r->link, c.lostAt).size(), c.lost ? 1u : std::size_t(FrameSends));
    }
}

TEST(download_run_transfer, a_cancel_ends_the_attempt_while_it_waits) {
    auto r = rig();
    r->openLink();
    ScriptedTerminal terminal;
    terminal.frameReply = [](std::size_t k, int) -> std::string { return k == 10 ? "" : "ACK\r"; };
    terminal.attach(r->link);
    auto inner = r->link.farEnd;
    long long cancelledAt = -1;
    r->link.farEnd = [&, inner](FakeLink& l, const FakeLink::Write& w) {
        inner(l, w);
        if (isFrame(w) && blockOf(w) == 10) {
            r->progress.cancel = true; // the user presses Cancel while block 10 goes out
            cancelledAt = l.elapsedMs();
        }
    };
    EXPECT_EQ(runTransfer(r->ctx, r->tmpl), TransferResult::Cancelled);
    EXPECT_EQ(framesOf(r->link, 10).size(), 1u);
    EXPECT_TRUE(framesOf(r->link, 11).empty());
    // Block 10 gets no answer, so its read could last 3000 ms. An end within 100 ms of the cancel
    // shows that the progress is asked while waiting, not just between blocks.
    EXPECT_LE(r->link.elapsedMs() - cancelledAt, 100);
    EXPECT_TRUE(r->dialogs.messages.empty());
    EXPECT_EQ(r->progress.events, (std::vector<std::string>{"open", "close"}));
}

TEST(download_run_transfer, a_cancel_while_the_terminal_is_awaited_ends_the_attempt) {
    auto r = rig();
    r->openLink();
    long long cancelledAt = -1;
    r->link.farEnd = [&](FakeLink& l, const FakeLink::Write&) {
        r->progress.cancel = true; // pressed while the first handshake waits for its answer
        cancelledAt = l.elapsedMs();
    };
    EXPECT_EQ(runTransfer(r->ctx, r->tmpl), TransferResult::Cancelled);
    // The two handshakes that were left are not sent, and the empty message list below shows that
    // a cancel is not reported as a terminal that is not ready.
    EXPECT_EQ(handshakesIn(r->link), 1u);
    EXPECT_LE(r->link.elapsedMs() - cancelledAt, 100);
    EXPECT_TRUE(r->dialogs.messages.empty());
    EXPECT_EQ(r->progress.events, (std::vector<std::string>{"open", "close"}));
}

TEST(download_run_transfer, an_earlier_cancel_does_not_cut_the_next_handshake_short) {
    auto r = rig();
    r->openLink();
    r->progress.cancel = true; // left from the attempt before
    // The reply takes a second so that there is a wait in which a cancel would be noticed. open()
    // clears the old flag, and it has to run before the first handshake; otherwise this attempt
    // would end as Cancelled before the reply came.
    r->link.farEnd = [](FakeLink& l, const FakeLink::Write&) { l.arrive("ACK\r", 1s); };
    EXPECT_EQ(runTransfer(r->ctx, r->tmpl), TransferResult::Transferred);
    EXPECT_EQ(handshakesIn(r->link), 1u);
}

// ---------------------------------------------------------------------------------------

TEST(download_application, reports_a_port_that_does_not_open) {
    auto r = rig();
    r->link.opens = false;
    const DownloadRequest request{"\\\\.\\COM12", true, 0};
    // When the first open fails the download ends there: no close, no progress window and no retry
    // question. The settings and the cradle are not touched either, as the trace holds nothing but
    // the open.
    EXPECT_EQ(downloadApplication(r->ctx, r->state, r->tmpl, request),
              DownloadResult::PortNotOpened);
    EXPECT_EQ(r->link.trace, (std::vector<std::string>{"t=0 open \\\\.\\COM12"}));
    EXPECT_EQ(r->dialogs.messages, (std::vector<std::string>{"Error: Can't open the COM port!"}));
    EXPECT_TRUE(r->progress.events.empty());
}

// The message keeps its first line; the second names the device and what the system said.
TEST(download_application, says_why_the_port_does_not_open) {
    auto r = rig();
    r->link.opens = false;
    // For NotFound the message has its own words, "does not exist", and the system's text given
    // here does not appear in it. The name to show and the device are both named, since they
    // differ.
    r->link.failure = OpenFailure{OpenFailure::Kind::NotFound, "No such file or directory", "", ""};
    const DownloadRequest request{"/dev/ttyS249", true, 0, "COM250"};
    EXPECT_EQ(downloadApplication(r->ctx, r->state, r->tmpl, request),
              DownloadResult::PortNotOpened);
    EXPECT_EQ(r->dialogs.messages,
              (std::vector<std::string>{"Error: Can't open the COM port!\n"
                                        "COM250 names /dev/ttyS249, which does not exist."}));
}

// The virtual terminals the set-up asks about the device: a made-up answer for one name.
class OneTerminal final : public VirtualTerminals {
  public:
    explicit OneTerminal(std::optional<TerminalLink> terminal,
                         std::optional<PseudoTerminalPath> path = std::nullopt)
        : m_terminal(std::move(terminal)), m_path(std::move(path)) {}
    [[nodiscard]] std::optional<TerminalLink>
    terminalBehind(const std::filesystem::path& device) const override {
        asked.push_back(device.string());
        // The answer is the same whatever device is asked about, so a test has to look at asked to
        // know that the right one was. asked is mutable because the interface's questions are
        // const.
        return m_terminal;
    }
    [[nodiscard]] std::optional<PseudoTerminalPath>
    pseudoTerminalAt(const std::filesystem::path&) const override {
        return m_path;
    }
    mutable std::vector<std::string> asked;

  private:
    std::optional<TerminalLink> m_terminal;
    std::optional<PseudoTerminalPath> m_path;
};

// Only a link left by a virtual terminal that no longer runs is refused, before it is opened:
// it may lead to another program's pseudo-terminal now.
TEST(download_application, refuses_a_link_left_by_a_virtual_terminal_that_ended) {
    const std::string device = "/home/u/.config/appgen/COM1";
    struct Case {
        const char* name;
        std::optional<TerminalLink> terminal;
        bool refused;
    };
    const Case cases[] = {
        {"no virtual terminal's link", std::nullopt, false},
        {"a running terminal's link", TerminalLink{device, "/dev/pts/7", 4242, true}, false},
        {"a link left by a terminal that ended", TerminalLink{device, "/dev/pts/7", 4242, false},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = rig();
        // The link would not open in any case, so all three rows end in PortNotOpened. The trace
        // tells them apart: an attempt to open leaves a line there, a refusal beforehand leaves
        // none.
        r->link.opens = false;
        const OneTerminal terminals(c.terminal);
        DownloadContext ctx{r->link, r->clock, r->dialogs, r->strings, r->progress, terminals};
        EXPECT_EQ(downloadApplication(ctx, r->state, r->tmpl, {device, true, 0, "COM1"}),
                  DownloadResult::PortNotOpened);
        EXPECT_EQ(terminals.asked, std::vector<std::string>{device});
        if (c.refused) {
            EXPECT_TRUE(r->link.trace.empty()) << "nothing opened";
            EXPECT_EQ(r->dialogs.messages,
                      std::vector<std::string>{
                          "Error: Can't open the COM port!\n" + device +
                          " links to /dev/pts/7, left by a virtual terminal (process 4242) that "
                          "no longer runs; that pseudo-terminal may now belong to another "
                          "program. Start the terminal again, or remove the link."});
        } else {
            EXPECT_EQ(r->link.trace, std::vector<std::string>{"t=0 open " + device});
            EXPECT_EQ(r->dialogs.messages,
                      std::vector<std::string>{"Error: Can't open the COM port!"});
        }
    }
}

// A pseudo-terminal at the end of the links is opened by its own name when a running terminal
// holds it, and not at all when none can be shown to.
TEST(download_application, opens_a_pseudo_terminal_only_when_a_running_terminal_holds_it) {
    const std::string device = "/tmp/second";
    const TerminalLink left{"/tmp/link", "/dev/pts/9", 4242, false};
    struct Case {
        const char* name;
        PseudoTerminalPath path;
        const char* refusal; // after "Error: Can't open the COM port!\n"; null: opened
    };
    // A path holds the links followed, the pseudo-terminal they end at, whether a running terminal
    // holds it and the left-over link, if there is one. The wording depends on these: with links
    // the device "leads to" the pseudo-terminal, without them it "is" the pseudo-terminal, and a
    // left-over link adds "through" with its process.
    const Case cases[] = {
        {"held by a running terminal",
         {{device, "/tmp/link"}, "/dev/pts/9", true, std::nullopt},
         nullptr},
        {"held by none",
         {{device, "/tmp/link"}, "/dev/pts/9", false, std::nullopt},
         "/tmp/second leads to the pseudo-terminal /dev/pts/9, which no running virtual "
         "terminal holds; it may belong to another program, so nothing is written to it. Start "
         "the terminal again and download to its link."},
        {"left by a terminal that ended",
         {{device, "/tmp/link"}, "/dev/pts/9", false, left},
         "/tmp/second leads to the pseudo-terminal /dev/pts/9 through /tmp/link, left by a "
         "virtual terminal (process 4242) that no longer runs; it may belong to another program, "
         "so nothing is written to it. Start the terminal again and download to its link."},
        {"named directly",
         {{}, "/dev/pts/9", false, std::nullopt},
         "/tmp/second is the pseudo-terminal /dev/pts/9, which no running virtual terminal "
         "holds; it may belong to another program, so nothing is written to it. Start the "
         "terminal again and download to its link."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = rig();
        r->link.opens = false;
        // terminalBehind gives no answer here, so what pseudoTerminalAt returns decides alone.
        const OneTerminal terminals(std::nullopt, c.path);
        DownloadContext ctx{r->link, r->clock, r->dialogs, r->strings, r->progress, terminals};
        EXPECT_EQ(downloadApplication(ctx, r->state, r->tmpl, {device, false, 0}),
                  DownloadResult::PortNotOpened);
        if (c.refusal) {
            EXPECT_TRUE(r->link.trace.empty()) << "nothing opened";
            EXPECT_EQ(r->dialogs.messages,
                      std::vector<std::string>{"Error: Can't open the COM port!\n" +
                                               std::string(c.refusal)});
        } else {
            // The name opened is that of the pseudo-terminal that was checked, not the /tmp/second
            // asked for. A link changed after the check therefore cannot turn the open to another
            // device.
            EXPECT_EQ(r->link.trace, std::vector<std::string>{"t=0 open /dev/pts/9"});
        }
    }
}

TEST(download_application, goes_through_the_cradle_then_transfers) {
    auto r = rig();
    TerminalPeer peer(TerminalPeer::Approach::Cradle);
    answerAs(peer, r->link);
    const DownloadImage expected = r->expectedImage();
    EXPECT_EQ(downloadApplication(r->ctx, r->state, r->tmpl, {"COM1", true, 1}),
              DownloadResult::Transferred);
    EXPECT_EQ(peer.stage(), TerminalPeer::Stage::Done) << peer.failure();
    EXPECT_EQ(peer.image().bytes, expected.bytes);
    EXPECT_EQ(peer.cradleSpeed(), 57600);
    EXPECT_EQ(r->dialogs.messages, (std::vector<std::string>{"Download: Downloaded completely!"}));
    // The progress shows from the cradle's set-up on and names each phase.
    EXPECT_EQ(r->progress.events, (std::vector<std::string>{"open", "open", "close"}));
    const auto& phases = r->progress.phases;
    // One phase for the probe at 9600, which the peer's cradle answers, one for the handshake and
    // 120 for the blocks. The window is opened by the set-up and again by the transfer, but closed
    // once.
    ASSERT_EQ(phases.size(), 122u);
    EXPECT_EQ(phases[0], "Configuring the cradle at 9600 bps...");
    EXPECT_EQ(phases[1], "Waiting for the terminal (handshake 1 of 3)...");
    EXPECT_EQ(phases[2], "Sending block 1 of 120...");
    EXPECT_EQ(phases[121], "Sending block 120 of 120...");
    const auto& t = r->link.trace;
    ASSERT_GE(t.size(), 4u);
    EXPECT_EQ(t[1], "t=0 queues 256 1200");
    // All 1800 ms belong to the set-up of a cradle found at 9600. The peer answers at once, so the
    // transfer itself takes no time on the fake clock.
    EXPECT_EQ(std::vector(t.end() - 2, t.end()),
              (std::vector<std::string>{"t=1800 purge", "t=1800 close"}));
    EXPECT_FALSE(r->link.isOpen);
}

TEST(phase_text, fills_the_numbers_into_the_active_pack_s_pattern) {
    LanguageState german;
    // The pack replaces the pattern for the blocks only. A phase has two numbers to fill in, so %1
    // and %2 become 5 and 120 while %3 stays as written, and so does the % of "100%", which no
    // digit follows.
    parseLanguagePack(german.table, "Deutsch\r\n2007=Block %1/%2 (%3, 100%)\r\n");
    german.languageActive = true;
    EXPECT_EQ(phaseText({DownloadPhase::Step::SendingBlock, 5, 120}, german),
              "Block 5/120 (%3, 100%)");
    EXPECT_EQ(phaseText({DownloadPhase::Step::ConfiguringCradle, 57600, 0}, german),
              "Configuring the cradle at 57600 bps...")
        << "a pack without the text keeps the built-in one";
}

TEST(download_application, without_the_cradle_applies_the_speed_directly) {
    struct Case {
        int speedIndex;
        const char* settings;
    };
    // A new LinkState has DTR and RTS off, and this way of starting leaves them off; it is the
    // cradle set-up that raises them.
    const Case cases[] = {
        {0, "115200 8N1 -DTR -RTS"}, {1, "57600 8N1 -DTR -RTS"}, {2, "38400 8N1 -DTR -RTS"},
        {3, "19200 8N1 -DTR -RTS"},  {4, "9600 8N1 -DTR -RTS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speedIndex);
        auto r = rig();
        ScriptedTerminal terminal;
        terminal.attach(r->link);
        EXPECT_EQ(downloadApplication(r->ctx, r->state, r->tmpl, {"COM2", false, c.speedIndex}),
                  DownloadResult::Transferred);
        const auto& t = r->link.trace;
        ASSERT_GE(t.size(), 5u);
        // The speed must be set before the first byte goes out, and the purge comes right before
        // the write. Unlike the cradle set-up, this path does not ask the port for its settings.
        EXPECT_EQ(std::vector(t.begin(), t.begin() + 5),
                  (std::vector<std::string>{"t=0 open COM2", "t=0 queues 256 1200",
                                            std::string("t=0 apply ") + c.settings, "t=0 purge",
                                            "t=0 write 4F 52 56 41 4E 45 0D"}));
    }
}

TEST(download_application, keeps_the_line_settings_for_the_next_download) {
    auto r = rig();
    TerminalPeer peer(TerminalPeer::Approach::Cradle);
    answerAs(peer, r->link);
    ASSERT_EQ(downloadApplication(r->ctx, r->state, r->tmpl, {"COM1", true, 1}),
              DownloadResult::Transferred);

    // Then an IrDA download with a speed index outside the table: the modem lines as the
    // cradle set-up left them and its speed.
    test::FakeClock clock;
    // The link and clock are new, and r->state is what carries the settings over. Index 9 names no
    // speed, so the 57600 that index 1 set in the first download stays in force. trace[2] is the
    // apply, after the open and the queue sizes.
    FakeLink second(clock);
    ScriptedTerminal terminal;
    terminal.attach(second);
    DownloadContext ctx{second, clock, r->dialogs, r->strings, r->progress};
    ASSERT_EQ(downloadApplication(ctx, r->state, r->tmpl, {"COM1", false, 9}),
              DownloadResult::Transferred);
    EXPECT_EQ(second.trace[2], "t=0 apply 57600 8N1 DTR RTS");
}

TEST(download_application, reports_settings_the_port_refuses) {
    auto r = rig();
    // Index 1 asks for 57600, the one speed this link refuses. By then the port is open, so this
    // way out has to close it, and no byte may be written at a speed that was not set.
    r->link.refuses = [](const LineSettings& s) { return s.bitsPerSecond == 57600; };
    EXPECT_EQ(downloadApplication(r->ctx, r->state, r->tmpl, {"COM1", false, 1}),
              DownloadResult::LineSettingsRefused);
    EXPECT_TRUE(r->link.writes.empty());
    EXPECT_FALSE(r->link.isOpen);
    EXPECT_EQ(r->dialogs.messages,
              (std::vector<std::string>{"Error: Error on setting communication state"}));
}

TEST(download_application, reports_a_cradle_that_does_not_answer) {
    auto r = rig();
    EXPECT_EQ(downloadApplication(r->ctx, r->state, r->tmpl, {"COM1", true, 0}),
              DownloadResult::CradleNotAnswering);
    EXPECT_EQ(r->link.writes.size(), 5u); // the probes only
    EXPECT_FALSE(r->link.isOpen);
    EXPECT_EQ(r->link.trace.back(), "t=2500 close");
    EXPECT_EQ(r->dialogs.messages,
              (std::vector<std::string>{"Error: Failed to configure IR device!\nCOM1: no cradle "
                                        "answered at 9600, 115200, 57600, 38400 or 19200 bps."}));
    // The transfer, which otherwise closes the window, is not reached here, so the failed set-up
    // has to close it.
    EXPECT_EQ(r->progress.events, (std::vector<std::string>{"open", "close"}));
    EXPECT_EQ(r->progress.phases,
              (std::vector<std::string>{"Configuring the cradle at 9600 bps...",
                                        "Configuring the cradle at 115200 bps...",
                                        "Configuring the cradle at 57600 bps...",
                                        "Configuring the cradle at 38400 bps...",
                                        "Configuring the cradle at 19200 bps..."}));
}

TEST(download_application, a_cancel_while_the_cradle_is_probed_stops_after_that_probe) {
    auto r = rig();
    r->link.farEnd = [&](FakeLink&, const FakeLink::Write& w) {
        // The cancel comes while the first probe is out, and no echo follows. That probe is
        // finished but 115200 is not tried. The result is NotTransferred without a message,
        // whereas a cradle that stays silent gives CradleNotAnswering and an error.
        if (w.bytes == Bytes{ProbeByte}) r->progress.cancel = true;
    };
    EXPECT_EQ(downloadApplication(r->ctx, r->state, r->tmpl, {"COM1", true, 0}),
              DownloadResult::NotTransferred);
    EXPECT_EQ(probeSpeeds(r->link), (std::vector<int>{9600}));
    EXPECT_FALSE(r->link.isOpen);
    EXPECT_TRUE(r->dialogs.messages.empty());
    EXPECT_EQ(r->progress.events, (std::vector<std::string>{"open", "close"}));
}

TEST(download_application, asks_to_retry_a_failed_transfer) {
    struct Case {
        const char* name;
        std::vector<Answer> answers;
        int failingAttempts;
        DownloadResult result;
        std::vector<std::string> messages;
    };
    const std::string notReady = "Error: Terminal is not ready!";
    const std::string retry = "Error: Failed to download, would you like to retry?";
    const std::string done = "Download: Downloaded completely!";
    const Case cases[] = {
        // Every message takes an answer; only the retry question's counts.
        {"no retry",
         {Answer::Ok, Answer::No},
         1,
         DownloadResult::NotTransferred,
         {notReady, retry}},
        {"one retry that works",
         {Answer::Ok, Answer::Yes},
         1,
         DownloadResult::Transferred,
         {notReady, retry, done}},
        {"retries until it works",
         {Answer::Ok, Answer::Yes, Answer::Ok, Answer::Yes, Answer::Ok, Answer::Yes},
         3,
         DownloadResult::Transferred,
         {notReady, retry, notReady, retry, notReady, retry, done}},
        {"retry, then give up",
         {Answer::Ok, Answer::Yes, Answer::Ok, Answer::No},
         3,
         DownloadResult::NotTransferred,
         {notReady, retry, notReady, retry}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = rig();
        r->dialogs.answers = {c.answers.begin(), c.answers.end()};
        ScriptedTerminal terminal;
        // An attempt sends three handshakes, so n failing attempts take 3 * n empty replies, after
        // which the terminal acknowledges. The last row gives up after two attempts and leaves
        // three of its nine replies unused.
        terminal.handshakeReplies.assign(std::size_t(3 * c.failingAttempts), "");
        terminal.attach(r->link);
        EXPECT_EQ(downloadApplication(r->ctx, r->state, r->tmpl, {"COM1", false, 0}), c.result);
        EXPECT_EQ(r->dialogs.messages, c.messages);
        const auto& t = r->link.trace;
        // The last two steps are the same whether the download succeeded or was given up: input
        // still queued is dropped, then the port is closed.
        EXPECT_EQ(stepOf(t.end()[-2]), "purge");
        EXPECT_EQ(stepOf(t.end()[-1]), "close");
    }
}

// The user takes a while to answer the retry question.
class SlowDialogs : public test::FakeDialogs {
  public:
    explicit SlowDialogs(test::FakeClock& clock) : m_clock(clock) {}
    using Dialogs::message;
    Answer message(std::string_view caption, std::string_view text, MessageIcon icon,
                   MessageButtons buttons) override {
        // Only the retry question takes time. Five seconds on the shared fake clock are enough for
        // a reply under way to arrive before the next attempt starts.
        if (buttons == MessageButtons::YesNo) m_clock.sleepUntil(m_clock.now() + 5s);
        return FakeDialogs::message(caption, text, icon, buttons);
    }

  private:
    test::FakeClock& m_clock;
};

TEST(download_application, a_reply_that_comes_during_the_retry_question_is_not_the_next_one) {
    auto r = rig();
    SlowDialogs dialogs(r->clock);
    dialogs.answers = {Answer::Ok, Answer::Yes};
    DownloadContext ctx{r->link, r->clock, dialogs, r->strings, r->progress};
    // The third handshake is answered too late; the next attempt's first one is refused.
    r->link.farEnd = [n = 0](FakeLink& l, const FakeLink::Write& w) mutable {
        if (!isHandshake(w)) return l.arrive("ACK\r");
        ++n;
        // The first three handshakes go out at 0, 3000 and 6000 ms. This reply is due at 9500,
        // when the wait has ended at 9000 and the question stays open until 14000. Taken as the
        // answer to the fourth handshake, it would let the frames start although the terminal
        // refused. Dropped, the fourth reads NAK and the fifth ACK, which makes five handshakes.
        if (n == 3) l.arrive("ACK\r", 3500ms);
        if (n == 4) l.arrive("NAK\r");
        if (n >= 5) l.arrive("ACK\r");
    };
    EXPECT_EQ(downloadApplication(ctx, r->state, r->tmpl, {"COM1", false, 0}),
              DownloadResult::Transferred);
    EXPECT_EQ(handshakesIn(r->link), 5u);
    EXPECT_EQ(r->link.writes[5].bytes.size(), FrameSize); // frames follow the fifth only
}

// The opens and closes of the port, with their times.
std::vector<std::string> opensAndCloses(const FakeLink& link) {
    std::vector<std::string> lines;
    // rfind with start position 0 can match only at the beginning, so it works as a test for
    // "starts with". The blank in "open " keeps longer words out.
    for (const auto& line : link.trace)
        if (stepOf(line) == "close" || stepOf(line).rfind("open ", 0) == 0) lines.push_back(line);
    return lines;
}

TEST(download_application, each_retry_opens_the_port_again_after_the_retry_pause) {
    auto r = rig();
    r->dialogs.answers = {Answer::Ok, Answer::Yes, Answer::Ok, Answer::Yes};
    ScriptedTerminal terminal;
    terminal.handshakeReplies.assign(6, ""); // two attempts of three unanswered handshakes
    terminal.attach(r->link);
    DownloadRequest request{"COM1", false, 0};
    // The pause lies between the close and the next open. An attempt with three unanswered
    // handshakes lasts 9000 ms, so the port closes at 9000, opens at 10000, closes at 19000 and
    // opens at 20000. The third attempt is answered at once and ends at the same time.
    request.retryPause = 1000ms;
    EXPECT_EQ(downloadApplication(r->ctx, r->state, r->tmpl, request), DownloadResult::Transferred);
    EXPECT_EQ(opensAndCloses(r->link),
              (std::vector<std::string>{"t=0 open COM1", "t=9000 close", "t=10000 open COM1",
                                        "t=19000 close", "t=20000 open COM1", "t=20000 close"}));
    EXPECT_EQ(r->link.trace[r->link.trace.size() - 2], "t=20000 purge");
}

// Answers the retry question Yes, and unplugs or plugs the device in while it is asked.
class ReplugDialogs : public test::FakeDialogs {
  public:
    ReplugDialogs(FakeLink& link, std::vector<bool> opensAfter)
        : m_link(link), m_opensAfter(std::move(opensAfter)) {}
    using Dialogs::message;
    Answer message(std::string_view caption, std::string_view text, MessageIcon icon,
                   MessageButtons buttons) override {
        (void)FakeDialogs::message(caption, text, icon, buttons);
        // The base class has recorded the message, and the answer it gave is ignored. Each retry
        // question uses up one entry of m_opensAfter, which decides whether the next open works.
        // When none is left the answer is No, so a test whose retries go on failing still comes to
        // an end.
        if (buttons != MessageButtons::YesNo) return Answer::Ok;
        if (m_asked == m_opensAfter.size()) return Answer::No;
        m_link.opens = m_opensAfter[m_asked++];
        return Answer::Yes;
    }

  private:
    FakeLink& m_link;
    std::vector<bool> m_opensAfter;
    std::size_t m_asked = 0;
};

TEST(download_application, a_retry_reaches_a_device_plugged_in_again) {
    ScriptedTerminal terminal;
    terminal.handshakeReplies.assign(3, "");
    const std::string retry = "Error: Failed to download, would you like to retry?";
    auto p = rig();
    // Unplugged during the first retry question, plugged in again during the second.
    ReplugDialogs replug(p->link, {false, true});
    DownloadContext plain{p->link, p->clock, replug, p->strings, p->progress};
    terminal.attach(p->link);
    EXPECT_EQ(downloadApplication(plain, p->state, p->tmpl, {"COM1", false, 0}),
              DownloadResult::Transferred);
    // The first attempt fails on three silent handshakes, the second on the open itself. During a
    // retry a port that does not open leads to the question again, whereas in a first attempt it
    // ends the download.
    EXPECT_EQ(replug.messages, (std::vector<std::string>{"Error: Terminal is not ready!", retry,
                                                         "Error: Can't open the COM port!", retry,
                                                         "Download: Downloaded completely!"}));
    // Each attempt is followed by a close before the next open, also the one whose open failed, so
    // three opens stand beside three closes. No retry pause is set, so all of them after the first
    // open fall at 9000.
    EXPECT_EQ(opensAndCloses(p->link),
              (std::vector<std::string>{"t=0 open COM1", "t=9000 close", "t=9000 open COM1",
                                        "t=9000 close", "t=9000 open COM1", "t=9000 close"}));
}

TEST(download_application, a_retry_sends_the_same_frames_again) {
    auto r = rig();
    r->dialogs.answers = {Answer::Ok, Answer::Yes};
    ScriptedTerminal terminal;
    terminal.frameReply = [](std::size_t k, int send) -> std::string {
        // The terminal's count for a block runs on over both attempts. Block 60 is refused at
        // sends 0 to 6, which ends the first attempt, and taken at send 7 in the second. That
        // makes eight frames of block 60 and two of each block before it.
        return k == 60 && send < 7 ? "NAK\r" : "ACK\r";
    };
    terminal.attach(r->link);
    const DownloadImage expected = r->expectedImage();
    EXPECT_EQ(downloadApplication(r->ctx, r->state, r->tmpl, {"COM1", false, 0}),
              DownloadResult::Transferred);
    EXPECT_EQ(handshakesIn(r->link), 2u);
    for (std::size_t k = 0; k <= 60; ++k) {
        SCOPED_TRACE(k);
        const auto sends = framesOf(r->link, k);
        ASSERT_EQ(sends.size(), k == 60 ? 8u : 2u);
        // back() comes from the second attempt. Comparing it with the first send, and below with
        // the image taken beforehand, would show a template changed by the first attempt, such as
        // the code string "13 10" converted twice.
        EXPECT_EQ(sends.front()->bytes, sends.back()->bytes);
        const auto block = expected.block(k);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), sends.back()->bytes.begin()));
    }
    EXPECT_EQ(r->dialogs.messages,
              (std::vector<std::string>{"Error: Error on downloading!",
                                        "Error: Failed to download, would you like to retry?",
                                        "Download: Downloaded completely!"}));
    EXPECT_EQ(r->progress.events, (std::vector<std::string>{"open", "close", "open", "close"}));
}

} // namespace
} // namespace appgen
