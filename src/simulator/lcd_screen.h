// The text model of the terminal's display: eight rows of text, the row pitch, the
// highlighted row and the cursor cell, and the geometry the window paints it with.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace appgen {

inline constexpr int LcdRows = 8;
inline constexpr std::size_t LcdRowLength = 24; // text composed beyond this is cut

struct LcdScreen {
    std::array<std::string, LcdRows> rows{};
    bool rowPitchLarge = false; // rows 17 pixels apart, else 12
    int highlightRow = 0;       // 1-based row drawn inverted, 0 for none
    int cursorRow = 0;
    int cursorColumn = 0; // the cursor block shows only while a form is filled in
    bool alphaMode = false;

    [[nodiscard]] int rowPitch() const { return rowPitchLarge ? 17 : 12; }
};

// An area of the window to repaint, in window coordinates (right and bottom exclusive).
struct Region {
    int left, top, right, bottom;
    friend bool operator==(const Region&, const Region&) = default;
};

namespace lcd {
inline constexpr Region Screen{28, 42, 182, 141};
inline constexpr Region AboveClock{28, 42, 182, 124}; // the main menu without its clock row
[[nodiscard]] constexpr Region rowBand(int row) {
    return {28, 42 + 12 * row, 182, 59 + 12 * row};
}
inline constexpr int TextLeft = 29;
inline constexpr int TextTop = 42;
inline constexpr int CellWidth = 8;
// A row's text: its baseline 13 pixels below the top of the row, in a medium-weight
// fixed-pitch face of 13 pixels.
inline constexpr int TextBaseline = 13;
inline constexpr std::string_view FontFamily = "DejaVu Sans Mono";
inline constexpr int FontPixelSize = 13;
inline constexpr int FontWeight = 500; // CSS weights, as QFont::Weight has them
// The highlight bar sits two pixels below the top of its row, the cursor block one below the
// top of its cell; the cursor moves on a 12-pixel grid whatever the rows' pitch.
inline constexpr int HighlightBarDrop = 2;
inline constexpr int CursorBlockDrop = 1;
inline constexpr int CursorRowPitch = 12;
// The alpha indicator, drawn while alphaMode is set: a tile the size of the cursor block in the
// bottom right corner, beyond the 16 columns that forms and menus use.
inline constexpr Region AlphaIndicator{173, 116, 182, 129};
// The main menu's clock: a bar in the LCD colour at (29, 126), then the text at (29, 125).
inline constexpr int ClockBarTop = 126;
inline constexpr int ClockTextTop = 125;
} // namespace lcd

} // namespace appgen
