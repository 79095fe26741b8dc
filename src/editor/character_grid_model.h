// The character grid: composes a short string of byte codes, control codes included, by
// clicks on a 16 x 16 code chart, for the fields whose value is an array of codes rather than
// text (the WEP keys and the passphrase, the two GS1 formatting codes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace appgen {

class Dialogs;

// The grid's own texts; no language pack replaces them.
inline constexpr std::string_view GridCaption = "The Grid Control";
inline constexpr std::string_view GridResultLabel = "Resulting text :";
inline constexpr std::string_view GridClearText = "Clear";
inline constexpr std::string_view GridOkText = "OK";
inline constexpr std::string_view GridCancelText = "Cancel";
inline constexpr std::string_view GridTooManyText = "Too many characters !!!";
inline constexpr std::string_view GridWep5Text = "The length of WEP key must = 5.";
inline constexpr std::string_view GridWep13Text = "The length of WEP key must = 13.";
// The description of a grid field for assistive technology.
inline constexpr std::string_view GridFieldHint = "Press Space to open the character grid.";

inline constexpr int GridChartControl = 501;
inline constexpr int GridResultControl = 502;
inline constexpr int GridClearButton = 201;

inline constexpr int MaxGridCapacity = 64;

// The label of a byte as the chart and every grid field show it: "00", the key names of
// 1 to 28, nothing for 29 to 31, "SP", the character, "DEL", or the decimal value.
[[nodiscard]] std::string_view codeLabel(std::uint8_t byte);

// Appends the label of each byte and one blank after it, zero bytes included; returns the
// number of bytes.
std::size_t appendCodeLabels(std::span<const std::uint8_t> bytes, std::string& text);
[[nodiscard]] std::string codeLabels(std::span<const std::uint8_t> bytes);

// What a secret grid field shows instead of its labels: one "*" and a blank per byte.
[[nodiscard]] std::string maskedCodeLabels(std::size_t count);

// A cell of the chart's 17 x 17 division: column 0 and row 0 are the heads, the cell
// (c, r) with c and r from 1 to 16 stands for the byte 16 (c - 1) + (r - 1).
struct ChartCell {
    int column = 0;
    int row = 0;
    friend bool operator==(const ChartCell&, const ChartCell&) = default;
};

// The text written in a cell of the division: the corner is empty, column heads are
// "00" to "F0", row heads "00" to "0F", the other cells the labels of their bytes.
[[nodiscard]] std::string chartCellText(ChartCell cell);

// Painting geometry of the chart, in pixels of its client area.
struct GridRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const GridRect&, const GridRect&) = default;
};

struct GridRgb {
    std::uint8_t red, green, blue;
};
inline constexpr GridRgb ChartHeadFill{192, 192, 192};
inline constexpr GridRgb ChartCellFill{255, 255, 255};
inline constexpr GridRgb ChartInnerLine{196, 196, 196};
inline constexpr GridRgb ChartSelectionFill{0, 0, 255};
inline constexpr GridRgb ChartSelectionText{255, 255, 255};
inline constexpr GridRgb ChartText{0, 0, 0};
inline constexpr GridRgb ResultBoxFill{255, 255, 255};
inline constexpr GridRgb ResultBoxShadow{128, 128, 128}; // top and left edges
inline constexpr GridRgb ResultBoxLight{255, 255, 255};  // bottom and right edges
inline constexpr GridRgb ResultText{128, 128, 128};
inline constexpr int ResultTextIndent = 5;
// A grid field is filled with this while the grid it opened is running.
inline constexpr GridRgb GridFieldOpenFill{0, 0, 255};

// Cells are 1/17 of the client width and height, in whole pixels.
struct ChartGeometry {
    int cellWidth = 0;
    int cellHeight = 0;
};
[[nodiscard]] constexpr ChartGeometry chartGeometry(int clientWidth, int clientHeight) {
    return {clientWidth > 0 ? clientWidth / 17 : 0, clientHeight > 0 ? clientHeight / 17 : 0};
}

// The cell of the division under (x, y); a point left of or above the chart, or a chart
// too small to have cells, gives a cell beyond 16, which a click ignores.
[[nodiscard]] ChartCell chartCellAt(ChartGeometry geometry, int x, int y);
[[nodiscard]] GridRect chartCellRect(ChartGeometry geometry, ChartCell cell);
// The white part: right of the head column and below the head row.
[[nodiscard]] GridRect chartCellArea(ChartGeometry geometry);
// The blue of a selected byte cell, one pixel inside its grid lines.
[[nodiscard]] GridRect chartSelectionRect(ChartGeometry geometry, ChartCell cell);

enum class ChartPen : std::uint8_t { White, Grey, Black };
struct ChartLine {
    ChartPen pen;
    int x1, y1, x2, y2; // both ends are drawn
};
// Every line of the chart in drawing order: the raised white edges, the grey inner cell
// lines, then the black frame and head separators.
[[nodiscard]] std::vector<ChartLine> chartLines(ChartGeometry geometry);

// One run of the grid dialog over a field of `capacity` codes.
class CharacterGridModel {
  public:
    // Takes the first `capacity` bytes of the field's value (missing bytes count as zero):
    // the composition starts full, so the user clears it before composing a new value.
    CharacterGridModel(int capacity, std::span<const std::uint8_t> value);

    [[nodiscard]] int capacity() const { return m_capacity; }
    [[nodiscard]] int count() const { return static_cast<int>(m_composed.size()); }
    [[nodiscard]] std::span<const std::uint8_t> composed() const { return m_composed; }
    [[nodiscard]] const std::string& resultText() const { return m_resultText; }
    // The text the field showed when the grid opened; Cancel gives it back.
    [[nodiscard]] const std::string& savedText() const { return m_savedText; }
    // The selected byte cell, both coordinates 0 to 15 (column = high four bits).
    [[nodiscard]] ChartCell selected() const { return m_selected; }
    [[nodiscard]] std::uint8_t selectedByte() const {
        return static_cast<std::uint8_t>(16 * m_selected.column + m_selected.row);
    }

    // A click on a cell of the 17 x 17 division. A head or a cell beyond 16 does nothing;
    // any other cell is selected and its byte appended, or refused with "Too many
    // characters !!!" when the composition is full. Returns whether the byte was appended.
    bool clickCell(ChartCell cell, Dialogs& dialogs);
    bool clickAt(ChartGeometry geometry, int x, int y, Dialogs& dialogs) {
        return clickCell(chartCellAt(geometry, x, y), dialogs);
    }

    // Empties the composition; the field is not changed.
    void clear();

    // OK: a WEP key (capacity 5 or 13) must have exactly that many codes, else the message
    // is shown and the grid stays open (false).
    [[nodiscard]] bool accept(Dialogs& dialogs);

    // The field's new bytes after OK: the composed codes, zero-filled to the capacity.
    [[nodiscard]] std::vector<std::uint8_t> result() const;

  private:
    int m_capacity;
    std::vector<std::uint8_t> m_composed;
    std::string m_resultText;
    std::string m_savedText;
    ChartCell m_selected{};
};

} // namespace appgen
