/*
 * Tests how the preferences are parsed, formatted, stored and merged, and which folder they are
 * kept in. Values is the common form: preferencesOf turns it into the program's record, a function
 * under test fills, changes or stores a record, and valuesOf turns the result back for one
 * comparison. Parsing and formatting are tested on strings alone, while the file tests use a
 * temporary folder of their own. Several reads start from Previous instead of a fresh record, so
 * that a field left untouched shows.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/file_lock.h"
#include "shell/preferences.h"
#include "support/fake_clock.h"
#include "support/fifo_feeder.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace appgen {
namespace {

namespace fs = std::filesystem;

// What the file carries, in a form that compares and prints.
struct Values {
    std::string lastFile;
    // Plain int for all of them, so that values outside the enumeration or the offered range can
    // be put in, compared and printed as numbers.
    int downloadVia, comPort, baudIndex, autoPreload, alwaysOnTop;
    std::string languageName;
    std::vector<std::string> recentFiles;
    bool operator==(const Values&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it when a comparison fails. Without
// it a failure would print the bytes of the struct.
void PrintTo(const Values& v, std::ostream* os) {
    *os << '{' << v.lastFile << ' ' << v.downloadVia << ' ' << v.comPort << ' ' << v.baudIndex
        << ' ' << v.autoPreload << ' ' << v.alwaysOnTop << ' ' << v.languageName << " [";
    for (const auto& r : v.recentFiles)
        *os << r << ';';
    *os << "]}";
}

Values valuesOf(const Preferences& p) {
    Values v{std::string(p.lastFile.view()),
             int(p.downloadVia),
             p.comPort,
             p.baudIndex,
             p.autoPreload,
             p.alwaysOnTop,
             std::string(p.languageName.view()),
             {}};
    // Entries past recentCount are not copied, so a stale path behind the count does not show in a
    // comparison of Values. The parse test looks at those slots itself.
    for (int i = 0; i < p.recentCount; ++i)
        v.recentFiles.emplace_back(p.recentFiles[static_cast<std::size_t>(i)].view());
    return v;
}

// Nothing is checked here: the three casts to std::uint8_t need values from 0 to 255, and
// recentFiles must not hold more paths than the record has slots. The count climbs from the zero
// of a fresh record.
Preferences preferencesOf(const Values& v) {
    Preferences p;
    p.lastFile.assign(v.lastFile);
    p.downloadVia = static_cast<DownloadVia>(v.downloadVia);
    p.comPort = v.comPort;
    p.baudIndex = static_cast<std::uint8_t>(v.baudIndex);
    p.autoPreload = static_cast<std::uint8_t>(v.autoPreload);
    p.alwaysOnTop = static_cast<std::uint8_t>(v.alwaysOnTop);
    p.languageName.assign(v.languageName);
    for (const auto& r : v.recentFiles)
        p.recentFiles[static_cast<std::size_t>(p.recentCount++)].assign(r);
    return p;
}

// Every field differs from its default, so a field that a read fails to set shows.
const Values Previous{"old.ATF", 1, 77, 3, 1, 1, "Deutsch", {"r1", "r2", "r3"}};
// What is left when nothing is read over Previous. The language is the exception among the fields:
// a missing one keeps the name already there, so "Deutsch" is the value of Previous and not a
// default.
const Values Defaults{"Unknow", 0, 1, 0, 0, 0, "Deutsch", {}};

// The order is last file, download via, COM port, baud index, auto-preload, always on top,
// language, then the recent files. Each field, the last one included, ends with a carriage return.
const std::string ExampleFile = "Unknow\r1\r3\r2\r1\r0\r0\r/home/a/x.ATF\r/home/a/y.ATF\r";
const Values ExampleValues{"Unknow", 1, 3, 2, 1, 0, "0", {"/home/a/x.ATF", "/home/a/y.ATF"}};

const std::string SevenFields = "/a.ATF\r1\r3\r2\r1\r0\r0\r";

// A run of carriage returns reads as one separator, so the padding moves what follows to a chosen
// byte offset without adding fields. The size must not be below the length of the text, or the
// text itself is cut.
std::string padded(std::string text, std::size_t size) {
    text.resize(size, '\r');
    return text;
}

using test::contentOf;
using test::namesIn;

// Makes a folder read-only for as long as it lives; effective() tells whether that stops
// this user from creating files (it does not for root).
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(fs::path dir) : m_dir(std::move(dir)) {
        // The execute bit stays, because without it the files inside could not be opened for
        // reading either.
        fs::permissions(m_dir, fs::perms::owner_read | fs::perms::owner_exec,
                        fs::perm_options::replace);
        // The rights are tried out instead of looking at the user's id. Where the probe can be
        // created it is removed again, so the folder's content stays as the test made it.
        const auto probe = m_dir / "can-i-write";
        m_effective = !std::ofstream(probe).is_open();
        std::error_code ec;
        fs::remove(probe, ec);
    }
    // Gives the rights back so that the folder can be emptied. The object has to be declared after
    // the TempDir, so that it is destroyed before it.
    ~ReadOnlyFolder() { fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::replace); }
    // A copy would give the rights back when it is destroyed, while the original still counts on a
    // read-only folder.
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    [[nodiscard]] bool effective() const { return m_effective; }

  private:
    fs::path m_dir;
    bool m_effective = false;
};

constexpr const char* PermissionsIgnored =
    "permission bits do not stop this user (root) from writing";

TEST(parse_preferences, takes_the_fields_in_order_with_defaults_for_missing_ones) {
    struct Case {
        std::string_view name;
        std::string content;
        Values expected;
    };
    // In the third separator case the fields are "/a.ATF", "1" and "5", so the port is 5 and the
    // rest takes defaults. The text with the zero byte needs its length of 12 spelled out, as a
    // plain literal would end at the zero; the "3" behind it must not be read as the port.
    const Case cases[] = {
        {"seven fields and two recent files", ExampleFile, ExampleValues},
        {"empty", "", Defaults},
        {"only carriage returns", "\r\r\r\r", Defaults},
        {"a run of carriage returns is one separator",
         "\r\r/a.ATF\r\r\r1\r\r5\r",
         {"/a.ATF", 1, 5, 0, 0, 0, "Deutsch", {}}},
        {"last field without its carriage return",
         "/a.ATF\r1\r4",
         {"/a.ATF", 1, 4, 0, 0, 0, "Deutsch", {}}},
        {"six fields leave the language as it was",
         "/a.ATF\r1\r2\r3\r1\r1\r",
         {"/a.ATF", 1, 2, 3, 1, 1, "Deutsch", {}}},
        {"at most four recent files",
         SevenFields + "a\rb\rc\rd\re\r",
         {"/a.ATF", 1, 3, 2, 1, 0, "0", {"a", "b", "c", "d"}}},
        {"a zero byte ends the text",
         std::string("/a.ATF\r1\0\r3\r", 12),
         {"/a.ATF", 1, 1, 0, 0, 0, "Deutsch", {}}},
        {"a line feed is part of a field",
         "/a.ATF\r\n1\r",
         {"/a.ATF", 0, 1, 0, 0, 0, "Deutsch", {}}}, // "\n1" is no download via: the default
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from Previous, a port that the parser forgets to reset would stay 77 instead of
        // becoming 1.
        Preferences prefs = preferencesOf(Previous);
        parsePreferences(prefs, c.content);
        EXPECT_EQ(valuesOf(prefs), c.expected);
        // Walks from the last slot down to the first unused one. The decrement happens inside the
        // condition, so with nothing expected it visits 3, 2, 1 and 0 and then stops without
        // wrapping the unsigned index.
        for (std::size_t i = prefs.recentFiles.size(); i-- > c.expected.recentFiles.size();)
            EXPECT_TRUE(prefs.recentFiles[i].empty()) << "stale recent file " << i;
    }
}

// A digit field is its first character's digit; a value that nothing offers (or no digit at
// all) takes the default, so a damaged file cannot leave Download Application doing nothing.
TEST(parse_preferences, digit_fields_out_of_range_take_their_defaults) {
    struct Case {
        std::string_view field;
        int via, baud, toggle; // downloadVia, baudIndex, autoPreload and alwaysOnTop
    };
    // "12" counts as 1 by its first character. "2" is a valid baud index but no download via and
    // no toggle, and "4" is the last baud index taken, as "5" gives 0. "/" comes just before "0"
    // in the character set, and "\xff" is negative where char is signed.
    const Case cases[] = {
        {"0", 0, 0, 0}, {"1", 1, 1, 1}, {"12", 1, 1, 1},   {"2", 0, 2, 0},
        {"4", 0, 4, 0}, {"5", 0, 0, 0}, {"9", 0, 0, 0},    {"x", 0, 0, 0},
        {"/", 0, 0, 0}, {" ", 0, 0, 0}, {"\xff", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const std::string f(c.field);
        Preferences prefs;
        // The same text goes into the four digit fields, while the port stays at 3 and the
        // language at "0".
        parsePreferences(prefs, "/a.ATF\r" + f + "\r3\r" + f + "\r" + f + "\r" + f + "\r0\r");
        EXPECT_EQ(int(prefs.downloadVia), c.via);
        EXPECT_EQ(prefs.baudIndex, c.baud);
        EXPECT_EQ(prefs.autoPreload, c.toggle);
        EXPECT_EQ(prefs.alwaysOnTop, c.toggle);
    }
}

TEST(parse_preferences, cuts_texts_to_their_capacity) {
    // The three texts are longer than their fields hold: 300 against 255 for paths and 50 against
    // 40 for the name. The whole content is 668 bytes, so the limit of 1300 plays no part here.
    const std::string path(300, 'p'), name(50, 'n'), recent(300, 'r');
    Preferences prefs;
    parsePreferences(prefs, path + "\r1\r2\r3\r1\r1\r" + name + "\r" + recent + "\rnext\r");
    EXPECT_EQ(prefs.lastFile.view(), path.substr(0, 255));
    EXPECT_EQ(prefs.downloadVia, DownloadVia::IrDa) << "the fields after a long one are in place";
    EXPECT_EQ(prefs.languageName.view(), name.substr(0, 40));
    ASSERT_EQ(prefs.recentCount, 2);
    EXPECT_EQ(prefs.recentFiles[0].view(), recent.substr(0, 255));
    EXPECT_EQ(prefs.recentFiles[1].view(), "next");
}

TEST(parse_preferences, reads_only_the_first_1300_bytes) {
    struct Case {
        std::string_view name;
        std::string content;
        std::vector<std::string> recent;
    };
    // Padding to 1295 leaves five bytes, which hold "/abcd". Padding to 1290 leaves ten, exactly
    // "/abcdefghi", and the "j" is byte 1301. A path cut by the end is still taken as a recent
    // file.
    const Case cases[] = {
        {"fields beyond the buffer", padded(SevenFields, 1300) + "/beyond.ATF\r", {}},
        {"a path across the end is cut there",
         padded(SevenFields, 1295) + "/abcdefgh.ATF\r",
         {"/abcd"}},
        {"the 1300th byte still counts",
         padded(SevenFields, 1290) + "/abcdefghi" + "j\r/k\r",
         {"/abcdefghi"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences prefs;
        parsePreferences(prefs, c.content);
        EXPECT_EQ(valuesOf(prefs).recentFiles, c.recent);
    }
}

TEST(read_preferences, gives_the_defaults_without_content) {
    struct Case {
        std::string_view name;
        std::optional<std::string_view> content; // none: no file
        bool result;
        Values expected;
    };
    // A missing and an empty file both count as not read. Separators alone are content, so the
    // result is true although every field still ends at its default.
    const Case cases[] = {
        {"no file", std::nullopt, false, Defaults},
        {"empty file", "", false, Defaults},
        {"only separators", "\r\r\r", true, Defaults},
        {"example file", ExampleFile, true, ExampleValues},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        if (c.content) dir.write(std::string(PreferencesFileName), *c.content);
        Preferences prefs = preferencesOf(Previous);
        EXPECT_EQ(readPreferences(prefs, dir.path()), c.result);
        EXPECT_EQ(valuesOf(prefs), c.expected);
    }
}

TEST(read_preferences, a_fifo_in_place_of_the_file_is_not_waited_on) {
    test::TempDir dir;
    // Opening a FIFO for reading normally blocks until a writer appears. It is given the example
    // content, so a read that went through would show ExampleValues instead of the defaults.
    test::FifoFeeder fifo(dir.path() / std::string(PreferencesFileName), ExampleFile);
    ASSERT_TRUE(fifo.made());
    Preferences prefs = preferencesOf(Previous);
    EXPECT_FALSE(readPreferences(prefs, dir.path()));
    EXPECT_EQ(valuesOf(prefs), Defaults);
}

TEST(read_preferences, reads_no_further_than_the_buffer_of_a_huge_file) {
    test::TempDir dir;
    dir.write(std::string(PreferencesFileName),
              padded(SevenFields, 1298) + "/z" + std::string(1 << 20, 'y') + "\r/w\r");
    Preferences prefs;
    EXPECT_TRUE(readPreferences(prefs, dir.path()));
    EXPECT_EQ(valuesOf(prefs).recentFiles, std::vector<std::string>{"/z"});
}

TEST(format_preferences, writes_seven_fields_then_each_non_empty_recent_file) {
    struct Case {
        std::string_view name;
        Values prefs;
        std::string_view text;
    };
    // Numbers are written as they stand, even 207 as download via, which parsing would replace by
    // its default: ranges are checked on reading, not on writing. An empty language is written as
    // "0" and an empty or unusable last file as "Unknow".
    const Case cases[] = {
        {"example", ExampleValues, ExampleFile},
        {"no recent files", {"Unknow", 0, 1, 0, 0, 0, "0", {}}, "Unknow\r0\r1\r0\r0\r0\r0\r"},
        {"numbers in decimal",
         {"f", 207, -5, 12, 100, 255, "Deutsch", {}},
         "f\r207\r-5\r12\r100\r255\rDeutsch\r"},
        {"empty recent files skipped",
         {"f", 0, 1, 0, 0, 0, "0", {"a", "", "c"}},
         "f\r0\r1\r0\r0\r0\r0\ra\rc\r"},
        // An empty field would vanish on reading and shift the ones behind it.
        {"empty texts as their meaning",
         {"", 0, 1, 0, 0, 0, "", {"a"}},
         "Unknow\r0\r1\r0\r0\r0\r0\ra\r"},
        // A carriage return would split a path into two fields and shift the rest.
        {"paths holding a carriage return left out",
         {"/x\ry.ATF", 1, 7, 0, 0, 0, "0", {"a", "/p\rq", "c"}},
         "Unknow\r1\r7\r0\r0\r0\r0\ra\rc\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatPreferences(preferencesOf(c.prefs)), c.text);
    }
    Preferences prefs = preferencesOf(ExampleValues);
    // Fills the third slot while recentCount stays 2.
    prefs.recentFiles[2].assign("/beyond/the/count.ATF");
    EXPECT_EQ(formatPreferences(prefs), ExampleFile) << "entries past recentCount are not written";
}

TEST(format_preferences, fits_the_buffer_by_dropping_the_oldest_paths) {
    const std::string a(255, 'a'), b(255, 'b'), c(255, 'c'), d(255, 'd'), last(255, 'L');
    struct Case {
        std::string_view name;
        Values prefs;
        std::size_t recentKept;
    };
    // The first case is 256 bytes for the last file, 11 for the five numbers, 9 for "Francais" and
    // 4 times 256 for the recent files: 1300. One more letter makes 1301, so a whole path goes and
    // 1045 bytes remain. The longest fields make 325 bytes, and 325 + 1024 is too much, while 325
    // + 768 fits.
    const Case cases[] = {
        {"exactly 1300 bytes", {last, 0, 17, 3, 0, 1, "Francais", {a, b, c, d}}, 4},
        {"one byte more", {last, 0, 17, 3, 0, 1, "Francaise", {a, b, c, d}}, 3},
        {"every field at its longest",
         {last, 200, INT_MIN, 201, 202, 203, std::string(40, 'n'), {a, b, c, d}},
         3},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string text = formatPreferences(preferencesOf(k.prefs));
        EXPECT_LE(text.size(), PreferencesBufferSize);
        EXPECT_EQ(text.back(), '\r');
        Preferences back;
        parsePreferences(back, text);
        Values expected = k.prefs;
        // Cutting from the end expects the last entries, the oldest, to be the ones dropped.
        expected.recentFiles.resize(k.recentKept);
        // The number fields are left out of the comparison, because values such as 200 are out of
        // range and do not come back from parsing.
        EXPECT_EQ(valuesOf(back).recentFiles, expected.recentFiles);
        EXPECT_EQ(back.lastFile.view(), k.prefs.lastFile);
        EXPECT_EQ(back.languageName.view(), k.prefs.languageName);
    }
}

TEST(write_preferences, writes_what_reading_gives_back_and_replaces_the_old_file) {
    const Values cases[] = {
        ExampleValues,
        {"/t/last.ATF", 1, 255, 4, 1, 1, "Francais", {"/t/1.ATF", "/t/2.ATF", "/t/3.ATF", "/t/4"}},
        {std::string(255, 'L'),
         0,
         17,
         3,
         0,
         1,
         "Francais", // 1300 bytes
         {std::string(255, 'a'), std::string(255, 'b'), std::string(255, 'c'),
          std::string(255, 'd')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastFile.substr(0, 20));
        test::TempDir dir;
        // The old content is longer than anything written here, so a write that failed to replace
        // it whole would leave some "o" behind. It has no carriage return and so reads as a single
        // field, which gives the merge no recent files to add.
        const auto file = dir.write(std::string(PreferencesFileName), std::string(2000, 'o'));
        const Preferences prefs = preferencesOf(c);
        EXPECT_TRUE(writePreferences(prefs, dir.path()));
        EXPECT_EQ(contentOf(file), formatPreferences(prefs));
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{std::string(PreferencesFileName)})
            << "no temporary file is left behind";
        // A field that the file did not carry over would show the value of Previous.
        Preferences back = preferencesOf(Previous);
        EXPECT_TRUE(readPreferences(back, dir.path()));
        EXPECT_EQ(valuesOf(back), c);
    }
}

TEST(write_preferences, returns_false_and_leaves_the_place_as_it_was_when_it_cannot_write) {
    struct Case {
        std::string_view name;
        std::string_view subfolder;
    };
    // An empty subfolder leaves the path at the temporary folder itself, where a folder already
    // has the name of the preferences file. The other two cases must not create the folder they
    // lack.
    const Case cases[] = {
        {"the target is a folder", ""},
        {"the folder is missing", "missing"},
        {"the folder would be inside a file", "plain/sub"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto target = dir.path() / PreferencesFileName;
        fs::create_directory(target);
        dir.write(std::string(PreferencesFileName) + "/inside", "kept");
        dir.write("plain", "kept");
        EXPECT_FALSE(writePreferences(preferencesOf(ExampleValues), dir.path() / c.subfolder));
        EXPECT_EQ(contentOf(target / "inside"), "kept");
        EXPECT_EQ(contentOf(dir.path() / "plain"), "kept");
        auto names = namesIn(dir.path());
        // The exact list also shows that no temporary file, no lock file and no "missing" folder
        // is left behind.
        EXPECT_EQ(names, (std::vector<std::string>{std::string(PreferencesFileName), "plain"}));
    }
}

TEST(write_preferences, keeps_the_old_file_in_a_read_only_folder) {
    test::TempDir dir;
    const auto file = dir.write(std::string(PreferencesFileName), ExampleFile);
    ReadOnlyFolder readOnly(dir.path());
    if (!readOnly.effective()) GTEST_SKIP() << PermissionsIgnored;
    // Previous differs from what the file holds, so even a partial write would show in the
    // content.
    EXPECT_FALSE(writePreferences(preferencesOf(Previous), dir.path()));
    EXPECT_EQ(contentOf(file), ExampleFile);
}

TEST(add_recent_file, puts_the_saved_file_first_and_keeps_four) {
    struct Case {
        std::string_view name;
        std::vector<std::string_view> saves;
        std::vector<std::string> recent;
    };
    // After 1, 2, 3, 4 the list reads 4, 3, 2, 1. Saving 2 again moves it to the front and drops
    // nothing, while a fifth new file pushes out 1.
    const Case cases[] = {
        {"a, b, a", {"C:\\a.ATF", "C:\\b.ATF", "C:\\a.ATF"}, {"C:\\a.ATF", "C:\\b.ATF"}},
        {"five files", {"1", "2", "3", "4", "5"}, {"5", "4", "3", "2"}},
        {"an entry of a full list moves up", {"1", "2", "3", "4", "2"}, {"2", "4", "3", "1"}},
        {"the oldest saved again", {"1", "2", "3", "4", "1"}, {"1", "4", "3", "2"}},
        {"letter case counts", {"C:\\a.ATF", "C:\\A.ATF"}, {"C:\\A.ATF", "C:\\a.ATF"}},
        {"same file twice", {"x", "x"}, {"x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        Preferences prefs;
        for (const auto save : c.saves)
            EXPECT_TRUE(addRecentFile(prefs, save, dir.path()));
        EXPECT_EQ(prefs.lastFile.view(), c.saves.back());
        EXPECT_EQ(valuesOf(prefs).recentFiles, c.recent);
        Preferences back;
        readPreferences(back, dir.path());
        EXPECT_EQ(back.lastFile.view(), c.saves.back()) << "the list is written at once";
        EXPECT_EQ(valuesOf(back).recentFiles, c.recent);
    }
}

TEST(add_recent_file, a_repeated_entry_of_the_file_is_kept_once) {
    test::TempDir dir;
    Preferences prefs;
    // The repeated "a" comes from parsing, which keeps repeats. The save takes both out and puts
    // one in front. The folder holds no file yet, so nothing else is merged in.
    parsePreferences(prefs, SevenFields + "a\ra\rb\r");
    addRecentFile(prefs, "a", dir.path());
    EXPECT_EQ(valuesOf(prefs).recentFiles, (std::vector<std::string>{"a", "b"}));
}

TEST(add_recent_file, updates_the_list_even_when_it_cannot_be_written) {
    test::TempDir dir;
    Preferences prefs = preferencesOf(Previous);
    EXPECT_FALSE(addRecentFile(prefs, "new.ATF", dir.path() / "missing"));
    EXPECT_EQ(prefs.lastFile.view(), "new.ATF");
    // The new file and the three old ones fill the four slots exactly, so the list is updated in
    // memory although the write failed.
    EXPECT_EQ(valuesOf(prefs).recentFiles, (std::vector<std::string>{"new.ATF", "r1", "r2", "r3"}));
}

// What another instance wrote meanwhile is kept: this save first, then the file's entries as
// they are, then what only this instance knew.
TEST(merge_recent_files, puts_the_save_first_then_the_file_then_the_own_list) {
    struct Case {
        std::string_view name;
        std::vector<std::string> own, onDisk;
        std::string_view newest;
        std::vector<std::string> merged;
    };
    // With newest "c", file "b, c, a" and own "a", the merge takes c, then b, skips the second c,
    // takes a and skips the own a. In the case cut to four, the file's "4" and the whole own list
    // fall off. An empty newest adds no entry.
    const Case cases[] = {
        {"another instance saved b", {"a"}, {"b", "a"}, "c", {"c", "b", "a"}},
        {"the save was on the file's list", {"a"}, {"b", "c", "a"}, "c", {"c", "b", "a"}},
        {"entries only this instance knows", {"x", "y"}, {"b"}, "c", {"c", "b", "x", "y"}},
        {"cut to four", {"y", "z"}, {"1", "2", "3", "4"}, "c", {"c", "1", "2", "3"}},
        {"no file", {"a", "b"}, {}, "c", {"c", "a", "b"}},
        {"a write without a save", {"a", "x"}, {"b", "a"}, "", {"b", "a", "x"}},
        {"repeats within one list", {"a", "a"}, {"b", "b"}, "", {"b", "a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The two records differ in every field besides the list, so a merge that copied more than
        // the recent files would show.
        Preferences prefs = preferencesOf({"own.ATF", 1, 77, 3, 1, 1, "Deutsch", c.own});
        const Preferences onDisk = preferencesOf({"disk.ATF", 0, 5, 0, 0, 0, "0", c.onDisk});
        mergeRecentFiles(prefs, onDisk, c.newest);
        EXPECT_EQ(valuesOf(prefs), (Values{"own.ATF", 1, 77, 3, 1, 1, "Deutsch", c.merged}))
            << "only the recent files are merged";
    }
}

TEST(write_preferences, merges_the_recent_files_another_instance_wrote_meanwhile) {
    test::TempDir dir;
    Preferences first, second;
    ASSERT_TRUE(addRecentFile(first, "a.ATF", dir.path()));
    second.comPort = 9;
    ASSERT_TRUE(addRecentFile(second, "b.ATF", dir.path()));
    // The second record never held "a.ATF" in memory: it can only have come from the file that the
    // first one wrote.
    EXPECT_EQ(valuesOf(second).recentFiles, (std::vector<std::string>{"b.ATF", "a.ATF"}));

    first.comPort = 4;
    ASSERT_TRUE(writePreferences(first, dir.path()));
    Preferences back;
    ASSERT_TRUE(readPreferences(back, dir.path()));
    // The port is 4 and not the 9 of the second record, and the last file is the first record's
    // own. A plain write has no newest file, so the order of the file, b before a, is kept.
    EXPECT_EQ(valuesOf(back), (Values{"a.ATF", 0, 4, 0, 0, 0, "0", {"b.ATF", "a.ATF"}}))
        << "this instance's fields, both instances' files";
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{std::string(PreferencesFileName)})
        << "the lock file is gone";
}

// An instance that holds the lock and does not let go (stopped, say) delays a write by the
// patience at most; then the preferences are written all the same.
TEST(write_preferences, waits_a_bounded_time_for_the_lock_then_writes_anyway) {
    test::TempDir dir;
    test::FakeClock clock;
    // Held until the end of the test, so the write below cannot get the lock. The fake clock is
    // handed to the write as well, so its patience runs out without real waiting.
    const FileLock stuck(dir.path() / PreferencesLockName, clock, PreferencesLockPatience);
    ASSERT_TRUE(stuck.held());
    const auto start = clock.now();
    Preferences prefs = preferencesOf(ExampleValues);
    EXPECT_TRUE(addRecentFile(prefs, "/home/a/z.ATF", dir.path(), &clock));
    // Equality pins both sides: giving up early would fail as well as waiting longer than the
    // patience.
    EXPECT_EQ(clock.now() - start, PreferencesLockPatience);
    Preferences back;
    ASSERT_TRUE(readPreferences(back, dir.path()));
    EXPECT_EQ(valuesOf(back).recentFiles,
              (std::vector<std::string>{"/home/a/z.ATF", "/home/a/x.ATF", "/home/a/y.ATF"}));
}

TEST(recent_file_item_text, numbers_the_path_and_shortens_long_ones) {
    struct Case {
        int number;
        std::string_view path, text;
    };
    // Up to 40 characters stay as they are. A longer path becomes its first 15 characters, three
    // dots and its last 22, which makes 40 again. The number and the blanks in front are not
    // counted.
    const Case cases[] = {
        {1, "C:\\a.ATF", "&1:  C:\\a.ATF"},
        {4, "", "&4:  "},
        {3, "C:\\Templates\\Warehouse\\Stock_2024abc.ATF", // 40 characters
         "&3:  C:\\Templates\\Warehouse\\Stock_2024abc.ATF"},
        {2, "C:\\Templates\\Warehouse\\Stock_2024abcd.ATF", // 41 characters
         "&2:  C:\\Templates\\Wa...use\\Stock_2024abcd.ATF"},
        {1, "/home/user/very/long/folder/names/leading/to/the/template/stock.ATF",
         "&1:  /home/user/very...the/template/stock.ATF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(recentFileItemText(c.number, c.path), c.text);
    }
}

TEST(configuration_directory, is_the_program_directory_only_in_portable_mode) {
    struct Case {
        std::string_view name, besideProgram;
        bool portable;
    };
    // Writing rights alone do not make the program portable. The preferences file counts even when
    // empty, as here, but the marker counts only when it is empty, and a folder with either name
    // does not.
    const Case cases[] = {
        {"a writable program directory alone", "", false},
        {"a preferences file beside the program", "DIZ4ezAR.ini", true},
        {"the empty portable marker beside the program", "appgen.portable", true},
        {"a portable marker that is not empty", "appgen.portable:x", false},
        {"a folder named as the marker", "appgen.portable/", false},
        {"a folder named as the preferences file", "DIZ4ezAR.ini/", false},
        {"another file beside the program", "notes.txt:x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto program = dir.path() / "bin";
        fs::create_directory(program);
        // NAME: an empty file, NAME:TEXT a file holding TEXT, NAME/ a folder.
        const std::string entry(c.besideProgram);
        if (entry.ends_with('/')) {
            fs::create_directory(program / entry.substr(0, entry.size() - 1));
        } else if (!entry.empty()) {
            const auto colon = entry.find(':');
            dir.write("bin/" + entry.substr(0, colon),
                      colon == std::string::npos ? "" : entry.substr(colon + 1));
        }
        const auto user = dir.path() / "config" / "appgen";
        // Asked before configurationDirectory, which makes the user location and would otherwise
        // have changed the disk already.
        EXPECT_EQ(isPortable(program), c.portable);
        EXPECT_EQ(configurationDirectory(program, dir.path() / "config"),
                  c.portable ? program : user);
        EXPECT_EQ(fs::is_directory(user), !c.portable) << "the user location is made when used";
    }
}

TEST(configuration_directory, is_the_user_location_even_when_it_cannot_be_made) {
    test::TempDir dir;
    dir.write("plain", "x");
    const auto expected = dir.path() / "plain" / "config" / "appgen";
    // "plain" is a file, so no folder can be made below it, and the missing program folder holds
    // nothing that would make it portable. The path is returned all the same, so a caller cannot
    // take the result as proof that the folder exists.
    EXPECT_EQ(configurationDirectory(dir.path() / "missing", dir.path() / "plain" / "config"),
              expected);
    EXPECT_FALSE(fs::exists(expected));
}

} // namespace
} // namespace appgen
