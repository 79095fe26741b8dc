// The simulated terminal: a state machine fed with key presses and timer ticks. It reads the
// template live and writes only what the terminal itself keeps in it (currentLine,
// currentItem and what preparing "Take data" clears). The window only shows what it says.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "simulator/keypad.h"
#include "simulator/lcd_screen.h"
#include "simulator/terminal_request.h"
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

// The main menu's highlight (LcdScreen::highlightRow) marks its first item (row 2) with 3,
// its second with 4.
inline constexpr int MainMenuFirstItemHighlight = 3;
inline constexpr int MainMenuSecondItemHighlight = 4;

// "MainMenuState", "FormEntryState", ...: the state names scripts see.
[[nodiscard]] std::string_view stateName(SimulatorState state);

// What has been typed on one line of the form on screen; fresh each time a form starts.
struct LineEntry {
    std::string input;  // at most 50 characters
    int fieldStart = 0; // the column where the input begins on the line's row
    int position = 0;   // the column of the next character as if nothing were hidden
    int scroll = 0;     // how far the input is shifted left on the row
};

// The field a scan goes to: form 1 to 5, line 0 to 7 with its prompt, and whether the line
// ignores scans (its input source is the keypad).
struct ScanTarget {
    int form = 0;
    int line = 0;
    std::string prompt;
    bool ignored = false;
};

class Simulator {
  public:
    // Starts on the main menu with its first item highlighted.
    Simulator(ApplicationTemplate& tmpl, const Clock& clock, Dialogs& dialogs,
              StringLoader& strings);

    // Back to the main menu with a full repaint and its first item highlighted, as the
    // terminal starts, whatever screen (a form has no highlight) was showing.
    void restart();
    // A press on a pictured key, with everything the keypad does on a press (the alpha
    // toggle of FN / ALPHA and ESC in a form), then dispatchKey.
    void pressKey(KeyCode code);
    void dispatchKey(KeyCode code);
    void simulatorTick(); // every 100 ms
    // How many ticks from now until a tick changes what the terminal shows: the clock's colon
    // in the main menu, the entry of a pending letter in a form. Nothing when no tick would;
    // a window may then stop its timer and run the ticks it missed before the next call.
    [[nodiscard]] std::optional<int> ticksUntilChange() const;
    // Barcode data read by the scan key, as one scan on the current line of a form; ignored
    // in every other state.
    void scan(std::string_view data);
    // Where a scan would go now: the form on screen and the line whose field takes it (an
    // extension line's field is the line it continues); none outside a form.
    [[nodiscard]] std::optional<ScanTarget> scanTarget() const;
    // The texts the terminal shows, in the active language.
    [[nodiscard]] StringLoader& strings() const { return m_strings; }

    [[nodiscard]] const LcdScreen& screen() const;
    [[nodiscard]] SimulatorState state() const;
    [[nodiscard]] int currentScreen() const;
    // The clock text drawClock shows in the main menu now (cut after 18 characters).
    [[nodiscard]] std::string clockText() const;
    // The multi-tap letter shown in the cursor block until it is committed.
    [[nodiscard]] std::optional<char> pendingLetter() const;
    // Line 0 to 7 of the form on screen (or of the last form shown).
    [[nodiscard]] const LineEntry& lineEntry(int line) const;

    // What the window must repaint since the last call (whole LCD or row bands).
    [[nodiscard]] std::vector<Region> takeInvalidated();
    // What the terminal asked the main window for since the last call.
    [[nodiscard]] std::vector<TerminalRequest> takeRequests();

  private:
    // The terminal's own screens.
    void showMainMenu(bool fullRepaint);
    void showUtilityMenu();
    void showConnecting();
    void mainMenuKey(KeyCode code);
    void utilityMenuKey(KeyCode code);
    void connectingKey(KeyCode code);
    void takeData();

    // The designed application: user menu, forms, messages.
    void prepareTakeData();
    void openUserMenu(int screen);
    void showUserMenu(int screen);
    void userMenuKey(KeyCode code);
    void activateItem(int item);
    void goToTarget(int target);
    void startForm(int form);
    void drawForm(int form);
    [[nodiscard]] std::string composeRow(int line, int offset) const;
    void formKey(KeyCode code);
    void moveUp();
    void finishLine();
    void showMessage(int kind);

    // Line entry on the current line.
    void enterCharacter(char ch);
    // Stores and shows a character accepted for the current line, at the cursor.
    void storeCharacter(char ch);
    // Empties the current line's field and the extension lines that continue it.
    void emptyField(int line);
    void clearField(int line);
    void deleteCharacter();
    void tapLetter(char base);
    void commitLetter();
    void discardLetter();

    [[nodiscard]] FormRecord& form();
    [[nodiscard]] const FormRecord& form() const;
    [[nodiscard]] int columns() const;
    [[nodiscard]] int currentLine() const;
    void setCurrentLine(int line);
    [[nodiscard]] int lastInputLine() const;
    [[nodiscard]] int nextInputLine(int line) const;
    [[nodiscard]] int previousInputLine(int line) const;
    // The line whose field `line` is part of: itself, or for an extension line the line it
    // continues.
    [[nodiscard]] int fieldLine(int line) const;
    [[nodiscard]] int centredFieldStart(int line) const;
    void setRow(int row, std::string text);
    void invalidate(Region region);
    void invalidateScreen() { invalidate(lcd::Screen); }
    void invalidateRow(int row) { invalidate(lcd::rowBand(row)); }

    ApplicationTemplate& m_tmpl;
    const Clock& m_clock;
    Dialogs& m_dialogs;
    StringLoader& m_strings;

    LcdScreen m_screen;
    SimulatorState m_state = SimulatorState::MainMenu;
    int m_currentScreen = 0;
    std::array<LineEntry, LcdRows> m_lines{};
    int m_blinkCounter = 0;

    char m_pendingLetter = ' ';
    int m_tapIndex = 0;
    int m_pendingTicks = 0;
    bool m_letterPending = false;

    std::vector<Region> m_invalidated;
    std::vector<TerminalRequest> m_requests;
};

} // namespace appgen
