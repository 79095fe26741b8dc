// Entry on the current line of a form: characters checked by data type and kept within the
// line's maximum length, long input shifted left or continued on an extension line, BS, and
// the multi-tap letters of the alpha mode.
#include <algorithm>

#include "simulator/line_rules.h"
#include "simulator/simulator.h"

namespace appgen {

namespace {

[[nodiscard]] std::size_t at(int i) {
    return static_cast<std::size_t>(std::max(i, 0));
}

constexpr int LinesClearedBelow = 3; // extension lines emptied with the field they continue

} // namespace

void Simulator::enterCharacter(char ch) {
    const int b = currentLine();
    FormRecord& f = form();
    if (!acceptsCharacter(f.dataType[b], ch)) {
        showMessage(1);
        return;
    }
    const int maxLength = inputLimit(f, b);
    // A line that holds nothing takes nothing and shows nothing.
    if (maxLength == 0) return;

    LineEntry& e = m_lines[at(b)];
    // The first character typed on a filled field replaces it, with its extension lines.
    if (!e.input.empty() && m_screen.cursorColumn == e.fieldStart) emptyField(b);
    storeCharacter(ch);
}

void Simulator::emptyField(int line) {
    const FormRecord& f = form();
    clearField(line);
    for (int i = line + 1; i <= std::min(line + LinesClearedBelow, LcdRows - 1); ++i) {
        if (f.dataType[i] != LineDataType::Extension) break;
        LineEntry& below = m_lines[at(i)];
        below.input.clear();
        below.position = below.fieldStart;
        below.scroll = 0;
        setRow(i, "");
    }
    m_screen.cursorColumn = m_lines[at(line)].fieldStart;
    invalidateScreen();
}

void Simulator::storeCharacter(char ch) {
    const int b = currentLine();
    FormRecord& f = form();
    const int maxLength = inputLimit(f, b);
    if (maxLength == 0) return;
    LineEntry& e = m_lines[at(b)];
    const int s = e.fieldStart;
    const int p = e.position;
    const int last = s + maxLength - 1;
    const int edge = columns() - 1;

    // A full field: each further character replaces the last one.
    const int index = std::min(p > last ? p - s - 1 : p - s, maxLength - 1);
    if (at(index) > e.input.size()) e.input.resize(at(index), ' ');
    e.input.resize(at(index));
    e.input.push_back(ch);

    std::string row = m_screen.rows[at(b)];
    if (p >= last) {
        if (p == last) {
            ++e.scroll;
            e.position = p + 1;
        }
        if (row.size() > at(edge))
            row.resize(at(edge));
        else if (row.size() > at(last))
            row.resize(at(last));
        row.push_back(ch);
        setRow(b, std::move(row));
        invalidateRow(b);
    } else if (p < edge) {
        row.resize(at(p), ' ');
        row.push_back(ch);
        setRow(b, std::move(row));
        ++m_screen.cursorColumn;
        ++e.position;
        invalidateRow(b);
    } else if (b + 1 < LcdRows && f.dataType[b + 1] == LineDataType::Extension) {
        // The character stays the last one of this line; typing goes on below.
        setCurrentLine(b + 1);
        drawForm(m_currentScreen);
    } else {
        ++e.scroll;
        ++e.position;
        setRow(b, composeRow(b, e.scroll));
        invalidateRow(b);
    }
}

void Simulator::clearField(int line) {
    LineEntry& e = m_lines[at(line)];
    if (hasSign(form(), line)) e.fieldStart = centredFieldStart(line);
    e.position = e.fieldStart;
    e.scroll = 0;
    e.input.clear();
    setRow(line, composeRow(line, 0));
    invalidateRow(line);
}

void Simulator::deleteCharacter() {
    const int b = currentLine();
    FormRecord& f = form();
    LineEntry& e = m_lines[at(b)];
    const int s = e.fieldStart;
    const int p = e.position;
    const int last = s + inputLimit(f, b) - 1;
    const auto cutInput = [&e, s] {
        if (at(e.position - s) < e.input.size()) e.input.resize(at(e.position - s));
    };

    // A line reached with the up arrow keeps its scroll with the cursor on its first
    // character: there is nothing before the cursor to delete.
    if (e.scroll > 0 && p > s) {
        --e.position;
        --e.scroll;
        cutInput();
        setRow(b, composeRow(b, e.scroll));
        invalidateRow(b);
    } else if (p > s) {
        if (p < last || at(p - s) >= e.input.size()) {
            m_screen.cursorColumn = std::max(m_screen.cursorColumn - 1, 0);
            --e.position;
            cutInput();
            std::string& row = m_screen.rows[at(b)];
            if (!row.empty()) row.pop_back();
            invalidateRow(b);
        }
    } else if (b > 0 && f.dataType[b] == LineDataType::Extension) {
        setCurrentLine(b - 1);
        std::string& above = m_lines[at(b - 1)].input;
        if (!above.empty()) above.pop_back();
        drawForm(m_currentScreen);
    }
}

void Simulator::tapLetter(char base) {
    m_pendingTicks = 0;
    if (m_letterPending) {
        const int groupSize = base == '+' || base == '/' || base == '%' ? 2
                              : base == 'P' || base == 'W'              ? 4
                                                                        : 3;
        // One index for all keys: another key within the delay goes on from it.
        m_tapIndex = (m_tapIndex + 1) % groupSize;
    } else {
        m_tapIndex = 0;
    }
    switch (base) {
    case ' ':
        m_pendingLetter = ' ';
        break;
    case '+':
        m_pendingLetter = "+$"[m_tapIndex];
        break;
    case '/':
        m_pendingLetter = "/*"[m_tapIndex];
        break;
    case '%':
        m_pendingLetter = "%#"[m_tapIndex];
        break;
    default:
        m_pendingLetter = static_cast<char>(base + m_tapIndex);
        break;
    }
    m_letterPending = true;
    // The window shows the pending letter in the cursor block.
    invalidateRow(m_screen.cursorRow);
}

void Simulator::commitLetter() {
    m_letterPending = false;
    enterCharacter(m_pendingLetter);
}

// A letter still pending when its form is left is dropped, not typed into another screen.
void Simulator::discardLetter() {
    m_letterPending = false;
    m_pendingTicks = 0;
}

} // namespace appgen
