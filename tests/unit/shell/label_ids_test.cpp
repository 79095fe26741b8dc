/*
 * Checks the rules that tie label tables, pack ids and controls together, first on the registered
 * tables and then on small ones made for the purpose. The clash finders return one line of text
 * per clash, so an empty list means that the tables agree. The id helpers answer the opposite
 * question: which id a new text or control may take. Several tests share the small tables, so a
 * changed row there changes expected lines and ids in more than one place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/label_ids.h"

namespace appgen {
namespace {

using Lines = std::vector<std::string>;

// The registry as it stands: an id in two places means one text, and a control two rows of one
// table name is one whose texts change with a mode.
TEST(label_ids, the_registered_tables_give_each_pack_id_and_control_one_text) {
    const auto tables = allLabelTables();
    EXPECT_EQ(packIdClashes(builtinStrings(), tables), Lines{});
    EXPECT_EQ(controlIdClashes(tables, severalTextControls()), Lines{});
    for (const SeveralTexts& several : severalTextControls()) {
        SCOPED_TRACE(std::string(several.table) + " " + std::to_string(several.control));
        // Rows are counted over the tables of that name. An entry with fewer than two rows would
        // excuse a control that has no second text.
        int rows = 0;
        for (const LabelTable& table : tables)
            if (table.name == several.table)
                for (const PackLabel& row : table.labels)
                    rows += row.control == several.control ? 1 : 0;
        EXPECT_GE(rows, 2) << "no control with several texts: drop it from the list";
    }
}

constexpr BuiltinString Strings[] = {{809, "OK"}, {2003, "Done."}};
// A row is the control, the pack id and the text. Id 809 repeats the "OK" of Strings, so the two
// agree.
constexpr PackLabel Dialog[] = {{0, 2001, "Scan"}, {1, 809, "OK"}, {901, 2002, "&Data:"}};
constexpr PackLabel DialogAgain[] = {{0, 2001, "Scan"}, {901, 2003, "Done."}};
constexpr PackLabel Other[] = {{0, 2001, "Lookup"}, {1, 809, "&OK"}};
constexpr PackLabel Modes[] = {{0, 251, "Lookup"}, {501, 263, "Length"}, {501, 264, "Max"}};
constexpr PackLabel SameTwice[] = {{201, 811, "Reset"}, {202, 811, "Reset"}, {201, 811, "Reset"}};

// A clash names both texts and where each comes from; the same text twice is none.
TEST(label_ids, a_clash_names_both_texts_and_their_tables) {
    // Control 901 is "&Data:" in DialogLabels and "Done." in DialogAgainLabels. That is no clash,
    // because rows are compared within one table name, not within the window.
    const LabelTable same[] = {{"ScanDialog", "DialogLabels", Dialog},
                               {"ScanDialog", "DialogAgainLabels", DialogAgain},
                               {"Button row", "SameTwiceLabels", SameTwice}};
    EXPECT_EQ(packIdClashes(Strings, same), Lines{});
    EXPECT_EQ(controlIdClashes(same, {}), Lines{}) << "tables of one window count apart";

    const LabelTable clashing[] = {{"ScanDialog", "DialogLabels", Dialog},
                                   {"LookupPage", "OtherLabels", Other},
                                   {"LookupPage", "ModeLabels", Modes}};
    // "Lookup" also stands under the ids 2001 and 251, which is allowed: one id must not have two
    // texts, but one text may have two ids. The lines are compared in order, 2001 before 809, as
    // the rows of OtherLabels meet them.
    EXPECT_EQ(packIdClashes(Strings, clashing),
              (Lines{R"(2001: "Scan" (DialogLabels) and "Lookup" (OtherLabels))",
                     R"(809: "OK" (string table) and "&OK" (OtherLabels))"}));
    EXPECT_EQ(controlIdClashes(clashing, {}),
              Lines{R"(ModeLabels control 501: "Length" (pack 263) and "Max" (pack 264))"});
    // Naming control 501 here declares its two texts as intended, so the clash reported just above
    // disappears.
    const SeveralTexts modes[] = {{"ModeLabels", 501}};
    EXPECT_EQ(controlIdClashes(clashing, modes), Lines{});
}

TEST(label_ids, a_new_own_text_takes_the_id_after_the_highest_own_one) {
    const LabelTable own[] = {{"ScanDialog", "DialogLabels", Dialog}};
    const LabelTable original[] = {{"LookupPage", "ModeLabels", Modes}};
    constexpr PackLabel last[] = {{0, LanguageTableSize - 1, "Last"}};
    const LabelTable full[] = {{"Full", "FullLabels", last}};
    // The string table counts too: Dialog's highest id is 2002, but Strings holds 2003, so 2004 is
    // next. Without Strings the answer is 2003.
    EXPECT_EQ(nextOwnPackId(Strings, own), 2004);
    EXPECT_EQ(nextOwnPackId({}, own), 2003);
    // The ids 251, 263 and 264 are not own ones, so numbering starts at FirstOwnTextId.
    EXPECT_EQ(nextOwnPackId({}, original), FirstOwnTextId);
    // The result is not held inside the table: with LanguageTableSize - 1 taken, it is
    // LanguageTableSize itself.
    EXPECT_EQ(nextOwnPackId({}, full), LanguageTableSize);
}

// A window's tables and its controls without a text take ids together, hundred by hundred; a
// list's items are no controls.
TEST(label_ids, a_new_control_takes_the_id_after_the_highest_in_its_hundred) {
    constexpr PackLabel page[] = {{0, 51, "Form"},      {201, 66, "more..."}, {210, 811, "Reset"},
                                  {901, 52, "Name :"},  {914, 65, "Props"},   {199, 70, "Last"},
                                  {101300, 71, "Item"}, {101301, 72, "Item"}};
    constexpr PackLabel texts[] = {{1, 2054, "Corrected:"}, {2, 2055, "Line %1"}};
    const LabelTable tables[] = {{"FormPage", "FormPageLabels", page},
                                 {"Other", "OtherLabels", Dialog},
                                 {"FormPage", "FormTexts", texts}};
    // An entry covers a range with both ends included: 915 to 917 makes 918 the next id, above the
    // 914 of the page's own table.
    const UntranslatedControls untranslated[] = {{"FormPage", 915, 917}, {"Grid", 1, 2}};
    const auto free = nextFreeControlIds(tables, untranslated);
    ASSERT_EQ(free.size(), 3u);
    EXPECT_EQ(free[0].window, "FormPage");
    // In hundred 0 the second FormPage table holds control 2, so 3 is free. In hundred 100 control
    // 199 is taken, so the answer is 200, which already lies outside that hundred. The items from
    // 101300 on add no entry.
    const std::vector<std::pair<int, int>> formPage = {{0, 3}, {100, 200}, {200, 211}, {900, 918}};
    ASSERT_EQ(free[0].free.size(), formPage.size());
    for (std::size_t i = 0; i < formPage.size(); ++i) {
        EXPECT_EQ(free[0].free[i].hundred, formPage[i].first);
        EXPECT_EQ(free[0].free[i].next, formPage[i].second);
    }
    EXPECT_EQ(free[1].window, "Other");
    // Windows come in the order they are first met, tables before untranslated ranges, so Grid,
    // which has no table, is last.
    EXPECT_EQ(free[2].window, "Grid");
    ASSERT_EQ(free[2].free.size(), 1u);
    EXPECT_EQ(free[2].free[0].next, 3);
}

} // namespace
} // namespace appgen
