/*
 * Turns byte codes into labels, lays out a code chart in pixels and keeps the byte string composed
 * by clicks on it. A click goes from a pixel through chartCellAt to clickCell, which appends the
 * byte and its label together, so the composition and its text stay in step. accept() checks the
 * length on OK, and result() then pads the bytes to the field's capacity.
 */
#include "editor/character_grid_model.h"

#include <algorithm>
#include <array>

#include "base/dialogs.h"

namespace appgen {

namespace {

// The first entry belongs to code 1, so code b is found at b - 1: code 13 reads entry 12, "Enter".
constexpr std::array<std::string_view, 28> KeyLabels{
    "Ins",   "Del",  "Home",  "End",  "Up",  "Down", "Left", "BS",  "HT", "LF",
    "Right", "PgUp", "Enter", "PgDn", "F1",  "F2",   "F3",   "F4",  "F5", "F6",
    "F7",    "F8",   "F9",    "F10",  "F11", "F12",  "ESC",  "Exec"};

// "128" to "255", and the single characters 33 to 126, kept for the lifetime of the program
// so that codeLabel can hand out views.
struct LabelStore {
    // One entry for each value of a byte, so codeLabel needs no range check. Entries 29 to 31 are
    // not assigned and stay empty.
    std::array<std::string, 256> labels;
    LabelStore() {
        labels[0] = "00";
        for (std::size_t b = 1; b <= 28; ++b)
            labels[b] = KeyLabels[b - 1];
        labels[32] = "SP";
        for (std::size_t b = 33; b <= 126; ++b)
            labels[b] = std::string(1, static_cast<char>(b));
        labels[127] = "DEL";
        for (std::size_t b = 128; b <= 255; ++b)
            labels[b] = std::to_string(b);
    }
};

const LabelStore& labelStore() {
    static const LabelStore store;
    return store;
}

constexpr char HexDigits[] = "0123456789ABCDEF";

} // namespace

std::string_view codeLabel(std::uint8_t byte) {
    return labelStore().labels[byte];
}

std::size_t appendCodeLabels(std::span<const std::uint8_t> bytes, std::string& text) {
    // A byte without a label still adds its blank: 1, 29, 65 gives "Ins", two blanks, "A" and a
    // last blank.
    for (const std::uint8_t b : bytes) {
        text += codeLabel(b);
        text += ' ';
    }
    return bytes.size();
}

std::string codeLabels(std::span<const std::uint8_t> bytes) {
    std::string text;
    appendCodeLabels(bytes, text);
    return text;
}

std::string maskedCodeLabels(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += "* ";
    return text;
}

std::string chartCellText(ChartCell cell) {
    if (cell.column < 0 || cell.column > 16 || cell.row < 0 || cell.row > 16) return {};
    if (cell.column == 0 && cell.row == 0) return {};
    if (cell.row == 0) return {HexDigits[cell.column - 1], '0'};
    if (cell.column == 0) return {'0', HexDigits[cell.row - 1]};
    // Cell (5, 2) is 16 * 4 + 1 = 65, "A"; its heads read "40" and "01".
    return std::string(codeLabel(static_cast<std::uint8_t>(16 * (cell.column - 1) + cell.row - 1)));
}

ChartCell chartCellAt(ChartGeometry geometry, int x, int y) {
    constexpr ChartCell outside{17, 17};
    // Refusing empty cells here also keeps the divisions below from dividing by zero.
    if (geometry.cellWidth <= 0 || geometry.cellHeight <= 0 || x < 0 || y < 0) return outside;
    // Pixels left over by the rounding fall past the last cell: at a width of 175 cells are 10
    // wide, and x = 172 gives column 17, which clickCell ignores.
    return {x / geometry.cellWidth, y / geometry.cellHeight};
}

GridRect chartCellRect(ChartGeometry geometry, ChartCell cell) {
    return {cell.column * geometry.cellWidth, cell.row * geometry.cellHeight, geometry.cellWidth,
            geometry.cellHeight};
}

GridRect chartCellArea(ChartGeometry geometry) {
    return {geometry.cellWidth, geometry.cellHeight, 16 * geometry.cellWidth,
            16 * geometry.cellHeight};
}

// Takes byte coordinates from 0 to 15, as selected() gives them, and adds 1 to step over the
// heads. With cells 10 wide, column 0 fills x = 11 to 19, between the lines at 10 and 20.
GridRect chartSelectionRect(ChartGeometry geometry, ChartCell cell) {
    const GridRect r = chartCellRect(geometry, {cell.column + 1, cell.row + 1});
    return {r.x + 1, r.y + 1, std::max(0, r.width - 1), std::max(0, r.height - 1)};
}

std::vector<ChartLine> chartLines(ChartGeometry geometry) {
    const int cw = geometry.cellWidth;
    const int ch = geometry.cellHeight;
    const int right = 17 * cw - 1;
    const int bottom = 17 * ch - 1;
    std::vector<ChartLine> lines;
    const auto frame = [&](ChartPen pen, int inset) {
        lines.push_back({pen, inset, inset, right - inset, inset});
        lines.push_back({pen, right - inset, inset, right - inset, bottom - inset});
        lines.push_back({pen, right - inset, bottom - inset, inset, bottom - inset});
        lines.push_back({pen, inset, bottom - inset, inset, inset});
    };

    // Raised heads: a white frame one pixel inside, and a white edge on each head cell.
    frame(ChartPen::White, 1);
    for (int k = 1; k <= 16; ++k) {
        lines.push_back({ChartPen::White, 1, k * ch + 1, cw - 1, k * ch + 1});
        lines.push_back({ChartPen::White, k * cw + 1, 1, k * cw + 1, ch - 1});
    }
    for (int k = 2; k <= 16; ++k) {
        lines.push_back({ChartPen::Grey, cw, k * ch, right, k * ch});
        lines.push_back({ChartPen::Grey, k * cw, ch, k * cw, bottom});
    }
    // Black comes last so that it covers the ends of the grey lines, which run onto the right and
    // bottom edges of the frame.
    frame(ChartPen::Black, 0);
    lines.push_back({ChartPen::Black, 0, ch, right, ch});
    lines.push_back({ChartPen::Black, cw, 0, cw, bottom});
    for (int k = 2; k <= 16; ++k) {
        lines.push_back({ChartPen::Black, k * cw, 0, k * cw, ch});
        lines.push_back({ChartPen::Black, 0, k * ch, cw, k * ch});
    }
    return lines;
}

CharacterGridModel::CharacterGridModel(int capacity, std::span<const std::uint8_t> value)
    : m_capacity(std::clamp(capacity, 0, MaxGridCapacity)) {
    m_composed.assign(static_cast<std::size_t>(m_capacity), std::uint8_t{0});
    // A capacity of 5 with the value 65, 66 starts as "A B 00 00 00 "; bytes past the capacity are
    // dropped.
    std::copy_n(value.begin(), std::min(value.size(), m_composed.size()), m_composed.begin());
    m_resultText = codeLabels(m_composed);
    m_savedText = m_resultText;
}

bool CharacterGridModel::clickCell(ChartCell cell, Dialogs& dialogs) {
    if (cell.column <= 0 || cell.row <= 0 || cell.column > 16 || cell.row > 16) return false;
    // Set before the check for a full composition, so a refused click still moves the selection;
    // selectedByte() below reads it too.
    m_selected = {cell.column - 1, cell.row - 1};
    if (count() >= m_capacity) {
        dialogs.message(GridCaption, GridTooManyText, MessageIcon::Exclamation, MessageButtons::Ok);
        return false;
    }
    const std::uint8_t byte = selectedByte();
    m_composed.push_back(byte);
    m_resultText += codeLabel(byte);
    m_resultText += ' ';
    return true;
}

void CharacterGridModel::clear() {
    m_composed.clear();
    m_resultText.clear();
}

bool CharacterGridModel::accept(Dialogs& dialogs) {
    const auto refuse = [&](std::string_view text) {
        dialogs.message(GridCaption, text, MessageIcon::Exclamation, MessageButtons::Ok);
        return false;
    };
    // Other capacities accept any count, even none, and result() fills the rest with zeros.
    if (m_capacity == 5 && count() != 5) return refuse(GridWep5Text);
    if (m_capacity == 13 && count() != 13) return refuse(GridWep13Text);
    return true;
}

std::vector<std::uint8_t> CharacterGridModel::result() const {
    std::vector<std::uint8_t> bytes(m_composed);
    // clickCell stops at the capacity, so this only ever lengthens the copy.
    bytes.resize(static_cast<std::size_t>(m_capacity), std::uint8_t{0});
    return bytes;
}

} // namespace appgen
