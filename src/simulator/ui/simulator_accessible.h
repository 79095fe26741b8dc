// The pictured terminal for assistive technology: the window's interface has the LCD (read-only
// text of what the display shows) and the 20 keys (push buttons named by their legends, whose
// press action is a click) as its children.
#pragma once

class QString;

namespace appgen {

class SimulatorWindow;

// Gives every SimulatorWindow its accessible interface; call once the QApplication exists.
void installSimulatorAccessibility();

// Tells assistive technology that the display's text changed from `before` to `after`.
void notifyLcdTextChanged(SimulatorWindow* window, const QString& before, const QString& after);

} // namespace appgen
