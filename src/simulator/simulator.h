// The simulated terminal: a state machine fed with key presses and timer ticks. It reads the
// template live and writes only what the terminal itself keeps in it (currentLine,
// currentItem and what preparing "Take data" clears). The window only shows what it says.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/clock.h"
#include "simulator/keypad.h"
#include "simulator/lcd_screen.h"
#include "template/application_template.h"

namespace appgen {

class Dialogs;
class StringLoader;

enum class SimulatorState : int {
    MainMenu = 10,
    UserMenu = 100,
    FormEntry = 110,
    UtilityMenu = 200,
    Connecting = 500,
    Message = 999,
};

// Shell commands that the terminal asks the main window to run.
inline constexpr int CommandNew = 1010;

class Simulator {
public:
    Simulator(ApplicationTemplate& tmpl, const Clock& clock, Dialogs& dialogs,
              StringLoader& strings);

    // Back to the main menu with a full repaint; the highlight is kept.
    void restart();
    // A press on a pictured key, with everything the keypad does on a press (the alpha
    // toggle of FN / ALPHA and ESC in a form), then dispatchKey.
    void pressKey(KeyCode code);
    void dispatchKey(KeyCode code);
    void simulatorTick(); // every 100 ms

    [[nodiscard]] const LcdScreen& screen() const;
    [[nodiscard]] SimulatorState state() const;
    [[nodiscard]] int currentScreen() const;
    // The clock text drawClock shows in the main menu now (cut after 18 characters).
    [[nodiscard]] std::string clockText() const;
    // The multi-tap letter shown in the cursor block until it is committed.
    [[nodiscard]] std::optional<char> pendingLetter() const;

    // What the window must repaint since the last call (whole LCD or row bands).
    [[nodiscard]] std::vector<Region> takeInvalidated();
    // Commands for the main window (CommandNew after "Please define your program!").
    [[nodiscard]] std::vector<int> takeCommands();
};

} // namespace appgen
