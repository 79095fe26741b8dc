// The first start's hint is claimed once per configuration folder, beside the preferences.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/first_start.h"
#include "shell/preferences.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace appgen {
namespace {

TEST(first_start, is_claimed_once_and_leaves_the_preferences_alone) {
    test::TempDir dir;
    const auto config = dir.path() / "user" / "appgen"; // not there yet
    // Neither "user" nor "appgen" exists yet, so the claim has to make both folders before it can
    // leave its marker there.
    EXPECT_TRUE(claimFirstStart(config));
    EXPECT_FALSE(claimFirstStart(config)) << "a second start shows no hint";
    EXPECT_EQ(test::namesIn(config), std::vector<std::string>{std::string(FirstStartMarkerName)});

    Preferences prefs;
    ASSERT_TRUE(writePreferences(prefs, dir.path()));
    const std::string before = test::contentOf(dir.path() / PreferencesFileName);
    // The temporary folder itself is a different place from config above, so this is a first claim
    // again, although a preferences file already lies there.
    EXPECT_TRUE(claimFirstStart(dir.path()));
    EXPECT_EQ(test::contentOf(dir.path() / PreferencesFileName), before);
}

TEST(first_start, a_link_or_a_folder_that_cannot_take_the_marker_shows_no_hint) {
    test::TempDir dir;
    // The link dangles: nothing named "elsewhere" exists, so creating the marker through the link
    // would create that file, which the check after the claim would show.
    std::filesystem::create_symlink(dir.path() / "elsewhere", dir.path() / FirstStartMarkerName);
    EXPECT_FALSE(claimFirstStart(dir.path())) << "a planted link is never followed";
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "elsewhere"));
    EXPECT_FALSE(claimFirstStart(""));
    // A plain file stands where the configuration folder should be, so no marker can be put inside
    // it.
    std::ofstream(dir.path() / "file") << "";
    EXPECT_FALSE(claimFirstStart(dir.path() / "file"));
}

} // namespace
} // namespace appgen
