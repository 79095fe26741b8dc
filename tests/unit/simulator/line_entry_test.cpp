// Entry on the current line: the characters each data type takes, the maximum length, long
// input shifting left or going on to an extension line, BS, and the multi-tap letters.
#include <gtest/gtest.h>

#include "simulator/line_rules.h"
#include "simulator_rig.h"
#include "support/file_contents.h"
#include "support/template_overlay.h"

namespace appgen {
namespace {

using test::checkScripts;
using test::Frame;
using test::Rig;
using test::Rows;
using test::S16;
using test::setLine;
using LT = LineDataType;
using S = SimulatorState;

// Each script opens the form, presses keys and compares the first row. The closing "tick:7" is
// needed after ALPHA, because a letter stays pending until the seventh tick and its type is
// checked only when it enters the line.
TEST(simulator_line_entry, accepts_by_data_type_and_frames_a_rejection) {
    struct Case {
        LineDataType type;
        std::string_view keys; // after Take data
        std::string_view row;  // empty: rejected
    };
    // The type judges one character at a time, so "1.2.3" passes as Real. The taps choose the
    // character: "ALPHA 999" is Y, which Boolean takes, while "ALPHA 99" is X, which it rejects.
    const Case cases[] = {
        {LT::Text, "5", "V:5"},
        {LT::Text, "-.", "V:-."},
        {LT::Text, "ALPHA 1 tick:7", "V: "},
        {LT::Text, "ALPHA 2 tick:7", "V:A"},
        {LT::Text, "ALPHA 0 tick:7", "V:/"},
        {LT::Text, "ALPHA -- tick:7", "V:$"},
        {LT::Text, "ALPHA .. tick:7", "V:#"},
        {LT::AutoPlusMinus, "5-", "V:5-"},
        {LT::AutoPlusMinus, ".", ""},
        {LT::AutoPlusMinus, "ALPHA 2 tick:7", ""},
        {LT::AutoPlusMinus, "ALPHA - tick:7", ""},
        {LT::Integer, "0-5", "V:0-5"},
        {LT::Integer, ".", ""},
        {LT::Integer, "ALPHA 1 tick:7", ""},
        {LT::Real, "1.2.3", "V:1.2.3"}, // each character on its own, not the value
        {LT::Real, "--5", "V:--5"},
        {LT::Real, "ALPHA 2 tick:7", ""},
        {LT::Real, "ALPHA - tick:7", ""},
        {LT::Real, "ALPHA 00 tick:7", ""},
        {LT::Letter, "ALPHA 2 tick:7", "V:A"},
        {LT::Letter, "ALPHA 9999 tick:7", "V:Z"},
        {LT::Letter, "5", ""},
        {LT::Letter, "-", ""},
        {LT::Letter, "ALPHA 1 tick:7", ""},
        {LT::Letter, "ALPHA . tick:7", ""},
        {LT::Boolean, "01", "V:01"},
        {LT::Boolean, "ALPHA 999 tick:7", "V:Y"},
        {LT::Boolean, "ALPHA 66 tick:7", "V:N"},
        {LT::Boolean, "ALPHA 8 tick:7", "V:T"},
        {LT::Boolean, "ALPHA 333 tick:7", "V:F"},
        {LT::Boolean, "2", ""},
        {LT::Boolean, "ALPHA 2 tick:7", ""},
        {LT::Boolean, "ALPHA 99 tick:7", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << ": " << c.keys);
        Rig rig;
        setLine(rig.tmpl, 1, 0, {c.type, "V:"});
        rig.run("1 " + std::string(c.keys));
        if (c.row.empty()) {
            EXPECT_EQ(rig.sim->state(), S::Message);
            // The message covers the lower four rows and leaves the line's label in view.
            test::expectRows(rig.screen(), {"V:", S16, S16, S16, Frame, "Wrong data type!",
                                            "Press any key...", Frame});
            // The rejected character must not have reached the stored input.
            EXPECT_EQ(rig.sim->lineEntry(0).input, "");
        } else {
            EXPECT_EQ(rig.sim->state(), S::FormEntry);
            EXPECT_EQ(rig.screen().rows[0], c.row);
        }
    }
}

TEST(simulator_line_entry, character_table_covers_what_the_keypad_cannot_type) {
    struct Case {
        LineDataType type;
        char ch;
        bool accepted;
    };
    // The letters stop exactly at their ends: '@', '[', '`' and '{' are the ASCII neighbours of A,
    // Z, a and z, as '/' and ':' are of 0 and 9. Boolean takes a small t or f but not y or n. The
    // types that take no entry, and the bare value 12, refuse even a digit.
    const Case cases[] = {
        {LT::Boolean, 't', true},   {LT::Boolean, 'f', true},       {LT::Boolean, 'y', false},
        {LT::Boolean, 'n', false},  {LT::Letter, 'a', true},        {LT::Letter, 'z', true},
        {LT::Letter, '@', false},   {LT::Letter, '[', false},       {LT::Letter, '`', false},
        {LT::Letter, '{', false},   {LT::Real, '/', false},         {LT::Real, ':', false},
        {LT::Integer, '+', false},  {LT::Extension, '~', true},     {LT::Nil, '1', false},
        {LT::Lookup, '1', false},   {LT::Prompt, '1', false},       {LT::Pause, '1', false},
        {LT::PassDown, '1', false}, {LineDataType{12}, '1', false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " '" << c.ch << "'");
        EXPECT_EQ(acceptsCharacter(c.type, c.ch), c.accepted);
    }
}

TEST(simulator_line_entry, shifts_long_input_left_on_a_16_column_form) {
    const auto row = [](std::string r0) { return Rows{r0, S16, S16, S16, S16, S16, S16, ""}; };
    checkScripts(
        [](ApplicationTemplate& t) {
            // "Qty:" leaves 12 of the 16 columns, and one of them is kept for the cursor until the
            // field is full. So 11 characters fit, and the twelfth shifts the row to "23456789012"
            // with the cursor still in column 15. After BS the row shifts back.
            setLine(t, 1, 0, {LT::Text, "Qty:", 20});
        },
        {
            {"1 12345678901", row("Qty:12345678901"), 0, 15},
            {"1 123456789012", row("Qty:23456789012"), 0, 15},
            {"1 1234567890123", row("Qty:34567890123"), 0, 15},
            {"1 1234567890123 BS", row("Qty:23456789012"), 0, 15},
            {"1 1234567890123 BS BS", row("Qty:12345678901"), 0, 15},
            {"1 1234567890123 BS BS BS", row("Qty:1234567890"), 0, 14},
            // The twentieth character fills the last column; later ones replace it.
            {"1 12345678901234567890", row("Qty:901234567890"), 0, 15},
            {"1 123456789012345678905", row("Qty:901234567895"), 0, 15},
            {"1 12345678901234567890 BS", row("Qty:90123456789"), 0, 15},
            {"1 12345678901234567890 BS 7", row("Qty:901234567897"), 0, 15},
        });
}

TEST(simulator_line_entry, shifts_long_input_left_on_a_12_column_form) {
    const auto row = [](std::string r0) { return Rows{r0, S16, S16, S16, S16, S16, S16, ""}; };
    checkScripts(
        [](ApplicationTemplate& t) {
            setLine(t, 1, 0, {LT::Text, "Qty:", 20});
            // The large font leaves 12 columns, so 8 remain behind the label: 7 characters and the
            // cursor. The eighth character shifts the row, and the cursor stops at column 11. The
            // form that setLine calls 1 is forms[0].
            t.forms[0].fontSize = FontSize::Large;
        },
        {
            {"1 1234567", row("Qty:1234567"), 0, 11},
            {"1 12345678", row("Qty:2345678"), 0, 11},
            {"1 12345678 BS", row("Qty:1234567"), 0, 11},
            {"1 12345678 BS BS", row("Qty:123456"), 0, 10},
        });
}

TEST(simulator_line_entry, keeps_the_stored_input_while_it_shows_only_its_end) {
    Rig rig;
    setLine(rig.tmpl, 1, 0, {LT::Text, "Qty:", 20});
    // These are 21 keys for a length of 20: the last one replaces the twentieth character, so the
    // stored text ends in 95. The row would show only the last 12 characters, so the input itself
    // is read.
    rig.run("1 123456789012345678905");
    EXPECT_EQ(rig.sim->lineEntry(0).input, "12345678901234567895");
}

TEST(simulator_line_entry, continues_on_an_extension_line_and_bs_goes_back) {
    const auto rows = [](std::string r0, std::string r1) {
        return Rows{r0, r1, "Qty:", S16, S16, S16, S16, ""};
    };
    checkScripts(
        [](ApplicationTemplate& t) {
            // "Name:" leaves 11 columns. Unlike on a shifting line, the eleventh character takes
            // the last column, and the cursor moves to column 0 of the extension line. BS on the
            // empty extension line goes back and deletes that eleventh character, and the next key
            // fills the column again.
            setLine(t, 1, 0, {LT::Text, "Name:", 30});
            setLine(t, 1, 1, {LT::Extension});
            setLine(t, 1, 2, {LT::Text, "Qty:"});
        },
        {
            {"1", rows("Name:", ""), 0, 5},
            {"1 1234567890", rows("Name:1234567890", ""), 0, 15},
            {"1 12345678901", rows("Name:12345678901", ""), 1, 0},
            {"1 123456789012", rows("Name:12345678901", "2"), 1, 1},
            {"1 123456789012 BS", rows("Name:12345678901", ""), 1, 0},
            {"1 123456789012 BS BS", rows("Name:1234567890", ""), 0, 15},
            {"1 123456789012 BS BS BS", rows("Name:123456789", ""), 0, 14},
            {"1 123456789012 BS BS 5", rows("Name:12345678905", ""), 1, 0},
            // The extension line itself shifts when the line below is not one.
            {"1 12345678901 1234567890123456", rows("Name:12345678901", "234567890123456"), 1, 15},
            {"1 12345678901 7 ENTER", rows("Name:12345678901", "7"), 2, 4},
            {"1 12345678901 UP", rows("Name:12345678901", ""), 1, 0},
        });
}

TEST(simulator_line_entry, the_first_key_on_a_filled_field_replaces_it_and_its_extension_lines) {
    const auto rows = [](std::string r0, std::string r1, std::string r2, std::string r3) {
        return Rows{r0, r1, r2, r3, S16, S16, S16, ""};
    };
    // The 5 replaces the preset text, then 13 more characters fill the 14 columns behind "A:". The
    // next 16 fill the first extension line and the 8 lands on the second. ENTER goes on to B:,
    // and UP returns to the head of the entry, not to its extension lines.
    const std::string filled = "1 5 123456789012 3 123456789012345 6 8 ENTER 44 UP";
    checkScripts(
        [](ApplicationTemplate& t) {
            // A filled field is entered with the cursor right behind the label, in column 2. The
            // next character typed there replaces the whole entry, extension lines included, and
            // BS afterwards does not bring the old text back.
            setLine(t, 1, 0, {LT::Text, "A:", 30, 0, "123456789"});
            setLine(t, 1, 1, {LT::Extension});
            setLine(t, 1, 2, {LT::Extension});
            setLine(t, 1, 3, {LT::Text, "B:"});
        },
        {
            {"1", rows("A:123456789", "", "", "B:"), 0, 2},
            {"1 5", rows("A:5", "", "", "B:"), 0, 3},
            {filled, rows("A:51234567890123", "1234567890123456", "8", "B:44"), 0, 2},
            {filled + " 9", rows("A:9", "", "", "B:44"), 0, 3},
            {filled + " 9 BS", rows("A:", "", "", "B:44"), 0, 2},
        });
    checkScripts(
        [](ApplicationTemplate& t) {
            // The extension line is the last of the eight rows here, so clearing the entry has to
            // stop at the end of the form.
            setLine(t, 1, 6, {LT::Text, "G:", 50, 0, "1"});
            setLine(t, 1, 7, {LT::Extension});
        },
        {
            {"1", {"", "", "", "", "", "", "G:1", ""}, 6, 2},
            {"1 5", {"", "", "", "", "", "", "G:5", ""}, 6, 3},
        });
}

TEST(simulator_line_entry, replaces_the_last_character_once_the_field_is_full) {
    const auto row = [](std::string r0) { return Rows{r0, S16, S16, S16, S16, S16, S16, ""}; };
    checkScripts(
        [](ApplicationTemplate& t) {
            // With the field full the cursor stays on the last character, column 4, instead of
            // moving behind it. Another key replaces that character: 1234 gives 124. BS removes
            // it, and the cursor is again in column 4, now behind "12".
            setLine(t, 1, 0, {LT::Text, "N:", 3});
        },
        {
            {"1 123", row("N:123"), 0, 4},
            {"1 1234", row("N:124"), 0, 4},
            {"1 12345", row("N:125"), 0, 4},
            {"1 1234 BS", row("N:12"), 0, 4},
            {"1 1234 BS 9", row("N:129"), 0, 4},
            {"1 1234 BS BS", row("N:1"), 0, 3},
        });
    checkScripts(
        [](ApplicationTemplate& t) {
            // With a length of one, the first character is also the last, so a new key replaces
            // the whole input.
            setLine(t, 1, 0, {LT::Text, "N:", 1});
        },
        {
            {"1 5", row("N:5"), 0, 2},
            {"1 56", row("N:6"), 0, 2},
        });
}

TEST(simulator_line_entry, a_line_without_length_stores_and_shows_nothing) {
    checkScripts(
        [](ApplicationTemplate& t) {
            // The key passes the type check but finds no room, so it is dropped without a message,
            // and BS on the empty line changes nothing.
            setLine(t, 1, 0, {LT::Text, "Z:", 0});
            // The type is checked before the length: a digit on this Letter line frames the
            // message although it could not be stored anyway.
            setLine(t, 1, 1, {LT::Letter, "L:", 0});
        },
        {
            {"1 5", {"Z:", "L:", S16, S16, S16, S16, S16, ""}, 0, 2},
            {"1 5 BS 5", {"Z:", "L:", S16, S16, S16, S16, S16, ""}, 0, 2},
            {"1 5 ENTER 5",
             {"Z:", "L:", S16, S16, Frame, "Wrong data type!", "Press any key...", Frame},
             1,
             2,
             S::Message},
        });
}

TEST(simulator_multi_tap, gives_the_letters_of_each_key_and_shares_the_tap_index) {
    struct Case {
        std::string_view taps;
        std::string_view row;
    };
    const Case cases[] = {
        {"2", "T:A"},           {"22", "T:B"},
        {"222", "T:C"},         {"2222", "T:A"},
        {"333", "T:F"},         {"23", "T:E"},
        {"7777", "T:S"},        {"77777", "T:P"},
        {"999", "T:Y"},         {"9999", "T:Z"},
        {"1", "T: "},           {"11", "T: "},
        {"0", "T:/"},           {"00", "T:*"},
        {"000", "T:/"},         {"-", "T:+"},
        {"--", "T:$"},          {".", "T:%"},
        {"..", "T:#"},          {"7777 4", "T:H"},
        {"2 tick:7 2", "T:AA"}, {"2 tick:6 2 tick:6 tick", "T:B"}, // a tap starts the delay again
        {"2 ALPHA 5", "T:5A"}, // other keys neither commit nor drop the letter
        {"2 BS", "T:A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taps);
        Rig rig;
        setLine(rig.tmpl, 1, 0, {LT::Text, "T:"});
        // The added ticks commit whatever letter is still pending, so the row shows the final
        // result.
        rig.run("1 ALPHA " + std::string(c.taps) + " tick:7");
        EXPECT_EQ(rig.screen().rows[0], c.row);
        EXPECT_FALSE(rig.sim->pendingLetter());
    }
}

TEST(simulator_multi_tap, shows_the_letter_at_once_and_enters_it_on_the_seventh_tick) {
    Rig rig;
    setLine(rig.tmpl, 1, 0, {LT::Text, "T:"});
    rig.run("1 ALPHA");
    (void)rig.sim->takeInvalidated();
    rig.run("333");
    EXPECT_EQ(rig.sim->pendingLetter(), 'F');
    // takeInvalidated returns what has changed since the last call. The areas from opening the
    // form were taken before the taps, so this band comes from the taps alone.
    EXPECT_EQ(rig.sim->takeInvalidated(), std::vector<Region>{lcd::rowBand(0)});
    rig.run("tick:6");
    EXPECT_EQ(rig.sim->pendingLetter(), 'F');
    // Until it is committed, the letter is reported only by pendingLetter: the row's text does not
    // hold it, and the cursor stays in front of it.
    EXPECT_EQ(rig.screen().rows[0], "T:");
    EXPECT_EQ(rig.screen().cursorColumn, 2);
    rig.run("tick");
    EXPECT_FALSE(rig.sim->pendingLetter());
    EXPECT_EQ(rig.screen().rows[0], "T:F");
    EXPECT_EQ(rig.screen().cursorColumn, 3);
}

TEST(simulator_multi_tap, enter_before_the_commit_checks_the_line_without_the_letter) {
    Rig rig;
    // The 50 is the maximum length and the 1 the minimum, so ENTER on an empty line frames a
    // message.
    setLine(rig.tmpl, 1, 0, {LT::Text, "A:", 50, 1});
    setLine(rig.tmpl, 1, 1, {LT::Text, "B:"});
    rig.run("1 ALPHA 2 ENTER");
    EXPECT_EQ(rig.sim->state(), S::Message);
    EXPECT_EQ(rig.screen().rows[5], "Data too short!!");
    // The letter waits while the message covers the form, then enters the line.
    rig.run("tick:10");
    EXPECT_EQ(rig.sim->pendingLetter(), 'A');
    EXPECT_EQ(rig.screen().rows[5], "Data too short!!");
    // Ten ticks have already passed under the message, so a single tick after it is gone commits
    // the letter.
    rig.run("POWER tick");
    EXPECT_EQ(rig.screen().rows[0], "A:A");
    rig.run("3 ENTER tick:7"); // a letter pending at Enter goes on to the next line
    EXPECT_EQ(rig.screen().rows[1], "B:D");
    EXPECT_EQ(rig.screen().cursorRow, 1);
}

TEST(simulator_multi_tap, a_letter_pending_when_the_form_is_left_is_dropped) {
    // The three ways out of the form include coming back to it. The seven ticks would commit a
    // letter that had survived, so an empty line shows that it was dropped.
    const char* scripts[] = {
        "1 ALPHA 2 ESC tick:7",   // to the main menu
        "1 ALPHA 2 ESC tick:7 1", // and back into the form
        "1 ALPHA 2 ENTER tick:7", // the form started again by its Next target
    };
    for (const char* keys : scripts) {
        SCOPED_TRACE(keys);
        Rig rig;
        setLine(rig.tmpl, 1, 0, {LT::Text, "T:"});
        rig.run(keys);
        EXPECT_FALSE(rig.sim->pendingLetter());
        EXPECT_EQ(rig.sim->lineEntry(0).input, "");
        // After the first script the main menu is on the display, so its first row says nothing
        // about the line.
        if (rig.sim->state() == S::FormEntry) {
            EXPECT_EQ(rig.screen().rows[0], "T:");
        }
    }
}

TEST(simulator_line_entry, repaints_only_the_edited_row_until_the_form_is_redrawn) {
    Rig rig;
    setLine(rig.tmpl, 1, 0, {LT::Text, "Name:", 30});
    setLine(rig.tmpl, 1, 1, {LT::Extension});
    setLine(rig.tmpl, 1, 2, {LT::Text, "Q:"});
    rig.run("1");
    (void)rig.sim->takeInvalidated();
    // These keys leave ten characters, one fewer than fill the row behind "Name:". The twelve
    // edits of one row come back as a single band.
    rig.run("1234567890 BS 0");
    EXPECT_EQ(rig.sim->takeInvalidated(), std::vector<Region>{lcd::rowBand(0)});
    // The eleventh character moves the cursor to another row, and the whole screen is repainted
    // instead of one band.
    rig.run("1"); // on to the extension line: the whole form
    EXPECT_EQ(rig.sim->takeInvalidated(), std::vector<Region>{lcd::Screen});
    rig.run("ENTER");
    (void)rig.sim->takeInvalidated();
    rig.run("5");
    EXPECT_EQ(rig.sim->takeInvalidated(), std::vector<Region>{lcd::rowBand(2)});
}

// A picking application: LOC: (scanned, 5), ITEM: (13 to 13, wider than its row), QTY:.
void pickingTemplate(ApplicationTemplate& tmpl) {
    // ASSERT_TRUE leaves only the function it stands in and needs one that returns void, so this
    // helper reports a failure through the test, not through a result.
    std::string error;
    ASSERT_TRUE(test::overlayTemplate(
        tmpl, test::contentOf(APPGEN_SIMULATOR_FIXTURES "/picking.json"), error))
        << error;
}

TEST(simulator_line_entry, a_message_leaves_a_shifted_line_and_its_cursor_as_they_were) {
    struct Case {
        std::string_view typed;   // on ITEM:, after the location's scan
        std::string_view message; // what frames a message
    };
    // ITEM: needs exactly 13 characters, so ENTER frames a message for the shorter entries. A
    // complete item would be accepted, so there a scan of 14 characters, one too many, brings the
    // message.
    const Case cases[] = {
        {"1234567890", "ENTER"},                   // up to the last column
        {"12345678901", "ENTER"},                  // shifted by one
        {"123456789012", "ENTER"},                 // shifted by two
        {"1234567890123", "scan:12345678901234"},  // full: the cursor on the last one
        {"12345678901234", "scan:12345678901234"}, // the last one replaced
        {"123456789012 BS", "ENTER"},              // shifted back by BS
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string start = "1 1 scan:A0101 " + std::string(c.typed);
        // The twin gets the same keys without the message. Comparing the two shows that the
        // message changed neither the input nor the position where typing goes on.
        Rig rig, twin;
        pickingTemplate(rig.tmpl);
        pickingTemplate(twin.tmpl);
        rig.run(start);
        const LcdScreen before = rig.screen();
        // The scan has to have completed LOC: and moved on by itself, or the digits would have
        // been typed on the wrong line.
        ASSERT_EQ(before.cursorRow, 1);
        rig.run(std::string(c.message));
        ASSERT_EQ(rig.sim->state(), S::Message);
        // The key that takes the message away is used up by it: the 1 does not appear in the item.
        rig.run("1"); // any key takes the message away
        EXPECT_EQ(rig.screen().rows[1], before.rows[1]);
        EXPECT_EQ(rig.screen().cursorRow, before.cursorRow);
        EXPECT_EQ(rig.screen().cursorColumn, before.cursorColumn);
        // Typing goes on as if no message had come.
        rig.run("5");
        twin.run(start + " 5");
        EXPECT_EQ(rig.sim->lineEntry(1).input, twin.sim->lineEntry(1).input);
        EXPECT_EQ(rig.screen().rows[1], twin.screen().rows[1]);
        EXPECT_EQ(rig.screen().cursorColumn, twin.screen().cursorColumn);
        EXPECT_LE(rig.screen().cursorColumn, 15);
    }
}

TEST(simulator_line_entry, a_short_item_framed_then_completed_shows_its_last_columns) {
    Rig rig;
    pickingTemplate(rig.tmpl);
    // Twelve digits are one too few, so ENTER frames a message; the 1 takes it away and the 5
    // completes the item. "ITEM:" leaves 11 columns, so the full entry shows its last 11
    // characters, with the cursor on the final one.
    rig.run("1 1 scan:A0101 123456789012 ENTER 1 5");
    EXPECT_EQ(rig.sim->lineEntry(1).input, "1234567890125");
    EXPECT_EQ(rig.screen().rows[1], "ITEM:34567890125");
    EXPECT_EQ(rig.screen().cursorColumn, 15);
}

} // namespace
} // namespace appgen
