/*
 * Exercises language packs from raw text to the string a caller gets back. Packs are first
 * recorded in a list under the name on their first line, then one is picked by name and parsed
 * into a table indexed by id, and lookups read that table only while the state's languageActive
 * flag is set. The tests follow the same order, each with its own temporary folder where files are
 * needed, and also feed the parser and the lookups directly. Filling in marks and mapping a pack
 * name to a locale work on plain strings and need no state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/language_pack.h"
#include "support/fifo_feeder.h"
#include "support/temp_dir.h"

namespace appgen {
namespace {

// The view points into the table, so the table has to outlive it, and the id has to lie below
// LanguageTableSize.
std::string_view entry(const LanguageTable& t, int id) {
    return t.entries[static_cast<std::size_t>(id)].view();
}

TEST(parse_language_pack, reads_id_text_lines) {
    struct Case {
        std::string_view name, content;
        int id;
        std::string_view text;
    };
    // Ten characters over the 80 that an entry keeps. Both strings are named locals because the
    // cases hold only views of them.
    const std::string longText(90, 'x');
    const std::string longLine = "Deutsch\r\n7=" + longText + "\r\n";
    const Case cases[] = {
        {"carriage return removed", "Deutsch\r\n769=Speichern?\r\n", 769, "Speichern?"},
        {"last line without line break", "Deutsch\r\n769=Speichern?", 769, "Speichern?"},
        {"only a line feed", "Deutsch\n769=Speichern?\n", 769, "Speichern?"},
        {"blanks before the id", "Deutsch\r\n   12=zwoelf\r\n", 12, "zwoelf"},
        {"equals signs before the id skipped", "Deutsch\r\n==12=zwoelf\r\n", 12, "zwoelf"},
        {"equals signs inside the text kept", "Deutsch\r\n12=a=b\r\n", 12, "a=b"},
        {"id stops at a non-digit", "Deutsch\r\n12abc=x\r\n", 12, "x"},
        {"repeated id overrides", "Deutsch\r\n5=one\r\n5=two\r\n", 5, "two"},
        {"text cut to 80 characters", longLine, 7, std::string_view(longText).substr(0, 80)},
        {"empty text", "Deutsch\r\n5=\r\n6=x\r\n", 5, ""},
        {"content ends after the equals sign", "Deutsch\r\n5=", 5, ""},
        {"highest id", "Deutsch\r\n2199=last\r\n", 2199, "last"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageTable table;
        // Entry 5 starts out filled, so the rows expecting "" for id 5 show that "5=" overwrites a
        // text with an empty one. An id absent from the pack, by contrast, keeps its text, as the
        // next test shows.
        table.entries[5].assign("before");
        parseLanguagePack(table, c.content);
        EXPECT_EQ(entry(table, c.id), c.text);
    }
}

TEST(parse_language_pack, ignores_what_lies_outside_the_table_and_buffer) {
    LanguageTable table;
    table.entries[1].assign("kept");
    // 2200 is one past the highest id, 2199, and 99999999999 does not fit in 32 bits. Entry 5 must
    // stay empty too, so the minus sign is not simply skipped, and a lone "=" must not write entry
    // 0.
    std::string content = "Name\r\n2200=no\r\n99999999999=no\r\n-5=no\r\n=\r\n";
    // Pads with blanks to exactly PackFileLimit bytes: a string of that length loses as many
    // characters as the content already has. The line for id 3 is well formed and starts right
    // after the limit, so only its position can keep it out.
    content += std::string(PackFileLimit, ' ').substr(content.size());
    content += "\n3=beyond the buffer\r\n";
    parseLanguagePack(table, content);
    for (int id = 0; id < LanguageTableSize; ++id) {
        if (id != 1) {
            EXPECT_TRUE(table.entries[std::size_t(id)].empty()) << id;
        }
    }
    EXPECT_EQ(entry(table, 1), "kept") << "an id missing from the pack keeps its text";
}

TEST(parse_language_pack, content_ends_at_a_zero_byte_and_without_a_first_line_break) {
    LanguageTable table;
    // The length is given because a view made from the bare literal would end at the zero byte,
    // and the parser would never see the line for id 5.
    parseLanguagePack(table, std::string_view("N\r\n4=a\0\n5=b\r\n", 13));
    EXPECT_EQ(entry(table, 4), "a");
    EXPECT_TRUE(table.entries[5].empty());
    // The first line is the pack's name, so without a line break the whole content is name and
    // "6=x" is no entry.
    parseLanguagePack(table, "just a name, 6=x");
    EXPECT_TRUE(table.entries[6].empty());
}

TEST(pack_name, is_the_text_before_the_first_carriage_return) {
    struct Case {
        std::string_view head, name;
    };
    const std::string noBreak(120, 'n');
    // A zero byte ends the name as well, hence "Fr", and a name that runs on is cut to 40
    // characters even when no carriage return follows.
    const Case cases[] = {
        {"English\r\n1=x", "English"},
        {"\r\nEnglish", ""},
        {"", ""},
        {std::string_view("Fr\0ancais\r", 10), "Fr"},
        {"A name that is far longer than forty characters\r\n",
         "A name that is far longer than forty cha"},
        {noBreak, std::string_view(noBreak).substr(0, 40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        EXPECT_EQ(packNameOf(c.head), c.name);
    }
}

TEST(record_language_packs, stops_at_the_first_empty_name) {
    test::TempDir dir;
    const auto a = dir.write("a.lng", "Deutsch\r\n");
    const auto b = dir.write("b.lng", "Francais\r\n");
    const auto empty = dir.write("c.lng", "\r\n1=x\r\n");
    const auto missing = dir.path() / "gone.lng";
    LanguagePackList list;
    struct Case {
        std::vector<std::filesystem::path> files;
        int result;
    };
    // The result is the number of packs recorded, or -1 for none. A missing file acts like one
    // with an empty name: with {b, missing, a} the search ends after b and gives 1. All cases
    // share one list, so a call has to start over instead of adding to what the last one left.
    const Case cases[] = {
        {{}, -1}, {{empty, a}, -1}, {{a, empty, b}, 1}, {{a, b}, 2}, {{b, missing, a}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files.size());
        EXPECT_EQ(recordLanguagePacks(list, c.files), c.result);
    }
    ASSERT_EQ(recordLanguagePacks(list, std::vector{b, a}), 2);
    EXPECT_EQ(list.packs[0].name.view(), "Francais");
    EXPECT_EQ(list.packs[1].path, a);
}

TEST(record_language_packs, keeps_at_most_twenty) {
    test::TempDir dir;
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < 25; ++i)
        files.push_back(
            dir.write("p" + std::to_string(i) + ".lng", "L" + std::to_string(i) + "\r\n"));
    LanguagePackList list;
    // The first twenty of the 25 files are kept in the order given, so the last slot, index 19,
    // holds L19.
    EXPECT_EQ(recordLanguagePacks(list, files), 20);
    EXPECT_EQ(list.packs[19].name.view(), "L19");
}

TEST(enumerate_language_packs, finds_lng_files_in_any_letter_case) {
    test::TempDir dir;
    LanguagePackList list;
    const std::filesystem::path dirs[] = {dir.path(), dir.path()};
    EXPECT_EQ(enumerateLanguagePacks(list, dirs), -1);
    // Its first line would pass as a pack name, so it is the extension that keeps this file out.
    dir.write("readme.txt", "Not a pack\r\n");
    EXPECT_EQ(enumerateLanguagePacks(list, dirs), -1);
    dir.write("DEUTSCH.LNG", "Deutsch\r\n");
    EXPECT_EQ(enumerateLanguagePacks(list, dirs), 1) << "a folder listed twice is searched once";
    EXPECT_EQ(list.packs[0].name.view(), "Deutsch");
}

TEST(load_language_pack, loads_the_pack_of_the_preferred_name) {
    test::TempDir dir;
    dir.write("de.lng", "Deutsch\r\n769=Aktuelles Programm speichern?\r\n");
    const std::filesystem::path dirs[] = {dir.path()};
    LanguageState state;
    // The pack is counted although its name does not match, so a count above zero does not mean
    // that a language is active.
    selectLanguage(state, dirs, "deutsch");
    EXPECT_EQ(state.languagePackCount, 1);
    EXPECT_FALSE(state.languageActive) << "names compare case-sensitively";

    selectLanguage(state, dirs, "Deutsch");
    EXPECT_TRUE(state.languageActive);
    EXPECT_EQ(packText(state, 769), "Aktuelles Programm speichern?");
    EXPECT_EQ(packText(state, 770), "") << "a pack without an id gives an empty text";

    // The table still holds the text; clearing the flag is enough to switch lookups off. The
    // nullopt tells "no active pack" apart from the empty text of an active pack that lacks the
    // id.
    state.languageActive = false;
    EXPECT_EQ(packText(state, 769), std::nullopt);
}

// A pack written before appgen's own texts existed leaves those in English, and only those.
TEST(pack_text_or, keeps_an_own_text_that_the_active_pack_leaves_empty) {
    LanguageState state;
    // Parsing only fills the table and leaves the flag alone, so the loop sets it for each row.
    parseLanguagePack(state.table, "Deutsch\r\n769=Speichern?\r\n2005=Wiege mit %1 bps...\r\n");
    struct Case {
        bool active;
        int id;
        std::string_view text;
    };
    // Ids 770 and 2001 are both empty in the table, yet with the pack active 770 gives "" and 2001
    // the caller's built-in text.
    const Case cases[] = {
        {false, 769, "built-in"},
        {false, 2005, "built-in"},
        {true, 769, "Speichern?"},
        {true, 770, ""}, // a text of the original table: the pack's, even when empty
        {true, 2005, "Wiege mit %1 bps..."},
        {true, 2001, "built-in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        state.languageActive = c.active;
        EXPECT_EQ(packTextOr(state, c.id, "built-in"), c.text);
    }
}

TEST(language_packs, a_fifo_is_neither_listed_nor_loaded_nor_waited_on) {
    test::TempDir dir;
    // The bytes on offer form a valid pack named "Fifo", so the -1 below comes from the kind of
    // file and not from its content.
    test::FifoFeeder fifo(dir.path() / "fifo.lng", "Fifo\r\n1=fed\r\n");
    ASSERT_TRUE(fifo.made());
    LanguageState state;
    EXPECT_EQ(recordLanguagePacks(state.packList, std::vector{fifo.path()}), -1);

    const auto pack = dir.write("x.lng", "Xx\r\n1=a\r\n");
    ASSERT_EQ(recordLanguagePacks(state.packList, std::vector{pack}), 1);
    // The list still says "Xx", so loading finds the entry and has to check the file again by
    // itself; what was true at listing time may no longer hold.
    state.packList.packs[0].path = fifo.path(); // swapped after the packs were listed
    EXPECT_FALSE(loadLanguagePack(state, "Xx", 1));
}

TEST(load_language_pack, refuses_an_empty_or_vanished_file) {
    test::TempDir dir;
    const auto pack = dir.write("x.lng", "Xx\r\n1=a\r\n");
    LanguageState state;
    ASSERT_EQ(recordLanguagePacks(state.packList, std::vector{pack}), 1);
    // The list keeps the name read earlier, so the lookup still matches and the refusal has to
    // come from reading the file.
    dir.write("x.lng", "");
    EXPECT_FALSE(loadLanguagePack(state, "Xx", 1));
    std::filesystem::remove(pack);
    EXPECT_FALSE(loadLanguagePack(state, "Xx", 1));
    EXPECT_FALSE(loadLanguagePack(state, "Xx", 0)) << "only the first count packs are searched";
}

TEST(language_pack, fill_in_puts_each_value_at_its_mark) {
    // Marks count from 1, so %1 takes the first value and "%1%1" becomes "22". With two values
    // given, %3 has none and stays as written.
    const std::string two[] = {"2", "ID:"};
    struct Case {
        std::string_view pattern;
        std::string filled;
    };
    const Case cases[] = {
        {"Goes to form %1: %2", "Goes to form 2: ID:"},
        {"%2 before %1", "ID: before 2"},
        {"%1%1", "22"},
        {"no marks", "no marks"},
        {"%3 has no value, % and %x stay", "%3 has no value, % and %x stay"},
        {"ends in %", "ends in %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern));
        EXPECT_EQ(fillIn(c.pattern, two), c.filled);
    }
}

TEST(pack_locale, knows_a_language_by_its_own_name_and_the_english_one) {
    struct Case {
        std::string_view name;
        std::string_view locale;
    };
    // Letter case and trailing blanks do not matter, and the c with cedilla is known both as UTF-8
    // and as a Latin-1 byte. Those literals are split because the "a" that follows is a hex digit
    // and would be read as part of the escape. An empty locale means that the name is not known,
    // which includes a name with a region added.
    const Case cases[] = {
        {"Deutsch", "de"},
        {"GERMAN", "de"},
        {"Deutsch  ", "de"},
        {"Fran\xc3\xa7"
         "ais",
         "fr"},
        {"Fran\xe7"
         "ais",
         "fr"},
        {"francais", "fr"},
        {"Italiano", "it"},
        {"Klingon", ""},
        {"", ""},
        {"Deutsch (Schweiz)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(packLocale(c.name), c.locale);
    }
}

} // namespace
} // namespace appgen
