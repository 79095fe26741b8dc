// The PC keyboard on the pictured keypad: which keyboard key presses which pictured key, and
// the names the keys have for assistive technology.
#pragma once

#include <QKeyEvent>
#include <QString>

#include "simulator/keypad.h"

namespace appgen {

// The pictured key a keyboard key presses; None for a key that is not the terminal's, and for
// any key held with Ctrl, Alt or Meta, which belong to the shortcuts.
[[nodiscard]] KeyCode keyForKeyboard(const QKeyEvent& event);

// The key's name as its legend reads: "1 SP", "FN / ALPHA", "Power", "Enter".
[[nodiscard]] QString keyName(KeyCode code);

// The keyboard key that presses the key, as a key sequence reads ("F2", "Return").
[[nodiscard]] QString keyboardKeyName(KeyCode code);

// The keyboard help, one "keyboard keys: pictured keys" line each, for the About box, under
// `heading` and above `shortcuts`, which the About box's language gives.
[[nodiscard]] QString keyboardHelpText(const QString& heading, const QString& shortcuts);

} // namespace appgen
