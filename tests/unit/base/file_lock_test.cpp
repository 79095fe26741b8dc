// The lock that instances sharing a configuration folder take around writing their preferences.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "base/file_lock.h"
#include "support/fake_clock.h"
#include "support/temp_dir.h"

namespace appgen {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// The waits run on the fake clock handed to the lock, so the checks can ask for exactly 500 ms
// instead of a range.
constexpr milliseconds Patience{500};

TEST(file_lock, excludes_a_second_holder_until_the_first_lets_go) {
    test::TempDir dir;
    test::FakeClock clock;
    const auto path = dir.path() / "x.lock";
    // Held through a pointer so that reset() below can let go in the middle of the test.
    auto first = std::make_unique<FileLock>(path, clock, Patience);
    ASSERT_TRUE(first->held());
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(clock.now().time_since_epoch(), milliseconds(0)) << "a free lock is taken at once";

    // The inner block ends the life of the second lock before the file is looked for, so its
    // destructor has already run by then.
    const auto start = clock.now();
    {
        const FileLock second(path, clock, Patience);
        EXPECT_FALSE(second.held());
        EXPECT_EQ(clock.now() - start, Patience) << "tried again until the patience ran out";
    }
    EXPECT_TRUE(fs::exists(path)) << "a lock not taken removes nothing";

    first.reset();
    EXPECT_FALSE(fs::exists(path)) << "letting go leaves no file behind";
    const auto again = clock.now();
    const FileLock third(path, clock, Patience);
    EXPECT_TRUE(third.held());
    EXPECT_EQ(clock.now(), again);
}

TEST(file_lock, takes_no_link_and_no_missing_folder_and_does_not_wait_for_them) {
    test::TempDir dir;
    test::FakeClock clock;
    const auto link = dir.path() / "link.lock";
    fs::create_symlink(dir.path() / "elsewhere", link);
    // The link's target does not exist, so a lock that opened through the link would create
    // "elsewhere", which the check after the loop would find.
    for (const fs::path& path : {link, dir.path() / "missing" / "x.lock"}) {
        SCOPED_TRACE(path.string());
        const FileLock lock(path, clock, Patience);
        EXPECT_FALSE(lock.held());
    }
    // Both paths share this clock, so zero here shows that neither was waited for.
    EXPECT_EQ(clock.now().time_since_epoch(), milliseconds(0));
    EXPECT_FALSE(fs::exists(dir.path() / "elsewhere")) << "the link was not followed";
    EXPECT_TRUE(fs::is_symlink(link));
}

} // namespace
} // namespace appgen
