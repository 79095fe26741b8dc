// The Form page: the five forms and their pass-down links, one form shown at a time. Every
// change goes straight into the working copy; commitFormPage writes it into the template.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/language_pack.h"
#include "editor/line_properties_model.h"
#include "editor/pass_down.h"
#include "template/application_template.h"

namespace appgen {

class Dialogs;
class StringLoader;

inline constexpr int SmallPromptLimit = 16;
inline constexpr int LargePromptLimit = 12;
// The key code the simulator receives after the forms changed.
inline constexpr int FormsChangedKey = 51;

[[nodiscard]] constexpr int promptLimitFor(FontSize size) {
    return size == FontSize::Small ? SmallPromptLimit : LargePromptLimit;
}
[[nodiscard]] constexpr int usableLinesFor(FontSize size) {
    return size == FontSize::Small ? LinesPerForm : LinesPerForm / 2;
}

// Which controls of a usable line are on, by its data type; the lookup link also needs the
// form to have one of the three lookup files.
struct LineEnables {
    bool prompt = false;
    bool inputSource = false;
    bool lengths = false;
    bool lookupLink = false;
    bool more = false;
};
[[nodiscard]] LineEnables lineEnables(LineDataType type, bool formHasLookupFile);

// Every form field to its default and every link cleared; reserved link bytes stay.
void resetForms(FormWorkingCopy& copy);

// Gives the one to three extension lines after an input line the rest of its maximum length
// (what does not fit in the first row's W - prompt columns) and its Auto ENTER.
void normaliseForms(std::span<FormRecord> forms);

struct FormLineView {
    int dataType = -1; // selection; -1 for a code the list does not have
    std::string prompt;
    int inputSource = -1;
    std::string minLength; // the edits' texts
    std::string maxLength;
    std::vector<std::string> lookupLinkItems;
    int lookupLink = -1; // -1 when the stored code is beyond the list
    bool dataTypeEnabled = false;
    bool promptEnabled = false;
    bool inputSourceEnabled = false;
    bool lengthsEnabled = false;
    bool lookupLinkEnabled = false;
    bool moreEnabled = false;
};

struct FormPageView {
    std::vector<std::string> formItems; // 451: form1 to form5
    int form = 0;
    std::vector<std::string> fontSizeItems; // 452
    int fontSize = -1;
    std::vector<std::string> targetItems; // 453 and 454: Main menu, form1 to form5, user menu
    int escTarget = -1;
    int nextTarget = -1;
    std::vector<std::string> lookupFileItems; // 455: four items, or only the current one
    int lookupFile = -1;
    std::vector<std::string> recordItems; // 457: first item, and "pass down" unless locked
    int record = 0;
    std::vector<std::string> noMatchItems; // 456
    int noMatchAction = -1;
    bool noMatchEnabled = false;
    std::vector<std::string> dataTypeItems;    // 401-408, the same for every line
    std::vector<std::string> inputSourceItems; // 411-418
    int promptLimit = SmallPromptLimit;        // the prompt edits' maximum length
    int usableLines = LinesPerForm;
    std::array<FormLineView, LinesPerForm> lines;
};

// What the sheet's caller must do after the Form page committed: set the template's
// modified flag and pass the key code to the simulator's dispatchKey.
struct FormPageCommit {
    bool setModified = true;
    int simulatorKey = FormsChangedKey;
};

class FormPageModel {
  public:
    // The page's creation: copies the forms and links, fetches the list texts through
    // `strings` (slot 3) and shows form 1.
    FormPageModel(const ApplicationTemplate& tmpl, StringLoader& strings);

    [[nodiscard]] FormPageView view() const;
    // A line's Lookup list for a data type: nil, field 1 to 8, and for auto(+/-) and integer
    // also -field 1 to 8 and +field 1 to 8.
    [[nodiscard]] std::vector<std::string> fillLookupLinkList(LineDataType type) const;

    void chooseForm(int index);
    void chooseFontSize(int index);
    void chooseEscTarget(int target);
    bool chooseNextTarget(int target, Dialogs& dialogs);  // false when refused
    void chooseLookupFile(int index);                     // ignored while the list is locked
    bool chooseRecordAction(int index, Dialogs& dialogs); // false when refused
    void chooseNoMatchAction(int index);

    // Only a changed selection runs the data-type step, which also resets the line's
    // properties.
    void chooseDataType(int line, int index);
    void chooseInputSource(int line, int index);
    void chooseLookupLink(int line, int index);
    // Edits return the text the edit must show after the correction.
    std::string editPrompt(int line, std::string_view text);
    std::string editMinLength(int line, std::string_view text);
    std::string editMaxLength(int line, std::string_view text);

    // Asks first; returns true when the forms were reset.
    bool pressReset(Dialogs& dialogs);
    // Selects the line and opens the line properties dialog on the working copy of the form.
    [[nodiscard]] LinePropertiesModel pressMore(int line);

    // The sheet's OK: copies the working copy into the template, then applies the form rules
    // and normaliseForms to the template's forms.
    [[nodiscard]] FormPageCommit commitFormPage(ApplicationTemplate& tmpl) const;

    [[nodiscard]] int currentForm() const { return m_state.currentForm; }
    [[nodiscard]] int promptLimit() const;
    [[nodiscard]] int nextSelection() const { return m_state.nextSelection; }
    [[nodiscard]] int passDownPartner() const { return m_state.passDownPartner; }
    [[nodiscard]] bool sharesTarget() const { return m_state.sharesTarget; }
    [[nodiscard]] int selectedLine() const { return m_selectedLine; }
    [[nodiscard]] const FormWorkingCopy& workingCopy() const { return m_copy; }
    [[nodiscard]] FormRecord& currentFormRecord();
    [[nodiscard]] const FormRecord& currentFormRecord() const;

  private:
    StringLoader& m_strings;
    FormWorkingCopy m_copy;
    PassDownState m_state;
    int m_selectedLine = 0;
    std::array<std::string, LinesPerForm> m_minText;
    std::array<std::string, LinesPerForm> m_maxText;

    std::vector<std::string> m_formItems, m_fontSizeItems, m_targetItems, m_lookupFileItems,
        m_noMatchItems, m_dataTypeItems, m_inputSourceItems;
    std::string m_updateLookup, m_save, m_passDown, m_nil, m_field, m_minusField, m_plusField;

    void showForm();
    void putLines();
    void applyLineRules();
    std::string editLength(int line, std::string_view text, bool maximum);
};

// Control 0 is the tab title.
inline constexpr std::array<PackLabel, 24> FormPageLabels{{
    {CaptionControl, 51, "Form"},
    {901, 52, "Name :"},
    {902, 53, "Esc  :"},
    {903, 54, "Lookup file :"},
    {904, 55, "Font size:"},
    {905, 56, "Next :"},
    {906, 57, "No match action :"},
    {907, 58, "Line"},
    {908, 59, "Data type"},
    {909, 60, "Prompt"},
    {910, 61, "Input source"},
    {911, 62, "Min length"},
    {912, 63, "Max length"},
    {913, 64, "Lookup"},
    {914, 65, "Properties"},
    {201, 66, "more..."},
    {202, 66, "more..."},
    {203, 66, "more..."},
    {204, 66, "more..."},
    {205, 66, "more..."},
    {206, 66, "more..."},
    {207, 66, "more..."},
    {208, 66, "more..."},
    {210, 811, "Reset"},
}};

} // namespace appgen
