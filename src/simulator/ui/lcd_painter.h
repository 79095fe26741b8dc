// Paints the emulated LCD from the simulator's screen model and what it draws beside it (the
// clock, the pending multi-tap letter, the alpha indicator).
#pragma once

#include <array>

#include <QFont>
#include <QRect>
#include <QRegion>

#include "simulator/lcd_screen.h"

class QPainter;

namespace appgen {

class Simulator;
class SimulatorArtwork;

[[nodiscard]] constexpr QRect toRect(const Region& r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

inline constexpr QRect LcdRect = toRect(lcd::Screen);
// The clock's bar and the text drawn over it, 15 pixels high from its top.
inline constexpr QRect ClockRect{lcd::TextLeft, lcd::ClockTextTop, 144, 16};
inline constexpr QRect AlphaIndicatorRect = toRect(lcd::AlphaIndicator);

// One character of the clock, with its bar behind it.
[[nodiscard]] constexpr QRect clockCellRect(int column) {
    return {lcd::TextLeft + lcd::CellWidth * column, lcd::ClockTextTop, lcd::CellWidth, 16};
}

// The cursor block of cell (row, column), with room for the letter drawn in it.
[[nodiscard]] constexpr QRect cursorCellRect(int row, int column) {
    return {lcd::TextLeft + lcd::CellWidth * column, lcd::TextTop + lcd::CursorRowPitch * row, 9,
            15};
}

class LcdPainter {
  public:
    LcdPainter();

    // Draws the LCD over the picture where it meets `dirty`; the caller has drawn the body
    // behind it.
    void paint(QPainter& p, const Simulator& simulator, const SimulatorArtwork& artwork,
               const QRegion& dirty) const;

  private:
    // One character centred in its 8-pixel cell; `y` is the top of the text row.
    void drawCell(QPainter& p, int x, int y, char ch) const;
    void drawRow(QPainter& p, int y, const std::string& text) const;

    QFont m_font;
    qreal m_baseline;
    // The width of each byte's character, measured when first drawn (negative: not yet).
    mutable std::array<qreal, 256> m_advances;
};

} // namespace appgen
