// The keypad's hit test and the terminal's own screens: main menu, utility menu, Connecting
// screen, clock, and "Take data" without a program.
#include <gtest/gtest.h>

#include "simulator/keypad.h"
#include "simulator_rig.h"

namespace appgen {
namespace {

using test::Rig;
using test::Rows;
using test::S12;

// Each row pairs one pixel with the key it must hit, and the None rows probe gaps. Ranges include
// their last pixel: y 273 is still Up and 274 is not, x 175 is still 9 and 176 is not. In the
// arrows' column the bands win over the row beside them: minus and dot start at y 283, but x 125
// gives None there and Down begins at 284.
TEST(simulator_hit_test_key, finds_keys_band_by_band) {
    struct Case {
        int x, y;
        KeyCode key;
    };
    const Case cases[] = {
        {24, 201, KeyCode::LeftEnter},   {65, 236, KeyCode::LeftEnter},
        {145, 201, KeyCode::RightEnter}, {187, 236, KeyCode::RightEnter},
        {100, 220, KeyCode::None}, // the large key between the side keys
        {82, 254, KeyCode::Up},          {125, 273, KeyCode::Up},
        {82, 274, KeyCode::None},        {100, 280, KeyCode::None}, // between the arrows
        {125, 283, KeyCode::None}, // still the arrows' column, though the row below begins
        {82, 284, KeyCode::Down},        {125, 303, KeyCode::Down},
        {100, 304, KeyCode::None}, // below the down arrow, between minus and dot
        {28, 283, KeyCode::Minus},       {73, 306, KeyCode::Minus},
        {137, 283, KeyCode::Dot},        {182, 306, KeyCode::Dot},
        {78, 290, KeyCode::None},        {130, 290, KeyCode::None},
        {26, 245, KeyCode::Esc},         {78, 277, KeyCode::Esc},
        {137, 245, KeyCode::Backspace},  {189, 277, KeyCode::Backspace},
        {100, 250, KeyCode::None}, // above the up arrow, between ESC and BS
        {60, 280, KeyCode::None},  // between the ESC row and the minus row
        {31, 311, KeyCode::Key1},        {77, 320, KeyCode::None},
        {84, 335, KeyCode::Key2},        {179, 311, KeyCode::Key3},
        {33, 342, KeyCode::Key4},        {128, 366, KeyCode::Key5},
        {133, 350, KeyCode::Key6},       {100, 338, KeyCode::None},
        {36, 373, KeyCode::Key7},        {127, 396, KeyCode::Key8},
        {175, 380, KeyCode::Key9},       {176, 380, KeyCode::None},
        {40, 404, KeyCode::FnAlpha},     {87, 427, KeyCode::Key0},
        {171, 404, KeyCode::Power},      {100, 430, KeyCode::None},
        {0, 0, KeyCode::None},           {100, 90, KeyCode::None}, // the body, the LCD
        {209, 463, KeyCode::None},       {-5, -5, KeyCode::None},
    };
    for (const auto& c : cases) {
        // The point goes into the trace because many rows expect the same key, so a failed
        // comparison alone would not tell which one it was.
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(hitTestKey(c.x, c.y), c.key);
    }
}

// Works from the Keys table itself, so a key that is moved there is checked at its new place. All
// four corners must hit, which makes the four limits inclusive. One pixel beyond each side must
// not give this key, but may give a neighbour, hence EXPECT_NE with the key's own code instead of
// a comparison with None.
TEST(simulator_hit_test_key, takes_each_key_on_its_whole_range_and_not_beside_it) {
    for (const KeyInfo& k : Keys) {
        SCOPED_TRACE(k.label);
        // The midpoints keep the other coordinate well inside the key, so that each probe beside
        // it depends on a single limit.
        const int midX = (k.hitLeft + k.hitRight) / 2, midY = (k.hitTop + k.hitBottom) / 2;
        EXPECT_EQ(hitTestKey(k.hitLeft, k.hitTop), k.code);
        EXPECT_EQ(hitTestKey(k.hitRight, k.hitBottom), k.code);
        EXPECT_EQ(hitTestKey(k.hitLeft, k.hitBottom), k.code);
        EXPECT_EQ(hitTestKey(k.hitRight, k.hitTop), k.code);
        EXPECT_NE(hitTestKey(k.hitLeft - 1, midY), k.code);
        EXPECT_NE(hitTestKey(k.hitRight + 1, midY), k.code);
        EXPECT_NE(hitTestKey(midX, k.hitTop - 1), k.code);
        EXPECT_NE(hitTestKey(midX, k.hitBottom + 1), k.code);
    }
}

// Rows are compared as exact strings, so the trailing blanks count. Indices here start at 0 while
// highlightRow starts at 1: highlight 3 is "1.Take data " at index 2, and 4 is "2.Utilities ". S12
// is an inline variable that the header defines earlier, so it is initialised before these
// constants use it.
const Rows MainMenuRows{"IP:127.0.0.1    ", "", "1.Take data ", "2.Utilities ", S12, S12, S12, S12};
const Rows UtilityRows{"1.Reader Test   ", "2.TCPIP Settings", "3.Backlight     ",
                       "4.Battery Info  ", "5.Set Date/Time ", "6.Download Port ",
                       "7.Download Speed", "8.Load Program  "};
const Rows ConnectingRows{"Connecting..", S12, "Press ESC to", "cancel.     ", S12, S12, S12, S12};

TEST(simulator_main_menu, starts_with_the_fixed_address_and_the_first_item_highlighted) {
    Rig rig;
    rig.tmpl.terminal.b.terminalIp.setOctets({10, 1, 2, 3});
    rig.sim->restart();
    test::expectRows(rig.screen(), MainMenuRows);
    EXPECT_EQ(rig.sim->state(), SimulatorState::MainMenu);
    EXPECT_EQ(rig.sim->currentScreen(), 0);
    EXPECT_EQ(rig.screen().highlightRow, 3);
    EXPECT_TRUE(rig.screen().rowPitchLarge);
    // The whole screen must be listed once and with no smaller region beside it, although the
    // terminal has been both constructed and restarted by now.
    EXPECT_EQ(rig.sim->takeInvalidated(), std::vector<Region>{lcd::Screen});
}

// The screen keeps the rows it was built with: a changed message leaves row 2 alone until
// restart() builds the menu anew. The new text then appears as it was assigned, without padding to
// 12 columns.
TEST(simulator_main_menu, shows_redefined_texts_on_the_next_restart) {
    Rig rig;
    assignText(messageEntry(rig.tmpl.messages, MessageTableId::MainMenu, 0), "1.Collect");
    EXPECT_EQ(rig.screen().rows[2], "1.Take data ");
    rig.sim->restart();
    EXPECT_EQ(rig.screen().rows[2], "1.Collect");
}

// The scripts leave the terminal in the main menu, a form, the utility menu or the Connecting
// screen before the restart. "UP" matters most: it puts the highlight on the second item, and if
// the restart kept it, Enter would open the utility menu instead of form 1.
TEST(simulator_main_menu, highlights_its_first_item_after_every_restart) {
    // Whatever screen the restart leaves, Enter then takes data again, into form 1.
    for (const std::string_view keys : {"", "UP", "1", "1 12", "2", "2 ESC", "2 8", "1 BS ENTER"}) {
        SCOPED_TRACE(keys);
        Rig rig;
        // Without a form to fill in, the final Enter would ask for a program and stay in the main
        // menu.
        test::textForm(rig.tmpl);
        rig.run(keys);
        rig.sim->restart();
        EXPECT_EQ(rig.sim->state(), SimulatorState::MainMenu);
        EXPECT_EQ(rig.screen().highlightRow, 3);
        test::expectRows(rig.screen(), MainMenuRows);
        rig.run("ENTER");
        EXPECT_EQ(rig.sim->state(), SimulatorState::FormEntry);
        EXPECT_EQ(rig.sim->currentScreen(), 1);
    }
}

TEST(simulator_main_menu, arrows_move_the_highlight_without_repainting_the_clock_row) {
    Rig rig;
    (void)rig.sim->takeInvalidated();
    rig.run("UP");
    // With two items, UP from the first wraps to the second: 3 becomes 4, and the next UP brings
    // back 3.
    EXPECT_EQ(rig.screen().highlightRow, 4);
    EXPECT_EQ(rig.sim->takeInvalidated(), std::vector<Region>{lcd::AboveClock});
    rig.run("UP");
    EXPECT_EQ(rig.screen().highlightRow, 3);
    rig.run("DOWN");
    EXPECT_EQ(rig.screen().highlightRow, 4);
    // Taking the regions empties the list, so this covers the two moves since the last call, which
    // together leave a single entry.
    EXPECT_EQ(rig.sim->takeInvalidated(), std::vector<Region>{lcd::AboveClock});
}

// Runs each script on a fresh terminal and checks state, highlight, rows and row pitch together. A
// highlight of 0 means that no row is highlighted, as on the Connecting screen. Taking data is
// left out, because it would open a dialog here and this test expects none.
TEST(simulator_terminal_menus, follow_their_keys) {
    struct Case {
        std::string_view keys;
        SimulatorState state;
        int highlight;
        const Rows& rows;
    };
    using S = SimulatorState;
    // Esc from the utility menu returns to the item that opened it, so "2 ESC" ends on row 4 and a
    // further Enter opens the utility menu again, on its first item. Esc from the Connecting
    // screen ends on row 3 instead. Item 8 connects whether chosen by its digit or by Enter after
    // UP has wrapped to it.
    const Case cases[] = {
        {"", S::MainMenu, 3, MainMenuRows},
        {"ESC", S::MainMenu, 3, MainMenuRows},
        {"5 9 0 BS POWER ALPHA COMMIT", S::MainMenu, 3, MainMenuRows},
        {"DOWN RENTER", S::UtilityMenu, 1, UtilityRows}, // Enter on the second item
        {"2", S::UtilityMenu, 1, UtilityRows},
        {"2 UP", S::UtilityMenu, 8, UtilityRows},      // wraps from the first item to the last
        {"2 UP DOWN", S::UtilityMenu, 1, UtilityRows}, // and back
        {"2 DOWN DOWN", S::UtilityMenu, 3, UtilityRows},
        {"2 7 DOWN", S::UtilityMenu, 8, UtilityRows},
        {"2 5 ENTER", S::UtilityMenu, 5, UtilityRows}, // items 1 to 7 only highlight
        {"2 5 9 0 POWER ALPHA", S::UtilityMenu, 5, UtilityRows},
        {"2 ESC", S::MainMenu, 4, MainMenuRows},
        {"2 ESC ENTER", S::UtilityMenu, 1, UtilityRows},
        {"2 8", S::Connecting, 0, ConnectingRows},
        {"2 UP ENTER", S::Connecting, 0, ConnectingRows},
        {"2 8 1 2 8 UP DOWN ENTER", S::Connecting, 0, ConnectingRows},
        {"2 8 ESC", S::MainMenu, 3, MainMenuRows},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Rig rig;
        rig.run(c.keys);
        EXPECT_EQ(rig.sim->state(), c.state);
        EXPECT_EQ(rig.screen().highlightRow, c.highlight);
        test::expectRows(rig.screen(), c.rows);
        // The utility menu is the one screen among these cases that uses the small row pitch.
        EXPECT_EQ(rig.screen().rowPitchLarge, c.state != S::UtilityMenu);
        EXPECT_FALSE(rig.screen().alphaMode);
        EXPECT_TRUE(rig.dialogs.messages.empty());
    }
}

TEST(simulator_clock, shows_the_colon_for_half_of_each_second) {
    struct Case {
        int ticks;
        std::string_view text;
    };
    // Ten ticks make one cycle: the colon shows after 0 to 4 ticks and is a blank after 5 to 9,
    // then 10 starts over. The fake clock stands at 14:05 throughout, so the ticks alone change
    // the text.
    const Case cases[] = {
        {0, "JAN03,2027 14:05 "}, {4, "JAN03,2027 14:05 "},  {5, "JAN03,2027 14 05 "},
        {9, "JAN03,2027 14 05 "}, {10, "JAN03,2027 14:05 "}, {15, "JAN03,2027 14 05 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticks);
        Rig rig;
        for (int i = 0; i < c.ticks; ++i)
            rig.sim->simulatorTick();
        EXPECT_EQ(rig.sim->clockText(), c.text);
    }
}

// clockText() reads the clock at each call, so one terminal serves all twelve months. Hour 9 and
// minute 7 also check the padding to two digits.
TEST(simulator_clock, names_each_month_and_is_cut_after_18_characters) {
    const std::string_view months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    Rig rig;
    for (int m = 1; m <= 12; ++m) {
        rig.clock.setLocalTime(2030, m, 25, 9, 7);
        EXPECT_EQ(rig.sim->clockText(), std::string(months[m - 1]) + "25,2030 09:07 ");
    }
    // A normal text has 17 characters including its final blank. The six-digit year makes it 19,
    // and the cut to 18 drops just that blank.
    rig.clock.setLocalTime(123456, 12, 31, 23, 59);
    EXPECT_EQ(rig.sim->clockText(), "DEC31,123456 23:59");
}

// Twelve ticks pass two colon changes, at 5 and at 10, yet no region is reported. Code that draws
// the clock therefore cannot wait for takeInvalidated() to learn that the text has changed.
TEST(simulator_clock, ticks_repaint_nothing_in_the_main_menu) {
    Rig rig;
    (void)rig.sim->takeInvalidated();
    rig.run("tick:12");
    EXPECT_TRUE(rig.sim->takeInvalidated().empty());
}

// Everything a tick can change on the display, as one text.
std::string shown(const Simulator& sim) {
    const LcdScreen& screen = sim.screen();
    // A dash stands for no pending letter, so a letter that is entered or dropped changes the text
    // even if the rows stay the same.
    std::string out = std::string(stateName(sim.state())) + " " +
                      std::to_string(screen.highlightRow) + " " +
                      std::to_string(screen.cursorColumn) + " " + sim.pendingLetter().value_or('-');
    if (sim.state() == SimulatorState::MainMenu) out += " " + sim.clockText(); // shown only there
    for (const std::string& row : screen.rows)
        out += "|" + row;
    return out;
}

// A window that sleeps until the tick ticksUntilChange names misses nothing: the ticks before
// it change nothing shown, that one does; with no tick named, none changes anything.
TEST(simulator_ticks_until_change, name_the_first_tick_that_changes_the_display) {
    struct Case {
        std::string_view script;
        std::optional<int> ticks;
    };
    // The colon changes at every fifth tick, so after 3 ticks 2 remain and after 9 ticks 1
    // remains. A pending letter is entered at the seventh tick after its key, so after 2 ticks 5
    // remain.
    const Case cases[] = {
        {"", 5},
        {"tick:3", 2},
        {"tick:5", 5},
        {"tick:9", 1},
        {"2", std::nullopt},                // the utility menu
        {"1", std::nullopt},                // a form with nothing pending
        {"1 ALPHA 2", 7},                   // a form has no clock
        {"1 ALPHA 2 tick:2", 5},            // five to go
        {"1 ALPHA 2 tick:6", 1},            // the seventh tick enters it
        {"1 ALPHA 2 tick:7", std::nullopt}, // entered
        {"1 ALPHA 2 ESC tick:9", 1},        // Esc leaves for the main menu, whose colon flips next
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Rig rig;
        // Gives key 1 a form to open; without an input line the scripts that start with it would
        // stay in the main menu.
        test::setLine(rig.tmpl, 1, 0, {LineDataType::Text, "T:"});
        rig.run(c.script);
        const std::optional<int> ticks = rig.sim->ticksUntilChange();
        EXPECT_EQ(ticks, c.ticks);
        const std::string before = shown(*rig.sim);
        // Stops one tick short of the named one: for 5 it runs 4 ticks. With none named it runs
        // 24, well past both the 5 ticks of a colon change and the 7 of a pending letter.
        for (int i = 1; i < ticks.value_or(25); ++i) {
            rig.sim->simulatorTick();
            // ASSERT leaves the test at the first unexpected change, since every later tick of the
            // loop would most likely fail against the same text.
            ASSERT_EQ(shown(*rig.sim), before) << "tick " << i;
        }
        if (!ticks) continue;
        rig.sim->simulatorTick();
        EXPECT_NE(shown(*rig.sim), before);
    }
}

// All of these count as having no program: the terminal shows one message, requests a new template
// once and stays in the main menu. What is checked depends on startFrom: the input lines of form
// 1, or the item texts of the user menu when it is 1.
TEST(simulator_take_data, without_a_program_asks_for_one_and_runs_new) {
    struct Case {
        std::string_view name;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*setup)(ApplicationTemplate&);
        std::string_view keys;
    };
    const Case cases[] = {
        {"a fresh template", [](ApplicationTemplate&) {}, "1"},
        {"Enter on the first item", [](ApplicationTemplate&) {}, "ENTER"},
        {"form 1 with only a prompt",
         [](ApplicationTemplate& t) {
             // A prompt line shows text but takes no input, so it does not make form 1 a program.
             test::setLine(t, 1, 0, {LineDataType::Prompt, "Hi"});
         },
         "1"},
        {"the user menu without items, although form 1 has input lines",
         [](ApplicationTemplate& t) {
             t.startFrom = 1;
             test::setLine(t, 1, 0, {LineDataType::Text, "A:"});
         },
         "1"},
        {"user-menu items of blanks, or visible only beyond 16 columns",
         [](ApplicationTemplate& t) {
             t.startFrom = 1;
             t.userMenu.itemText[0].assign("     ");
             t.userMenu.itemText[1].assign("                X");
         },
         "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        c.setup(rig.tmpl);
        rig.run(c.keys);
        EXPECT_EQ(rig.dialogs.messages,
                  std::vector<std::string>{"Download: Please define your program!"});
        EXPECT_EQ(rig.sim->takeRequests(),
                  std::vector<TerminalRequest>{TerminalRequest::NewTemplate});
        EXPECT_EQ(rig.sim->state(), SimulatorState::MainMenu);
        test::expectRows(rig.screen(), MainMenuRows);
    }
}

// Goes on with the same terminal: Esc leaves form 1, then the template is changed under the
// running simulator. The second key 1 opens the user menu, so startFrom is read when data is taken
// and not when the terminal starts. Screen numbers are 0 for the main menu, 1 for form 1 and 6 for
// the user menu.
TEST(simulator_take_data, starts_form_1_or_the_user_menu) {
    Rig rig;
    test::setLine(rig.tmpl, 1, 0, {LineDataType::Text, "A:"});
    rig.run("1");
    EXPECT_EQ(rig.sim->state(), SimulatorState::FormEntry);
    EXPECT_EQ(rig.sim->currentScreen(), 1);
    rig.run("ESC");
    rig.tmpl.startFrom = 1;
    rig.tmpl.userMenu.itemText[0].assign("Count");
    rig.run("1");
    EXPECT_EQ(rig.sim->state(), SimulatorState::UserMenu);
    EXPECT_EQ(rig.sim->currentScreen(), 6);
    EXPECT_TRUE(rig.dialogs.messages.empty());
    EXPECT_TRUE(rig.sim->takeRequests().empty());
}

// Taking data edits the template in place, so the test reads its results from the same object it
// set up. Text, integer and lookup lines keep their link, a prompt line keeps its text but loses
// the link, and extension and unused lines lose both.
TEST(simulator_take_data, clears_what_lines_of_their_type_cannot_use) {
    Rig rig;
    ApplicationTemplate& t = rig.tmpl;
    test::setLine(t, 1, 0, {LineDataType::Text, "A:", 50, 0, {}, 3});
    test::setLine(t, 1, 1, {LineDataType::Extension, "ext", 50, 0, {}, 4});
    test::setLine(t, 1, 2, {LineDataType::Prompt, "Note", 50, 0, {}, 5});
    test::setLine(t, 1, 3, {LineDataType::Integer, "B:", 50, 0, {}, 17});
    test::setLine(t, 1, 4, {LineDataType::Lookup, "L:", 50, 0, {}, 6});
    test::setLine(t, 1, 5, {LineDataType::Nil, "gone", 50, 0, {}, 7});
    test::setLine(t, 2, 6, {LineDataType::Boolean, "Y/N"});
    // A leftover value on a form without input lines, to show that the field is worked out anew
    // and not just raised.
    t.forms[3].lastInputLine = 5;
    rig.run("1");
    const FormRecord& f = t.forms[0];
    EXPECT_EQ(f.prompt[0].view(), "A:");
    EXPECT_EQ(f.lookupLink[0], 3);
    EXPECT_EQ(f.prompt[1].view(), "");
    EXPECT_EQ(f.lookupLink[1], 0);
    EXPECT_EQ(f.prompt[2].view(), "Note");
    EXPECT_EQ(f.lookupLink[2], 0);
    EXPECT_EQ(f.lookupLink[3], 17);
    EXPECT_EQ(f.prompt[4].view(), "L:");
    EXPECT_EQ(f.lookupLink[4], 6);
    EXPECT_EQ(f.prompt[5].view(), "");
    EXPECT_EQ(f.lookupLink[5], 0);
    // Counts from 1, with 0 for no input line: the integer line has index 3 and is stored as 4.
    // Forms 2 and 4 are updated too, although form 1 is the one being started.
    EXPECT_EQ(f.lastInputLine, 4); // the integer line; lookup lines take no input
    EXPECT_EQ(t.forms[1].lastInputLine, 7);
    EXPECT_EQ(t.forms[3].lastInputLine, 0);
}

// The toggle belongs to pressKey(), the path of a key on the keypad; the same code sent through
// dispatchKey() leaves the mode alone. Esc is aimed at the user menu because the main menu would
// clear the mode and hide what Esc does to it.
TEST(simulator_keypad_press, toggles_the_alpha_mode_only_in_a_form) {
    Rig rig;
    test::setLine(rig.tmpl, 1, 0, {LineDataType::Text, "A:"});
    rig.tmpl.forms[0].escTarget = TargetUserMenu;
    rig.run("ALPHA");
    EXPECT_FALSE(rig.screen().alphaMode);
    rig.run("1");
    (void)rig.sim->takeInvalidated();
    rig.run("ALPHA");
    EXPECT_TRUE(rig.screen().alphaMode);
    // The toggle repaints the indicator alone, not the form's rows.
    EXPECT_EQ(rig.sim->takeInvalidated(), std::vector<Region>{lcd::AlphaIndicator});
    rig.sim->dispatchKey(KeyCode::FnAlpha); // the terminal itself does not toggle it
    EXPECT_TRUE(rig.screen().alphaMode);
    rig.run("ALPHA ESC"); // off, then ESC turns it on again as it leaves for the user menu
    EXPECT_EQ(rig.sim->state(), SimulatorState::UserMenu);
    EXPECT_TRUE(rig.screen().alphaMode);
    rig.run("ALPHA ESC"); // neither key toggles it outside a form
    EXPECT_EQ(rig.sim->state(), SimulatorState::MainMenu);
    EXPECT_FALSE(rig.screen().alphaMode); // the main menu clears it
}

} // namespace
} // namespace appgen
