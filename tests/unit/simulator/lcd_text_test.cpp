// The LCD as assistive technology reads it: the visible rows, the highlighted row, the cursor
// with its pending letter, and the main menu's clock without its blink.
#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "simulator/lcd_text.h"
#include "simulator_rig.h"

namespace appgen {
namespace {

using test::Line;
using test::Rig;
using test::textForm;

TEST(lcd_text, reads_the_screens_as_shown) {
    struct Case {
        std::string_view keys;
        std::string text;
        std::string highlighted; // the text between the highlight's offsets
        int cursor;
    };
    const Case cases[] = {
        // The main menu: six rows of the large pitch, then the clock with a steady colon.
        {"", "IP:127.0.0.1\n\n1.Take data\n2.Utilities\n\n\nJAN03,2027 14:05", "1.Take data", -1},
        {"tick:5", "IP:127.0.0.1\n\n1.Take data\n2.Utilities\n\n\nJAN03,2027 14:05", "1.Take data",
         -1},
        {"2 UP",
         "1.Reader Test\n2.TCPIP Settings\n3.Backlight\n4.Battery Info\n5.Set Date/Time\n"
         "6.Download Port\n7.Download Speed\n8.Load Program",
         "8.Load Program", -1},
        // A form: the cursor behind what was typed, the pending letter in its cell.
        {"1 12", "Qty:12\nN:\n\n\n\n\n\n", "", 6},
        {"1 ALPHA 222", "Qty:C\nN:\n\n\n\n\n\n", "", 4},
        {"1 ENTER 5", "Qty:\nN:5\n\n\n\n\n\n", "", 8},
        // A framed message: rows of 20 characters show their first 19.
        {"1 ENTER 5 ENTER",
         "Qty:\nN:5\n\n\n*******************\nData too short!!\nPress any key...\n"
         "*******************",
         "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Rig rig;
        textForm(rig.tmpl);
        rig.run(c.keys);
        const LcdText t = lcdText(*rig.sim);
        EXPECT_EQ(t.text, c.text);
        const std::string highlighted =
            t.highlightStart < 0 ? ""
                                 : t.text.substr(std::size_t(t.highlightStart),
                                                 std::size_t(t.highlightEnd - t.highlightStart));
        EXPECT_EQ(highlighted, c.highlighted);
        EXPECT_EQ(t.cursor, c.cursor);
    }
}

TEST(lcd_text, says_each_change_once) {
    struct Case {
        std::string_view before; // keys to the display before the change
        std::string_view keys;   // the keys that change it
        std::string said;
    };
    const Case cases[] = {
        // Menus: the highlighted row; a new menu with its first row.
        {"", "DOWN", "2.Utilities"},
        {"", "2", "1.Reader Test"},
        {"2", "UP", "8.Load Program"},
        {"2 UP", "ESC", "IP:127.0.0.1 2.Utilities"},
        // The clock ticking is no change.
        {"", "tick:60", ""},
        // A form: entering it and each further line says the line; typing says what it typed.
        {"", "1", "Qty:"},
        {"1", "1", "1"},
        {"1 12", "BS", "2"},
        {"1", "ALPHA 2", "A"},
        {"1 ALPHA 2", "2", "B"},
        {"1", "ENTER", "N:"},
        {"1 ENTER 5", "UP", "Qty:"},
        // A message: its rows that say something, without the frame.
        {"1 ENTER 5", "ENTER", "Data too short!! Press any key..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " | " + std::string(c.keys));
        Rig rig;
        textForm(rig.tmpl);
        rig.run(c.before);
        const LcdText before = lcdText(*rig.sim);
        rig.run(c.keys);
        EXPECT_EQ(lcdChangeSpoken(before, lcdText(*rig.sim)), c.said);
    }
}

TEST(lcd_text, reads_the_whole_display_without_blanks_and_frames) {
    const std::pair<std::string_view, std::string> cases[] = {
        {"", "IP:127.0.0.1\n1.Take data\n2.Utilities\nJAN03,2027 14:05"},
        {"1 12", "Qty:12\nN:"},
        {"1 ENTER 5 ENTER", "Qty:\nN:5\nData too short!!\nPress any key..."},
    };
    for (const auto& [keys, said] : cases) {
        SCOPED_TRACE(keys);
        Rig rig;
        textForm(rig.tmpl);
        rig.run(keys);
        EXPECT_EQ(lcdTextSpoken(lcdText(*rig.sim)), said);
    }
}

// A form whose first line is a heading: entering it says the heading before the line.
TEST(lcd_text, entering_a_form_says_its_heading) {
    Rig rig;
    test::setLine(rig.tmpl, 1, 0, {LineDataType::Prompt, "Count at"});
    test::setLine(rig.tmpl, 1, 1, {LineDataType::Text, "LOC:"});
    test::setLine(rig.tmpl, 1, 2, {LineDataType::Text, "QTY:"});
    LcdText before = lcdText(*rig.sim);
    rig.run("1");
    EXPECT_EQ(lcdChangeSpoken(before, lcdText(*rig.sim)), "Count at LOC:");
    rig.run("7");
    before = lcdText(*rig.sim);
    rig.run("ENTER");
    EXPECT_EQ(lcdChangeSpoken(before, lcdText(*rig.sim)), "QTY:");
}

} // namespace
} // namespace appgen
