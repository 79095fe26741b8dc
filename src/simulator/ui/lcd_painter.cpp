#include "simulator/ui/lcd_painter.h"

#include <QFontMetricsF>
#include <QPainter>

#include "simulator/simulator.h"
#include "simulator/ui/artwork.h"

namespace appgen {

namespace {
constexpr QPoint ClockBarPos{lcd::TextLeft, lcd::ClockBarTop};
constexpr QPoint ClockTextPos{lcd::TextLeft, lcd::ClockTextTop};
static_assert(lcd::FontWeight == QFont::Medium);
} // namespace

LcdPainter::LcdPainter()
    : m_font(QString::fromLatin1(lcd::FontFamily.data(), qsizetype(lcd::FontFamily.size()))) {
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setFixedPitch(true);
    m_font.setPixelSize(lcd::FontPixelSize);
    m_font.setWeight(static_cast<QFont::Weight>(lcd::FontWeight));
    // Text rows are 15 pixels high: capitals sit centred in the 13-pixel highlight bar and
    // cursor block, descenders below them.
    m_baseline = lcd::TextBaseline;
    m_advances.fill(-1.0);
}

void LcdPainter::drawCell(QPainter& p, int x, int y, char ch) const {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte <= ' ') return;
    // Template texts are single bytes; as Latin-1 every byte keeps its character.
    const QString text(QChar(static_cast<char16_t>(byte)));
    qreal& advance = m_advances[byte];
    if (advance < 0) advance = QFontMetricsF(m_font).horizontalAdvance(text);
    if (advance <= lcd::CellWidth) {
        p.drawText(QPointF(x + (lcd::CellWidth - advance) / 2.0, y + m_baseline), text);
        return;
    }
    // A fallback glyph wider than the cell is squeezed into it, so the grid never shifts.
    p.save();
    p.translate(x, y + m_baseline);
    p.scale(lcd::CellWidth / advance, 1.0);
    p.drawText(QPointF(0, 0), text);
    p.restore();
}

void LcdPainter::drawRow(QPainter& p, int y, const std::string& text) const {
    const std::size_t length = std::min(text.size(), LcdRowLength);
    for (std::size_t c = 0; c < length; ++c)
        drawCell(p, lcd::TextLeft + lcd::CellWidth * static_cast<int>(c), y, text[c]);
}

void LcdPainter::paint(QPainter& p, const Simulator& simulator, const SimulatorArtwork& artwork,
                       const QRegion& dirty) const {
    const LcdScreen& screen = simulator.screen();
    const SimulatorState state = simulator.state();
    const bool formEntry = state == SimulatorState::FormEntry;

    p.save();
    p.setClipRect(LcdRect, Qt::IntersectClip);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(m_font);

    const QRect cursorCell = cursorCellRect(screen.cursorRow, screen.cursorColumn);
    const QPoint cursorBlockPos = cursorCell.topLeft() + QPoint(0, lcd::CursorBlockDrop);
    if (formEntry) p.drawPixmap(cursorBlockPos, artwork.cursorBlock());
    if (screen.alphaMode) p.drawPixmap(AlphaIndicatorRect.topLeft(), artwork.alphaOn());

    // A row whose band, with room for what its glyphs draw beyond it, misses the repainted
    // area is left as it is.
    const auto needed = [&dirty](int y) {
        return dirty.intersects(QRect(LcdRect.left(), y - 4, LcdRect.width(), 24));
    };
    const int pitch = screen.rowPitch();
    for (int i = 0; i < LcdRows; ++i) {
        const int y = lcd::TextTop + pitch * i;
        if (!needed(y)) continue;
        if (screen.highlightRow == i + 1) {
            p.drawPixmap(lcd::TextLeft, y + lcd::HighlightBarDrop, artwork.highlightBar());
            p.setPen(Qt::white);
        } else {
            p.setPen(Qt::black);
        }
        drawRow(p, y, screen.rows[static_cast<std::size_t>(i)]);
    }

    if (state == SimulatorState::MainMenu && needed(ClockTextPos.y())) {
        p.drawPixmap(ClockBarPos, artwork.clockBar());
        p.setPen(Qt::black);
        drawRow(p, ClockTextPos.y(), simulator.clockText());
    }

    // The letter being tapped shows inverted in the cursor block until it is committed.
    if (formEntry) {
        if (const auto letter = simulator.pendingLetter()) {
            p.drawPixmap(cursorBlockPos, artwork.cursorBlock());
            p.setPen(Qt::white);
            drawCell(p, cursorCell.left(), cursorCell.top(), *letter);
        }
    }
    p.restore();
}

} // namespace appgen
