/*
 * The tests follow a click from a pixel on the chart to a cell, from the cell to a byte, and from
 * the byte to the composed value and its label text. A grid opens filled with the field's value,
 * so tests that compose something new call clear() first. Messages are collected by a fake dialogs
 * object, which lets a test check both that a refusal was reported and that nothing else was. The
 * drawing side is covered through the chart's texts and rectangles.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/character_grid_model.h"
#include "support/fake_dialogs.h"

namespace appgen {
namespace {

// Both directions hold 17 cells, one for the heads and 16 for the bytes. The 7 and 3 spare pixels
// leave a strip right of and below the last cell, which a later test clicks.
constexpr ChartGeometry Chart = chartGeometry(17 * 20 + 7, 17 * 12 + 3); // 20 x 12 cells

// The division cell of a byte, as a click on the chart reaches it.
ChartCell cellOf(std::uint8_t byte) {
    // The high half of the byte picks the column and the low half the row, each moved on by one
    // for the heads: 65 is 0x41, so column 5, row 2.
    return {byte / 16 + 1, byte % 16 + 1};
}

// Clicking the middle of the rectangle sends the byte through the pixel lookup too, instead of
// handing the cell straight to the model.
void clickByte(CharacterGridModel& grid, std::uint8_t byte, test::FakeDialogs& dialogs) {
    const GridRect r = chartCellRect(Chart, cellOf(byte));
    grid.clickAt(Chart, r.x + r.width / 2, r.y + r.height / 2, dialogs);
}

TEST(code_labels, follow_the_rule_for_every_range) {
    struct Case {
        int byte;
        std::string_view label;
    };
    // Codes 1 to 28 have key names, 29 to 31 have no label, 33 to 126 show the character itself,
    // and from 128 on the label is the decimal number. The cases sit mainly at the edges of these
    // ranges.
    const Case cases[] = {
        {0, "00"},     {1, "Ins"},   {2, "Del"},   {7, "Left"},  {8, "BS"},   {11, "Right"},
        {13, "Enter"}, {14, "PgDn"}, {15, "F1"},   {26, "F12"},  {27, "ESC"}, {28, "Exec"},
        {29, ""},      {31, ""},     {32, "SP"},   {33, "!"},    {65, "A"},   {126, "~"},
        {127, "DEL"},  {128, "128"}, {200, "200"}, {255, "255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(codeLabel(static_cast<std::uint8_t>(c.byte)), c.label);
    }
}

TEST(code_labels, append_each_label_with_a_blank_and_count_the_bytes) {
    const std::uint8_t bytes[] = {65, 66, 0, 29, 30, 31};
    std::string text = "x";
    // The result counts bytes, not characters: six bytes add ten characters here. The last three
    // have empty labels and add just their blank, and the "x" already in the text stays.
    EXPECT_EQ(appendCodeLabels(bytes, text), 6u);
    EXPECT_EQ(text, "xA B 00    ");
}

TEST(character_grid, chart_heads_and_cells) {
    struct Case {
        ChartCell cell;
        std::string_view text;
    };
    // Heads are hexadecimal, with the high digit across the top and the low digit down the side,
    // while cells use the code labels. Column 1, row 14 is 0 * 16 + 13, which is Enter.
    const Case cases[] = {
        {{0, 0}, ""},       {{1, 0}, "00"},    {{11, 0}, "A0"}, {{16, 0}, "F0"},
        {{0, 1}, "00"},     {{0, 11}, "0A"},   {{0, 16}, "0F"}, {{5, 2}, "A"},
        {{1, 14}, "Enter"}, {{16, 16}, "255"}, {{3, 1}, "SP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cell.column) + "," + std::to_string(c.cell.row));
        EXPECT_EQ(chartCellText(c.cell), c.text);
    }
}

TEST(character_grid, opens_full_with_the_field_value) {
    test::FakeDialogs dialogs;
    const std::array<std::uint8_t, 64> passphrase{};
    CharacterGridModel grid(64, passphrase);
    EXPECT_EQ(grid.count(), 64);
    std::string expected;
    for (int i = 0; i < 64; ++i)
        expected += "00 ";
    EXPECT_EQ(grid.resultText(), expected);

    // The grid is already at its capacity, so this click is refused with one message and leaves
    // count and text as they were.
    clickByte(grid, 65, dialogs);
    EXPECT_EQ(grid.count(), 64);
    EXPECT_EQ(grid.resultText(), expected);
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"The Grid Control: Too many characters !!!"});
    EXPECT_EQ(grid.selectedByte(), 65); // the refused cell is still selected
}

TEST(character_grid, composes_clicked_bytes_after_clear) {
    test::FakeDialogs dialogs;
    const std::uint8_t key[] = {1, 2, 3, 4, 5};
    CharacterGridModel grid(5, key);
    // Without this the grid would still be full and both clicks below would be refused.
    grid.clear();
    EXPECT_EQ(grid.count(), 0);
    EXPECT_EQ(grid.resultText(), "");
    clickByte(grid, 65, dialogs);
    clickByte(grid, 13, dialogs);
    EXPECT_EQ(grid.resultText(), "A Enter ");
    EXPECT_EQ(std::vector<std::uint8_t>(grid.composed().begin(), grid.composed().end()),
              (std::vector<std::uint8_t>{65, 13}));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(character_grid, heads_corner_and_cells_outside_do_nothing) {
    test::FakeDialogs dialogs;
    const std::uint8_t none[] = {0, 0};
    // Room for two with one byte placed leaves a free position, so a wrongly accepted cell would
    // show up as a count of 2 instead of being stopped by the limit.
    CharacterGridModel grid(2, none);
    grid.clear();
    clickByte(grid, 0x41, dialogs);
    // Cells that hold a byte have columns and rows from 1 to 16. The list has the corner, a head
    // of each kind, one step too far in each direction and a negative column.
    const ChartCell ignored[] = {{0, 0}, {0, 5}, {7, 0}, {17, 3}, {3, 17}, {-1, 4}};
    for (const auto& cell : ignored) {
        SCOPED_TRACE(std::to_string(cell.column) + "," + std::to_string(cell.row));
        EXPECT_FALSE(grid.clickCell(cell, dialogs));
        EXPECT_EQ(grid.count(), 1);
        EXPECT_EQ(grid.selectedByte(), 0x41);
    }
    // The pixels right of and below 17 whole cells, and points left of the chart.
    grid.clickAt(Chart, 17 * Chart.cellWidth + 2, 30, dialogs);
    // 17 * 12 + 1 is 205, still inside the chart's height of 207 but below its last row.
    grid.clickAt(Chart, 30, 17 * Chart.cellHeight + 1, dialogs);
    grid.clickAt(Chart, -3, 30, dialogs);
    // Ten pixels shared by 17 cells leave less than one for each, so the lookup has to cope with a
    // cell size of zero.
    grid.clickAt(chartGeometry(10, 10), 5, 5, dialogs); // a chart too small for cells
    EXPECT_EQ(grid.count(), 1);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(character_grid, ok_checks_the_length_of_wep_keys_only) {
    struct Case {
        int capacity;
        int composed;
        bool accepted;
        std::string_view message;
    };
    // Capacities 5 and 13 are the WEP key lengths and must be filled exactly; 64 and 2 accept a
    // shorter value, even an empty one. The number in the message is the capacity.
    const Case cases[] = {
        {5, 4, false, "The Grid Control: The length of WEP key must = 5."},
        {5, 5, true, ""},
        {5, 0, false, "The Grid Control: The length of WEP key must = 5."},
        {13, 12, false, "The Grid Control: The length of WEP key must = 13."},
        {13, 13, true, ""},
        {64, 3, true, ""},
        {2, 0, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.capacity) + "/" + std::to_string(c.composed));
        test::FakeDialogs dialogs;
        CharacterGridModel grid(c.capacity, {});
        grid.clear();
        // The bytes start at 0x30 and differ from each other; the largest case, 13, ends at 0x3C.
        for (int i = 0; i < c.composed; ++i)
            clickByte(grid, static_cast<std::uint8_t>(0x30 + i), dialogs);
        EXPECT_EQ(grid.accept(dialogs), c.accepted);
        const std::vector<std::string> expected =
            c.message.empty() ? std::vector<std::string>{}
                              : std::vector<std::string>{std::string(c.message)};
        EXPECT_EQ(dialogs.messages, expected);
    }
}

TEST(character_grid, result_is_zero_filled_to_the_capacity) {
    test::FakeDialogs dialogs;
    CharacterGridModel grid(64, {});
    grid.clear();
    for (const int b : {0x50, 0x51, 0x52})
        clickByte(grid, static_cast<std::uint8_t>(b), dialogs);
    ASSERT_TRUE(grid.accept(dialogs));
    // Three clicked bytes are followed by 61 zeros. The text below lists the three alone, so the
    // filling is visible in result() but not in resultText().
    std::vector<std::uint8_t> expected(64, 0);
    expected[0] = 0x50;
    expected[1] = 0x51;
    expected[2] = 0x52;
    EXPECT_EQ(grid.result(), expected);
    EXPECT_EQ(grid.resultText(), "P Q R ");
}

TEST(character_grid, saved_text_is_what_the_field_showed_at_opening) {
    test::FakeDialogs dialogs;
    const std::uint8_t key[] = {0x41, 0x00, 0x1D, 0x80, 0x7F, 0xEE}; // one byte beyond the key
    CharacterGridModel grid(5, key);
    // The capacity of 5 cuts off 0xEE, which would have added "238 ". 0x1D is 29, whose label is
    // empty, so two blanks follow "00".
    EXPECT_EQ(grid.savedText(), "A 00  128 DEL ");
    grid.clear();
    clickByte(grid, 0x42, dialogs);
    // Composing a new value must not touch the saved text, which keeps describing the field as it
    // was.
    EXPECT_EQ(grid.savedText(), "A 00  128 DEL ");
}

TEST(character_grid, control_codes_29_to_31_add_only_a_blank) {
    test::FakeDialogs dialogs;
    CharacterGridModel grid(13, {});
    grid.clear();
    for (const int b : {29, 30, 31})
        clickByte(grid, static_cast<std::uint8_t>(b), dialogs);
    // The three bytes count although nothing of them can be read in the text, so the length must
    // come from count() and not from the labels.
    EXPECT_EQ(grid.count(), 3);
    EXPECT_EQ(grid.resultText(), "   ");
}

TEST(character_grid, every_cell_rectangle_is_hit_by_its_own_click) {
    // Heads are included, so all 17 by 17 cells are checked. The first and last pixel of each must
    // lead back to it; a rectangle one pixel too wide would end in its neighbour.
    for (int c = 0; c <= 16; ++c)
        for (int r = 0; r <= 16; ++r) {
            const GridRect rect = chartCellRect(Chart, {c, r});
            EXPECT_EQ(chartCellAt(Chart, rect.x, rect.y), (ChartCell{c, r}));
            EXPECT_EQ(chartCellAt(Chart, rect.x + rect.width - 1, rect.y + rect.height - 1),
                      (ChartCell{c, r}));
        }
    const GridRect cell = chartCellRect(Chart, {3, 4});
    // Selection positions leave out the heads, so {2, 3} is chart cell {3, 4}, byte 35. The frame
    // starts one pixel in from the left and top but ends where the cell ends: 20 by 12 becomes 19
    // by 11.
    const GridRect selection = chartSelectionRect(Chart, {2, 3});
    EXPECT_EQ(selection, (GridRect{cell.x + 1, cell.y + 1, cell.width - 1, cell.height - 1}));
}

} // namespace
} // namespace appgen
