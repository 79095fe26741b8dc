// What every widget test uses to act on real widgets: a control found by its control id (the
// id the window marked it with, as its pack labels use), the user's actions on lists, edits
// and check boxes, and a modal dialog run from the test.
#pragma once

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace appgen::test {

// The control of `window` marked with `id` (by setControlId); the test stops when it has none.
template <class Control>
Control* control(QWidget* window, int id) {
    for (Control* c : window->findChildren<Control*>())
        if (c->property("appgenControlId").toInt() == id) return c;
    qFatal("no control %d of that type in the window", id);
}

// What a user's choice in a drop-down list does: the selection moves, then activated fires.
inline void choose(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// Selects the edit's text and types over it; an empty text deletes it.
inline void retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

// Selects the edit's text and pastes over it with Ctrl+V, as from another program.
inline void pasteOver(QLineEdit* edit, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

// A click on a check box's indicator: a box wider than its text takes no click beyond it.
inline void tick(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
}

// Runs `act` on the modal dialog that `open` brings up, also one it opens from the event loop
// later. A dialog that `act` leaves open is rejected, so a failing check cannot hang the test;
// no dialog at all fails it.
inline void withModal(const std::function<void()>& open, const std::function<void(QDialog*)>& act) {
    bool acted = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        poll.stop();
        acted = true;
        act(dialog);
        if (dialog->isVisible()) dialog->reject();
    });
    poll.start();
    open();
    QTRY_VERIFY2(acted, "no modal dialog opened");
}

} // namespace appgen::test
