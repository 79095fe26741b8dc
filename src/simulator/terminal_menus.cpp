// The terminal's own screens: the main menu with its clock, the utility menu, the
// Connecting screen, and "Take data", which starts the designed application.
#include <array>
#include <cstdio>

#include "base/dialogs.h"
#include "simulator/simulator.h"

namespace appgen {

namespace {

// Twelve spaces, used to blank the rows that the main menu and the Connecting screen have no text
// for.
const std::string Blank12(12, ' ');

// Copies one table entry into a string of its own. The entry number is cast to an unsigned type,
// so it must not be negative; the callers pass 0 up to the last row.
std::string tableText(const ApplicationTemplate& tmpl, MessageTableId table, int entry) {
    return std::string(
        textView(messageEntry(tmpl.messages, table, static_cast<std::size_t>(entry))));
}

constexpr int FirstItemHighlight = MainMenuFirstItemHighlight;
constexpr int SecondItemHighlight = MainMenuSecondItemHighlight;

} // namespace

// Leaves highlightRow as it is: a caller that wants another item highlighted sets it first, as
// mainMenuKey, utilityMenuKey and connectingKey do.
void Simulator::showMainMenu(bool fullRepaint) {
    discardLetter();
    // The terminal shows this address whatever the Settings page holds.
    setRow(0, "IP:127.0.0.1    ");
    setRow(1, "");
    setRow(2, tableText(m_tmpl, MessageTableId::MainMenu, 0));
    setRow(3, tableText(m_tmpl, MessageTableId::MainMenu, 1));
    for (int r = 4; r < LcdRows; ++r)
        setRow(r, Blank12);
    m_state = SimulatorState::MainMenu;
    m_currentScreen = 0;
    m_screen.alphaMode = false;
    m_screen.rowPitchLarge = true;
    // Moving the highlight leaves the clock row alone, so the clock does not flicker.
    invalidate(fullRepaint ? lcd::Screen : lcd::AboveClock);
}

// The table's entry number is also the row number, so the menu fills the whole LCD. Calling it
// again after a highlight change is harmless, as it rewrites the same texts and asks for a
// repaint.
void Simulator::showUtilityMenu() {
    discardLetter();
    for (int r = 0; r < LcdRows; ++r)
        setRow(r, tableText(m_tmpl, MessageTableId::UtilityMenu, r));
    m_state = SimulatorState::UtilityMenu;
    m_screen.alphaMode = false;
    m_screen.rowPitchLarge = false;
    invalidateScreen();
}

void Simulator::showConnecting() {
    discardLetter();
    for (int r = 0; r < 4; ++r)
        setRow(r, tableText(m_tmpl, MessageTableId::ConnectingMessages, r));
    for (int r = 4; r < LcdRows; ++r)
        setRow(r, Blank12);
    m_state = SimulatorState::Connecting;
    m_screen.alphaMode = false;
    m_screen.rowPitchLarge = true;
    invalidateScreen();
}

// Enter is handled by calling this method again with the digit of the highlighted item, so both
// ways of choosing an item run the same code.
void Simulator::mainMenuKey(KeyCode code) {
    int& h = m_screen.highlightRow;
    switch (code) {
    case KeyCode::Key1:
        takeData();
        break;
    case KeyCode::Key2:
        // The utility menu's highlight is the item number itself, unlike the 3 and 4 of the main
        // menu, so its first item is 1.
        h = 1;
        showUtilityMenu();
        break;
    case KeyCode::Up:
    case KeyCode::Down:
        // With two items Up and Down do the same: 3 becomes 4, and anything else becomes 3.
        h = h == FirstItemHighlight ? SecondItemHighlight : FirstItemHighlight;
        showMainMenu(false);
        break;
    case KeyCode::LeftEnter:
    case KeyCode::RightEnter:
        if (h == FirstItemHighlight)
            mainMenuKey(KeyCode::Key1);
        else if (h == SecondItemHighlight)
            mainMenuKey(KeyCode::Key2);
        break;
    default:
        break;
    }
}

// Relies on the codes of Key1 to Key8 being the item numbers 1 to 8: a digit's code is stored as
// the highlight, and Enter casts the highlight back to a key.
void Simulator::utilityMenuKey(KeyCode code) {
    int& h = m_screen.highlightRow;
    const int c = static_cast<int>(code);
    switch (code) {
    case KeyCode::Key1:
    case KeyCode::Key2:
    case KeyCode::Key3:
    case KeyCode::Key4:
    case KeyCode::Key5:
    case KeyCode::Key6:
    case KeyCode::Key7:
        // The items are only highlighted; none of them runs anything.
        h = c;
        showUtilityMenu();
        break;
    case KeyCode::Key8:
        h = 0;
        showConnecting();
        break;
    case KeyCode::Up:
        // Wraps at the top: 5 goes to 4, while 1 goes to 8.
        h = h <= 1 ? 8 : h - 1;
        showUtilityMenu();
        break;
    case KeyCode::Down:
        h = h >= 8 ? 1 : h + 1;
        showUtilityMenu();
        break;
    case KeyCode::LeftEnter:
    case KeyCode::RightEnter:
        // The range check keeps the cast within the eight item keys. Their cases never call back
        // here, so the recursion is one level deep.
        if (h >= 1 && h <= 8) utilityMenuKey(static_cast<KeyCode>(h));
        break;
    case KeyCode::Esc:
        // Set before the menu is shown, because a utility item number means nothing there; 4 is
        // the item that opened this menu.
        h = SecondItemHighlight;
        showMainMenu(true);
        break;
    default:
        break;
    }
}

void Simulator::connectingKey(KeyCode code) {
    if (code != KeyCode::Esc) return;
    m_screen.highlightRow = FirstItemHighlight;
    showMainMenu(true);
}

// The start setting alone picks the branch: with startFrom 0 and an empty form 1 the message
// appears even if the user menu has items.
void Simulator::takeData() {
    prepareTakeData();
    if (m_tmpl.startFrom == 0) {
        // Forms are counted from 1 but stored from 0, so forms[0] is the form that startForm(1)
        // opens.
        if (m_tmpl.forms[0].lastInputLine != 0) {
            startForm(1);
            return;
        }
    } else if (m_tmpl.userMenu.itemCount != 0) {
        openUserMenu(TargetUserMenu);
        return;
    }
    m_dialogs.message(m_strings, StringId::Download, StringId::DefineYourProgram,
                      MessageIcon::Exclamation, MessageButtons::Ok);
    m_requests.push_back(TerminalRequest::NewTemplate);
}

std::string Simulator::clockText() const {
    static constexpr std::array<const char*, 12> Months{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const std::tm t = m_clock.localTime();
    const char* month =
        t.tm_mon >= 0 && t.tm_mon < 12 ? Months[static_cast<std::size_t>(t.tm_mon)] : "???";
    // tm_year counts from 1900, so 124 gives 2024.
    const long year = static_cast<long>(t.tm_year) + 1900;
    // Large enough for any int fields; the text is cut afterwards.
    char rest[80];
    // The colon gives way to a space from count 5 on; both texts are equally long, so nothing
    // shifts as it blinks.
    if (m_blinkCounter < 5)
        std::snprintf(rest, sizeof rest, "%02d,%04ld %02d:%02d ", t.tm_mday, year, t.tm_hour,
                      t.tm_min);
    else
        std::snprintf(rest, sizeof rest, "%02d,%04ld %02d %02d ", t.tm_mday, year, t.tm_hour,
                      t.tm_min);
    std::string text = std::string(month) + rest;
    // A four-digit year gives 17 characters, as in "JAN05,2024 09:07 ", so the cut matters only
    // for unusual field values.
    if (text.size() > 18) text.resize(18);
    return text;
}

} // namespace appgen
