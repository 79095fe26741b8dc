/*
 * Lays out the line properties dialog as constant tables and ties each control id to the line's
 * model. The tables place the controls by group, row and column; state() picks what one id shows
 * out of the model's view, while click() and edit() pass the user's input on. No value is kept
 * here, so after a change the new state has to be fetched through state() again. The model is held
 * by reference and must outlive the object.
 */
#include "editor/line_properties_controls.h"

namespace appgen {

namespace {

// The form and the line the properties are of.
constexpr Control Numbers[] = {
    {.kind = ControlKind::Label, .id = LineFormNumberLabel},
    {.kind = ControlKind::Label, .id = LineFormNumberText, .textFrom = TextFrom::Model},
    {.kind = ControlKind::Space, .space = 24},
    {.kind = ControlKind::Label, .id = LineLineNumberLabel},
    {.kind = ControlKind::Label, .id = LineLineNumberText, .textFrom = TextFrom::Model},
    {.kind = ControlKind::Stretch},
};

// The check boxes with the edits of their texts, each edit named after its box.
constexpr Limits PropertyText{.characters = int(PropertyTextLimit), .fitted = true};
// Each row pairs a box with its edit in column 1. The cap comes from the model's
// PropertyTextLimit, 9 characters, so the layout follows when that limit changes.
constexpr Control FieldData[] = {
    {.kind = ControlKind::Check,
     .id = LineInitialValueCheck,
     .field = "forms.lines.hasInitialValue"},
    {.kind = ControlKind::Text,
     .id = LineInitialValueEdit,
     .column = 1,
     .field = "forms.lines.initialValue",
     .limits = PropertyText,
     .nameRule = NameRule::Parts,
     .name = {NamePart{.control = LineInitialValueCheck}},
     .cellAlign = Align::Left},
    {.kind = ControlKind::Check, .id = LinePrefixCheck, .row = 1, .field = "forms.lines.hasPrefix"},
    {.kind = ControlKind::Text,
     .id = LinePrefixEdit,
     .row = 1,
     .column = 1,
     .field = "forms.lines.prefixCodes",
     .limits = PropertyText,
     .nameRule = NameRule::Parts,
     .name = {NamePart{.control = LinePrefixCheck}},
     .cellAlign = Align::Left},
    {.kind = ControlKind::Check, .id = LineSuffixCheck, .row = 2, .field = "forms.lines.hasSuffix"},
    {.kind = ControlKind::Text,
     .id = LineSuffixEdit,
     .row = 2,
     .column = 1,
     .field = "forms.lines.suffixCodes",
     .limits = PropertyText,
     .nameRule = NameRule::Parts,
     .name = {NamePart{.control = LineSuffixCheck}},
     .cellAlign = Align::Left},
};

// The partial read of a barcode and its leading code. The two numbers belong to the box above
// them: their labels are indented under its text.
constexpr Limits PartialNumber{.widthCharacters = 8, .widthOf = '0'};
// The first box spans two columns because no edit stands beside it; its numbers take rows 1 and 2,
// and the leading code has box and edit together in row 3. The number edits are tied to labels,
// while the leading-code edit takes its name from its box.
constexpr Control BarcodeInput[] = {
    {.kind = ControlKind::Check,
     .id = LineReadPartialCheck,
     .span = 2,
     .field = "forms.lines.readPartial"},
    {.kind = ControlKind::Label, .id = LinePartialStartLabel, .row = 1, .underCheckText = true},
    {.kind = ControlKind::Number,
     .id = LinePartialStartEdit,
     .row = 1,
     .column = 1,
     .label = LinePartialStartLabel,
     .field = "forms.lines.partialStart",
     .limits = PartialNumber,
     .cellAlign = Align::Left,
     .textAlign = Align::Right},
    {.kind = ControlKind::Label, .id = LinePartialLengthLabel, .row = 2, .underCheckText = true},
    {.kind = ControlKind::Number,
     .id = LinePartialLengthEdit,
     .row = 2,
     .column = 1,
     .label = LinePartialLengthLabel,
     .field = "forms.lines.partialLength",
     .limits = PartialNumber,
     .cellAlign = Align::Left,
     .textAlign = Align::Right},
    {.kind = ControlKind::Check,
     .id = LineLeadCodeCheck,
     .row = 3,
     .field = "forms.lines.checkLeadCode"},
    {.kind = ControlKind::Text,
     .id = LineLeadCodeEdit,
     .row = 3,
     .column = 1,
     .field = "forms.lines.leadCode",
     .limits = {.characters = int(LeadCodeLimit), .fitted = true},
     .nameRule = NameRule::Parts,
     .name = {NamePart{.control = LineLeadCodeCheck}},
     .cellAlign = Align::Left},
};

constexpr Control AutoEnter[] = {
    {.kind = ControlKind::Check, .id = LineAutoEnterCheck, .field = "forms.lines.autoEnter"},
};

// The groups with an id find their titles in LinePropertiesLabels, 903 "Field data" and 904
// "Barcode input"; the first and last have no id and so no title. Column 1, the one to stretch,
// holds the edits.
constexpr Group Groups[] = {
    {.controls = Numbers},
    {.id = LineFieldDataGroup, .stretchColumns = {1, -1}, .controls = FieldData},
    {.id = LineBarcodeInputGroup, .stretchColumns = {1, -1}, .controls = BarcodeInput},
    {.controls = AutoEnter},
};

// The dialog's own OK and Cancel, and the title's part naming the line.
constexpr int OtherTexts[] = {OkButton, CancelButton, LineTitleText};

} // namespace

// The header's extern declaration gives this constant external linkage; without it a
// namespace-level const would be visible in this source file only.
const PageDescription LinePropertiesDescription{"LinePropertiesDialog", LinePropertiesLabels,
                                                Groups, OtherTexts};

// The view is taken once per call, so the text and the enabled flag of one control come from the
// same moment. An id without a case, such as a label's, gets a default ControlState.
ControlState LinePropertiesControls::state(int id) const {
    const LinePropertiesView v = m_model.view();
    ControlState s;
    // Used for the prefix and suffix boxes, which the model can disable; the other boxes set only
    // the check mark and keep ControlState's default for enabled.
    const auto box = [&s](bool checked, bool enabled) {
        s.checked = checked;
        s.enabled = enabled;
    };
    const auto text = [&s](const std::string& shown, bool enabled) {
        s.text = shown;
        s.enabled = enabled;
    };
    switch (id) {
    case LineFormNumberText:
        s.text = v.formNumber;
        break;
    case LineLineNumberText:
        s.text = v.lineNumber;
        break;
    case LineInitialValueCheck:
        s.checked = v.initialValueChecked;
        break;
    case LineInitialValueEdit:
        text(v.initialValue, v.initialValueEnabled);
        break;
    case LinePrefixCheck:
        box(v.prefixChecked, v.prefixBoxEnabled);
        break;
    case LinePrefixEdit:
        text(v.prefixCodes, v.prefixCodesEnabled);
        break;
    case LineSuffixCheck:
        box(v.suffixChecked, v.suffixBoxEnabled);
        break;
    case LineSuffixEdit:
        text(v.suffixCodes, v.suffixCodesEnabled);
        break;
    case LineReadPartialCheck:
        s.checked = v.readPartialChecked;
        break;
    // Start and length share one flag, so they are enabled and disabled together.
    case LinePartialStartEdit:
        text(v.partialStart, v.partialEnabled);
        break;
    case LinePartialLengthEdit:
        text(v.partialLength, v.partialEnabled);
        break;
    case LineLeadCodeCheck:
        s.checked = v.leadCodeChecked;
        break;
    case LineLeadCodeEdit:
        text(v.leadCode, v.leadCodeEnabled);
        break;
    case LineAutoEnterCheck:
        s.checked = v.autoEnterChecked;
        break;
    default:
        break;
    }
    return s;
}

// The dialog's tables hold no list, so there is no choice to pass on; the casts keep the compiler
// from warning about unused parameters.
void LinePropertiesControls::choose(int id, int index) {
    (void)id;
    (void)index;
}

// The check boxes' ids are the model's PropertyCheck values.
static_assert(LineInitialValueCheck == int(PropertyCheck::InitialValue) &&
              LinePrefixCheck == int(PropertyCheck::Prefix) &&
              LineSuffixCheck == int(PropertyCheck::Suffix) &&
              LineReadPartialCheck == int(PropertyCheck::ReadPartial) &&
              LineLeadCodeCheck == int(PropertyCheck::LeadingCode) &&
              LineAutoEnterCheck == int(PropertyCheck::AutoEnter));
// The box ids run from 101 to 106 without a gap, so the range test lets through exactly the six
// boxes, and the assertion above makes the cast valid: 104 becomes ReadPartial. The model flips
// its own flag and is not told the new check mark, so a second call for the same click would undo
// the first.
void LinePropertiesControls::click(int id) {
    if (id >= LineInitialValueCheck && id <= LineAutoEnterCheck)
        m_model.toggle(static_cast<PropertyCheck>(id));
}

// The result is what the edit must show afterwards, which can differ from what was typed: "abc" as
// the start position comes back as "1", as the length as "0". The caller has to put it back into
// the control.
std::string LinePropertiesControls::edit(int id, std::string_view text) {
    switch (id) {
    case LineInitialValueEdit:
        return m_model.editInitialValue(text);
    case LinePrefixEdit:
        return m_model.editPrefixCodes(text);
    case LineSuffixEdit:
        return m_model.editSuffixCodes(text);
    case LinePartialStartEdit:
        return m_model.editPartialStart(text);
    case LinePartialLengthEdit:
        return m_model.editPartialLength(text);
    case LineLeadCodeEdit:
        return m_model.editLeadCode(text);
    default:
        // An id that is no edit of this dialog gets its text back unchanged, and the model is not
        // touched.
        return std::string(text);
    }
}

} // namespace appgen
