/*
 * The page is laid out by constant tables that place controls by row and column and tie them to
 * template fields, while the class translates control ids into calls on the page model. What the
 * user does enters through choose, click, edit or step and changes the model; state then reads a
 * fresh view of the model to say what a control shows. The class keeps no page data of its own,
 * just references, so the model, the dialogs and the string loader must outlive it.
 */
#include "editor/startup_page_controls.h"

#include <algorithm>

namespace appgen {

namespace {

// Where the program starts, the delimiter and the time-out with its up-down control, which
// stands close against the edit as one control.
constexpr Control Options[] = {
    {.kind = ControlKind::Label, .id = StartupStartFromLabel},
    {.kind = ControlKind::List,
     .id = StartupStartFromList,
     .column = 1,
     .label = StartupStartFromLabel,
     .field = "startFrom"},
    {.kind = ControlKind::Label, .id = StartupDelimiterLabel, .row = 1},
    {.kind = ControlKind::List,
     .id = StartupDelimiterList,
     .row = 1,
     .column = 1,
     .label = StartupDelimiterLabel,
     .field = "userMenu.fieldDelimiter"},
    {.kind = ControlKind::Label, .id = StartupTimeoutLabel, .row = 2},
    {.kind = ControlKind::StepEdit,
     .id = StartupTimeoutEdit,
     .row = 2,
     .column = 1,
     .label = StartupTimeoutLabel,
     .field = "userMenu.commTimeout",
     .limits = {.minimum = TimeoutMin, .maximum = TimeoutMax, .mostDigitsWide = 4},
     .cellSpacing = 0},
    {.kind = ControlKind::UpDown,
     .id = StartupUpDownControl,
     .row = 2,
     .column = 1,
     .field = "userMenu.commTimeout"},
    {.kind = ControlKind::Space, .row = 2, .column = 1, .space = 8},
    {.kind = ControlKind::Label, .id = StartupTimeoutRangeLabel, .row = 2, .column = 1},
    {.kind = ControlKind::Stretch, .row = 2, .column = 1},
};

constexpr Control Import[] = {
    {.kind = ControlKind::Button, .id = StartupImportButton, .field = "messages"},
};

// The group list and the rows of the table it shows, in the terminal's fixed-pitch letters so
// that a row shows its width on the terminal's screen.
constexpr Control Texts[] = {
    {.kind = ControlKind::Label, .id = StartupGroupLabel, .span = 3},
    {.kind = ControlKind::List,
     .id = StartupGroupList,
     .label = StartupGroupLabel,
     .limits = {.visibleItems = 12}},
    {.kind = ControlKind::Stretch},
    {.kind = ControlKind::Gap, .row = 1, .space = 4},
    {.kind = ControlKind::Label,
     .id = StartupFirstRowLabel,
     .row = 2,
     .repeat = StartupRows,
     .textFrom = TextFrom::Model,
     .limits = {.leastLettersWide = 17},
     .terminalFont = true},
    {.kind = ControlKind::Text,
     .id = StartupFirstRowEdit,
     .row = 2,
     .column = 1,
     .repeat = StartupRows,
     .label = StartupFirstRowLabel,
     .field = "messages",
     .limits = {.fitted = true, .fromModel = true},
     .nameRule = NameRule::Model,
     .terminalFont = true},
};

constexpr Control Reset[] = {
    {.kind = ControlKind::Stretch},
    {.kind = ControlKind::Button, .id = StartupResetButton},
};

constexpr Group Groups[] = {
    {.layout = GroupLayout::Form, .controls = Options},
    {.controls = Import, .beside = true, .atRowEnd = true},
    {.spaceBefore = 8,
     .horizontalSpacing = 12,
     .verticalSpacing = 4,
     .stretchColumns = {3, -1},
     .controls = Texts,
     .frame = true},
    {.atBottom = true, .controls = Reset},
};

// The row of control `id` in the rows of `first`, or -1.
int rowOf(int id, int first) {
    // With `first` 501 the ids 501 to 508 give rows 0 to 7, and 509 gives -1. The result indexes
    // the view's arrays of StartupRows entries, so callers test it for a negative value first.
    return id >= first && id < first + StartupRows ? id - first : -1;
}

// Blanks only, as a row label the table does not use shows.
bool blank(std::string_view text) {
    // An empty text counts as blank too, since all_of holds for an empty range. The cast matters
    // where char is signed: 0x85 and 0xA0 would be negative there and never match.
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u == ' ' || (u >= '\t' && u <= '\r') || u == 0x85 || u == 0xA0;
    });
}

} // namespace

// The extern declaration in the header gives this const object external linkage; without it the
// name would be local to this source file.
const PageDescription StartupPageDescription{"StartupPage", StartupPageLabels, Groups};

StartupPageControls::StartupPageControls(StartupPageModel& model, Dialogs& dialogs,
                                         StringLoader& strings)
    : m_model(model), m_dialogs(dialogs), m_strings(strings) {}

ControlState StartupPageControls::state(int id) const {
    // The view is a copy built on each call, so everything below comes from one moment of the
    // model, and a later change needs a new call.
    const StartupPageView v = m_model.view();
    ControlState s;
    if (id == StartupStartFromList) {
        s.items = v.startFromItems;
        s.selection = v.startFrom;
    } else if (id == StartupDelimiterList) {
        s.items = v.delimiterItems;
        s.selection = v.delimiter;
    } else if (id == StartupTimeoutEdit) {
        s.text = v.timeoutText;
    } else if (id == StartupGroupList) {
        s.items = v.groupItems;
        s.selection = v.currentGroup;
    } else if (const int label = rowOf(id, StartupFirstRowLabel); label >= 0) {
        s.text = v.rows[std::size_t(label)].label;
        s.enabled = v.rows[std::size_t(label)].enabled;
    } else if (const int row = rowOf(id, StartupFirstRowEdit); row >= 0) {
        const StartupRowView& shown = v.rows[std::size_t(row)];
        s.text = shown.text;
        s.enabled = shown.enabled;
        // The limit belongs to the shown group, not to the row: 12 for the first group, 16 for the
        // second. It has to be read again after a group is chosen.
        s.limit = v.textLimit;
        // Rows count from 0 but are named from 1, so row 2 becomes "Row 3, not used". The test
        // looks at the label, not at `enabled`.
        if (blank(shown.label)) s.name = fillRowNumber(UnusedRowName, row + 1);
    }
    // An id that matches no branch, such as a button's, leaves with the default state.
    return s;
}

// Index checks are left to the model, which ignores -1 and other values out of range. Choosing a
// group also refills the eight rows, so their labels, texts and limits must be shown again.
void StartupPageControls::choose(int id, int index) {
    if (id == StartupStartFromList)
        m_model.chooseStartFrom(index);
    else if (id == StartupDelimiterList)
        m_model.chooseDelimiter(index);
    else if (id == StartupGroupList)
        m_model.chooseGroup(index);
}

// The import result can be dropped because the model shows the format message itself, and a
// cancelled or refused import leaves its data as it was.
void StartupPageControls::click(int id) {
    if (id == StartupImportButton)
        (void)m_model.importMessages(m_dialogs, m_strings);
    else if (id == StartupResetButton)
        m_model.reset();
}

// Returns what the edit must show, which may differ from what was typed: an empty time-out becomes
// "1", and a number over 99 brings back the previous value. Ids that are not edits get their text
// back unchanged.
std::string StartupPageControls::edit(int id, std::string_view text) {
    if (id == StartupTimeoutEdit) return m_model.editTimeout(text);
    const int row = rowOf(id, StartupFirstRowEdit);
    if (row < 0) return std::string(text);
    // editText returns nothing, so the text it stored, cut to the group's width, is read back
    // through the view.
    m_model.editText(row, text);
    return m_model.view().rows[std::size_t(row)].text;
}

// The edit's arrow keys and the up-down control move the same number, which the model holds within
// 1 to 99: 98 moved by 5 gives 99. The returned text is not needed, as state reads it from the
// view.
void StartupPageControls::step(int id, int steps) {
    if (id == StartupTimeoutEdit || id == StartupUpDownControl) (void)m_model.stepTimeout(steps);
}

} // namespace appgen
