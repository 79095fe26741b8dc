/*
 * Makes a line edit act as a button for the grid: a left press or a plain Space goes to runGrid,
 * which raises m_gridOpen around the callback, and paintEvent fills the field with one colour
 * while the flag is up.
 */
#include "editor/ui/grid_field.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "base/ui/qt_dialogs.h"
#include "editor/character_grid_model.h"

namespace appgen {

GridField::GridField(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleDescription(fromBytes(GridFieldHint));
}

void GridField::runGrid() {
    // Without a callback nothing happens, and the flag keeps a second grid from starting inside
    // the first.
    if (!m_openGrid || m_gridOpen) return;
    setFocus(Qt::MouseFocusReason);
    m_gridOpen = true;
    // update just queues the repaint, so the fill appears when the grid's event loop runs.
    update();
    m_openGrid();
    m_gridOpen = false;
    update();
}

void GridField::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    // The press is not passed on: the grid, not the edit, takes it.
    event->accept();
    runGrid();
}

void GridField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        event->accept();
        runGrid();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void GridField::paintEvent(QPaintEvent* event) {
    if (!m_gridOpen) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(
        rect(), QColor(GridFieldOpenFill.red, GridFieldOpenFill.green, GridFieldOpenFill.blue));
}

} // namespace appgen
