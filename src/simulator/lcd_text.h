// The LCD as plain text, for assistive technology: the rows a person sees on the display,
// one line each, with the highlighted row and the cursor marked by their offsets.
#pragma once

#include <string>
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
    friend bool operator==(const LcdText&, const LcdText&) = default;
};

// What the display shows now: the rows inside the LCD window (columns beyond its right edge
// cut), the pending multi-tap letter in the cursor cell and, in the main menu, the clock as a
// last line. The clock's separator is given steady, so the text does not change twice a
// second while it blinks.
[[nodiscard]] LcdText lcdText(const Simulator& simulator);

} // namespace appgen
