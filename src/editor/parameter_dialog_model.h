// The eighteen symbology parameter dialogs as data: each dialog is a table of its controls
// and the barcode fields they edit (editor/parameter_dialog_tables.h), and one model runs
// any of them. A new dialog is a new table, not a new class.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/language_pack.h"
#include "base/string_ids.h"
#include "editor/character_grid_model.h"
#include "template/application_template.h"

namespace appgen {

class StringLoader;

// A field of the barcode block by its name in BarcodeFields; a misspelt name fails to compile.
[[nodiscard]] consteval BarcodeField barcodeField(std::string_view name) {
    for (const auto& f : BarcodeFields)
        if (f.name == name) return f;
    throw "no barcode field of that name";
}

// A check box bound to a one-bit field.
struct CheckOption {
    int control;
    BarcodeField field;
    bool inverted = false; // ticked while the bit is 0
    int enabledBy = 0;     // a check box of the same dialog that must be ticked, 0 for none
};

// How the buttons of a radio group map to the stored value.
enum class RadioMapping : std::uint8_t {
    Index,    // button i stores i; a stored value without a button selects none
    Inverted, // one bit: the first button stores 1, the second 0
    Codabar,  // the first button clears `field` and `second`; button i > 0 sets `field` and
              // stores i - 1 in `second`
};

struct RadioGroupOption {
    int group; // the group box, 0 when the buttons have none
    std::span<const int> buttons;
    BarcodeField field;
    RadioMapping mapping = RadioMapping::Index;
    BarcodeField second{};
};

// A drop-down list whose selected index is the field's value.
struct ListOption {
    int control;
    int label; // the static text before it
    BarcodeField field;
    std::span<const StringId> items;
};

// The two length edits 301 (upper) and 302 (lower) with their labels 501 and 502, whose texts
// follow the mode radio group (button 0 fixed lengths, button 1 maximum and minimum).
struct LengthOption {
    std::size_t modeGroup; // index into the dialog's radio groups
    BarcodeField first;    // bits 6-0 of the first byte
    BarcodeField second;   // the second byte
    bool numberOnly;       // digits only may be typed (the MSI edits take any text)
};

// Values of the terminal settings that a dialog edits besides its barcode bits.
enum class TerminalCodes : std::uint8_t {
    None,
    FieldSeparatorReplacement, // edit 301: one character, 0 for none
    Gs1Codes,                  // grid fields 301 (AI mark) and 302 (field separator)
};

struct ParameterDialogTable {
    std::string_view templateName{};
    std::span<const PackLabel> labels{}; // caption (control 0), controls, OK and Cancel
    std::span<const CheckOption> checks{};
    std::span<const RadioGroupOption> radios{};
    std::span<const ListOption> lists{};
    std::optional<LengthOption> length{};
    TerminalCodes terminalCodes = TerminalCodes::None;
    std::string_view checkGroup{}; // fixed group titles, empty when the controls have none
    std::string_view editGroup{};
};

// The dialogs' controls by id. Check boxes, radio buttons and groups are numbered in each
// dialog's order from the first id of their kind (the tables below name what each one is).
inline constexpr int FirstParameterCheck = 101;
inline constexpr int FirstParameterRadio = 151;
inline constexpr int FirstParameterGroup = 901;
// The radios of the 25 dialogs' length qualification, and of the MSI dialog's.
inline constexpr int FixedLengthRadio = 154;
inline constexpr int MaxMinLengthRadio = 155;
inline constexpr int MsiFixedLengthRadio = 157;
inline constexpr int MsiMaxMinLengthRadio = 158;
// Code 39's security level and its label; EAN 8's box that depends on the first one.
inline constexpr int SecurityLevelList = 1018;
inline constexpr int SecurityLevelLabel = 1017;
inline constexpr int Gtin13Check = 1021;
inline constexpr int UpperLengthEdit = 301;
inline constexpr int LowerLengthEdit = 302;
inline constexpr int UpperLengthLabel = 501;
inline constexpr int LowerLengthLabel = 502;
// Controls 501 and 502 show these texts in fixed-length mode; the ids only name the rows.
inline constexpr int FixedLength1Label = 1501;
inline constexpr int FixedLength2Label = 1502;
inline constexpr int ReplacementEdit = 301;
inline constexpr int AiMarkField = 301;
inline constexpr int SeparatorField = 302;
inline constexpr std::string_view ReplacementLabel = "Field Separator Replacement :";
inline constexpr int AiMarkLabel = 1017;
inline constexpr int SeparatorLabel = 1019;

enum class ParameterDialog : std::uint8_t {
    Code39,
    ItalianPharmacode,
    FrenchPharmacode,
    Industrial25,
    Interleaved25,
    Matrix25,
    Codabar,
    Msi,
    Plessey,
    Upce,
    Ean8,
    Ean13,
    Telepen,
    Databar14,
    DatabarLimited,
    DatabarExpanded,
    Gs1128,
    Gs1Formatting,
    Count
};
inline constexpr std::size_t ParameterDialogCount = std::size_t(ParameterDialog::Count);

// The Barcode page's button that opens a dialog (ParameterDialogButtons).
[[nodiscard]] std::optional<ParameterDialog> dialogForButton(int button);

// ---- Reading and writing the bound bits ----

// One state per check, in table order; writing changes only the listed bits.
[[nodiscard]] std::vector<bool> readChecks(std::span<const CheckOption> checks,
                                           const BarcodeSettings& settings);
void writeChecks(std::span<const CheckOption> checks, const std::vector<bool>& on,
                 BarcodeSettings& settings);

// The selected button's index, or -1 when the stored value has no button.
[[nodiscard]] int readRadio(const RadioGroupOption& group, const BarcodeSettings& settings);
// Stores the choice of button `index`; -1 (none selected) leaves the fields as they are.
void writeRadio(const RadioGroupOption& group, int index, BarcodeSettings& settings);

// ---- The length qualification of the Industrial, Interleaved, Matrix 25 and MSI dialogs ----

struct StoredLengths {
    std::uint8_t first;
    std::uint8_t second;
    friend bool operator==(const StoredLengths&, const StoredLengths&) = default;
};

class LengthQualificationModel {
  public:
    // The edits start with the stored values, as if typed.
    LengthQualificationModel(unsigned first, unsigned second);

    // Upper edit: a number sets the first length (held to 127 while the edit keeps what was
    // typed); any other text sets 127 and shows "127" (an empty edit stays empty).
    std::string editFirst(std::string_view text);
    // Lower edit: a number sets the second length; any other text sets 1 and shows "1".
    std::string editSecond(std::string_view text);

    [[nodiscard]] const std::string& firstText() const { return m_firstText; }
    [[nodiscard]] const std::string& secondText() const { return m_secondText; }
    [[nodiscard]] unsigned firstLength() const { return m_first; }
    [[nodiscard]] unsigned secondLength() const { return m_second; }

    // The lengths OK stores: the first 1 to 127, the second 1 to the first.
    [[nodiscard]] StoredLengths stored() const;

  private:
    unsigned m_first = 0;
    unsigned m_second = 0;
    std::string m_firstText;
    std::string m_secondText;
};

// ---- One model for every parameter dialog ----

class ParameterDialogModel {
  public:
    // Opening: loads every control from the template; lists are filled afresh through the
    // loader, texts follow the active language pack.
    ParameterDialogModel(ParameterDialog dialog, const ApplicationTemplate& tmpl,
                         StringLoader& strings, const LanguageState& language);

    struct Check {
        int control;
        std::string text;
        bool checked;
        bool enabled;
    };
    struct Radio {
        int control;
        std::string text;
    };
    struct RadioGroup {
        int group; // 0 when the buttons have no group box
        std::string title;
        std::vector<Radio> buttons;
        int selected; // index into buttons, -1 for none
    };
    struct List {
        int control;
        int labelControl;
        std::string label;
        std::vector<std::string> items;
        int selected;
    };
    struct Length {
        std::string upperLabel; // control 501
        std::string lowerLabel; // control 502
        std::string upperText;  // edit 301
        std::string lowerText;  // edit 302
        bool numberOnly;
    };
    struct Edit {
        int control;
        std::string label;
        std::string text;
        std::size_t limit; // characters that may be typed; 0 for a grid field
        bool gridField;    // a click opens the character grid; typing changes nothing
    };
    struct View {
        std::string caption;
        std::string ok;
        std::string cancel;
        std::string checkGroup;
        std::vector<Check> checks;
        std::vector<RadioGroup> radioGroups; // the length mode group included
        std::vector<List> lists;
        std::optional<Length> length;
        std::string editGroup;
        std::vector<Edit> edits;
    };

    [[nodiscard]] ParameterDialog dialog() const { return m_dialog; }
    [[nodiscard]] const ParameterDialogTable& table() const;
    [[nodiscard]] View view() const;

    // A click on a check box; a disabled one (EAN 8's 1021 while 101 is unticked) ignores it.
    void toggleCheck(int control);
    void chooseRadio(int control);
    void chooseListItem(int control, int index);
    // Edits 301 and 302: returns the text the edit must show after its correction.
    std::string editText(int control, std::string_view text);

    // The grid fields of the GS1 Formatting dialog (capacity 2).
    [[nodiscard]] CharacterGridModel openGrid(int control) const;
    void acceptGrid(int control, const CharacterGridModel& grid);

    // OK: writes every control into its field at once; only the dialog's own bits change.
    // Cancel is dropping the model.
    void commit(ApplicationTemplate& tmpl) const;

  private:
    [[nodiscard]] std::string label(int control) const;
    [[nodiscard]] bool lengthMaxMin() const;

    ParameterDialog m_dialog;
    const LanguageState& m_language;
    std::vector<bool> m_checks;
    std::vector<int> m_radios;
    std::vector<std::vector<std::string>> m_listItems;
    std::vector<int> m_lists;
    std::optional<LengthQualificationModel> m_length;
    std::string m_replacement;
    std::array<std::uint8_t, 2> m_aiMark{};
    std::array<std::uint8_t, 2> m_separator{};
};

} // namespace appgen
