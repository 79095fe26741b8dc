#include "simulator/lcd_text.h"

#include <algorithm>

#include "simulator/simulator.h"

namespace appgen {

namespace {
constexpr std::size_t VisibleColumns = 19; // columns 0 to 18 lie inside the LCD rectangle
constexpr int VisibleLargeRows = 6;        // with 17-pixel rows only six start inside it
constexpr std::size_t ClockSeparator = 13; // "JAN03,2027 14:05": the blinking colon

void dropTrailingBlanks(std::string& s) {
    s.erase(s.find_last_not_of(' ') + 1);
}
} // namespace

LcdText lcdText(const Simulator& simulator) {
    const LcdScreen& screen = simulator.screen();
    const bool formEntry = simulator.state() == SimulatorState::FormEntry;
    const int rows = screen.rowPitchLarge ? VisibleLargeRows : LcdRows;
    LcdText out;
    out.lineHeight = screen.rowPitch();
    for (int r = 0; r < rows; ++r) {
        out.lineTops.push_back(lcd::TextTop + screen.rowPitch() * r);
        std::string row = screen.rows[std::size_t(r)].substr(0, VisibleColumns);
        const bool cursorHere = formEntry && screen.cursorRow == r && screen.cursorColumn >= 0 &&
                                std::size_t(screen.cursorColumn) < VisibleColumns;
        const std::optional<char> pending = cursorHere ? simulator.pendingLetter() : std::nullopt;
        if (pending) {
            const auto column = std::size_t(screen.cursorColumn);
            if (row.size() <= column) row.resize(column + 1, ' ');
            row[column] = *pending;
        }
        dropTrailingBlanks(row);
        if (r > 0) out.text += '\n';
        const int start = int(out.text.size());
        // A cursor behind the row's last character sits at the row's end.
        if (cursorHere) out.cursor = start + std::min(screen.cursorColumn, int(row.size()));
        out.text += row;
        if (screen.highlightRow == r + 1) {
            out.highlightStart = start;
            out.highlightEnd = int(out.text.size());
        }
    }
    if (simulator.state() == SimulatorState::MainMenu) {
        std::string clock = simulator.clockText();
        if (clock.size() > ClockSeparator && clock[ClockSeparator] == ' ')
            clock[ClockSeparator] = ':';
        dropTrailingBlanks(clock);
        out.text += '\n' + clock;
        out.lineTops.push_back(lcd::ClockTextTop);
    }
    return out;
}

} // namespace appgen
