/*
 * Paints one line of text in a bevelled box. setText stores the whole text and asks for a repaint;
 * paintEvent shortens it afresh to the current width, so a resize needs no new setText.
 */
#include "editor/ui/result_box.h"

#include <QPainter>

#include "editor/character_grid_model.h"

namespace appgen {

namespace {

QColor color(GridRgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

} // namespace

ResultBox::ResultBox(QWidget* parent) : QWidget(parent) {
    // The font's height plus ten: a height of 13 gives a box of 23.
    setFixedHeight(QFontMetrics(font()).height() + 10);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ResultBox::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    setToolTip(text);
    setAccessibleDescription(text);
    update();
}

void ResultBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = QWidget::rect();
    p.fillRect(r, color(ResultBoxFill));
    p.setPen(color(ResultBoxLight));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    // Drawn after the light edges, so the two corners they share take the shadow colour.
    p.setPen(color(ResultBoxShadow));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());

    const QRect textArea = r.adjusted(ResultTextIndent, 0, -ResultTextIndent, 0);
    const QString shown = QFontMetrics(font()).elidedText(m_text, Qt::ElideLeft, textArea.width());
    p.setPen(color(ResultText));
    p.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

} // namespace appgen
