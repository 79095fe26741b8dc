/*
 * Holds the working copy behind the Form page and turns each control action into a change of it.
 * The constructor copies forms and links out of the template, the choose and edit methods write
 * into that copy, view() builds a fresh snapshot from it, and commitFormPage writes it back and
 * applies the form rules there. Most methods work on the form that m_state.currentForm selects, so
 * that index has to be set before lines are shown or edited. The length edits' texts live outside
 * the form records and are rebuilt by putLines whenever rows change places. Pass-down changes go
 * through free functions that share m_copy and m_state.
 */
#include "editor/form_page_model.h"

#include <algorithm>

#include "base/dialogs.h"
#include "base/string_loader.h"
#include "template/defaults.h"

namespace appgen {

namespace {

bool validLine(int line) {
    return line >= 0 && line < LinesPerForm;
}

// For indexing containers with the int values used here. A negative value would become a huge
// index, so callers check the range first.
std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

// A list's selection for a stored code; -1 when the list has no such item.
int selection(int code, std::size_t count) {
    return code >= 0 && at(code) < count ? code : -1;
}

bool hasLookupFile(LookupFileChoice choice) {
    // Relies on the enum order: the choices up to Third are the ones with a lookup file, and any
    // choice placed after it counts as having none.
    return choice <= LookupFileChoice::Third;
}

// Input lines whose entry field can continue on extension rows.
bool continuesOnExtensions(LineDataType t) {
    // The range test depends on the enum order from Text to Boolean; Integer lies outside that
    // range and is named separately.
    return (t >= LineDataType::Text && t <= LineDataType::Boolean) || t == LineDataType::Integer;
}

bool takesSignedLinks(LineDataType t) {
    return t == LineDataType::AutoPlusMinus || t == LineDataType::Integer;
}

// Calls fn on each per-line field of a and the same field of b.
template <class Fn>
void eachLineField(FormRecord& a, FormRecord& b, Fn fn) {
    // Swapping, inserting and deleting lines all go through this list. A per-line field left out
    // of it would stay in its old row while the rest of the line moved.
    fn(a.lookupLink, b.lookupLink);
    fn(a.dataType, b.dataType);
    fn(a.prompt, b.prompt);
    fn(a.inputSource, b.inputSource);
    fn(a.minLength, b.minLength);
    fn(a.maxLength, b.maxLength);
    fn(a.hasInitialValue, b.hasInitialValue);
    fn(a.initialValue, b.initialValue);
    fn(a.hasPrefix, b.hasPrefix);
    fn(a.prefixCodes, b.prefixCodes);
    fn(a.hasSuffix, b.hasSuffix);
    fn(a.suffixCodes, b.suffixCodes);
    fn(a.readPartial, b.readPartial);
    fn(a.partialStart, b.partialStart);
    fn(a.partialLength, b.partialLength);
    fn(a.checkLeadCode, b.checkLeadCode);
    fn(a.leadCode, b.leadCode);
    fn(a.autoEnter, b.autoEnter);
}

void swapLines(FormRecord& f, int x, int y) {
    // The record is passed as both a and b, and the second argument is ignored, because both
    // elements to swap lie in the same field array.
    eachLineField(f, f, [x, y](auto& field, auto&) { std::swap(field[x], field[y]); });
}

// Line `line` as a new form's line.
void blankLine(FormRecord& f, int line) {
    // A whole default record is built, but just its per-line fields are copied, so the form's font
    // size, targets and lookup file stay as they are.
    FormRecord blank{};
    resetForm(blank, 0);
    eachLineField(f, blank, [line](auto& to, auto& from) { to[line] = from[line]; });
}

} // namespace

// The braces follow the member order of LineEnables: prompt, input source, lengths, lookup link,
// more. A Boolean line has its lengths off because editLength stores 1 for it whatever the text
// says. Types without a case, such as Nil and Extension, get everything off; view() still leaves
// the data type list of a usable line on, so the type can be changed.
LineEnables lineEnables(LineDataType type, bool formHasLookupFile) {
    const bool link = formHasLookupFile;
    switch (type) {
    case LineDataType::Text:
    case LineDataType::AutoPlusMinus:
    case LineDataType::Real:
    case LineDataType::Letter:
    case LineDataType::Integer:
        return {true, true, true, link, true};
    case LineDataType::Boolean:
        return {true, true, false, link, true};
    case LineDataType::Lookup:
        return {true, false, false, link, false};
    case LineDataType::Prompt:
    case LineDataType::Pause:
    case LineDataType::PassDown:
        return {true, false, false, false, false};
    default:
        return {};
    }
}

void resetForms(FormWorkingCopy& copy) {
    for (int f = 0; f < FormCount; ++f)
        resetForm(copy.forms[at(f)], f);
    for (PassDownRecord& link : copy.links)
        resetPassDown(link);
}

// Each row holds width minus prompt characters, so each extension gets what the row before it left
// over. With the small font (width 16), a 6-character prompt and a maximum of 30, the extensions
// get 20, 10 and 0. The run ends at the first line that is no Extension, and a fourth extension
// keeps its own values.
void normaliseForms(std::span<FormRecord> forms) {
    for (FormRecord& form : forms) {
        const int width = promptLimitFor(form.fontSize);
        const int usable = usableLinesFor(form.fontSize);
        for (int i = 0; i < usable; ++i) {
            if (!continuesOnExtensions(form.dataType[i])) continue;
            // Cutting the prompt length at the width keeps p - width at zero or below, so the rest
            // can't grow past the input line's own maximum and still fits the eight-bit field.
            const int p = static_cast<int>(std::min(form.prompt[i].length(), at(width)));
            int rest = form.maxLength[i];
            for (int e = i + 1; e < LinesPerForm && e <= i + 3; ++e) {
                if (form.dataType[e] != LineDataType::Extension) break;
                rest = std::max(0, rest + p - width);
                form.maxLength[e] = static_cast<std::uint8_t>(rest);
                form.autoEnter[e] = form.autoEnter[i];
            }
        }
    }
}

bool insertFormLine(FormRecord& form, int line) {
    if (!validLine(line) || form.dataType[LinesPerForm - 1] != LineDataType::Nil) return false;
    // The unused last line travels up to the gap while the lines from there on move down one
    // place. It is blanked afterwards because a Nil line may still carry other values.
    moveFormLine(form, LinesPerForm - 1, line);
    blankLine(form, line);
    return true;
}

void deleteFormLine(FormRecord& form, int line) {
    if (!validLine(line)) return;
    // The deleted line is swapped down to the end, which closes the gap and keeps the order of the
    // others; it is then blanked there.
    moveFormLine(form, line, LinesPerForm - 1);
    blankLine(form, LinesPerForm - 1);
}

void moveFormLine(FormRecord& form, int from, int to) {
    if (!validLine(from) || !validLine(to)) return;
    for (; from < to; ++from)
        swapLines(form, from, from + 1);
    for (; from > to; --from)
        swapLines(form, from, from - 1);
}

FormPageModel::FormPageModel(const ApplicationTemplate& tmpl, StringLoader& strings)
    : m_strings(&strings) {
    // The page edits these copies, so the template stays unchanged until commitFormPage.
    std::copy(std::begin(tmpl.forms), std::end(tmpl.forms), m_copy.forms.begin());
    std::copy(std::begin(tmpl.passDown), std::end(tmpl.passDown), m_copy.links.begin());

    const auto label = [&](StringId id) { return std::string(m_strings->loadString(id, 3)); };
    const std::string form = label(StringId::Form);
    for (int f = 1; f <= FormCount; ++f)
        m_formItems.push_back(form + std::to_string(f));
    for (const StringId id : FontSizeLabels)
        m_fontSizeItems.push_back(label(id));
    // An item's position in this list is the target code stored in escTarget and nextTarget: main
    // menu first, then the forms, then the user menu. Reordering it would make stored codes select
    // other targets.
    m_targetItems.push_back(label(StringId::MainMenu));
    m_targetItems.insert(m_targetItems.end(), m_formItems.begin(), m_formItems.end());
    m_targetItems.push_back(label(StringId::UserMenu));
    for (const StringId id : LookupFileChoiceLabels)
        m_lookupFileItems.push_back(label(id));
    m_updateLookup = label(StringId::UpdateLookup);
    m_save = label(StringId::Save);
    m_passDown = label(StringId::PassDown);
    for (const StringId id : NoMatchActionLabels)
        m_noMatchItems.push_back(label(id));
    for (const StringId id : LineDataTypeLabels)
        m_dataTypeItems.push_back(label(id));
    for (const StringId id : InputSourceLabels)
        m_inputSourceItems.push_back(label(id));
    m_nil = label(StringId::Nil);
    m_field = label(StringId::FieldLabel);
    m_minusField = label(StringId::MinusFieldLabel);
    m_plusField = label(StringId::PlusFieldLabel);

    // Form 1 is shown as if it had been chosen, so the pass-down state matches the template
    // from the start.
    m_state.currentForm = 0;
    m_state.nextSelection = m_copy.forms[0].nextTarget;
    m_state.passDownPartner = 1;
    // showForm sets recordShowsPassDown from form 1's link, so it has to run before m_state goes
    // to refreshPassDownLists and before the test below.
    showForm();
    refreshPassDownLists(m_copy, m_state);
    if (m_state.recordShowsPassDown) m_state.passDownPartner = m_copy.forms[0].nextTarget;
}

// The reference points into the working copy, so writing through it is the edit itself. After
// chooseForm a reference taken earlier still means the former form.
FormRecord& FormPageModel::currentFormRecord() {
    return m_copy.forms[at(m_state.currentForm)];
}

const FormRecord& FormPageModel::currentFormRecord() const {
    return m_copy.forms[at(m_state.currentForm)];
}

int FormPageModel::promptLimit() const {
    return promptLimitFor(currentFormRecord().fontSize);
}

// The position in the list is the stored link code, so the order is fixed. With eight fields, nil
// is 0, the fields are 1 to 8, the minus fields 9 to 16 and the plus fields 17 to 24; minus field
// 3 is therefore code 11.
std::vector<std::string> FormPageModel::fillLookupLinkList(LineDataType type) const {
    std::vector<std::string> items{m_nil};
    for (int n = 1; n <= FieldsPerLookup; ++n)
        items.push_back(m_field + std::to_string(n));
    if (takesSignedLinks(type)) {
        for (int n = 1; n <= FieldsPerLookup; ++n)
            items.push_back(m_minusField + std::to_string(n));
        for (int n = 1; n <= FieldsPerLookup; ++n)
            items.push_back(m_plusField + std::to_string(n));
    }
    return items;
}

FormPageView FormPageModel::view() const {
    const FormRecord& form = currentFormRecord();
    const bool lookup = hasLookupFile(form.lookupFile);
    const int lookupCode = int(form.lookupFile);
    FormPageView v;

    v.formItems = m_formItems;
    v.form = m_state.currentForm;
    v.fontSizeItems = m_fontSizeItems;
    v.fontSize = selection(int(form.fontSize), m_fontSizeItems.size());
    v.targetItems = m_targetItems;
    v.escTarget = selection(form.escTarget, m_targetItems.size());
    v.nextTarget = selection(form.nextTarget, m_targetItems.size());

    if (m_state.lookupFileLocked) {
        const int shown = selection(lookupCode, m_lookupFileItems.size());
        // A locked list offers just the current choice, so its selection is 0 whatever the stored
        // code. A code outside the list appears as one empty item.
        v.lookupFileItems = {shown < 0 ? std::string() : m_lookupFileItems[at(shown)]};
        v.lookupFile = 0;
    } else {
        v.lookupFileItems = m_lookupFileItems;
        v.lookupFile = selection(lookupCode, m_lookupFileItems.size());
    }

    v.recordItems = {lookup ? m_updateLookup : m_save};
    if (!m_state.recordLocked) v.recordItems.push_back(m_passDown);
    // Item 1 exists only while the record list is unlocked, so a locked list has to select item 0
    // even if the form passes down.
    v.record = !m_state.recordLocked && m_state.recordShowsPassDown ? 1 : 0;

    v.noMatchItems = m_noMatchItems;
    v.noMatchAction = selection(int(form.noMatchAction), m_noMatchItems.size());
    v.noMatchEnabled = lookup;
    v.dataTypeItems = m_dataTypeItems;
    v.inputSourceItems = m_inputSourceItems;
    v.promptLimit = promptLimit();
    v.usableLines = usableLinesFor(form.fontSize);

    for (int i = 0; i < LinesPerForm; ++i) {
        FormLineView& line = v.lines[at(i)];
        const LineDataType type = form.dataType[i];
        line.dataType = selection(int(type), m_dataTypeItems.size());
        line.prompt = std::string(form.prompt[i].view());
        line.inputSource = selection(int(form.inputSource[i]), m_inputSourceItems.size());
        // The edit's own text is shown, not the stored number, so an edit the user has emptied
        // stays empty although 0 is stored.
        line.minLength = m_minText[at(i)];
        line.maxLength = m_maxText[at(i)];
        line.lookupLinkItems = fillLookupLinkList(type);
        // The list length depends on the line's type: code 17 fits the long list of an Integer
        // line but gives -1 in the nine-item list of a Text line.
        line.lookupLink = selection(form.lookupLink[i], line.lookupLinkItems.size());
        // Rows beyond the usable count are still filled with their values, but keep the default
        // enables, which are all off.
        if (i < v.usableLines) {
            const LineEnables on = lineEnables(type, lookup);
            line.dataTypeEnabled = true;
            line.promptEnabled = on.prompt;
            line.inputSourceEnabled = on.inputSource;
            line.lengthsEnabled = on.lengths;
            line.lookupLinkEnabled = on.lookupLink;
            line.moreEnabled = on.more;
        }
    }
    return v;
}

// Putting a form into the controls makes the edits store their texts again, so prompts are
// cut to the limit and lengths corrected as if typed.
void FormPageModel::showForm() {
    m_state.recordShowsPassDown =
        m_copy.links[at(m_state.currentForm)].passDownSend == RecordAction::PassDown;
    putLines();
}

// Rebuilds the length texts, which are kept by row and do not move with the form's lines. Any
// change that rearranges rows or switches the form has to call it, or the edits would show another
// line's lengths. Passing the numbers through editLength also applies its corrections to the
// stored values.
void FormPageModel::putLines() {
    const FormRecord& form = currentFormRecord();
    for (int i = 0; i < LinesPerForm; ++i) {
        editLength(i, std::to_string(form.minLength[i]), false);
        editLength(i, std::to_string(form.maxLength[i]), true);
    }
    applyLineRules();
}

// Prompts are cut to the limit of the form's present font, and the letters cut off are not kept: a
// 16-character prompt shortened to 12 stays at 12 when the small font is chosen again.
void FormPageModel::applyLineRules() {
    FormRecord& form = currentFormRecord();
    for (int i = 0; i < LinesPerForm; ++i)
        editPrompt(i, std::string(form.prompt[i].view()));
}

void FormPageModel::chooseForm(int index) {
    if (index < 0 || index >= FormCount || index == m_state.currentForm) return;
    // Set first, because currentFormRecord, putLines and the pass-down refresh below all work on
    // the form it selects.
    m_state.currentForm = index;
    m_state.nextSelection = currentFormRecord().nextTarget;
    putLines();
    refreshPassDownLists(m_copy, m_state);
    if (m_state.recordShowsPassDown) m_state.passDownPartner = currentFormRecord().nextTarget;
}

void FormPageModel::chooseFontSize(int index) {
    if (index < 0 || index >= int(FontSize::Count)) return;
    currentFormRecord().fontSize = FontSize(index);
    // Has to follow the new font size, since promptLimit reads it from the form.
    applyLineRules();
}

void FormPageModel::chooseEscTarget(int target) {
    if (target < TargetMainMenu || target > TargetUserMenu) return;
    currentFormRecord().escTarget = static_cast<std::uint8_t>(target);
}

bool FormPageModel::chooseNextTarget(int target, Dialogs& dialogs) {
    // The qualifier is needed: inside the class the member of the same name hides the free
    // function.
    return appgen::chooseNextTarget(m_copy, m_state, target, dialogs, *m_strings);
}

void FormPageModel::chooseLookupFile(int index) {
    // A locked list shows a single item at position 0, so taking its index as a choice would store
    // the first lookup file instead of the one shown.
    if (m_state.lookupFileLocked || index < 0 || index >= int(LookupFileChoice::Count)) return;
    currentFormRecord().lookupFile = LookupFileChoice(index);
    m_state.recordLocked = false;
    // Reads recordShowsPassDown again from the form's link, so the test below decides on the
    // stored record action.
    showForm();
    if (m_state.recordShowsPassDown) applyPassDown(m_copy, m_state);
}

bool FormPageModel::chooseRecordAction(int index, Dialogs& dialogs) {
    return appgen::chooseRecordAction(m_copy, m_state, index, dialogs, *m_strings);
}

void FormPageModel::chooseNoMatchAction(int index) {
    if (index < 0 || index >= int(NoMatchAction::Count)) return;
    currentFormRecord().noMatchAction = NoMatchAction(index);
}

void FormPageModel::chooseDataType(int line, int index) {
    if (!validLine(line) || index < 0 || index >= int(LineDataType::Count)) return;
    FormRecord& form = currentFormRecord();
    // Choosing the same type again must not reach resetLineProperties, which would discard the
    // properties the user has set.
    if (LineDataType(index) == form.dataType[line]) return;
    form.dataType[line] = LineDataType(index);
    m_selectedLine = line;
    resetLineProperties(form, line);
}

void FormPageModel::chooseInputSource(int line, int index) {
    if (!validLine(line) || index < 0 || index >= int(InputSource::Count)) return;
    currentFormRecord().inputSource[line] = InputSource(index);
}

void FormPageModel::chooseLookupLink(int line, int index) {
    if (!validLine(line) || index < 0 || index > LookupLinkLast) return;
    currentFormRecord().lookupLink[line] = static_cast<std::uint8_t>(index);
}

// Returns the text as it was stored, cut to the form's prompt limit and counted in chars. For an
// invalid line the text comes back unchanged and nothing is stored.
std::string FormPageModel::editPrompt(int line, std::string_view text) {
    if (!validLine(line)) return std::string(text);
    std::string shown(text.substr(0, at(promptLimit())));
    currentFormRecord().prompt[line].assign(shown);
    return shown;
}

std::string FormPageModel::editMinLength(int line, std::string_view text) {
    return editLength(line, text, false);
}

std::string FormPageModel::editMaxLength(int line, std::string_view text) {
    return editLength(line, text, true);
}

// Stores the number and returns the text to show, which may differ. With a limit of 50, "70" shows
// and stores 50; text that is no number shows "0" and stores 0; any other kind keeps its text and
// stores 0. The minimum is not compared with the maximum here, so the user can type the two in
// either order; commitFormPage settles that.
std::string FormPageModel::editLength(int line, std::string_view text, bool maximum) {
    if (!validLine(line)) return std::string(text);
    const EditNumber n = readEditNumber(text);
    std::string shown(text);
    std::uint8_t value = 0;
    if (n.kind == EditNumber::Kind::Number) {
        if (n.value > LineLengthMax) shown = std::to_string(LineLengthMax);
        // The limit is applied before narrowing to eight bits; 300 would otherwise wrap to 44.
        value = static_cast<std::uint8_t>(std::min<std::uint32_t>(n.value, LineLengthMax));
    } else if (n.kind == EditNumber::Kind::Text) {
        shown = "0";
    }
    FormRecord& form = currentFormRecord();
    if (form.dataType[line] == LineDataType::Boolean) value = 1;
    (maximum ? form.maxLength : form.minLength)[line] = value;
    (maximum ? m_maxText : m_minText)[at(line)] = shown;
    return shown;
}

bool FormPageModel::insertLine(int line) {
    if (!insertFormLine(currentFormRecord(), line)) return false;
    m_selectedLine = line;
    putLines();
    return true;
}

bool FormPageModel::deleteLine(int line) {
    if (!validLine(line)) return false;
    deleteFormLine(currentFormRecord(), line);
    putLines();
    return true;
}

bool FormPageModel::moveLine(int line, int by) {
    const int to = line + by;
    // A distance of 0 is refused along with targets outside the form, so true means the line has
    // moved.
    if (!validLine(line) || !validLine(to) || by == 0) return false;
    moveFormLine(currentFormRecord(), line, to);
    // The selection follows the moved line, so repeated moves keep acting on the same line.
    m_selectedLine = to;
    putLines();
    return true;
}

bool FormPageModel::copyFormTo(int to) {
    if (to < 0 || to >= FormCount || to == m_state.currentForm) return false;
    // The whole record is copied, including targets, font size and lookup file. The controls need
    // no update because the target is not the form being shown.
    m_copy.forms[at(to)] = currentFormRecord();
    return true;
}

// Looks at data types alone: a design with changed targets or font sizes but no typed line still
// counts as empty.
bool FormPageModel::designEmpty() const {
    return std::ranges::all_of(m_copy.forms, [](const FormRecord& form) {
        return std::ranges::all_of(form.dataType,
                                   [](LineDataType type) { return type == LineDataType::Nil; });
    });
}

bool FormPageModel::pressReset(Dialogs& dialogs) {
    const std::string question(m_strings->loadString(StringId::ResetFormsQuestion, 2));
    // Any answer other than Ok leaves the working copy and the shown form as they were.
    if (dialogs.message(FormPageCaption, question, MessageIcon::Question,
                        MessageButtons::OkCancel) != Answer::Ok)
        return false;
    resetForms(m_copy);
    m_state.currentForm = 0;
    refreshPassDownLists(m_copy, m_state);
    // resetForms changes the records but not the length texts, so the page would go on showing the
    // old lengths without this.
    showForm();
    return true;
}

LinePropertiesModel FormPageModel::pressMore(int line) {
    // An index outside the form is moved to the nearest line, -1 to 0 and 12 to 7, so the dialog
    // gets a valid row.
    m_selectedLine = std::clamp(line, 0, LinesPerForm - 1);
    return LinePropertiesModel(currentFormRecord(), m_state.currentForm, m_selectedLine);
}

FormPageCommit FormPageModel::commitFormPage(ApplicationTemplate& tmpl) const {
    std::copy(m_copy.forms.begin(), m_copy.forms.end(), std::begin(tmpl.forms));
    std::copy(m_copy.links.begin(), m_copy.links.end(), std::begin(tmpl.passDown));
    // The rules run on the template's forms and leave m_copy as typed, which is what the
    // comparison below needs. normaliseForms comes second so that extension rows are worked out
    // from the maximum the rules left.
    applyFormRules(tmpl.forms);
    normaliseForms(tmpl.forms);

    // The minimum lengths the rules lowered to the maximum (the page has already cut a typed
    // maximum to 50); other changes of the rules (the cleared properties of a nil or prompt
    // line) concern values the page does not offer.
    FormPageCommit done;
    const LanguageState& language = m_strings->language();
    for (std::size_t f = 0; f < FormCount; ++f) {
        const FormRecord& typed = m_copy.forms[f];
        const FormRecord& stored = tmpl.forms[f];
        for (std::size_t l = 0; l < LinesPerForm; ++l) {
            const LineDataType type = typed.dataType[l];
            // Nil lines and the types from Lookup to PassDown in enum order are skipped, so a
            // minimum the rules changed there is not reported. A new type placed inside that range
            // would be skipped too.
            const bool keepsLengths = type != LineDataType::Nil && (type < LineDataType::Lookup ||
                                                                    type > LineDataType::PassDown);
            if (!keepsLengths) continue;
            if (stored.minLength[l] == typed.minLength[l]) continue;
            const std::string values[] = {std::to_string(f + 1), std::to_string(l + 1),
                                          std::to_string(typed.minLength[l]),
                                          std::to_string(stored.minLength[l])};
            done.corrections.push_back(
                fillIn(labelText(FormPageLabels, FormMinCorrectedText, language), values));
        }
    }
    // setModified and simulatorKey keep their defaults, so the caller is told to mark the template
    // as modified even if the forms are the same as before.
    return done;
}

} // namespace appgen
