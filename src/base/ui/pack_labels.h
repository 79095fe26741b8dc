// Relabelling a window from its table of (control id -> pack id): every control is marked
// with its id, and its text is the active pack's text or the built-in one.
#pragma once

#include <span>

#include <QLabel>
#include <QWidget>

#include "base/language_pack.h"

namespace appgen {

void setControlId(QWidget* control, int id);
// The control, marked with its id: for building controls in one expression.
template <class Control>
Control* marked(Control* control, int id) {
    setControlId(control, id);
    return control;
}
// A label marked with its id, naming `buddy` (its shortcut's target) when one is given.
QLabel* idLabel(int id, QWidget* buddy = nullptr);
// Sets the window's caption (control 0) and the text of each marked control from the table.
void applyLabels(QWidget* window, std::span<const PackLabel> labels, const LanguageState& language);

} // namespace appgen
