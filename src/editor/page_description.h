// An editor page (or dialog) as data: its groups, the controls of each at their row and column,
// each control's kind, text, limits, accessible name and the template field it edits. The Qt
// pages are built from it by one builder, the browser's from its JSON form; neither decides a
// rule, which stays in the page's model behind its ControlModel face.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/language_pack.h"

namespace appgen {

// No control: a label or a frame without an id, or a control naming no label.
inline constexpr int NoControl = -1;

enum class ControlKind : std::uint8_t {
    Label,     // a static text
    Text,      // a line edit
    Number,    // a line edit taking typed digits only
    List,      // a drop-down list
    Check,     // a check box
    Radio,     // one button of a radio group (Control::radioGroup)
    GridField, // byte codes composed in the character grid
    Address,   // an IPv4 address as four octets
    Button,    // a push button
    Stretch,   // room that grows, beside the other controls of its cell
    Gap,       // an empty row of Control::space pixels
    Separator, // a sunken horizontal line across its cell
    StepEdit,  // a number edit whose Up and Down keys step it (ControlModel::step)
    UpDown,    // a pair of arrow buttons, as tall as the edit before it, that step it
    Space,     // Control::space pixels of room beside the other controls of its cell
    Custom,    // a widget the window makes itself (PageBuilder::place); the builder lays it out
    Result,    // a read-only text in a sunken box, its end in view
};

// Where a control's own text (a label's, a check box's, a button's) comes from.
enum class TextFrom : std::uint8_t {
    Pack,  // the page's label table row of the control's id
    Fixed, // Control::text, the same in every language; such a control is not marked with its
           // id, since the window's resources have no control of that id for a pack to relabel
    None,  // no text (a radio button named by a heading)
    Model, // the model's ControlState::text, as it changes
    Own,   // Control::text, the same in every language, on a control that keeps its id: the
           // window's own controls, which no pack relabels, found by their ids (the grid's)
};

enum class Align : std::uint8_t { Default, Left, Center, Right };

// What an edit or list takes and how wide it is.
struct Limits {
    int characters = 0;       // the most characters that can be typed; 0: no limit
    bool fitted = false;      // as wide as `characters` capitals, and its tooltip says so
    bool fromModel = false;   // the model gives the limit as it changes (ControlState::limit)
    bool keepsLonger = false; // a longer stored text is shown whole; the limit stops typing only
    int digitsWide = 0;       // a number edit as wide as this many digits
    int codesWide = 0;        // a grid field at least as wide as this many codes
    int visibleItems = 0;     // a list's items shown at once when it opens; 0: Qt's default
    int minimum = 0;          // a number's range, when maximum > minimum
    int maximum = 0;
    int widthCharacters = 0; // an edit exactly, a list at least, this many `widthOf` wide
    char widthOf = 'x';
    int minimumContents = 0;      // a list as wide as this many characters, whatever its items
    int mostDigitsWide = 0;       // an edit no wider than this many digits and its margins
    int leastLettersWide = 0;     // a label at least as wide as this many capital Ws
    int digitsMargin = 16;        // the pixels a `digitsWide` edit has beside its digits
    bool digitsEach = false;      // `digitsWide` times one digit's width, not a row of digits'
    std::string_view wideAs = {}; // a grid field at least as wide as this text ...
    int wideAsMargin = 0;         // ... and these pixels
    int fitsAlso = NoControl;     // a label as wide as this row's text too, when it switches to it
};

// One part of an accessible name: the shown text of `control` (as a name: no '&', no closing
// colon), or `text` with "%1" filled with the row's number.
struct NamePart {
    int control = NoControl;
    std::string_view text = {};
    bool sameRow = false; // in a repeated control, `control` steps with the row
};

enum class NameRule : std::uint8_t {
    Label,     // named by its label (Control::label) or its own text, as Qt names it
    Parts,     // the parts joined by blanks: "#3 Item Name", "Key 1 Active"
    RowColumn, // part 0 the row heading, part 1 the column heading: "Line 3 Prompt"
    Model,     // the model's ControlState::name; when it gives none, as Label
};

struct Control {
    ControlKind kind;
    int id = NoControl;
    int row = 0;
    int column = 0;
    int span = 1;   // columns taken; controls sharing a row and column share one cell
    int repeat = 1; // repeated on the rows below, the id (and label) stepping by one each
    TextFrom textFrom = TextFrom::Pack;
    std::string_view text = {};  // with TextFrom::Fixed; "%1" is the row's number
    int label = NoControl;       // the label naming the control (its shortcut's target)
    std::string_view field = {}; // the template field edited, by its JSON path
    Limits limits = {};
    NameRule nameRule = NameRule::Label;
    std::array<NamePart, 2> name = {};
    Align cellAlign = Align::Default; // where the control sits in its cell
    Align textAlign = Align::Default; // a label's or an edit's text
    int radioGroup = 0;               // radio buttons of one number are one exclusive group
    bool secret = false;              // an edit that shows its text masked
    int packItems = 0;                // a list whose items are rows listItemControl(id, i)
    int tooltip = NoControl;          // the label table row whose text is the tooltip
    int space = 0;                    // a Gap's height, a Space's width, in pixels
    bool autoDefault = true;     // a push button that Enter presses while it has the focus; false:
                                 // Enter keeps pressing the window's default button
    bool underCheckText = false; // a label indented to the text of the check box above it
    // A radio button the model checks on its own (ControlState::checked): its group is not
    // exclusive, so no button unchecks another and the arrow keys move without choosing.
    bool checkedByModel = false;
    bool terminalFont = false; // in a fixed-pitch font, as wide as the terminal shows the text
    int cellSpacing = -1;      // the room between the controls of its cell (the cell's first
                               // control's); -1: the style's
};

enum class GroupLayout : std::uint8_t {
    Grid, // controls at their rows and columns
    Form, // rows of a label (column 0) and its field (column 1); a control spanning both
          // columns fills its row
};

struct Group {
    int id = NoControl;    // the frame's id; NoControl: no frame
    int pageColumn = 0;    // groups of a column are stacked in order
    bool atBottom = false; // below the room that grows at the column's end (a Reset row)
    int spaceBefore = 0;   // pixels above the group
    GroupLayout layout = GroupLayout::Grid;
    bool fieldsAtSizeHint = false; // a Form's fields keep their own width
    int horizontalSpacing = -1;    // -1: the style's
    int verticalSpacing = -1;
    std::array<int, 2> stretchColumns = {-1, -1}; // the columns that take the room left
    int indentColumn = -1;                        // a column kept at least `indentWidth` wide
    int indentWidth = 0;
    std::span<const Control> controls = {};
    // To the right of the group before it, in one row, instead of below it; the row's groups
    // stand spaceBefore pixels apart (0: the style's spacing).
    bool beside = false;
    bool atRowEnd = false; // beside: at the row's right end and top, the room left before it
    bool frame = false;    // a frame without a title, for a group without an id
    bool grows = false;    // takes the room left in its page column
    std::array<int, 2> gapColumns = {-1, -1}; // empty columns kept `gapWidth` wide
    int gapWidth = 0;
    bool describedOrder = false; // controls are made (and focused) as described, not by rows
    std::string_view title = {}; // a frame without an id, titled the same in every language
    int cellSpacing = -1;        // pixels between the controls sharing a cell (unless their
                                 // first sets its own); -1: the style's
    bool plainWidget = false;    // a group without a frame in a widget of its own, whose spacing
                                 // is the style's rather than the page's
};

struct PageDescription {
    std::string_view window;           // as the label table registry names it: "MenuPage"
    std::span<const PackLabel> labels; // the page's texts, which a language pack replaces
    std::span<const Group> groups;
    // The label table's rows that no described control shows: messages, a title's part, the
    // buttons of a dialog's own button box.
    std::span<const int> otherTexts = {};
    // Pixels between the page's columns and between its groups, which a group without a frame
    // (and not in a widget of its own) spaces its controls by too; -1: the style's.
    int spacing = -1;
};

// The rows of a list's items in a page's label table: the page's fixed item texts, which a
// language pack replaces like any control text.
[[nodiscard]] constexpr int listItemControl(int list, int index) {
    return list * 100 + index;
}

// One control as placed on the page: a repeated control gives one per row.
struct PlacedControl {
    const Control* control;
    int id;     // stepped for a repeated control
    int label;  // stepped as the id
    int row;    // the grid row
    int number; // 1 for the first row of a repeated control, then 2, 3 ...
};
[[nodiscard]] std::vector<PlacedControl> placedControls(const Group& group);

// The id of the part's control on the given placed row (its step applied when it has one).
[[nodiscard]] int namePartControl(const NamePart& part, const PlacedControl& placed);

// "#%1" with the row's number.
[[nodiscard]] std::string fillRowNumber(std::string_view text, int number);

// The description as JSON, for the browser's editor: every group and every placed control with
// its kind, texts (pack id and built-in text), limits, name, field and placement.
[[nodiscard]] std::string pageDescriptionJson(const PageDescription& page);

// What does not agree between a description and its label table, one line per fault naming
// the control: a control showing a pack text without a row in the table, a row that no
// control or list item shows, an id used twice, a label or name part naming no control.
[[nodiscard]] std::vector<std::string> descriptionFaults(const PageDescription& page);

// Every editor page and dialog described so far: what the tests check. A new one goes in here.
[[nodiscard]] std::span<const PageDescription* const> editorPageDescriptions();

} // namespace appgen
