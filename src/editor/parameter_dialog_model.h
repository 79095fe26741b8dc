// The eighteen symbology parameter dialogs as data: each dialog is a table of its controls
// and the barcode fields they edit, and one model runs any of them. A new dialog is a new
// table, not a new class.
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

// ---- The dialogs' control texts, by control, with the pack ids that replace them ----

namespace detail {

// The three 25 dialogs share their controls; only the pack ids differ.
constexpr std::array<PackLabel, 16> lengthDialogLabels(int base, std::string_view caption) {
    return {{
        {CaptionControl, base, caption},
        {901, base + 1, "Start/Stop Selection"},
        {151, base + 2, "Industrial 25"},
        {152, base + 3, "Interleaved 25"},
        {153, base + 4, "Matrix 25"},
        {101, base + 5, "Verify Checksum"},
        {102, base + 6, "Transmit Checksum"},
        {902, base + 7, "Length Qualification"},
        {154, base + 8, "Fixed Length"},
        {155, base + 9, "Max / Min Length"},
        {UpperLengthLabel, base + 10, "Max Length :"},
        {LowerLengthLabel, base + 11, "Min Length :"},
        {FixedLength1Label, base + 12, "Fixed Length 1:"},
        {FixedLength2Label, base + 13, "Fixed Length 2:"},
        {OkButton, 809, "OK"},
        {CancelButton, 810, "Cancel"},
    }};
}

constexpr std::array<PackLabel, 6> databarDialogLabels(int base, std::string_view caption) {
    return {{
        {CaptionControl, base, caption},
        {101, base + 1, "Transmit Code ID"},
        {102, base + 2, "Transmit Application ID"},
        {103, base + 3, "Transmit Check Digit"},
        {OkButton, 809, "OK"},
        {CancelButton, 810, "Cancel"},
    }};
}

} // namespace detail

inline constexpr std::array<PackLabel, 8> Code39DialogLabels{{
    {CaptionControl, 361, "Code 39 Parameters"},
    {101, 362, "Transmit Start/Stop"},
    {102, 363, "Verify Checksum"},
    {103, 364, "Transmit Checksum"},
    {104, 365, "Code 39 Full ASCII"},
    {1017, 1735, "Security Level :"},
    {OkButton, 809, "OK"},
    {CancelButton, 810, "Cancel"},
}};

inline constexpr std::array<PackLabel, 4> ItalianPharmacodeDialogLabels{{
    {CaptionControl, 371, "Italian Pharmacode Parameters"},
    {101, 372, "Transmit Checksum"},
    {OkButton, 809, "OK"},
    {CancelButton, 810, "Cancel"},
}};

inline constexpr std::array<PackLabel, 4> FrenchPharmacodeDialogLabels{{
    {CaptionControl, 381, "French Pharmacode Parameters"},
    {101, 382, "Transmit Checksum"},
    {OkButton, 809, "OK"},
    {CancelButton, 810, "Cancel"},
}};

inline constexpr auto Industrial25DialogLabels =
    detail::lengthDialogLabels(391, "Industrial 25 Parameters");
inline constexpr auto Interleaved25DialogLabels =
    detail::lengthDialogLabels(411, "Interleaved 25 Parameters");
inline constexpr auto Matrix25DialogLabels =
    detail::lengthDialogLabels(431, "Matrix 25 Parameters");

inline constexpr std::array<PackLabel, 9> CodabarDialogLabels{{
    {CaptionControl, 451, "Codabar Parameters"},
    {901, 452, "Start/Stop Character"},
    {151, 453, "None"},
    {152, 454, "abcd / abcd"},
    {153, 455, "abcd / tn*e"},
    {154, 456, "ABCD / ABCD"},
    {155, 457, "ABCD / TN*E"},
    {OkButton, 809, "OK"},
    {CancelButton, 810, "Cancel"},
}};

inline constexpr std::array<PackLabel, 18> MsiDialogLabels{{
    {CaptionControl, 471, "MSI Parameters"},
    {901, 472, "Checksum Verification"},
    {151, 473, "Single Modulo 10"},
    {152, 474, "Double Modulo 10"},
    {153, 475, "Modulo 11 && 10"},
    {902, 476, "Checksum Transmission"},
    {154, 477, "Last digit not transmitted"},
    {155, 478, "Transmitted"},
    {156, 479, "Last 2 digits not transmitted"},
    {903, 480, "Length Qualification"},
    {157, 481, "Fixed Length"},
    {158, 482, "Max / Min Length"},
    {UpperLengthLabel, 483, "Max Length :"},
    {LowerLengthLabel, 484, "Min Length :"},
    {FixedLength1Label, 485, "Fixed Length 1:"},
    {FixedLength2Label, 486, "Fixed Length 2:"},
    {OkButton, 809, "OK"},
    {CancelButton, 810, "Cancel"},
}};

inline constexpr std::array<PackLabel, 5> PlesseyDialogLabels{{
    {CaptionControl, 491, "Plessey Parameters"},
    {101, 492, "Convert to UK Plessey"},
    {102, 493, "Transmit Checksum"},
    {OkButton, 809, "OK"},
    {CancelButton, 810, "Cancel"},
}};

inline constexpr std::array<PackLabel, 6> UpceDialogLabels{{
    {CaptionControl, 501, "UPCE Parameters"},
    {101, 502, "Convert to UPCA"},
    {102, 503, "Transmit System Number"},
    {103, 504, "Transmit Checksum"},
    {OkButton, 809, "OK"},
    {CancelButton, 810, "Cancel"},
}};

inline constexpr std::array<PackLabel, 6> Ean8DialogLabels{{
    {CaptionControl, 511, "EAN 8 Parameters"},
    {101, 512, "Convert to EAN13"},
    {1021, 529, "GTIN-13 for EAN 13"},
    {102, 513, "Transmit Checksum"},
    {OkButton, 809, "OK"},
    {CancelButton, 810, "Cancel"},
}};

inline constexpr std::array<PackLabel, 10> Ean13DialogLabels{{
    {CaptionControl, 521, "EAN 13 and UPCA Parameters"},
    {101, 522, "ISBN Conversion"},
    {102, 523, "ISSN Conversion"},
    {103, 524, "Transmit Checksum"},
    {104, 525, "Transmit UPCA System Number"},
    {105, 526, "Transmit UPCA Checksum"},
    {106, 527, "Convert UPCA to EAN 13"},
    {107, 528, "GTIN-14 for EAN 13"},
    {OkButton, 809, "OK"},
    {CancelButton, 810, "Cancel"},
}};

inline constexpr std::array<PackLabel, 5> TelepenDialogLabels{{
    {CaptionControl, 541, "Telepen Parameters"},
    {151, 542, "Original Telepen  (Numeric)"},
    {152, 543, "AIM Telepen  (Full ASCII)"},
    {OkButton, 809, "OK"},
    {CancelButton, 810, "Cancel"},
}};

inline constexpr auto Databar14DialogLabels =
    detail::databarDialogLabels(551, "GS1 Databar-14 Parameters");
inline constexpr auto DatabarLimitedDialogLabels =
    detail::databarDialogLabels(561, "GS1 Databar Limited Parameters");

inline constexpr std::array<PackLabel, 4> DatabarExpandedDialogLabels{{
    {CaptionControl, 571, "GS1 Databar Expanded Parameters"},
    {101, 572, "Transmit Code ID"},
    {OkButton, 809, "OK"},
    {CancelButton, 810, "Cancel"},
}};

// The label of edit 301 has no pack id: it is ReplacementLabel in every language.
inline constexpr std::array<PackLabel, 4> Gs1128DialogLabels{{
    {CaptionControl, 581, "GS1-128 Parameters"},
    {101, 582, "Transmit Code ID"},
    {OkButton, 809, "OK"},
    {CancelButton, 810, "Cancel"},
}};

inline constexpr std::array<PackLabel, 7> Gs1FormattingDialogLabels{{
    {CaptionControl, 1743, "GS1 Formatting Parameters"},
    {101, 1738, "GS1-128 (EAN128)"},
    {102, 1739, "GS1 DataBar Family"},
    {AiMarkLabel, 1740, "Application ID Mark :"},
    {SeparatorLabel, 1741, "Field Separator :"},
    {OkButton, 809, "OK"},
    {CancelButton, 810, "Cancel"},
}};

// ---- The controls of each dialog and the fields they edit ----

namespace detail {

inline constexpr int StartStopButtons[] = {151, 152, 153};
inline constexpr int LengthModeButtons[] = {154, 155};
inline constexpr int CodabarButtons[] = {151, 152, 153, 154, 155};
inline constexpr int MsiVerifyButtons[] = {151, 152, 153};
inline constexpr int MsiTransmitButtons[] = {154, 155, 156};
inline constexpr int MsiLengthModeButtons[] = {157, 158};
inline constexpr int TelepenButtons[] = {151, 152};
inline constexpr StringId SecurityLevels[] = {StringId::SecurityHigh, StringId::SecurityNormal};

inline constexpr CheckOption Code39Checks[] = {
    {101, barcodeField("code39StartStop")},
    {102, barcodeField("code39VerifyChecksum")},
    {103, barcodeField("code39TransmitChecksum")},
    {104, barcodeField("code39FullAscii")},
};
inline constexpr ListOption Code39Lists[] = {
    {1018, 1017, barcodeField("code39SecurityLevel"), SecurityLevels},
};
inline constexpr CheckOption ItalianPharmacodeChecks[] = {
    {101, barcodeField("italianPharmacodeTransmitChecksum")},
};
inline constexpr CheckOption FrenchPharmacodeChecks[] = {
    {101, barcodeField("frenchPharmacodeTransmitChecksum")},
};

inline constexpr CheckOption Industrial25Checks[] = {
    {101, barcodeField("industrial25VerifyChecksum")},
    {102, barcodeField("industrial25TransmitChecksum")},
};
inline constexpr RadioGroupOption Industrial25Radios[] = {
    {901, StartStopButtons, barcodeField("industrial25StartStop")},
    {902, LengthModeButtons, barcodeField("industrial25LengthMaxMinMode")},
};
inline constexpr CheckOption Interleaved25Checks[] = {
    {101, barcodeField("interleaved25VerifyChecksum")},
    {102, barcodeField("interleaved25TransmitChecksum")},
};
inline constexpr RadioGroupOption Interleaved25Radios[] = {
    {901, StartStopButtons, barcodeField("interleaved25StartStop")},
    {902, LengthModeButtons, barcodeField("interleaved25LengthMaxMinMode")},
};
inline constexpr CheckOption Matrix25Checks[] = {
    {101, barcodeField("matrix25VerifyChecksum")},
    {102, barcodeField("matrix25TransmitChecksum")},
};
inline constexpr RadioGroupOption Matrix25Radios[] = {
    {901, StartStopButtons, barcodeField("matrix25StartStop")},
    {902, LengthModeButtons, barcodeField("matrix25LengthMaxMinMode")},
};

inline constexpr RadioGroupOption CodabarRadios[] = {
    {901, CodabarButtons, barcodeField("codabarTransmitStartStop"), RadioMapping::Codabar,
     barcodeField("codabarStartStopFormat")},
};

inline constexpr RadioGroupOption MsiRadios[] = {
    {901, MsiVerifyButtons, barcodeField("msiChecksumVerify")},
    {902, MsiTransmitButtons, barcodeField("msiChecksumTransmit")},
    {903, MsiLengthModeButtons, barcodeField("msiLengthMaxMinMode")},
};

inline constexpr CheckOption PlesseyChecks[] = {
    {101, barcodeField("plesseyToUkPlessey")},
    {102, barcodeField("plesseyTransmitChecksum")},
};
inline constexpr CheckOption UpceChecks[] = {
    {101, barcodeField("upceToUpca")},
    {102, barcodeField("upceTransmitSystemNumber")},
    {103, barcodeField("upceTransmitChecksum")},
};
inline constexpr CheckOption Ean8Checks[] = {
    {101, barcodeField("ean8ToEan13")},
    {1021, barcodeField("ean8Gtin13"), false, 101},
    {102, barcodeField("ean8TransmitChecksum")},
};
inline constexpr CheckOption Ean13Checks[] = {
    {101, barcodeField("isbnConversion")},        {102, barcodeField("issnConversion")},
    {103, barcodeField("ean13TransmitChecksum")}, {104, barcodeField("upcaTransmitSystemNumber")},
    {105, barcodeField("upcaTransmitChecksum")},  {106, barcodeField("upcaToEan13")},
    {107, barcodeField("ean13Gtin14")},
};
inline constexpr RadioGroupOption TelepenRadios[] = {
    {0, TelepenButtons, barcodeField("telepenOriginal"), RadioMapping::Inverted},
};
inline constexpr CheckOption Databar14Checks[] = {
    {101, barcodeField("databar14CodeId")},
    {102, barcodeField("databar14ApplicationId")},
    {103, barcodeField("databar14CheckDigit")},
};
inline constexpr CheckOption DatabarLimitedChecks[] = {
    {101, barcodeField("databarLimitedCodeId")},
    {102, barcodeField("databarLimitedApplicationId")},
    {103, barcodeField("databarLimitedCheckDigit")},
};
inline constexpr CheckOption DatabarExpandedChecks[] = {
    {101, barcodeField("databarExpandedCodeId")},
};
// The box says "Transmit Code ID"; the bit says the Code ID is suppressed.
inline constexpr CheckOption Gs1128Checks[] = {
    {101, barcodeField("gs1128CodeIdSuppressed"), true},
};
inline constexpr CheckOption Gs1FormattingChecks[] = {
    {101, barcodeField("gs1128Formatting")},
    {102, barcodeField("gs1DatabarFormatting")},
};

} // namespace detail

// Indexed by ParameterDialog.
inline constexpr std::array<ParameterDialogTable, ParameterDialogCount> ParameterDialogTables{{
    {.templateName = "CODE39DLG",
     .labels = Code39DialogLabels,
     .checks = detail::Code39Checks,
     .lists = detail::Code39Lists},
    {.templateName = "ITALYPHARMADLG",
     .labels = ItalianPharmacodeDialogLabels,
     .checks = detail::ItalianPharmacodeChecks},
    {.templateName = "FRENCHPHARMADLG",
     .labels = FrenchPharmacodeDialogLabels,
     .checks = detail::FrenchPharmacodeChecks},
    {.templateName = "INDUSTRIAL25DLG",
     .labels = Industrial25DialogLabels,
     .checks = detail::Industrial25Checks,
     .radios = detail::Industrial25Radios,
     .length = LengthOption{1, barcodeField("industrial25LengthFirst"),
                            barcodeField("industrial25LengthSecond"), true}},
    {.templateName = "INTERLEAVE25DLG",
     .labels = Interleaved25DialogLabels,
     .checks = detail::Interleaved25Checks,
     .radios = detail::Interleaved25Radios,
     .length = LengthOption{1, barcodeField("interleaved25LengthFirst"),
                            barcodeField("interleaved25LengthSecond"), true}},
    {.templateName = "MATRIX25DLG",
     .labels = Matrix25DialogLabels,
     .checks = detail::Matrix25Checks,
     .radios = detail::Matrix25Radios,
     .length = LengthOption{1, barcodeField("matrix25LengthFirst"),
                            barcodeField("matrix25LengthSecond"), true}},
    {.templateName = "CODABARDLG", .labels = CodabarDialogLabels, .radios = detail::CodabarRadios},
    {.templateName = "MSIDLG",
     .labels = MsiDialogLabels,
     .radios = detail::MsiRadios,
     .length =
         LengthOption{2, barcodeField("msiLengthFirst"), barcodeField("msiLengthSecond"), false}},
    {.templateName = "PLESSEYDLG", .labels = PlesseyDialogLabels, .checks = detail::PlesseyChecks},
    {.templateName = "UPCEDLG", .labels = UpceDialogLabels, .checks = detail::UpceChecks},
    {.templateName = "EAN8DLG", .labels = Ean8DialogLabels, .checks = detail::Ean8Checks},
    {.templateName = "EAN13DLG", .labels = Ean13DialogLabels, .checks = detail::Ean13Checks},
    {.templateName = "TELEPENDLG", .labels = TelepenDialogLabels, .radios = detail::TelepenRadios},
    {.templateName = "RSS14DLG",
     .labels = Databar14DialogLabels,
     .checks = detail::Databar14Checks},
    {.templateName = "RSS14LIMITEDDLG",
     .labels = DatabarLimitedDialogLabels,
     .checks = detail::DatabarLimitedChecks},
    {.templateName = "RSS14EXPANDEDDLG",
     .labels = DatabarExpandedDialogLabels,
     .checks = detail::DatabarExpandedChecks},
    {.templateName = "EAN128DLG",
     .labels = Gs1128DialogLabels,
     .checks = detail::Gs1128Checks,
     .terminalCodes = TerminalCodes::FieldSeparatorReplacement},
    {.templateName = "GS1FORMAT_DLG",
     .labels = Gs1FormattingDialogLabels,
     .checks = detail::Gs1FormattingChecks,
     .terminalCodes = TerminalCodes::Gs1Codes,
     .checkGroup = "Applicable Code Type",
     .editGroup = "Data Editing"},
}};

[[nodiscard]] constexpr const ParameterDialogTable& parameterDialogTable(ParameterDialog d) {
    return ParameterDialogTables[std::size_t(d)];
}

// The Barcode page's "more..." buttons (201 to 216, 218) and "GS1 Formatting" (219).
struct ParameterDialogButton {
    int button;
    ParameterDialog dialog;
};
inline constexpr std::array<ParameterDialogButton, ParameterDialogCount> ParameterDialogButtons{{
    {201, ParameterDialog::Code39},
    {202, ParameterDialog::ItalianPharmacode},
    {203, ParameterDialog::FrenchPharmacode},
    {204, ParameterDialog::Industrial25},
    {205, ParameterDialog::Interleaved25},
    {206, ParameterDialog::Matrix25},
    {207, ParameterDialog::Codabar},
    {208, ParameterDialog::Msi},
    {209, ParameterDialog::Plessey},
    {210, ParameterDialog::Upce},
    {211, ParameterDialog::Ean8},
    {212, ParameterDialog::Ean13},
    {213, ParameterDialog::Telepen},
    {214, ParameterDialog::Databar14},
    {215, ParameterDialog::DatabarLimited},
    {216, ParameterDialog::DatabarExpanded},
    {218, ParameterDialog::Gs1128},
    {219, ParameterDialog::Gs1Formatting},
}};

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
    [[nodiscard]] const ParameterDialogTable& table() const {
        return parameterDialogTable(m_dialog);
    }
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
