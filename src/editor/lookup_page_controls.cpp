/*
 * Describes the Lookup page as constant tables and translates between its control ids and the
 * page's model. state() builds what one control shows from a fresh view, and choose(), click() and
 * edit() route list choices, clicks and typed text to the matching model call. The eight field
 * rows share one table entry per column, so a row's control is found by its distance from the
 * column's first id. The model, the dialogs and the string loader are held by reference and must
 * outlive the object.
 */
#include "editor/lookup_page_controls.h"

namespace appgen {

namespace {

// The lookup file shown and its field count, beside the stamp lists.
constexpr Control Choice[] = {
    {.kind = ControlKind::Label, .id = LookupNameLabel},
    {.kind = ControlKind::List, .id = LookupList, .column = 1, .label = LookupNameLabel},
    {.kind = ControlKind::Label, .id = LookupFieldCountLabel, .row = 1},
    {.kind = ControlKind::List,
     .id = LookupFieldCountList,
     .row = 1,
     .column = 1,
     .label = LookupFieldCountLabel,
     .field = "lookups.fieldCount",
     .limits = {.visibleItems = FieldsPerLookup + 1}},
};

// Each list is as tall as its item count, so all stamp formats can be seen without scrolling.
constexpr Control Stamps[] = {
    {.kind = ControlKind::Label, .id = LookupDateStampLabel},
    {.kind = ControlKind::List,
     .id = LookupDateStampList,
     .column = 1,
     .label = LookupDateStampLabel,
     .field = "lookups.dateStamp",
     .limits = {.visibleItems = DateStampCount}},
    {.kind = ControlKind::Label, .id = LookupTimeStampLabel, .row = 1},
    {.kind = ControlKind::List,
     .id = LookupTimeStampList,
     .row = 1,
     .column = 1,
     .label = LookupTimeStampLabel,
     .field = "lookups.timeStamp",
     .limits = {.visibleItems = TimeStampCount}},
};

// Fixed-length fields, or fields ended by the delimiter typed as its ASCII code.
constexpr Control Property[] = {
    {.kind = ControlKind::Radio,
     .id = LookupFixedLengthRadio,
     .field = "lookups.delimiter",
     .radioGroup = 1,
     .checkedByModel = true},
    {.kind = ControlKind::Space, .space = 16},
    {.kind = ControlKind::Radio,
     .id = LookupDelimiterRadio,
     .field = "lookups.delimiter",
     .radioGroup = 1,
     .checkedByModel = true},
    {.kind = ControlKind::Text,
     .id = LookupDelimiterEdit,
     .label = LookupAsciiLabel,
     .field = "lookups.delimiter",
     .limits = {.mostDigitsWide = 6}},
    {.kind = ControlKind::Label, .id = LookupAsciiLabel},
    {.kind = ControlKind::Stretch},
};

// One row per field, a column per property; each control is named by its field and column,
// "Field 2 Name", after the headings as the language and the length mode show them.
constexpr Control Fields[] = {
    {.kind = ControlKind::Label, .id = LookupFieldHeading},
    {.kind = ControlKind::Label, .id = LookupTypeHeading, .column = 1},
    {.kind = ControlKind::Label, .id = LookupNameHeading, .column = 2},
    {.kind = ControlKind::Label,
     .id = LengthHeadingControl,
     .column = 3,
     .textFrom = TextFrom::Model},
    {.kind = ControlKind::Label, .id = LookupKeyHeading, .column = 4, .cellAlign = Align::Center},
    {.kind = ControlKind::Label,
     .row = 1,
     .repeat = FieldsPerLookup,
     .textFrom = TextFrom::Fixed,
     .text = "#%1"},
    {.kind = ControlKind::List,
     .id = LookupFirstTypeList,
     .row = 1,
     .column = 1,
     .repeat = FieldsPerLookup,
     .field = "lookups.fields.fieldType",
     .nameRule = NameRule::RowColumn,
     .name = {NamePart{.control = LookupFieldHeading}, NamePart{.control = LookupTypeHeading}}},
    {.kind = ControlKind::Text,
     .id = LookupFirstNameEdit,
     .row = 1,
     .column = 2,
     .repeat = FieldsPerLookup,
     .field = "lookups.fields.fieldName",
     .limits = {.characters = int(LookupNameLimit), .fitted = true},
     .nameRule = NameRule::RowColumn,
     .name = {NamePart{.control = LookupFieldHeading}, NamePart{.control = LookupNameHeading}}},
    {.kind = ControlKind::Number,
     .id = LookupFirstLengthEdit,
     .row = 1,
     .column = 3,
     .repeat = FieldsPerLookup,
     .field = "lookups.fields.fieldLength",
     .limits = {.mostDigitsWide = 6},
     .nameRule = NameRule::RowColumn,
     .name = {NamePart{.control = LookupFieldHeading}, NamePart{.control = LengthHeadingControl}}},
    {.kind = ControlKind::Radio,
     .id = LookupFirstKeyRadio,
     .row = 1,
     .column = 4,
     .repeat = FieldsPerLookup,
     .textFrom = TextFrom::None,
     .field = "lookups.keyField",
     .nameRule = NameRule::RowColumn,
     .name = {NamePart{.control = LookupFieldHeading}, NamePart{.control = LookupKeyHeading}},
     .cellAlign = Align::Center,
     .radioGroup = 2,
     .checkedByModel = true},
};

// The stretch comes before the button and takes up the free width, which moves the button to the
// end of the row.
constexpr Control Reset[] = {
    {.kind = ControlKind::Stretch},
    {.kind = ControlKind::Button, .id = LookupResetButton},
};

// Stamps is marked to stand beside the group before it, so its place directly after Choice
// matters. The field table uses columns 0 to 4; the stretching column 5 lies past them and takes
// the spare width instead of the edits.
constexpr Group Groups[] = {
    {.layout = GroupLayout::Form, .fieldsAtSizeHint = true, .controls = Choice},
    {.spaceBefore = 24,
     .layout = GroupLayout::Form,
     .fieldsAtSizeHint = true,
     .controls = Stamps,
     .beside = true},
    {.id = LookupPropertyGroup, .controls = Property},
    {.spaceBefore = 8, .horizontalSpacing = 12, .stretchColumns = {5, -1}, .controls = Fields},
    {.atBottom = true, .spaceBefore = 8, .controls = Reset},
};

// The field row of control `id` in the column of `first`, or -1.
int rowOf(int id, int first) {
    // The range ends before first + FieldsPerLookup. With eight rows the length edits are 311 to
    // 318: 313 gives row 2, while 319, the delimiter edit, gives -1. A ninth row would make these
    // two collide.
    return id >= first && id < first + FieldsPerLookup ? id - first : -1;
}

} // namespace

// LookupPageLabels lists LengthHeadingControl twice, once per length mode, which is why that
// heading's text comes from the model and not from the label table.
const PageDescription LookupPageDescription{"LookupPage", LookupPageLabels, Groups};

// The dialogs and the loader are only stored here; click() hands them to the model when Reset is
// pressed.
LookupPageControls::LookupPageControls(LookupPageModel& model, Dialogs& dialogs,
                                       StringLoader& strings)
    : m_model(model), m_dialogs(dialogs), m_strings(strings) {}

// Single ids are tested first, then the four row ranges. The ranges overlap neither each other nor
// a single id, so at most one branch applies; other ids, such as the fixed labels, get a default
// ControlState.
ControlState LookupPageControls::state(int id) const {
    const LookupPageView v = m_model.view();
    ControlState s;
    const auto list = [&s](const std::vector<std::string>& items, int selection) {
        s.items = items;
        s.selection = selection;
    };
    if (id == LookupList) {
        list(v.lookupItems, v.currentLookup);
    } else if (id == LookupFieldCountList) {
        list(v.fieldCountItems, v.fieldCount);
    } else if (id == LookupDateStampList) {
        list(v.dateStampItems, v.dateStamp);
    } else if (id == LookupTimeStampList) {
        list(v.timeStampItems, v.timeStamp);
    } else if (id == LookupFixedLengthRadio || id == LookupDelimiterRadio) {
        // Comparing the mode with "is this the delimiter radio" checks exactly one of the pair. In
        // fixed-length mode delimited is false: the fixed radio gives false == false, checked, and
        // the delimiter radio false == true, unchecked.
        s.checked = v.delimited == (id == LookupDelimiterRadio);
    } else if (id == LookupDelimiterEdit) {
        s.text = v.delimiterText;
        s.enabled = v.delimiterEnabled;
    } else if (id == LengthHeadingControl) {
        s.text = v.lengthHeading;
    } else if (const int r = rowOf(id, LookupFirstTypeList); r >= 0) {
        const LookupRowView& row = v.rows[std::size_t(r)];
        // The data types offered are the same for all rows; only the selected position and the
        // enabled flag are the row's own.
        list(v.fieldTypeItems, row.type);
        s.enabled = row.typeEnabled;
    } else if (const int n = rowOf(id, LookupFirstNameEdit); n >= 0) {
        s.text = v.rows[std::size_t(n)].name;
        s.enabled = v.rows[std::size_t(n)].nameEnabled;
    } else if (const int l = rowOf(id, LookupFirstLengthEdit); l >= 0) {
        s.text = v.rows[std::size_t(l)].lengthText;
        s.enabled = v.rows[std::size_t(l)].lengthEnabled;
    } else if (const int k = rowOf(id, LookupFirstKeyRadio); k >= 0) {
        // One key row is stored per lookup, so comparing it with the row number leaves at most one
        // radio of the column checked.
        s.checked = v.keyField == k;
        s.enabled = v.rows[std::size_t(k)].keyEnabled;
    }
    return s;
}

// The index is the position in the list and goes to the model as it is; for the field count it
// equals the count, since the items run from 0 to 8. Choosing another lookup file changes the
// draft the page shows, so the other controls' states have to be read again.
void LookupPageControls::choose(int id, int index) {
    if (id == LookupList)
        m_model.chooseLookup(index);
    else if (id == LookupFieldCountList)
        m_model.chooseFieldCount(index);
    else if (id == LookupDateStampList)
        m_model.chooseDateStamp(index);
    else if (id == LookupTimeStampList)
        m_model.chooseTimeStamp(index);
    else if (const int row = rowOf(id, LookupFirstTypeList); row >= 0)
        m_model.chooseFieldType(row, index);
}

// The radios get their check marks from state(), so a click only tells the model which one was
// meant. The result of reset(), whether the user agreed, is dropped: state() gives the right
// values in both cases.
void LookupPageControls::click(int id) {
    if (id == LookupFixedLengthRadio)
        m_model.chooseFixedLength();
    else if (id == LookupDelimiterRadio)
        m_model.chooseDelimited();
    else if (id == LookupResetButton)
        (void)m_model.reset(m_dialogs, m_strings);
    else if (const int row = rowOf(id, LookupFirstKeyRadio); row >= 0)
        m_model.chooseKeyField(row);
}

// Returns the text the edit must show after the model's correction. That text can differ from the
// stored value, for instance when a length edit is left empty, so it must not be rebuilt from the
// draft.
std::string LookupPageControls::edit(int id, std::string_view text) {
    if (id == LookupDelimiterEdit) return m_model.editDelimiter(text);
    if (const int row = rowOf(id, LookupFirstNameEdit); row >= 0)
        return m_model.editFieldName(row, text);
    if (const int row = rowOf(id, LookupFirstLengthEdit); row >= 0)
        return m_model.editFieldLength(row, text);
    // Text for an id that is none of the page's edits goes back unchanged.
    return std::string(text);
}

} // namespace appgen
