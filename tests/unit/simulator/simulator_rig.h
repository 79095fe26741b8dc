// A terminal to drive from a test: default texts, a freshly reset template, a fake clock and
// a fake Dialogs, plus small builders for forms and a script language for the keys.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "base/string_loader.h"
#include "simulator/simulator.h"
#include "support/default_template.h"
#include "support/fake_clock.h"
#include "support/fake_dialogs.h"
#include "support/form_lines.h"
#include "template/defaults.h"

namespace appgen::test {

struct Rig : DefaultTemplate {
    FakeClock clock;
    FakeDialogs dialogs;
    std::unique_ptr<Simulator> sim;

    Rig() {
        clock.setLocalTime(2027, 1, 3, 14, 5);
        sim = std::make_unique<Simulator>(tmpl, clock, dialogs, strings);
    }

    // Runs a script of words separated by blanks. A word of digits, "-" and "." presses
    // those keys one after another ("0" is the 0 / * key); the other words are ALPHA, UP,
    // DOWN, ESC, BS, ENTER (the left side key), RENTER (the right one), POWER, COMMIT (the
    // editor's code 51, not a key press), tick, tick:N and scan:DATA (DATA read as one scan).
    void run(std::string_view script) {
        std::istringstream words{std::string(script)};
        std::string w;
        while (words >> w) {
            if (w == "ALPHA")
                sim->pressKey(KeyCode::FnAlpha);
            else if (w == "UP")
                sim->pressKey(KeyCode::Up);
            else if (w == "DOWN")
                sim->pressKey(KeyCode::Down);
            else if (w == "ESC")
                sim->pressKey(KeyCode::Esc);
            else if (w == "BS")
                sim->pressKey(KeyCode::Backspace);
            else if (w == "ENTER")
                sim->pressKey(KeyCode::LeftEnter);
            else if (w == "RENTER")
                sim->pressKey(KeyCode::RightEnter);
            else if (w == "POWER")
                sim->pressKey(KeyCode::Power);
            else if (w == "COMMIT")
                sim->dispatchKey(KeyCode::FormsChanged);
            else if (w.rfind("scan:", 0) == 0)
                sim->scan(w.substr(5));
            else if (w == "tick")
                sim->simulatorTick();
            else if (w.rfind("tick:", 0) == 0)
                for (int n = std::stoi(w.substr(5)); n > 0; --n)
                    sim->simulatorTick();
            else
                for (const char c : w)
                    sim->pressKey(keyFor(c));
        }
    }

    static KeyCode keyFor(char c) {
        if (c >= '1' && c <= '9') return static_cast<KeyCode>(c - '0');
        if (c == '0') return KeyCode::Key0;
        if (c == '-') return KeyCode::Minus;
        if (c == '.') return KeyCode::Dot;
        ADD_FAILURE() << "no key for '" << c << "' in the script";
        return KeyCode::None;
    }

    [[nodiscard]] const LcdScreen& screen() const { return sim->screen(); }
};

using Rows = std::array<std::string, LcdRows>;

inline const std::string S16(16, ' ');
inline const std::string S12(12, ' ');
inline const std::string Frame(20, '*');

inline void expectRows(const LcdScreen& screen, const Rows& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(screen.rows[r], rows[r]) << "row " << r;
}

} // namespace appgen::test

namespace appgen::test {

// One key script on a template and the screen it must leave.
struct Script {
    std::string_view keys;
    Rows rows;
    int cursorRow = -1, cursorColumn = -1; // -1: not checked
    SimulatorState state = SimulatorState::FormEntry;
};

// Runs every script on a fresh terminal whose template `setup` has prepared.
template <class Setup>
void checkScripts(Setup setup, std::initializer_list<Script> scripts) {
    for (const Script& s : scripts) {
        SCOPED_TRACE(testing::Message() << "keys: " << s.keys);
        Rig rig;
        setup(rig.tmpl);
        rig.run(s.keys);
        EXPECT_EQ(stateName(rig.sim->state()), stateName(s.state));
        expectRows(rig.screen(), s.rows);
        if (s.cursorRow >= 0) {
            EXPECT_EQ(rig.screen().cursorRow, s.cursorRow);
            EXPECT_EQ(rig.screen().cursorColumn, s.cursorColumn);
        }
    }
}

} // namespace appgen::test
