/*
 * Lays out the form page as constant tables and translates control ids into calls on the page's
 * model. The tables form three groups: the lists for the whole form, a separator, and a grid with
 * one row per line of the form. A line control's id is the first id of its column plus the line
 * number, so one table entry serves all lines, and lineControl() takes such an id apart again.
 * state() reads the model's view afresh on each call, while choose(), click() and edit() pass the
 * action on and store nothing themselves, so a caller sees an action's effect on other controls by
 * asking state() again.
 */
#include "editor/form_page_controls.h"

namespace appgen {

namespace {

// The lists are at least 18 'x' wide, so that the header keeps its place whatever the items.
constexpr Limits HeaderList{.widthCharacters = 18};

// Labels stand in columns 0 and 3 and their lists in columns 1 and 4; column 2 holds no control
// and is the gap that the group indents. Each list names its label by id, so the two must be
// changed together. FormNameList alone among the lists has no field, as it picks which form is
// shown. The initialisers have to follow the order in which Control declares its members.
constexpr Control Header[] = {
    {.kind = ControlKind::Label, .id = FormNameLabel},
    {.kind = ControlKind::List,
     .id = FormNameList,
     .column = 1,
     .label = FormNameLabel,
     .limits = HeaderList},
    {.kind = ControlKind::Label, .id = FormFontSizeLabel, .column = 3},
    {.kind = ControlKind::List,
     .id = FormFontSizeList,
     .column = 4,
     .label = FormFontSizeLabel,
     .field = "forms.fontSize",
     .limits = HeaderList},
    {.kind = ControlKind::Label, .id = FormEscLabel, .row = 1},
    {.kind = ControlKind::List,
     .id = FormEscList,
     .row = 1,
     .column = 1,
     .label = FormEscLabel,
     .field = "forms.escTarget",
     .limits = HeaderList},
    {.kind = ControlKind::Label, .id = FormNextLabel, .row = 1, .column = 3},
    {.kind = ControlKind::List,
     .id = FormNextList,
     .row = 1,
     .column = 4,
     .label = FormNextLabel,
     .field = "forms.nextTarget",
     .limits = HeaderList},
    {.kind = ControlKind::Label, .id = FormLookupFileLabel, .row = 2},
    {.kind = ControlKind::List,
     .id = FormLookupFileList,
     .row = 2,
     .column = 1,
     .label = FormLookupFileLabel,
     .field = "forms.lookupFile",
     .limits = HeaderList},
    {.kind = ControlKind::Label,
     .id = FormRecordLabel,
     .row = 2,
     .column = 3,
     .textFrom = TextFrom::Own,
     .text = "Record :"},
    {.kind = ControlKind::List,
     .id = FormRecordList,
     .row = 2,
     .column = 4,
     .label = FormRecordLabel,
     .field = "passDown.passDownSend",
     .limits = HeaderList},
    {.kind = ControlKind::Label, .id = FormNoMatchLabel, .row = 3},
    {.kind = ControlKind::List,
     .id = FormNoMatchList,
     .row = 3,
     .column = 1,
     .label = FormNoMatchLabel,
     .field = "forms.noMatchAction"},
    {.kind = ControlKind::Button,
     .id = FormResetButton,
     .row = 3,
     .column = 4,
     .cellAlign = Align::Right,
     .autoDefault = false},
};

constexpr Control Separator[] = {{.kind = ControlKind::Separator}};

// A line's controls share their column's heading: each is named by its line and column,
// "Line 3 Prompt".
constexpr NamePart LineHeading{.control = FormFirstHeading};
// `column` has to equal the control's own .column, because the heading in column n has the id
// FormFirstHeading + n. For example, lineName(4) joins the heading of column 0 with that of column
// 4, which stands above the minimum lengths.
constexpr std::array<NamePart, 2> lineName(int column) {
    return {LineHeading, NamePart{.control = FormFirstHeading + column}};
}
// The lengths take typed digits only, right-aligned in edits 7 'x' wide.
constexpr Limits Length{.widthCharacters = 7};

constexpr Control Lines[] = {
    {.kind = ControlKind::Label, .id = FormFirstHeading, .cellAlign = Align::Right},
    {.kind = ControlKind::Label, .id = FormFirstHeading + 1, .column = 1, .cellAlign = Align::Left},
    {.kind = ControlKind::Label, .id = FormFirstHeading + 2, .column = 2, .cellAlign = Align::Left},
    {.kind = ControlKind::Label, .id = FormFirstHeading + 3, .column = 3, .cellAlign = Align::Left},
    {.kind = ControlKind::Label, .id = FormFirstHeading + 4, .column = 4, .cellAlign = Align::Left},
    {.kind = ControlKind::Label, .id = FormFirstHeading + 5, .column = 5, .cellAlign = Align::Left},
    {.kind = ControlKind::Label, .id = FormFirstHeading + 6, .column = 6, .cellAlign = Align::Left},
    {.kind = ControlKind::Label, .id = FormFirstHeading + 7, .column = 7, .cellAlign = Align::Left},
    {.kind = ControlKind::Label,
     .row = 1,
     .repeat = LinesPerForm,
     .textFrom = TextFrom::Fixed,
     .text = "%1",
     .cellAlign = Align::Right},
    {.kind = ControlKind::List,
     .id = FormFirstDataTypeList,
     .row = 1,
     .column = 1,
     .repeat = LinesPerForm,
     .field = "forms.lines.dataType",
     .limits = {.visibleItems = 12},
     .nameRule = NameRule::RowColumn,
     .name = lineName(1)},
    {.kind = ControlKind::Text,
     .id = FormFirstPromptEdit,
     .row = 1,
     .column = 2,
     .repeat = LinesPerForm,
     .field = "forms.lines.prompt",
     .limits = {.fitted = true, .fromModel = true},
     .nameRule = NameRule::RowColumn,
     .name = lineName(2)},
    {.kind = ControlKind::List,
     .id = FormFirstInputSourceList,
     .row = 1,
     .column = 3,
     .repeat = LinesPerForm,
     .field = "forms.lines.inputSource",
     .nameRule = NameRule::RowColumn,
     .name = lineName(3)},
    {.kind = ControlKind::Number,
     .id = FormFirstMinLengthEdit,
     .row = 1,
     .column = 4,
     .repeat = LinesPerForm,
     .field = "forms.lines.minLength",
     .limits = Length,
     .nameRule = NameRule::RowColumn,
     .name = lineName(4),
     .cellAlign = Align::Left,
     .textAlign = Align::Right},
    {.kind = ControlKind::Number,
     .id = FormFirstMaxLengthEdit,
     .row = 1,
     .column = 5,
     .repeat = LinesPerForm,
     .field = "forms.lines.maxLength",
     .limits = Length,
     .nameRule = NameRule::RowColumn,
     .name = lineName(5),
     .cellAlign = Align::Left,
     .textAlign = Align::Right},
    // The items depend on the line's data type; a long list scrolls.
    {.kind = ControlKind::List,
     .id = FormFirstLookupList,
     .row = 1,
     .column = 6,
     .repeat = LinesPerForm,
     .field = "forms.lines.lookupLink",
     .limits = {.visibleItems = 9, .minimumContents = 9},
     .nameRule = NameRule::RowColumn,
     .name = lineName(6)},
    {.kind = ControlKind::Button,
     .id = FormFirstMoreButton,
     .row = 1,
     .column = 7,
     .repeat = LinesPerForm,
     .nameRule = NameRule::RowColumn,
     .name = lineName(7),
     .autoDefault = false},
};

// Rows and columns are counted separately in each group, so Header and Lines can both use row 1
// and column 1. In the first group the stretch goes to column 5, one past the last column Header
// uses, which keeps the lists together at the left.
constexpr Group Groups[] = {
    {.horizontalSpacing = 10,
     .stretchColumns = {5, -1},
     .indentColumn = 2,
     .indentWidth = 24,
     .controls = Header},
    {.spaceBefore = 4, .controls = Separator},
    // The prompts are as wide as their limit; the room left goes beyond the last column.
    {.spaceBefore = 4,
     .horizontalSpacing = 8,
     .verticalSpacing = 4,
     .stretchColumns = {2, 8},
     .controls = Lines},
};

// Texts of the page that belong to no control in the tables above, listed here so that the
// description still names them.
constexpr int OtherTexts[] = {FormCorrectionsText, FormMinCorrectedText, FormInsertLineText,
                              FormDeleteLineText,  FormMoveUpText,       FormMoveDownText,
                              FormCopyToText,      FormStartHintText};

// A line control: the first id of its column, and its line (0 to 7).
struct LineControl {
    int column = NoControl;
    int line = -1;
};
// Finds the column whose block of LinesPerForm ids contains `id`. With FormFirstPromptEdit + 3 the
// result is {FormFirstPromptEdit, 3}; the id one past the end of a block no longer belongs to it.
// A line control added to the grid must also be listed here, or its id is taken for one outside
// the grid.
LineControl lineControl(int id) {
    constexpr int Columns[] = {FormFirstDataTypeList,    FormFirstPromptEdit,
                               FormFirstInputSourceList, FormFirstMinLengthEdit,
                               FormFirstMaxLengthEdit,   FormFirstLookupList,
                               FormFirstMoreButton};
    for (const int first : Columns)
        if (id >= first && id < first + LinesPerForm) return {first, id - first};
    // Headings, header controls and unknown ids end here, with line -1 as the sign that there is
    // no line to index.
    return {};
}

} // namespace

const PageDescription FormPageDescription{"FormPage", FormPageLabels, Groups, OtherTexts};

// The dialogs are not used here directly: they are handed to the model for the next target, the
// record action and the reset.
FormPageControls::FormPageControls(FormPageModel& model, Dialogs& dialogs)
    : m_model(model), m_dialogs(dialogs) {}

// Fills only the members that suit the control and leaves the rest at ControlState's defaults. The
// view is taken once, so all values returned by one call come from the same moment.
ControlState FormPageControls::state(int id) const {
    const FormPageView v = m_model.view();
    ControlState s;
    const auto list = [&s](const std::vector<std::string>& items, int selection, bool enabled) {
        s.items = items;
        s.selection = selection;
        s.enabled = enabled;
    };
    // The test on `line` must come before the index below: -1 converted to std::size_t would be
    // far outside the array.
    if (const auto [column, line] = lineControl(id); line >= 0) {
        const FormLineView& l = v.lines[std::size_t(line)];
        switch (column) {
        case FormFirstDataTypeList:
            // The data type and input source items are shared by all lines, whereas the lookup
            // items further down come from the line itself.
            list(v.dataTypeItems, l.dataType, l.dataTypeEnabled);
            break;
        case FormFirstPromptEdit:
            s.text = l.prompt;
            s.enabled = l.promptEnabled;
            // The limit is one value for the whole view, not one per line; the prompt's table
            // entry asks for it with .fromModel.
            s.limit = v.promptLimit;
            break;
        case FormFirstInputSourceList:
            list(v.inputSourceItems, l.inputSource, l.inputSourceEnabled);
            break;
        case FormFirstMinLengthEdit:
            s.text = l.minLength;
            // Both length edits follow the same flag, so they are enabled and disabled together.
            s.enabled = l.lengthsEnabled;
            break;
        case FormFirstMaxLengthEdit:
            s.text = l.maxLength;
            s.enabled = l.lengthsEnabled;
            break;
        case FormFirstLookupList:
            list(l.lookupLinkItems, l.lookupLink, l.lookupLinkEnabled);
            break;
        case FormFirstMoreButton:
            s.enabled = l.moreEnabled;
            break;
        default:
            break;
        }
        return s;
    }
    switch (id) {
    case FormNameList:
        list(v.formItems, v.form, true);
        break;
    case FormFontSizeList:
        list(v.fontSizeItems, v.fontSize, true);
        break;
    case FormEscList:
        // FormEscList and FormNextList offer the same items and differ only in the selection.
        list(v.targetItems, v.escTarget, true);
        break;
    case FormNextList:
        list(v.targetItems, v.nextTarget, true);
        break;
    case FormLookupFileList:
        list(v.lookupFileItems, v.lookupFile, true);
        break;
    case FormRecordList:
        list(v.recordItems, v.record, true);
        break;
    case FormNoMatchList:
        list(v.noMatchItems, v.noMatchAction, v.noMatchEnabled);
        break;
    // Labels and the Reset button keep the defaults: enabled, no text and no selection.
    default:
        break;
    }
    return s;
}

void FormPageControls::choose(int id, int index) {
    // The column alone is enough to test here, because lineControl() returns a column's first id
    // only together with a valid line.
    if (const auto [column, line] = lineControl(id); column == FormFirstDataTypeList)
        m_model.chooseDataType(line, index);
    else if (column == FormFirstInputSourceList)
        m_model.chooseInputSource(line, index);
    else if (column == FormFirstLookupList)
        m_model.chooseLookupLink(line, index);
    // This runs for line controls as well; their ids match no case and fall to the default.
    switch (id) {
    case FormNameList:
        m_model.chooseForm(index);
        break;
    case FormFontSizeList:
        m_model.chooseFontSize(index);
        break;
    case FormEscList:
        m_model.chooseEscTarget(index);
        break;
    case FormNextList:
        (void)m_model.chooseNextTarget(index, m_dialogs);
        break;
    case FormLookupFileList:
        m_model.chooseLookupFile(index);
        break;
    case FormRecordList:
        (void)m_model.chooseRecordAction(index, m_dialogs);
        break;
    case FormNoMatchList:
        m_model.chooseNoMatchAction(index);
        break;
    default:
        break;
    }
}

// Only the Reset button acts here. Any other id, a line's More button included, leaves the model
// unchanged.
void FormPageControls::click(int id) {
    if (id == FormResetButton) (void)m_model.pressReset(m_dialogs);
}

// Returns what the model answers, which may differ from what was typed, so the caller has to show
// the returned string.
std::string FormPageControls::edit(int id, std::string_view text) {
    const auto [column, line] = lineControl(id);
    switch (column) {
    case FormFirstPromptEdit:
        return m_model.editPrompt(line, text);
    case FormFirstMinLengthEdit:
        return m_model.editMinLength(line, text);
    case FormFirstMaxLengthEdit:
        return m_model.editMaxLength(line, text);
    default:
        // An id that is not one of the three line edits gets its text back as typed, and the model
        // is not told.
        return std::string(text);
    }
}

} // namespace appgen
