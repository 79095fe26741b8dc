/*
 * Plays the PC's side of a download against TerminalPeer and checks its replies, its stage and the
 * image it puts together. The bytes run in a fixed order: the cradle setup if there is a cradle,
 * the handshake, then one frame for each block. The peer answers a probe with 0x0F, and the
 * handshake and each accepted frame with "ACK\r". The helpers build both the sent bytes and the
 * expected replies as plain vectors, and feed cuts the former into pieces, so a test compares
 * whole conversations. LinePace and PunctualWake, which deal with when a reply goes out, are
 * tested on computed times and a fake clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "download/download_protocol.h"
#include "download/line_pace.h"
#include "download/terminal_peer.h"
#include "support/fake_clock.h"

namespace appgen {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The view of a literal leaves out its terminating zero, so the result holds just the bytes that
// go over the line.
Bytes text(std::string_view s) {
    return {s.begin(), s.end()};
}

// The two vectors must be different objects: inserting a vector's own range into itself is not
// allowed, as growing it would invalidate the source iterators.
void append(Bytes& to, const Bytes& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// An image whose every block differs from its neighbours.
DownloadImage sampleImage() {
    // Adding i / 100 shifts the pattern from one hundred bytes to the next: byte 100 is (700 + 1)
    // % 251 = 199. A block stored in the wrong place thus shows up when the images are compared.
    DownloadImage image;
    for (std::size_t i = 0; i < image.bytes.size(); ++i)
        image.bytes[i] = std::uint8_t((i * 7 + i / 100) % 251);
    image.bytes[0] = 132;
    return image;
}

// Copies the fixed-size frame into a vector so that it can be joined with other bytes. The number
// k goes into the frame along with the data, which is how the peer notices a block out of turn.
Bytes frame(const DownloadImage& image, std::size_t k) {
    const Frame f = makeFrame(image.block(k), k);
    return {f.begin(), f.end()};
}

// The replies expected for n accepted messages, where the handshake counts as one.
Bytes acks(std::size_t n) {
    Bytes out;
    for (std::size_t i = 0; i < n; ++i)
        append(out, text("ACK\r"));
    return out;
}

// A probe, the select byte, the speed command and the closing 'Q'. Only the probe gets a reply,
// and '6' selects 115200 bit/s.
const Bytes CradleSetupAt115200{0x0F, 0x07, '6', 'Q'};

// Feeds everything in pieces of `piece` bytes at `speed`; returns the replies.
Bytes feed(TerminalPeer& peer, const Bytes& bytes, std::size_t piece, int speed) {
    // The last piece may be shorter than the others, and empty input makes no call at all. A piece
    // of 0 would never advance, so callers must pass at least 1. A speed of 0 means that the speed
    // is not known.
    Bytes replies;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const std::size_t n = std::min(piece, bytes.size() - at);
        // A fresh vector for each call, so the replies to one piece are added to the total once.
        std::vector<std::uint8_t> out;
        peer.receive(std::span(bytes).subspan(at, n), speed, out);
        append(replies, out);
    }
    return replies;
}

TEST(download_terminal_peer, takes_a_whole_download_in_any_pieces) {
    const DownloadImage image = sampleImage();
    Bytes sent = CradleSetupAt115200;
    append(sent, text(HandshakeText));
    for (std::size_t k = 0; k < DownloadBlockCount; ++k)
        append(sent, frame(image, k));
    // One 0x0F for the single probe, then 121 acknowledgements: one for the handshake and 120 for
    // the blocks.
    Bytes expectedReplies{0x0F};
    append(expectedReplies, acks(121));

    // The sizes range from single bytes to everything at once, so frames get split at many places,
    // and one piece may also hold several frames or the setup, handshake and frames together. The
    // peer has to keep unfinished input between calls.
    for (const std::size_t piece : {std::size_t(1), std::size_t(3), std::size_t(7), std::size_t(64),
                                    std::size_t(103), std::size_t(500), sent.size()}) {
        SCOPED_TRACE(piece);
        TerminalPeer peer(TerminalPeer::Approach::Cradle);
        EXPECT_EQ(feed(peer, sent, piece, 0), expectedReplies);
        EXPECT_EQ(peer.stage(), TerminalPeer::Stage::Done) << peer.failure();
        EXPECT_EQ(peer.blocksTaken(), 120u);
        EXPECT_EQ(peer.image().bytes, image.bytes);
        // The speed fed in was 0, so this value can only come from the '6' in the setup.
        EXPECT_EQ(peer.cradleSpeed(), 115200);
    }
}

TEST(download_terminal_peer, without_a_cradle_the_handshake_comes_first) {
    // With the Direct approach the peer starts out waiting for the handshake, so no setup bytes
    // are sent and the first reply is already an acknowledgement.
    TerminalPeer peer(TerminalPeer::Approach::Direct);
    EXPECT_EQ(feed(peer, text(HandshakeText), 7, 0), acks(1));
    EXPECT_EQ(peer.stage(), TerminalPeer::Stage::Frames);
}

// Told by the first byte: through the cradle or directly, the same download is taken whole.
TEST(download_terminal_peer, either_way_is_told_by_the_first_byte) {
    const DownloadImage image = sampleImage();
    struct Case {
        const char* name;
        Bytes setup;
        // Each probe gets its own 0x0F, so the case with two probes expects two of them before the
        // first acknowledgement.
        Bytes setupReplies;
        bool cradle;
    };
    const Case cases[] = {
        {"through the cradle", CradleSetupAt115200, {0x0F}, true},
        {"with several probes", {0x0F, 0x0F, 0x07, '4', 'Q'}, {0x0F, 0x0F}, true},
        {"directly", {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes sent = c.setup;
        append(sent, text(HandshakeText));
        for (std::size_t k = 0; k < DownloadBlockCount; ++k)
            append(sent, frame(image, k));
        Bytes expected = c.setupReplies;
        append(expected, acks(121));
        TerminalPeer peer(TerminalPeer::Approach::Either);
        // Before the first byte arrives nothing is decided, and the peer reports no cradle.
        EXPECT_FALSE(peer.behindCradle());
        EXPECT_EQ(feed(peer, sent, 7, 0), expected);
        EXPECT_EQ(peer.stage(), TerminalPeer::Stage::Done) << peer.failure();
        EXPECT_EQ(peer.behindCradle(), c.cradle);
        EXPECT_EQ(peer.image().bytes, image.bytes);
    }
}

// A real line takes ten bit times a byte each way; the reply goes once the bytes came.
TEST(download_line_pace, answers_when_a_real_line_would_have_let_it) {
    using namespace std::chrono;
    EXPECT_EQ(lineTime(103, 9600), duration_cast<Clock::time_point::duration>(
                                       nanoseconds(103LL * 10 * 1'000'000'000 / 9600)));
    // 12 bytes are 120 bit times; at 115200 bit/s that is 1041.666 microseconds, with the fraction
    // of a nanosecond cut off.
    EXPECT_EQ(lineTime(12, 115200), microseconds(1041) + nanoseconds(666));
    EXPECT_EQ(lineTime(103, 0), Clock::time_point::duration::zero()) << "speed not known";

    LinePace pace;
    const Clock::time_point t0{seconds(100)};
    // A frame at 9600 bit/s: about 107 ms to come, 4 ms for "ACK\r" to go back.
    EXPECT_EQ(pace.received(103, 9600, t0), t0 + lineTime(103, 9600));
    // The reply starts where the received bytes ended, not at t0, so it is through after about
    // 107.3 + 4.2 = 111.5 ms.
    EXPECT_EQ(pace.replied(4, 9600), t0 + lineTime(103, 9600) + lineTime(4, 9600));
    // Bytes read while the line was still busy come after what came before.
    EXPECT_EQ(pace.received(7, 9600, t0 + milliseconds(1)),
              t0 + lineTime(103, 9600) + lineTime(4, 9600) + lineTime(7, 9600));
    // After a quiet spell the line starts afresh.
    EXPECT_EQ(pace.received(1, 115200, t0 + seconds(5)), t0 + seconds(5) + lineTime(1, 115200));
}

// A clock whose sleeps end a fixed time late, as a busy system wakes a thread.
class LateClock final : public test::FakeClock {
  public:
    // The delay is added to the deadline before the fake clock sleeps, so each sleep overshoots by
    // exactly this much and the results are the same on any machine.
    explicit LateClock(Clock::time_point::duration late) : m_late(late) {}
    void sleepUntil(time_point deadline) override { FakeClock::sleepUntil(deadline + m_late); }

  private:
    Clock::time_point::duration m_late;
};

TEST(download_punctual_wake, learns_how_late_it_wakes_and_aims_that_much_early) {
    using namespace std::chrono;
    struct Case {
        const char* name;
        microseconds late;
        // The lead stops at one millisecond: with sleeps 5 ms late it stays at 1 ms, and each wake
        // is still 4 ms late.
        microseconds lead; // what it has learnt after the sleeps
    };
    const Case cases[] = {
        {"on time", microseconds(0), microseconds(0)},
        {"a tenth of a millisecond late", microseconds(100), microseconds(100)},
        {"never aims more than a millisecond early", microseconds(5000), microseconds(1000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LateClock clock(c.late);
        PunctualWake wake(clock);
        auto due = clock.now();
        // Sixty sleeps give the estimate time to settle. Each deadline is counted from the one
        // before and not from the time of waking, so lateness doesn't add up; the largest delay, 5
        // ms, is below the 10 ms step, which keeps the next deadline ahead of the clock.
        for (int i = 0; i < 60; ++i) {
            due += milliseconds(10);
            wake.sleepUntil(due);
        }
        // Compared in nanoseconds with a tolerance of 1000, that is one microsecond, since the
        // estimate need not land exactly on the value.
        EXPECT_NEAR(double(duration_cast<nanoseconds>(wake.lateness()).count()),
                    double(duration_cast<nanoseconds>(c.lead).count()), 1000.0);
        // Once learnt, a sleep ends at its time (or as near as the cap lets it).
        due += milliseconds(10);
        wake.sleepUntil(due);
        // For the capped case this allows 5000 - 1000 + 1 = 4001 microseconds; for the others, 1
        // microsecond. The next check guards the other side: aiming early must not make a wake
        // come before its time.
        EXPECT_LE(clock.now() - due, c.late - c.lead + microseconds(1));
        EXPECT_GE(clock.now(), due - microseconds(1));
    }
}

TEST(download_terminal_peer, checks_the_speed_the_handshake_comes_at) {
    struct Case {
        int handshakeSpeed;
        TerminalPeer::Stage stage;
    };
    const Case cases[] = {{115200, TerminalPeer::Stage::Frames},
                          {0, TerminalPeer::Stage::Frames}, // not known: not checked
                          {9600, TerminalPeer::Stage::Failed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handshakeSpeed);
        TerminalPeer peer(TerminalPeer::Approach::Cradle);
        // The setup comes at 9600 although it selects 115200. The selected speed holds only from
        // the handshake on, so this must not count as a mismatch.
        feed(peer, CradleSetupAt115200, 1, 9600);
        feed(peer, text(HandshakeText), 7, c.handshakeSpeed);
        EXPECT_EQ(peer.stage(), c.stage);
    }
}

TEST(download_terminal_peer, selecting_again_keeps_the_speed_the_cradle_was_found_at) {
    TerminalPeer peer(TerminalPeer::Approach::Cradle);
    // The second 0x07 stands where the speed command would be. It picks no new speed, so the
    // cradle stays at the 57600 these bytes came at, and 'Q' then completes the setup as usual.
    EXPECT_EQ(feed(peer, Bytes{0x0F, 0x07, 0x07, 'Q'}, 1, 57600), Bytes{0x0F});
    EXPECT_EQ(peer.stage(), TerminalPeer::Stage::Handshake);
    EXPECT_EQ(peer.cradleSpeed(), 57600);
}

TEST(download_terminal_peer, refuses_what_a_download_never_sends) {
    const DownloadImage image = sampleImage();
    const auto handshake = text(HandshakeText);
    auto badSum = frame(image, 3);
    // Changes the checksum byte and leaves the block number and data alone, so the frame is in
    // turn and fails on its sum alone.
    ++badSum[101];
    DownloadImage changed = image;
    // Byte 110 belongs to block 1. The frame is built after the change and so has a valid
    // checksum; only a comparison with the data already stored can tell it from a harmless repeat.
    ++changed.bytes[110];
    const auto otherData = frame(changed, 1); // block 1 with its own, right, checksum
    const auto join = [](std::initializer_list<Bytes> parts) {
        Bytes all;
        for (const auto& p : parts)
            append(all, p);
        return all;
    };
    struct Case {
        const char* name;
        bool cradle;
        Bytes sent;
        // Counts the handshake too: a bad block 3 after good blocks 0, 1 and 2 gives 4.
        std::size_t acknowledged; // "ACK\r" replies before the refusal
        const char* reason;       // a part of the failure text
    };
    const Case cases[] = {
        {"a wrong checksum", false,
         join({handshake, frame(image, 0), frame(image, 1), frame(image, 2), badSum}), 4,
         "block 3 carries the checksum"},
        {"a block left out", false, join({handshake, frame(image, 0), frame(image, 2)}), 2,
         "block 2 came where block 1 was expected"},
        {"a block from before", false,
         join({handshake, frame(image, 0), frame(image, 1), frame(image, 0)}), 3,
         "block 0 came where block 2 was expected"},
        {"a block again with other data", false,
         join({handshake, frame(image, 0), frame(image, 1), otherData}), 3,
         "block 1 came again with other data"},
        {"another handshake", false, text("ORVANX\r"), 0, "expected the handshake"},
        // Refused at once: the PC waits for an answer to its probe before it sends more.
        {"a probe where the terminal waits", false, Bytes{0x0F}, 0, "got 0F"},
        {"the handshake where the cradle waits", true, handshake, 0,
         "expected a speed probe or the select byte, got 'O'"},
        {"no speed command", true, Bytes{0x0F, 0x07, 'X'}, 0, "expected a speed command"},
        {"no Q", true, Bytes{0x0F, 0x07, '6', 'R'}, 0, "expected 'Q'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The approach is fixed here. With Either, a first byte of 0x0F would be taken as the sign
        // of a cradle instead of being refused.
        TerminalPeer peer(c.cradle ? TerminalPeer::Approach::Cradle
                                   : TerminalPeer::Approach::Direct);
        Bytes replies = feed(peer, c.sent, c.sent.size(), 0);
        // Drops the reply to the probe, which comes before the refusal in the cradle cases, so
        // that the rest can be compared with acknowledgements alone. The case that starts with the
        // handshake gets no such reply, hence the check for empty.
        if (c.cradle && !replies.empty() && replies.front() == 0x0F) replies.erase(replies.begin());
        EXPECT_EQ(replies, acks(c.acknowledged));
        EXPECT_EQ(peer.stage(), TerminalPeer::Stage::Failed);
        // Only a part of the text is looked for, so the wording around it may change without
        // breaking the test.
        EXPECT_NE(peer.failure().find(c.reason), std::string::npos) << peer.failure();
        // Nothing more is answered once it failed.
        EXPECT_TRUE(feed(peer, handshake, 7, 0).empty());
    }
}

// A repeat of the last block with the same data is answered but not counted again: the handshake,
// blocks 0 and 1, the repeat and block 2 give five acknowledgements for three blocks taken.
// Without that answer the PC would go on waiting for a block the terminal already has.
TEST(download_terminal_peer, acknowledges_a_block_sent_again_once_more) {
    const DownloadImage image = sampleImage();
    TerminalPeer peer(TerminalPeer::Approach::Direct);
    Bytes sent = text(HandshakeText);
    append(sent, frame(image, 0));
    append(sent, frame(image, 1));
    append(sent, frame(image, 1)); // our acknowledgement came too late for the PC
    append(sent, frame(image, 2));
    EXPECT_EQ(feed(peer, sent, 103, 0), acks(5));
    EXPECT_EQ(peer.blocksTaken(), 3u);
}

// The handshake is recognised where the next frame would begin, and it resets the count to 0
// instead of being read as a bad block 40. The first round gives 41 acknowledgements, the
// handshake plus 40 blocks.
TEST(download_terminal_peer, a_new_handshake_between_frames_starts_again_at_block_0) {
    const DownloadImage image = sampleImage();
    TerminalPeer peer(TerminalPeer::Approach::Direct);
    Bytes first = text(HandshakeText);
    for (std::size_t k = 0; k < 40; ++k)
        append(first, frame(image, k));
    EXPECT_EQ(feed(peer, first, 500, 0), acks(41));
    // The PC gave up on block 40 and tries again from the start.
    EXPECT_EQ(feed(peer, text(HandshakeText), 7, 0), acks(1));
    EXPECT_EQ(peer.blocksTaken(), 0u);
    Bytes second;
    for (std::size_t k = 0; k < DownloadBlockCount; ++k)
        append(second, frame(image, k));
    // Only 120 this time, as the acknowledgement of the second handshake was already collected
    // above.
    EXPECT_EQ(feed(peer, second, 103, 0), acks(120));
    EXPECT_EQ(peer.stage(), TerminalPeer::Stage::Done);
    EXPECT_EQ(peer.image().bytes, image.bytes);
}

} // namespace
} // namespace appgen
