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

// The lines of a form as the user rearranges them, each line with all its properties. A line
// inserted or left by a deletion is a nil line with the defaults; insert refuses (false) when
// the form's last line is in use, which would be lost.
bool insertFormLine(FormRecord& form, int line);
void deleteFormLine(FormRecord& form, int line);
// Moves line `from` to `to`, the lines between moving one place towards `from`.
void moveFormLine(FormRecord& form, int from, int to);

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
// `corrections` names each value that OK's form rules changed, one line each ("Form 1, line
// 2: Min length 30 became 20, the Max length."), for the page to tell the user.
struct FormPageCommit {
    bool setModified = true;
    int simulatorKey = FormsChangedKey;
    std::vector<std::string> corrections;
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

    // The current form's lines rearranged (see insertFormLine); the edits show the lines
    // where they now are. False when nothing changed.
    bool insertLine(int line);
    bool deleteLine(int line);
    bool moveLine(int line, int by);
    // Form `to` becomes a copy of the current one; its pass-down link stays its own.
    bool copyFormTo(int to);

    // Asks first; returns true when the forms were reset.
    bool pressReset(Dialogs& dialogs);
    // Selects the line and opens the line properties dialog on the working copy of the form.
    [[nodiscard]] LinePropertiesModel pressMore(int line);

    // The sheet's OK: copies the working copy into the template, then applies the form rules
    // and normaliseForms to the template's forms. A minimum above the maximum becomes the
    // maximum; each such change is in `corrections`.
    [[nodiscard]] FormPageCommit commitFormPage(ApplicationTemplate& tmpl) const;

    // No line of any form has a data type yet: the page says where to begin.
    [[nodiscard]] bool designEmpty() const;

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
    StringLoader* m_strings; // a pointer, so that undo can assign a whole model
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

// The page's controls by id. A line's controls are the first id of their column plus the
// line (0 to 7); the column headings are FormFirstHeading plus the column.
inline constexpr int FormNameList = 451;
inline constexpr int FormFontSizeList = 452;
inline constexpr int FormEscList = 453;
inline constexpr int FormNextList = 454;
inline constexpr int FormLookupFileList = 455;
inline constexpr int FormNoMatchList = 456;
inline constexpr int FormRecordList = 457;
inline constexpr int FormResetButton = 210;
inline constexpr int FormNameLabel = 901;
inline constexpr int FormEscLabel = 902;
inline constexpr int FormLookupFileLabel = 903;
inline constexpr int FormFontSizeLabel = 904;
inline constexpr int FormNextLabel = 905;
inline constexpr int FormNoMatchLabel = 906;
inline constexpr int FormFirstHeading = 907; // to 914
inline constexpr int FormRecordLabel = 915;  // keeps its built-in text in every language
inline constexpr int FormFirstDataTypeList = 401;
inline constexpr int FormFirstPromptEdit = 301;
inline constexpr int FormFirstInputSourceList = 411;
inline constexpr int FormFirstMinLengthEdit = 311;
inline constexpr int FormFirstMaxLengthEdit = 321;
inline constexpr int FormFirstLookupList = 421;
inline constexpr int FormFirstMoreButton = 201;
// Texts of the page that are no control's: what OK corrected.
inline constexpr int FormCorrectionsText = 1001;
inline constexpr int FormMinCorrectedText = 1002;
// The page's commands on its lines and forms (its context menu and shortcuts).
inline constexpr int FormInsertLineText = 1003;
inline constexpr int FormDeleteLineText = 1004;
inline constexpr int FormMoveUpText = 1005;
inline constexpr int FormMoveDownText = 1006;
inline constexpr int FormCopyToText = 1007;
// Where to begin, on a design whose forms have no line yet.
inline constexpr int FormStartHintText = 1008;

// Control 0 is the tab title.
inline constexpr auto FormPageLabels = std::to_array<PackLabel>({
    {CaptionControl, 51, "Form"},
    {FormNameLabel, 52, "Name :"},
    {FormEscLabel, 53, "Esc  :"},
    {FormLookupFileLabel, 54, "Lookup file :"},
    {FormFontSizeLabel, 55, "Font size:"},
    {FormNextLabel, 56, "Next :"},
    {FormNoMatchLabel, 57, "No match action :"},
    {FormFirstHeading + 0, 58, "Line"},
    {FormFirstHeading + 1, 59, "Data type"},
    {FormFirstHeading + 2, 60, "Prompt"},
    {FormFirstHeading + 3, 61, "Input source"},
    {FormFirstHeading + 4, 62, "Min length"},
    {FormFirstHeading + 5, 63, "Max length"},
    {FormFirstHeading + 6, 64, "Lookup"},
    {FormFirstHeading + 7, 65, "Properties"},
    {FormFirstMoreButton + 0, 66, "more..."},
    {FormFirstMoreButton + 1, 66, "more..."},
    {FormFirstMoreButton + 2, 66, "more..."},
    {FormFirstMoreButton + 3, 66, "more..."},
    {FormFirstMoreButton + 4, 66, "more..."},
    {FormFirstMoreButton + 5, 66, "more..."},
    {FormFirstMoreButton + 6, 66, "more..."},
    {FormFirstMoreButton + 7, 66, "more..."},
    {FormResetButton, 811, "Reset"},
    {FormCorrectionsText, 2054, "OK corrected these values:"},
    {FormMinCorrectedText, 2055, "Form %1, line %2: Min length %3 became %4, the Max length."},
    {FormInsertLineText, 2085, "Insert line"},
    {FormDeleteLineText, 2086, "Delete line"},
    {FormMoveUpText, 2087, "Move line up"},
    {FormMoveDownText, 2088, "Move line down"},
    {FormCopyToText, 2089, "Copy form to %1"},
    {FormStartHintText, 2095, "Choose a data type for line 1 to begin."},
});

} // namespace appgen
