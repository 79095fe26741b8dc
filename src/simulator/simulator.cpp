/*
 * Runs the simulated terminal as a state machine: a key goes to the handler of the current state,
 * while ticks drive the clock's blinking colon and the delay of a multi-tap letter. Handlers write
 * rows into the shared screen model and queue the areas to repaint, which the caller collects
 * together with pending requests. The tick forecast repeats the tick handler's thresholds, so the
 * two must change together.
 */
#include "simulator/simulator.h"

#include <algorithm>
#include <utility>

#include "simulator/line_rules.h"

namespace appgen {

std::string_view stateName(SimulatorState state) {
    switch (state) {
    case SimulatorState::MainMenu:
        return "MainMenuState";
    case SimulatorState::UserMenu:
        return "UserMenuState";
    case SimulatorState::FormEntry:
        return "FormEntryState";
    case SimulatorState::UtilityMenu:
        return "UtilityMenuState";
    case SimulatorState::Connecting:
        return "ConnectingState";
    case SimulatorState::Message:
        return "MessageState";
    }
    return "Unknown";
}

Simulator::Simulator(ApplicationTemplate& tmpl, const Clock& clock, Dialogs& dialogs,
                     StringLoader& strings)
    : m_tmpl(tmpl), m_clock(clock), m_dialogs(dialogs), m_strings(strings) {
    restart();
}

void Simulator::restart() {
    m_screen.highlightRow = MainMenuFirstItemHighlight;
    showMainMenu(true);
}

void Simulator::pressKey(KeyCode code) {
    if ((code == KeyCode::FnAlpha || code == KeyCode::Esc) &&
        m_state == SimulatorState::FormEntry) {
        // Switched before the dispatch, so the form's handler already runs in the new mode. While
        // a message covers the form, the same key only dismisses it and the mode stays.
        m_screen.alphaMode = !m_screen.alphaMode;
        invalidate(lcd::AlphaIndicator);
    }
    dispatchKey(code);
}

void Simulator::dispatchKey(KeyCode code) {
    switch (m_state) {
    case SimulatorState::MainMenu:
        mainMenuKey(code);
        break;
    case SimulatorState::UtilityMenu:
        utilityMenuKey(code);
        break;
    case SimulatorState::Connecting:
        connectingKey(code);
        break;
    case SimulatorState::UserMenu:
        userMenuKey(code);
        break;
    case SimulatorState::FormEntry:
        if (code != KeyCode::Down) formKey(code);
        break;
    // Any code, the editor's included, takes the message away and shows the form again.
    case SimulatorState::Message:
        drawForm(m_currentScreen);
        break;
    }
}

void Simulator::simulatorTick() {
    m_blinkCounter = (m_blinkCounter + 1) % 10;
    if (!m_letterPending) return;
    const int before = m_pendingTicks;
    // The cap stops the count from growing without end while a message holds the letter back.
    m_pendingTicks = std::min(m_pendingTicks + 1, 1000);
    // A letter due while a message covers the form waits until the form is back.
    if (before > 5 && m_state == SimulatorState::FormEntry) commitLetter();
}

std::optional<int> Simulator::ticksUntilChange() const {
    std::optional<int> ticks;
    // The colon shows for ticks 0 to 4 of every ten.
    if (m_state == SimulatorState::MainMenu)
        ticks = m_blinkCounter < 5 ? 5 - m_blinkCounter : 10 - m_blinkCounter;
    // The tick that finds more than five ticks counted enters the letter.
    if (m_letterPending && m_state == SimulatorState::FormEntry) {
        // A fresh tap has count 0 and is entered on the seventh tick, which finds 6. After a long
        // message the count may be far higher, hence the minimum of 1.
        const int commit = std::max(1, 7 - m_pendingTicks);
        ticks = ticks ? std::min(*ticks, commit) : commit;
    }
    return ticks;
}

const LcdScreen& Simulator::screen() const {
    return m_screen;
}
SimulatorState Simulator::state() const {
    return m_state;
}
int Simulator::currentScreen() const {
    return m_currentScreen;
}

std::optional<char> Simulator::pendingLetter() const {
    if (!m_letterPending) return std::nullopt;
    return m_pendingLetter;
}

const LineEntry& Simulator::lineEntry(int line) const {
    return m_lines[static_cast<std::size_t>(std::clamp(line, 0, LcdRows - 1))];
}

std::vector<Region> Simulator::takeInvalidated() {
    // The exchange leaves the list empty, so each queued region is handed out once.
    return std::exchange(m_invalidated, {});
}
std::vector<TerminalRequest> Simulator::takeRequests() {
    return std::exchange(m_requests, {});
}

void Simulator::setRow(int row, std::string text) {
    // Writing a row queues no repaint; the caller has to invalidate it.
    if (row < 0 || row >= LcdRows) return;
    if (text.size() > LcdRowLength) text.resize(LcdRowLength);
    m_screen.rows[static_cast<std::size_t>(row)] = std::move(text);
}

void Simulator::invalidate(Region region) {
    // Only an identical region is dropped; overlapping ones both stay queued.
    if (std::find(m_invalidated.begin(), m_invalidated.end(), region) == m_invalidated.end())
        m_invalidated.push_back(region);
}

} // namespace appgen
