// The pictured terminal for assistive technology: the window's interface has the LCD (read-only
// text of what the display shows, which holds the focus while the window has it) and the 20
// keys (push buttons named by their legends, whose press action is a click) as its children.
#pragma once

namespace appgen {

class SimulatorWindow;
struct LcdText;

// Gives every SimulatorWindow its accessible interface; call once the QApplication exists.
void installSimulatorAccessibility();

// Tells assistive technology that the display changed from `before` to `after`: its text, its
// cursor and, once, what a listener is to hear of it.
void notifyLcdChanged(SimulatorWindow* window, const LcdText& before, const LcdText& after);
// Tells assistive technology that FN / ALPHA switched the keypad to letters or back to digits.
void notifyAlphaMode(SimulatorWindow* window, bool alphaMode);
// Tells assistive technology that the LCD has the focus (the window has just got it).
void notifyLcdFocused(SimulatorWindow* window);

} // namespace appgen
