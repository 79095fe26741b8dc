// The designed application on the terminal: the user menu, starting and drawing forms,
// moving between lines, Enter and ESC with their targets, framed messages.
#include <gtest/gtest.h>

#include "simulator_rig.h"

namespace appgen {
namespace {

using test::checkScripts;
using test::Frame;
using test::Line;
using test::Rig;
using test::Rows;
using test::S12;
using test::S16;
using test::setLine;
using LT = LineDataType;
using S = SimulatorState;

// The display expected wherever a script ends on the main menu. Row numbers of the highlight count
// from 1, so "1.Take data" is row 3 and "2.Utilities" row 4.
const Rows MainMenuRows{"IP:127.0.0.1    ", "", "1.Take data ", "2.Utilities ", S12, S12, S12, S12};

// With startFrom at 1, key 1 of the main menu opens the user menu; the form tests below leave
// startFrom alone and land directly in form 1. The three items cover two forms and a target that
// leads nowhere. setLine counts forms from 1 but lines from 0.
void menuTemplate(ApplicationTemplate& t) {
    t.startFrom = 1;
    t.userMenu.itemText[0].assign("Count");
    t.userMenu.itemText[1].assign("Check");
    t.userMenu.itemText[2].assign("Back");
    t.userMenu.itemTarget[0] = 1;
    t.userMenu.itemTarget[1] = 2;
    t.userMenu.itemTarget[2] = MenuTargetNone;
    setLine(t, 1, 0, {LT::Text, "A:"});
    setLine(t, 2, 0, {LT::Integer, "B:"});
}

// The keys start from the main menu, so the leading "1" in each script chooses "Take data" there
// and only the keys after it reach the user menu. screen is 0 for the main menu, 6 for the user
// menu and otherwise the form's number. highlight is a display row counted from 1, with 0 for
// none.
struct MenuCase {
    std::string_view keys;
    SimulatorState state;
    int screen;
    int highlight;
    Rows rows;
};

// Each case gets its own Rig, set up before any key is run, so cases cannot influence each other.
// setup is a plain function pointer, so a lambda passed here must not capture anything.
void checkMenuCases(void (*setup)(ApplicationTemplate&), std::initializer_list<MenuCase> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Rig rig;
        setup(rig.tmpl);
        rig.run(c.keys);
        // Compared by name, so a failure prints readable states.
        EXPECT_EQ(stateName(rig.sim->state()), stateName(c.state));
        EXPECT_EQ(rig.sim->currentScreen(), c.screen);
        EXPECT_EQ(rig.screen().highlightRow, c.highlight);
        // The large row pitch belongs to the main menu alone; user menu and forms must have
        // switched it off.
        EXPECT_EQ(rig.screen().rowPitchLarge, c.state == S::MainMenu);
        test::expectRows(rig.screen(), c.rows);
    }
}

TEST(simulator_user_menu, selects_and_opens_items_by_key_arrow_and_enter) {
    const Rows menu{"Count", "Check", "Back", "", "", "", "", ""};
    const Rows form1{"A:", S16, S16, S16, S16, S16, S16, ""};
    const Rows form2{"B:", S16, S16, S16, S16, S16, S16, ""};
    // The scripts move the highlight to row 2 before pressing a key that should do nothing, so
    // that an ignored key (still 2) differs from a menu that reopened (back at 1). "1 DOWN 3"
    // picks the item without a target and reopens at 1. ESC from form 2 goes to the main menu, not
    // back to the user menu it was opened from.
    checkMenuCases(menuTemplate,
                   {
                       {"1", S::UserMenu, 6, 1, menu},
                       {"1 DOWN", S::UserMenu, 6, 2, menu},
                       {"1 DOWN DOWN DOWN DOWN", S::UserMenu, 6, 3, menu}, // stops at the last
                       {"1 DOWN UP UP", S::UserMenu, 6, 1, menu},          // and at the first
                       {"1 DOWN 4", S::UserMenu, 6, 2, menu},              // only three items
                       {"1 DOWN 9", S::UserMenu, 6, 2, menu},
                       {"1 DOWN 0 - . BS POWER ALPHA COMMIT", S::UserMenu, 6, 2, menu},
                       {"1 DOWN 3", S::UserMenu, 6, 1, menu}, // "none" reopens at the first
                       {"1 DOWN DOWN ENTER", S::UserMenu, 6, 1, menu},
                       {"1 1", S::FormEntry, 1, 0, form1},
                       {"1 2", S::FormEntry, 2, 0, form2},
                       {"1 DOWN RENTER", S::FormEntry, 2, 0, form2},
                       {"1 ESC", S::MainMenu, 0, 3, MainMenuRows},
                       {"1 DOWN 2 ESC", S::MainMenu, 0, 3, MainMenuRows},
                   });
}

TEST(simulator_user_menu, a_caption_moves_the_items_and_the_highlight_down_a_row) {
    const Rows menu{"MENU", "Count", "Check", "Back", "", "", "", ""};
    // The caption takes the first row, so item n is highlighted on row n + 1, while the number
    // keys still count items: in the last script 3 picks "Back", whose missing target reopens the
    // menu with "Count" on row 2.
    checkMenuCases(
        [](ApplicationTemplate& t) {
            menuTemplate(t);
            t.userMenu.hasCaption = 1;
            t.userMenu.caption.assign("MENU");
        },
        {
            {"1", S::UserMenu, 6, 2, menu},
            {"1 DOWN", S::UserMenu, 6, 3, menu},
            {"1 DOWN DOWN DOWN", S::UserMenu, 6, 4, menu},
            {"1 DOWN DOWN 3", S::UserMenu, 6, 2, menu},
        });
}

TEST(simulator_user_menu, keeps_an_eighth_item_below_a_caption_selectable) {
    const Rows menu{"CAP", "I1", "I2", "I3", "I4", "I5", "I6", "I7"};
    const Rows form1{"A:", S16, S16, S16, S16, S16, S16, ""};
    checkMenuCases(
        [](ApplicationTemplate& t) {
            // Starts from the three-item menu; the loop below then overwrites those items and
            // their targets.
            menuTemplate(t);
            t.userMenu.hasCaption = 1;
            t.userMenu.caption.assign("CAP");
            // Eight items and a caption need nine rows and the display has eight, so "I8" is not
            // drawn. Seven DOWNs still reach it: the highlight goes from row 2 to row 9, one past
            // the last visible row.
            for (int i = 0; i < 8; ++i) {
                t.userMenu.itemText[i].assign("I" + std::to_string(i + 1));
                t.userMenu.itemTarget[i] = MenuTargetNone;
            }
            // Only the eighth item leads to a form, so arriving in form 1 shows that it was this
            // item that was chosen.
            t.userMenu.itemTarget[7] = 1;
        },
        {
            {"1 DOWN DOWN DOWN DOWN DOWN DOWN DOWN", S::UserMenu, 6, 9, menu},
            {"1 DOWN DOWN DOWN DOWN DOWN DOWN DOWN ENTER", S::FormEntry, 1, 0, form1},
            {"1 8", S::FormEntry, 1, 0, form1},
        });
}

// The third item's only visible character sits behind twelve blanks. Whether the item counts at
// all thus depends on the font: its column 12 exists in the small font's 16 columns but lies just
// past the 12 of the large one, which end at column 11.
void visibleItemsTemplate(ApplicationTemplate& t, FontSize size) {
    menuTemplate(t);
    t.userMenu.fontSize = size;
    t.userMenu.itemText[1].assign("Move");
    t.userMenu.itemText[2].assign("            X"); // X in column 12
}

TEST(simulator_user_menu, counts_items_visible_within_the_menu_font_columns) {
    checkMenuCases(
        [](ApplicationTemplate& t) { visibleItemsTemplate(t, FontSize::Small); },
        {{"1", S::UserMenu, 6, 1, {"Count", "Move", "            X", "", "", "", "", ""}},
         {"1 3", S::UserMenu, 6, 1, {"Count", "Move", "            X", "", "", "", "", ""}}});
    // In the large font the third item looks blank and is not counted, so the second DOWN stays on
    // row 2 where a three-item menu would go on to row 3.
    checkMenuCases([](ApplicationTemplate& t) { visibleItemsTemplate(t, FontSize::Large); },
                   {{"1", S::UserMenu, 6, 1, {"Count", "Move", "", "", "", "", "", ""}},
                    {"1 DOWN DOWN", S::UserMenu, 6, 2, {"Count", "Move", "", "", "", "", "", ""}},
                    {"1 3", S::UserMenu, 6, 1, {"Count", "Move", "", "", "", "", "", ""}}});
}

TEST(simulator_form, starts_on_its_first_input_line_and_shows_lines_below_the_last_down_to_row_6) {
    checkScripts(
        [](ApplicationTemplate& t) {
            setLine(t, 1, 0, {LT::Prompt, "Title"});
            setLine(t, 1, 1, {LT::Text, "A:"});
            setLine(t, 1, 2, {LT::Integer, "B:"});
            setLine(t, 1, 5, {LT::Prompt, "Note"});
            setLine(t, 1, 7, {LT::Prompt, "Hidden"});
        },
        {
            {"1", {"Title", "A:", "B:", S16, S16, "Note", S16, ""}, 1, 2},
            {"1 UP", {"Title", "A:", "B:", S16, S16, "Note", S16, ""}, 1, 2},
            {"1 ENTER", {"Title", "A:", "B:", S16, S16, "Note", S16, ""}, 2, 2},
            {"1 ENTER UP UP", {"Title", "A:", "B:", S16, S16, "Note", S16, ""}, 1, 2},
        });
    checkScripts(
        [](ApplicationTemplate& t) {
            setLine(t, 1, 0, {LT::Text, "A:"});
            // An input line in row 7 is itself the last one, so the form is shown through to it
            // and the row can be entered and typed in.
            setLine(t, 1, 7, {LT::Boolean, "H:"});
        },
        {
            {"1", {"A:", "", "", "", "", "", "", "H:"}, 0, 2},
            {"1 ENTER", {"A:", "", "", "", "", "", "", "H:"}, 7, 2},
            {"1 ENTER 1", {"A:", "", "", "", "", "", "", "H:1"}, 7, 3},
        });
}

TEST(simulator_form, moves_between_input_lines_with_enter_and_the_up_arrow) {
    const auto setup = [](ApplicationTemplate& t) {
        setLine(t, 1, 0, {LT::Text, "A:"});
        setLine(t, 1, 1, {LT::Text, "B:", 30});
        setLine(t, 1, 2, {LT::Extension});
        setLine(t, 1, 3, {LT::Integer, "C:"});
    };
    const Rows empty{"A:", "B:", "", "C:", S16, S16, S16, ""};
    const Rows filled{"A:7", "B:8", "", "C:9", S16, S16, S16, ""};
    const Rows continued{"A:", "B:12345678901234", "", "C:", S16, S16, S16, ""};
    checkScripts(
        setup, {
                   {"1", empty, 0, 2},
                   {"1 UP", empty, 0, 2}, // nothing above the first input line
                   {"1 DOWN", empty, 0, 2},
                   {"1 ENTER", empty, 1, 2},
                   {"1 ENTER DOWN", empty, 1, 2},
                   {"1 ENTER UP", empty, 0, 2},
                   {"1 ENTER ENTER", empty, 3, 2}, // over the extension line
                   {"1 ENTER ENTER UP", empty, 1, 2},
                   {"1 ENTER ENTER ENTER", empty, 0, 2}, // the form again
                   {"1 7 ENTER 8 ENTER 9", filled, 3, 3},
                   // A line reached again keeps its input, the cursor on its start.
                   {"1 7 ENTER 8 ENTER 9 UP", filled, 1, 2},
                   {"1 7 ENTER 8 ENTER 9 UP UP", filled, 0, 2},
                   {"1 7 ENTER 8 ENTER 9 UP 5", {"A:7", "B:5", "", "C:9", S16, S16, S16, ""}, 1, 3},
                   {"1 ENTER 12345678901234", continued, 2, 0},
                   // Up from an extension line skips the line it continues.
                   {"1 ENTER 12345678901234 UP", continued, 0, 2},
                   {"1 ENTER 12345678901234 ENTER", continued, 3, 2},
               });
}

TEST(simulator_form, starts_with_initial_values_and_enter_on_the_last_line_starts_it_again) {
    // An initial value stands until the first character is typed, with the cursor at its start in
    // column 2.
    const auto setup = [](ApplicationTemplate& t) {
        setLine(t, 1, 0, {LT::Text, "A:", 50, 0, "XYZ"});
        setLine(t, 1, 1, {LT::Text, "B:", 50, 0, "42"});
    };
    const Rows initial{"A:XYZ", "B:42", S16, S16, S16, S16, S16, ""};
    // BS on an untouched initial value changes nothing. Typing 7 replaces all of "XYZ", and
    // deleting that 7 leaves the line empty; the initial value does not return until the form
    // starts again. ENTER on the last line is such a start, and it brings back both values.
    checkScripts(setup, {
                            {"1", initial, 0, 2},
                            {"1 BS", initial, 0, 2},
                            {"1 ENTER", initial, 1, 2},
                            {"1 ENTER 5", {"A:XYZ", "B:5", S16, S16, S16, S16, S16, ""}, 1, 3},
                            {"1 7", {"A:7", "B:42", S16, S16, S16, S16, S16, ""}, 0, 3},
                            {"1 7 BS BS", {"A:", "B:42", S16, S16, S16, S16, S16, ""}, 0, 2},
                            {"1 7 ENTER 5 ENTER", initial, 0, 2},
                            {"1 7 ENTER 5 RENTER", initial, 0, 2},
                        });
}

TEST(simulator_form, leaves_through_its_esc_and_next_targets) {
    // forms[0] holds the targets of form 1, as the array counts from 0 and setLine from 1. Form 2
    // keeps its default ESC target, which leads to the main menu.
    const auto setup = [](ApplicationTemplate& t) {
        setLine(t, 1, 0, {LT::Text, "A:"});
        t.forms[0].nextTarget = 2;
        t.forms[0].escTarget = TargetUserMenu;
        setLine(t, 2, 0, {LT::Prompt, "P"});
    };
    // Form 2 has only a prompt. The cursor waits behind it in column 1, ENTER leads nowhere, and a
    // typed character is turned down as wrong data.
    const Rows form2{"P", S16, S16, S16, S16, S16, S16, ""};
    // No item has a text, so the user menu is blank. ENTER, a digit and DOWN do nothing there, and
    // ESC is the one key in these scripts that leaves it.
    const Rows noItems{"", "", "", "", "", "", "", ""};
    checkScripts(setup,
                 {
                     {"1 5 ENTER", form2, 0, 1},
                     {"1 ENTER ENTER", form2, 0, 1}, // a form without input lines
                     {"1 ENTER 5",
                      {"P", S16, S16, S16, Frame, "Wrong data type!", "Press any key...", Frame},
                      0,
                      1,
                      S::Message},
                     {"1 ENTER ESC", MainMenuRows, -1, -1, S::MainMenu},
                     {"1 ESC", noItems, -1, -1, S::UserMenu},
                     {"1 ESC ENTER 1 DOWN", noItems, -1, -1, S::UserMenu},
                     {"1 ESC ESC", MainMenuRows, -1, -1, S::MainMenu},
                 });
}

TEST(simulator_form, a_main_menu_target_highlights_the_first_item) {
    Rig rig;
    setLine(rig.tmpl, 1, 0, {LT::Text, "A:"});
    rig.tmpl.forms[0].nextTarget = TargetMainMenu;
    // Puts the main menu's highlight on its second item, row 4, before the form is opened.
    rig.run("2 ESC");
    EXPECT_EQ(rig.screen().highlightRow, 4);
    // The same rig goes on from where it was. DOWN from the last item of the main menu wraps round
    // to the first, which opens the form; in the user menu DOWN stops at the last item instead.
    rig.run("DOWN ENTER");
    EXPECT_EQ(rig.sim->state(), S::FormEntry);
    EXPECT_EQ(rig.screen().highlightRow, 0);
    // ENTER on the form's only input line leaves through nextTarget.
    rig.run("ENTER");
    EXPECT_EQ(rig.sim->state(), S::MainMenu);
    EXPECT_EQ(rig.screen().highlightRow, 3);
}

TEST(simulator_form, frames_messages_in_rows_4_to_7_and_any_key_brings_the_form_back) {
    const auto setup = [](ApplicationTemplate& t) {
        setLine(t, 1, 0, {LT::Letter, "L:"});
        // The 3 is the least number of characters: "12" is refused with "Data too short!!".
        setLine(t, 1, 1, {LT::Text, "T:", 50, 3});
    };
    const Rows form{"L:", "T:", S16, S16, S16, S16, S16, ""};
    // A message covers the lower four rows only, so the form's first rows, with what was typed in
    // them, stay readable above it.
    const auto message = [](std::string row0, std::string row1, std::string text) {
        return Rows{row0, row1, S16, S16, Frame, text, "Press any key...", Frame};
    };
    // The key that closes a message is used up by that. After "12" is refused, the 9 only brings
    // the form back; the 3 then makes "123", which is long enough, and ENTER starts the form again
    // with empty lines. In the ALPHA scripts three presses of 2 give C, the ticks settle it, and
    // the second ALPHA returns to digits, so that 5 is wrong for a letter line.
    checkScripts(
        setup,
        {
            {"1 5", message("L:", "T:", "Wrong data type!"), 0, 2, S::Message},
            {"1 5 POWER", form, 0, 2},
            {"1 5 ESC", form, 0, 2},  // ESC only closes the message
            {"1 5 DOWN", form, 0, 2}, // as does a key a form ignores
            {"1 5 COMMIT", form, 0, 2},
            {"1 ALPHA 222 tick:7 ALPHA 5", message("L:C", "T:", "Wrong data type!"), 0, 3,
             S::Message},
            {"1 ALPHA 222 tick:7 ALPHA 5 ENTER", {"L:C", "T:", S16, S16, S16, S16, S16, ""}, 0, 3},
            {"1 ENTER 12 ENTER", message("L:", "T:12", "Data too short!!"), 1, 4, S::Message},
            {"1 ENTER 12 ENTER 9", {"L:", "T:12", S16, S16, S16, S16, S16, ""}, 1, 4},
            {"1 ENTER 12 ENTER 9 3 ENTER", form, 0, 2},
            {"1 COMMIT", form, 0, 2}, // the editor's code redraws only under a message
        });
}

TEST(simulator_form, the_editor_code_shows_changed_prompts_under_a_message) {
    Rig rig;
    setLine(rig.tmpl, 1, 0, {LT::Letter, "L:"});
    rig.run("1 5");
    ASSERT_EQ(rig.sim->state(), S::Message);
    // Changed in the template while the simulator is running. It reads the prompt from there when
    // it redraws, so no new start of the form is needed.
    rig.tmpl.forms[0].prompt[0].assign("Name:");
    // The code closes the message as any key would, and the redraw that follows shows the new
    // prompt.
    rig.sim->dispatchKey(KeyCode::FormsChanged);
    EXPECT_EQ(rig.sim->state(), S::FormEntry);
    EXPECT_EQ(rig.screen().rows[0], "Name:");
}

TEST(simulator_form, centres_a_signed_auto_line_behind_its_sign) {
    // Leaves all but the prompt, the link and the initial value the same. The link picks the sign:
    // 9 to 16 stand for fields 1 to 8 with a minus, 17 to 24 for the same fields with a plus, and
    // 8, the plain field 8, gives none.
    const auto autoLine = [](std::string_view prompt, int link, std::string_view initial = {}) {
        return Line{LT::AutoPlusMinus, prompt, 50, 0, initial, link};
    };
    struct Case {
        std::string_view name;
        Line line;
        FontSize size;
        std::string_view keys;
        std::string row;
        int cursor;
    };
    // The sign goes to column (columns + prompt length) / 2, rounded down: (16 + 4) / 2 = 10 for
    // "Qty:", (16 + 3) / 2 = 9 for "Qt:", and (12 + 4) / 2 = 8 in the large font. Input starts one
    // column further on. The sign is no part of the input, so BS cannot remove it. After 12345 the
    // cursor has to stay in the last column, 15, which leaves columns 11 to 14 for "2345" and
    // pushes the 1 out of view.
    const Case cases[] = {
        {"+field 1", autoLine("Qty:", 17), FontSize::Small, "1", "Qty:      +", 11},
        {"typed after the sign", autoLine("Qty:", 17), FontSize::Small, "1 5-5", "Qty:      +5-5",
         14},
        {"deleted back to the sign", autoLine("Qty:", 17), FontSize::Small, "1 5 BS BS",
         "Qty:      +", 11},
        {"shifted left at the edge", autoLine("Qty:", 17), FontSize::Small, "1 12345",
         "Qty:      +2345", 15},
        {"-field 1", autoLine("Qty:", 9), FontSize::Small, "1", "Qty:      -", 11},
        {"-field 8", autoLine("Qty:", 16), FontSize::Small, "1", "Qty:      -", 11},
        {"+field 8", autoLine("Qty:", 24), FontSize::Small, "1", "Qty:      +", 11},
        {"field 8: no sign", autoLine("Qty:", 8), FontSize::Small, "1 5", "Qty:5", 5},
        {"an odd prompt", autoLine("Qt:", 17), FontSize::Small, "1", "Qt:      +", 10},
        {"12 columns", autoLine("Qty:", 17), FontSize::Large, "1", "Qty:    +", 9},
        {"an initial value", autoLine("Qty:", 17, "7"), FontSize::Small, "1", "Qty:      +7", 11},
        // The replaced value keeps the field where it was.
        {"an initial value replaced", autoLine("Qty:", 17, "7"), FontSize::Small, "1 3",
         "Qty:      +3", 12},
        {"an integer line has no sign",
         {LT::Integer, "Qty:", 50, 0, {}, 17},
         FontSize::Small,
         "1 5",
         "Qty:5",
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // The link is part of each case's line, so the last case can show that an Integer line
        // with link 17 ignores it.
        setLine(rig.tmpl, 1, 0, c.line);
        rig.tmpl.forms[0].fontSize = c.size;
        rig.run(c.keys);
        EXPECT_EQ(rig.sim->state(), S::FormEntry);
        EXPECT_EQ(rig.screen().rows[0], c.row);
        EXPECT_EQ(rig.screen().cursorColumn, c.cursor);
    }
}

TEST(simulator_form, entries_are_thrown_away_when_the_form_is_left) {
    Rig rig;
    setLine(rig.tmpl, 1, 0, {LT::Text, "A:"});
    // ESC leads to the main menu and the second 1 opens the form afresh.
    rig.run("1 123 ESC 1");
    EXPECT_EQ(rig.screen().rows[0], "A:");
    // The stored input is checked as well as the display, since a cleared row alone could still
    // hide the old entry.
    EXPECT_EQ(rig.sim->lineEntry(0).input, "");
    EXPECT_EQ(rig.screen().cursorColumn, 2);
}

} // namespace
} // namespace appgen
