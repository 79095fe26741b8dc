/*
 * Runs a family of parameter dialogs from tables: the table chosen by m_dialog says which checks,
 * radio groups, lists, lengths and terminal codes a dialog has and which settings they belong to.
 * The constructor turns stored values into control states, user actions change only those states,
 * view() describes the controls, and commit() turns the states back into settings. Entry i of a
 * state vector belongs to entry i of the matching table list, so the two must keep the same order.
 * The read and write helpers form pairs and have to be changed together.
 */
#include "editor/parameter_dialog_model.h"

#include <algorithm>
#include <limits>

#include "base/string_loader.h"
#include "editor/edit_number.h"
#include "editor/parameter_dialog_tables.h"

namespace appgen {

namespace {

// Returns checks.size() when no check has the control. toggleCheck() tests for that on the control
// it is given; lookups through enabledBy do not, so enabledBy must name a check of the same table.
std::size_t indexOfControl(std::span<const CheckOption> checks, int control) {
    const auto it = std::find_if(checks.begin(), checks.end(),
                                 [control](const CheckOption& c) { return c.control == control; });
    return static_cast<std::size_t>(it - checks.begin());
}

} // namespace

const ParameterDialogTable& ParameterDialogModel::table() const {
    return parameterDialogTable(m_dialog);
}

std::optional<ParameterDialog> dialogForButton(int button) {
    for (const auto& b : ParameterDialogButtons)
        if (b.button == button) return b.dialog;
    return std::nullopt;
}

std::vector<bool> readChecks(std::span<const CheckOption> checks, const BarcodeSettings& settings) {
    std::vector<bool> on;
    on.reserve(checks.size());
    for (const auto& c : checks)
        on.push_back((settings.field(c.field) != 0) != c.inverted);
    return on;
}

void writeChecks(std::span<const CheckOption> checks, const std::vector<bool>& on,
                 BarcodeSettings& settings) {
    for (std::size_t i = 0; i < checks.size() && i < on.size(); ++i)
        settings.setField(checks[i].field, on[i] != checks[i].inverted ? 1u : 0u);
}

int readRadio(const RadioGroupOption& group, const BarcodeSettings& settings) {
    const auto count = static_cast<unsigned>(group.buttons.size());
    const unsigned value = settings.field(group.field);
    unsigned index = value;
    switch (group.mapping) {
    case RadioMapping::Index:
        break;
    case RadioMapping::Inverted:
        index = value != 0 ? 0u : 1u;
        break;
    case RadioMapping::Codabar:
        // Two fields fold into one choice. A first field of 0 selects button 0 whatever the second
        // holds; otherwise the second field picks among the remaining buttons, so 1 and 2 give
        // index 3.
        index = value == 0 ? 0u : 1u + settings.field(group.second);
        break;
    }
    // A value without a button becomes -1, nothing selected. writeRadio() ignores -1, so such a
    // stored value survives a commit unless the user picks a button.
    return index < count ? static_cast<int>(index) : -1;
}

void writeRadio(const RadioGroupOption& group, int index, BarcodeSettings& settings) {
    if (index < 0 || static_cast<std::size_t>(index) >= group.buttons.size()) return;
    const auto i = static_cast<unsigned>(index);
    switch (group.mapping) {
    case RadioMapping::Index:
        settings.setField(group.field, i);
        break;
    case RadioMapping::Inverted:
        settings.setField(group.field, i == 0 ? 1u : 0u);
        break;
    case RadioMapping::Codabar:
        // The reverse of readRadio(): index 3 writes 1 and 2. Index 0 clears the second field as
        // well, so no earlier choice is left in it.
        settings.setField(group.field, i == 0 ? 0u : 1u);
        settings.setField(group.second, i == 0 ? 0u : i - 1);
        break;
    }
}

LengthQualificationModel::LengthQualificationModel(unsigned first, unsigned second) {
    // Going through the edit methods applies their limits to stored values too: a first length of
    // 200 is held as 127, although its text still reads 200.
    editFirst(std::to_string(first));
    editSecond(std::to_string(second));
}

std::string LengthQualificationModel::editFirst(std::string_view text) {
    if (const auto n = editNumber(text)) {
        m_first = std::min(*n, std::uint32_t{127});
        m_firstText = std::string(text);
    } else {
        // Without a number the value falls back to the maximum. An emptied edit stays empty, while
        // other text is replaced by 127.
        m_first = 127;
        m_firstText = text.empty() ? std::string() : std::string("127");
    }
    return m_firstText;
}

std::string LengthQualificationModel::editSecond(std::string_view text) {
    if (const auto n = editNumber(text)) {
        // Taken without an upper limit here, because the limit is the first length, which may
        // still change; stored() applies it.
        m_second = *n;
        m_secondText = std::string(text);
    } else {
        m_second = 1;
        m_secondText = text.empty() ? std::string() : std::string("1");
    }
    return m_secondText;
}

StoredLengths LengthQualificationModel::stored() const {
    // The first length is raised from 0 before the comparison, so the second is measured against
    // its final value. The result keeps 1 <= second <= first <= 127, which fits the bytes: 0 and 5
    // give 1 and 1, 20 and 30 give 20 and 20, 20 and 0 give 20 and 1.
    const unsigned first = m_first == 0 ? 1 : m_first;
    unsigned second = m_second;
    if (second > first)
        second = first;
    else if (second == 0)
        second = 1;
    return {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)};
}

ParameterDialogModel::ParameterDialogModel(ParameterDialog dialog, const ApplicationTemplate& tmpl,
                                           StringLoader& strings, const LanguageState& language)
    : m_dialog(dialog), m_language(language) {
    const ParameterDialogTable& t = table();
    const BarcodeSettings& settings = tmpl.barcode;
    m_checks = readChecks(t.checks, settings);
    for (const auto& group : t.radios)
        m_radios.push_back(readRadio(group, settings));
    for (const auto& list : t.lists) {
        std::vector<std::string> items;
        for (const StringId id : list.items)
            items.emplace_back(strings.loadString(id, 3));
        const unsigned value = settings.field(list.field);
        // A stored value beyond the list is held as -1, no selection, and not forced to a valid
        // item.
        m_lists.push_back(value < items.size() ? static_cast<int>(value) : -1);
        m_listItems.push_back(std::move(items));
    }
    // m_length is filled exactly when the table has a length part, which is why the other methods
    // test the table before using it.
    if (t.length)
        m_length.emplace(settings.field(t.length->first), settings.field(t.length->second));

    const TerminalSettingsA& a = tmpl.terminal.a;
    switch (t.terminalCodes) {
    case TerminalCodes::None:
        break;
    case TerminalCodes::FieldSeparatorReplacement:
        // 0 stands for no replacement and leaves the text empty; commit() turns an empty text back
        // into 0.
        if (a.gs1FieldSeparatorReplacement != 0)
            m_replacement = std::string(1, static_cast<char>(a.gs1FieldSeparatorReplacement));
        break;
    case TerminalCodes::Gs1Codes:
        std::copy(std::begin(a.gs1AiMark), std::end(a.gs1AiMark), m_aiMark.begin());
        std::copy(std::begin(a.gs1FieldSeparator), std::end(a.gs1FieldSeparator),
                  m_separator.begin());
        break;
    }
}

std::string ParameterDialogModel::label(int control) const {
    return std::string(labelText(table().labels, control, m_language));
}

bool ParameterDialogModel::lengthMaxMin() const {
    const auto& length = table().length;
    // Follows the radio as it is now, not the stored mode, so the length labels change with the
    // user's choice at the next view(). A group with nothing selected, -1, gets the fixed-length
    // labels.
    return length && m_radios[length->modeGroup] == 1;
}

ParameterDialogModel::View ParameterDialogModel::view() const {
    const ParameterDialogTable& t = table();
    View v;
    v.caption = label(CaptionControl);
    v.ok = label(OkButton);
    v.cancel = label(CancelButton);
    v.checkGroup = std::string(t.checkGroup);
    for (std::size_t i = 0; i < t.checks.size(); ++i) {
        const CheckOption& c = t.checks[i];
        // An enabledBy of 0 means the check stands alone. A check disabled by its enabler keeps
        // its mark, and commit() still writes it.
        const bool enabled = c.enabledBy == 0 || m_checks[indexOfControl(t.checks, c.enabledBy)];
        v.checks.push_back({c.control, label(c.control), m_checks[i], enabled});
    }
    for (std::size_t g = 0; g < t.radios.size(); ++g) {
        const RadioGroupOption& group = t.radios[g];
        // A group id of 0 means there is no caption to look up, so the text stays empty.
        RadioGroup r{
            group.group, group.group != 0 ? label(group.group) : std::string(), {}, m_radios[g]};
        for (const int button : group.buttons)
            r.buttons.push_back({button, label(button)});
        v.radioGroups.push_back(std::move(r));
    }
    for (std::size_t l = 0; l < t.lists.size(); ++l)
        v.lists.push_back({t.lists[l].control, t.lists[l].label, label(t.lists[l].label),
                           m_listItems[l], m_lists[l]});
    if (t.length) {
        const bool maxMin = lengthMaxMin();
        v.length = Length{label(maxMin ? UpperLengthLabel : FixedLength1Label),
                          label(maxMin ? LowerLengthLabel : FixedLength2Label),
                          m_length->firstText(), m_length->secondText(), t.length->numberOnly};
    }
    v.editGroup = std::string(t.editGroup);
    switch (t.terminalCodes) {
    case TerminalCodes::None:
        break;
    case TerminalCodes::FieldSeparatorReplacement:
        v.edits.push_back(
            {ReplacementEdit, std::string(ReplacementLabel), m_replacement, 1, false});
        break;
    case TerminalCodes::Gs1Codes:
        v.edits.push_back({AiMarkField, label(AiMarkLabel), codeLabels(m_aiMark), 0, true});
        v.edits.push_back(
            {SeparatorField, label(SeparatorLabel), codeLabels(m_separator), 0, true});
        break;
    }
    return v;
}

void ParameterDialogModel::toggleCheck(int control) {
    const auto checks = table().checks;
    const std::size_t i = indexOfControl(checks, control);
    if (i >= checks.size()) return;
    const int enabler = checks[i].enabledBy;
    // A check whose enabler is off cannot be toggled, in step with the enabled flag that view()
    // reports.
    if (enabler != 0 && !m_checks[indexOfControl(checks, enabler)]) return;
    m_checks[i] = !m_checks[i];
}

void ParameterDialogModel::chooseRadio(int control) {
    const auto radios = table().radios;
    for (std::size_t g = 0; g < radios.size(); ++g) {
        const auto& buttons = radios[g].buttons;
        const auto it = std::find(buttons.begin(), buttons.end(), control);
        if (it != buttons.end()) {
            // The position within the group is kept, not the control id, because readRadio() and
            // writeRadio() map positions to field values.
            m_radios[g] = static_cast<int>(it - buttons.begin());
            return;
        }
    }
}

void ParameterDialogModel::chooseListItem(int control, int index) {
    const auto lists = table().lists;
    // An index of -1 is accepted and clears the selection; commit() then leaves the field as it
    // was.
    for (std::size_t l = 0; l < lists.size(); ++l)
        if (lists[l].control == control && index >= -1 &&
            index < static_cast<int>(m_listItems[l].size()))
            m_lists[l] = index;
}

std::string ParameterDialogModel::editText(int control, std::string_view text) {
    const ParameterDialogTable& t = table();
    if (t.length) {
        if (control == UpperLengthEdit) return m_length->editFirst(text);
        if (control == LowerLengthEdit) return m_length->editSecond(text);
    }
    switch (t.terminalCodes) {
    case TerminalCodes::None:
        break;
    case TerminalCodes::FieldSeparatorReplacement:
        // Only the first character is kept, as the terminal setting takes a single byte: AB comes
        // back as A.
        if (control == ReplacementEdit) m_replacement = std::string(text.substr(0, 1));
        return m_replacement;
    case TerminalCodes::Gs1Codes:
        // These two fields cannot be changed by typing: the given text is ignored and the current
        // codes are returned for display. New codes come in through acceptGrid().
        if (control == AiMarkField) return codeLabels(m_aiMark);
        if (control == SeparatorField) return codeLabels(m_separator);
        break;
    }
    return std::string(text);
}

CharacterGridModel ParameterDialogModel::openGrid(int control) const {
    // A control other than the separator field opens the grid on the AI mark codes. The model's
    // own codes stay unchanged until acceptGrid() is called.
    return CharacterGridModel(2, control == SeparatorField ? m_separator : m_aiMark);
}

void ParameterDialogModel::acceptGrid(int control, const CharacterGridModel& grid) {
    if (table().terminalCodes != TerminalCodes::Gs1Codes) return;
    std::array<std::uint8_t, 2>* codes = control == AiMarkField      ? &m_aiMark
                                         : control == SeparatorField ? &m_separator
                                                                     : nullptr;
    if (codes == nullptr) return;
    const auto bytes = grid.result();
    // Clearing first keeps an old second code from outliving a shorter result: a single 65
    // accepted over 40 and 41 leaves 65 and 0.
    codes->fill(0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), codes->size()), codes->begin());
}

void ParameterDialogModel::commit(ApplicationTemplate& tmpl) const {
    const ParameterDialogTable& t = table();
    BarcodeSettings& settings = tmpl.barcode;
    for (std::size_t g = 0; g < t.radios.size(); ++g)
        writeRadio(t.radios[g], m_radios[g], settings);
    writeChecks(t.checks, m_checks, settings);
    // A list without a selection is skipped, so a stored value that matched no item is not
    // overwritten.
    for (std::size_t l = 0; l < t.lists.size(); ++l)
        if (m_lists[l] >= 0) settings.setField(t.lists[l].field, static_cast<unsigned>(m_lists[l]));
    if (t.length) {
        // The limits of stored() apply whichever length mode is selected, so the second length
        // written is never above the first.
        const StoredLengths lengths = m_length->stored();
        settings.setField(t.length->first, lengths.first);
        settings.setField(t.length->second, lengths.second);
    }

    TerminalSettingsA& a = tmpl.terminal.a;
    switch (t.terminalCodes) {
    case TerminalCodes::None:
        break;
    case TerminalCodes::FieldSeparatorReplacement:
        a.gs1FieldSeparatorReplacement =
            m_replacement.empty() ? std::uint8_t{0} : static_cast<std::uint8_t>(m_replacement[0]);
        break;
    case TerminalCodes::Gs1Codes:
        std::copy(m_aiMark.begin(), m_aiMark.end(), std::begin(a.gs1AiMark));
        std::copy(m_separator.begin(), m_separator.end(), std::begin(a.gs1FieldSeparator));
        break;
    }
}

} // namespace appgen
