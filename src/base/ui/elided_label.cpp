/*
 * Keeps the full text apart from the shown one: a new text or a resize elides it afresh to the
 * current width, while the width hints never depend on the shortened text.
 */
#include "base/ui/elided_label.h"

#include <QFontMetrics>

namespace appgen {

namespace {
constexpr int HintCharacters = 44; // asks for room for this many characters, no more
} // namespace

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text) {
    m_full = text;
    setToolTip(text);
    setAccessibleDescription(text);
    elide();
    updateGeometry();
}

void ElidedLabel::setSteadyWidth(bool steady) {
    m_steady = steady;
    setSizePolicy(steady ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    const int most = metrics.averageCharWidth() * HintCharacters;
    // With 7-pixel average characters the cap is 308: a 120-pixel text asks for 120, or 308 when
    // steady.
    const int wanted = m_steady ? most : metrics.horizontalAdvance(m_full);
    return {std::min(wanted, most), QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    // Lets a layout squeeze the label to four average characters.
    return {fontMetrics().averageCharWidth() * 4, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide() {
    const QString shown = fontMetrics().elidedText(m_full, Qt::ElideMiddle, contentsRect().width());
    // Setting a text can trigger another layout pass, so an unchanged one is skipped.
    if (shown != text()) setText(shown);
}

} // namespace appgen
