/*
 * Checks which text StringLoader hands out and how its four slots hold it. A load names a text id
 * and a slot from 1 to 4, and slotText reads that slot back later. The LanguageState given at
 * construction decides the source: its own table while a pack is active, the built-in texts
 * otherwise. The last test goes past the loader and checks the built-in table through
 * builtinString and builtinStrings.
 */
#include <gtest/gtest.h>

#include "base/string_loader.h"
#include "base/string_table.h"

namespace appgen {
namespace {

TEST(load_string, fills_each_slot_separately_and_keeps_it_until_the_next_load) {
    LanguageState language;
    StringLoader strings(language);
    EXPECT_EQ(strings.loadString(StringId::Error, 1), "Error");
    EXPECT_EQ(strings.loadString(StringId::SaveCurrentProgram, 2), "Save current program?");
    EXPECT_EQ(strings.loadString(StringId::FieldLabel, 3), "field ");
    EXPECT_EQ(strings.loadString(631, 4), "1.Take data ");
    EXPECT_EQ(strings.slotText(1), "Error");
    EXPECT_EQ(strings.slotText(3), "field ");
    EXPECT_EQ(strings.loadString(9999, 3), "") << "an id without text gives an empty text";
    EXPECT_EQ(strings.slotText(2), "Save current program?");
}

TEST(load_string, other_slot_numbers_change_nothing) {
    LanguageState language;
    StringLoader strings(language);
    strings.loadString(StringId::Error, 1);
    strings.loadString(StringId::Download, 4);
    // 0 and 5 lie just outside the slots 1 to 4, so slots 1 and 4 are filled first: an index off
    // by one would overwrite them.
    for (int slot : {0, 5, -1, 100}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(strings.loadString(StringId::FormatMismatch, slot), "");
        EXPECT_EQ(strings.slotText(1), "Error");
        EXPECT_EQ(strings.slotText(4), "Download");
    }
}

TEST(load_string, an_active_pack_replaces_every_text) {
    LanguageState language;
    language.languageActive = true;
    // Entry 769 of the pack's table is what loading SaveCurrentProgram must return. No other entry
    // is filled here.
    language.table.entries[769].assign("Programm speichern?");
    StringLoader strings(language);
    EXPECT_EQ(strings.loadString(StringId::SaveCurrentProgram, 2), "Programm speichern?");
    EXPECT_EQ(strings.loadString(StringId::Error, 1), "") << "no fallback to the built-in text";
    EXPECT_EQ(strings.loadString(5000, 1), "") << "ids beyond the table read as empty";
    // The flag changes after the loader was built, so it has to be read again at each load.
    language.languageActive = false;
    EXPECT_EQ(strings.loadString(StringId::Error, 1), "Error");
}

TEST(string_table, holds_the_texts_with_their_blanks) {
    struct Case {
        int id;
        std::string_view text;
    };
    const Case cases[] = {
        {94, "Are you sure to reset all Forms' settings?"},
        {682, "            "},
        {717, "Ins/Upd err! "},
        {783, "                "},
        {881, "field "},
        {935, "Back-Slash (\\)"},
        {1126, " [WEPKey Length]"},
        {1737, "Normal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(builtinString(c.id), c.text);
    }
    // The limits are the ids of the first and last case above. A new text outside them needs both
    // changed.
    for (const auto& s : builtinStrings()) {
        EXPECT_GE(s.id, 94);
        EXPECT_LE(s.id, 1737);
        EXPECT_LE(s.text.size(), 127u) << s.id;
    }
    EXPECT_EQ(builtinString(93), "");
}

} // namespace
} // namespace appgen
