#include "simulator/lcd_text.h"

#include <algorithm>
#include <cctype>

#include "simulator/simulator.h"

namespace appgen {

namespace {
constexpr std::size_t VisibleColumns = 19; // columns 0 to 18 lie inside the LCD rectangle
// Row 5 starts at 42 + 17 * 5 = 127; row 6 would start at 144, below the LCD's bottom edge at 141.
constexpr int VisibleLargeRows = 6;        // with 17-pixel rows only six start inside it
constexpr std::size_t ClockSeparator = 13; // "JAN03,2027 14:05": the blinking colon

void dropTrailingBlanks(std::string& s) {
    // For a row of blanks only, npos + 1 wraps to 0 and the whole string is erased.
    s.erase(s.find_last_not_of(' ') + 1);
}

// The rows of the display without the clock, and where the highlight and the cursor are.
struct Rows {
    std::vector<std::string> rows;
    int highlighted = -1;
    int cursorRow = -1;
    int cursorColumn = -1;
};

Rows rowsOf(const LcdText& t) {
    Rows out;
    int start = 0;
    // Running i up to size() itself closes the last line, which has no '\n' after it.
    for (std::size_t i = 0; i <= t.text.size(); ++i) {
        if (i < t.text.size() && t.text[i] != '\n') continue;
        const int line = int(out.rows.size());
        const int end = int(i);
        // The end counts as inside, so an offset behind the last character still belongs to its
        // row. The newline keeps the next row's start one further on, and -1 matches no row.
        if (t.highlightStart >= start && t.highlightStart <= end) out.highlighted = line;
        if (t.cursor >= start && t.cursor <= end) {
            out.cursorRow = line;
            out.cursorColumn = t.cursor - start;
        }
        out.rows.push_back(t.text.substr(std::size_t(start), std::size_t(end - start)));
        start = end + 1;
    }
    // Removed only after the split, so a ticking clock never makes two displays differ.
    if (t.clockLine && !out.rows.empty()) out.rows.pop_back();
    return out;
}

bool sayable(const std::string& row) {
    return std::any_of(row.begin(), row.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::string rowAt(const Rows& r, int i) {
    return i >= 0 && i < int(r.rows.size()) ? r.rows[std::size_t(i)] : std::string();
}

void say(std::string& out, const std::string& text) {
    if (!sayable(text)) return;
    if (!out.empty()) out += ' ';
    out += text;
}

// A screen is the same one when at least half of its rows that say something were there
// before: a menu whose highlight moved or which scrolled by a row, a line typed into.
bool sameScreen(const Rows& before, const Rows& after) {
    int said = 0;
    int kept = 0;
    for (const std::string& row : after.rows) {
        if (!sayable(row)) continue;
        ++said;
        if (std::find(before.rows.begin(), before.rows.end(), row) != before.rows.end()) ++kept;
    }
    // With three speaking rows two must be kept, with four also two. A display without speaking
    // rows counts as a new screen.
    return said > 0 && 2 * kept >= said;
}

// What typing did to one row: the characters put in, else the characters taken out.
std::string typed(const std::string& before, const std::string& after) {
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    // The suffix may not reach into the prefix: "AA" to "AAA" has prefix 2 and suffix 0, leaving
    // "A" as typed. "AB" to "A" puts nothing in, so "B" is returned.
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const std::string in = after.substr(prefix, after.size() - prefix - suffix);
    return in.empty() ? before.substr(prefix, before.size() - prefix - suffix) : in;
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
            // Blanks fill the gap so that the letter lands in its own column; this must precede
            // the trimming, which would undo it.
            if (row.size() <= column) row.resize(column + 1, ' ');
            row[column] = *pending;
        }
        dropTrailingBlanks(row);
        if (r > 0) out.text += '\n';
        const int start = int(out.text.size());
        // A cursor behind the row's last character sits at the row's end.
        if (cursorHere) out.cursor = start + std::min(screen.cursorColumn, int(row.size()));
        out.text += row;
        // highlightRow counts from 1, so 0 matches no row and the offsets stay -1.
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
        // The line is added even if the clock text is empty, because rowsOf drops the last line
        // whenever clockLine is set.
        out.text += '\n' + clock;
        out.lineTops.push_back(lcd::ClockTextTop);
        out.clockLine = true;
    }
    return out;
}

std::string lcdChangeSpoken(const LcdText& before, const LcdText& after) {
    const Rows b = rowsOf(before);
    const Rows a = rowsOf(after);
    if (a.rows == b.rows && a.highlighted == b.highlighted && a.cursorRow == b.cursorRow) return {};
    std::string out;
    const bool same = sameScreen(b, a);
    if (a.cursorRow >= 0) {
        if (same && b.cursorRow == a.cursorRow)
            return typed(rowAt(b, a.cursorRow), rowAt(a, a.cursorRow));
        // A form entered says its first row (its heading) too, as a new menu does.
        if (!same && a.cursorRow != 0) say(out, rowAt(a, 0));
        say(out, rowAt(a, a.cursorRow));
        return out;
    }
    if (a.highlighted >= 0) {
        if (!same && a.highlighted != 0) say(out, rowAt(a, 0));
        say(out, rowAt(a, a.highlighted));
        return out;
    }
    for (std::size_t i = 0; i < a.rows.size(); ++i)
        if (!same || i >= b.rows.size() || b.rows[i] != a.rows[i]) say(out, a.rows[i]);
    return out;
}

std::string lcdTextSpoken(const LcdText& text) {
    std::string out;
    std::size_t start = 0;
    while (start <= text.text.size()) {
        std::size_t end = text.text.find('\n', start);
        if (end == std::string::npos) end = text.text.size();
        const std::string line = text.text.substr(start, end - start);
        if (sayable(line)) out += (out.empty() ? "" : "\n") + line;
        start = end + 1;
    }
    return out;
}

std::string_view alphaModeSpoken(bool alphaMode) {
    return alphaMode ? "Letters" : "Digits";
}

} // namespace appgen
