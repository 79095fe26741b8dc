// The LCD as plain text, for assistive technology: the rows a person sees on the display,
// one line each, with the highlighted row and the cursor marked by their offsets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace appgen {

class Simulator;

struct LcdText {
    std::string text;        // visible rows, blanks at their ends dropped, joined by '\n'
    int highlightStart = -1; // the highlighted row's line in `text`, -1 for none
    int highlightEnd = -1;
    int cursor = -1; // offset of the cursor cell while a form is filled in, else -1
    // Where each line of `text` is drawn: the top of its row in window coordinates, and the
    // height of a row; a line's character c stands 8 pixels wide from x = 29 + 8 c.
    std::vector<int> lineTops;
    int lineHeight = 12;
    bool clockLine = false; // the last line of `text` is the main menu's clock
    friend bool operator==(const LcdText&, const LcdText&) = default;
};

// What the display shows now: the rows inside the LCD window (columns beyond its right edge
// cut), the pending multi-tap letter in the cursor cell and, in the main menu, the clock as a
// last line. The clock's separator is given steady, so the text does not change twice a
// second while it blinks.
[[nodiscard]] LcdText lcdText(const Simulator& simulator);

// What a screen reader says when the display changes from `before` to `after`, once per
// change: in a menu the newly highlighted row (with the first row when the menu is new); on
// entering a form's line that line, its prompt and input (with the first row when the form is
// new); a character typed, erased or
// pending as a multi-tap letter on the same line, that character; otherwise the rows that
// changed. Rows of frame characters only ("*****") are left out, and the clock never counts
// as a change. Empty when there is nothing to say.
[[nodiscard]] std::string lcdChangeSpoken(const LcdText& before, const LcdText& after);

// The whole display as a screen reader reads it out: its lines that say something, joined by
// '\n'; blank rows and rows of frame characters only ("*****") are left out, as
// lcdChangeSpoken leaves them out of a change.
[[nodiscard]] std::string lcdTextSpoken(const LcdText& text);

// What a screen reader says when FN / ALPHA switches the keypad between digits and letters,
// which the display shows only as its small alpha indicator.
[[nodiscard]] std::string_view alphaModeSpoken(bool alphaMode);

} // namespace appgen
