// The progress a window shows of a transfer: read from the transfer's counter at most a few
// times a second however fast the blocks go, a new step at once, and the last reading at the
// end.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "download/download_progress.h"
#include "support/fake_clock.h"

namespace appgen {
namespace {

using namespace std::chrono_literals;
using Step = DownloadPhase::Step;

struct Transfer {
    test::FakeClock clock;
    ProgressCounter counter;
    ProgressPace pace{counter, clock, 5};
    std::vector<std::chrono::milliseconds> shownAt; // since the start
    std::vector<ProgressReading> shown;

    void look(std::chrono::steady_clock::time_point start) {
        if (const auto reading = pace.take()) {
            shownAt.push_back(
                std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - start));
            shown.push_back(*reading);
        }
    }
};

struct Pacing {
    std::chrono::milliseconds perBlock;
    std::chrono::milliseconds lookEvery; // how often the window looks at the counter
};

class ProgressPaceTest : public testing::TestWithParam<Pacing> {};

// 120 blocks, the window looking often or seldom: never two shows within 200 ms, the blocks
// counted on the way, and the close shows block 120 at 100 %.
TEST_P(ProgressPaceTest, shows_at_most_five_times_a_second_and_the_last_value_at_the_end) {
    const Pacing pacing = GetParam();
    Transfer t;
    const auto start = t.clock.now();
    t.pace.restart();
    t.counter.setPhase({Step::SendingBlock, 0, 120});
    auto nextLook = start;
    for (int block = 1; block <= 120; ++block) {
        const auto sent = start + block * pacing.perBlock;
        for (; nextLook < sent; nextLook += pacing.lookEvery) {
            t.clock.sleepUntil(nextLook);
            t.look(start);
        }
        t.clock.sleepUntil(sent);
        t.counter.setPhase({Step::SendingBlock, block, 120});
        t.counter.setPercent(block * 100 / 120);
    }
    const auto last = t.pace.flush();

    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(*last, (ProgressReading{DownloadPhase{Step::SendingBlock, 120, 120}, 100}));
    ASSERT_FALSE(t.shown.empty());
    for (std::size_t i = 1; i < t.shownAt.size(); ++i)
        EXPECT_GE(t.shownAt[i] - t.shownAt[i - 1], 200ms) << "show " << i;
    const auto whole = 120 * pacing.perBlock;
    EXPECT_LE(t.shown.size(), std::size_t(whole / 200ms) + 1);
    if (whole >= 1s) {
        EXPECT_GE(t.shown.size(), std::size_t(whole / 200ms / 2));
    }
    for (std::size_t i = 1; i < t.shown.size(); ++i)
        EXPECT_GT(t.shown[i].phase->number, t.shown[i - 1].phase->number);
}

INSTANTIATE_TEST_SUITE_P(pacings, ProgressPaceTest,
                         testing::Values(Pacing{1ms, 1ms}, Pacing{8ms, 1ms}, Pacing{8ms, 250ms},
                                         Pacing{40ms, 3ms}, Pacing{300ms, 250ms}));

TEST(ProgressPace, a_new_step_shows_at_once_and_nothing_new_shows_nothing) {
    Transfer t;
    t.counter.setPhase({Step::ConfiguringCradle, 9600, 0});
    ASSERT_TRUE(t.pace.take().has_value());
    EXPECT_FALSE(t.pace.take().has_value()) << "unchanged";

    t.clock.sleepUntil(t.clock.now() + 10ms);
    t.counter.setPhase({Step::ConfiguringCradle, 19200, 0});
    EXPECT_FALSE(t.pace.take().has_value()) << "the same step waits its turn";
    EXPECT_TRUE(t.counter.setPhase({Step::WaitingForTerminal, 1, 3}));
    EXPECT_EQ(t.pace.take(), (ProgressReading{DownloadPhase{Step::WaitingForTerminal, 1, 3}, 0}));
    EXPECT_FALSE(t.counter.setPhase({Step::WaitingForTerminal, 2, 3}));

    t.clock.sleepUntil(t.clock.now() + 200ms);
    EXPECT_EQ(t.pace.take(), (ProgressReading{DownloadPhase{Step::WaitingForTerminal, 2, 3}, 0}));
    EXPECT_FALSE(t.pace.flush().has_value()) << "all shown";
}

} // namespace
} // namespace appgen
