// The tables of the eighteen symbology parameter dialogs: each dialog's control texts with
// the pack ids that replace them, the controls with the barcode fields they edit, and the
// Barcode page's buttons that open them.
#pragma once

#include <array>
#include <cstddef>

#include "editor/parameter_dialog_model.h"

namespace appgen {

// ---- The dialogs' control texts, by control, with the pack ids that replace them ----

namespace detail {

// The three 25 dialogs share their controls; only the pack ids differ.
constexpr std::array<PackLabel, 16> lengthDialogLabels(int base, std::string_view caption) {
    // Each 25 dialog takes fourteen consecutive pack ids starting at base, so an offset changed
    // here changes all three dialogs. With base 391 the caption is 391, "Max Length :" is 401 and
    // "Fixed Length 1:" is 403. OK and Cancel stay at 809 and 810, the ids every dialog uses.
    // Labels 501 and 502 each need two texts, one per length mode; since a row is named by one
    // control id, the fixed-length texts sit under 1501 and 1502.
    return {{
        {CaptionControl, base, caption},
        {901, base + 1, "Start/Stop Selection"},
        {151, base + 2, "Industrial 25"},
        {152, base + 3, "Interleaved 25"},
        {153, base + 4, "Matrix 25"},
        {101, base + 5, "Verify Checksum"},
        {102, base + 6, "Transmit Checksum"},
        {902, base + 7, "Length Qualification"},
        {FixedLengthRadio, base + 8, "Fixed Length"},
        {MaxMinLengthRadio, base + 9, "Max / Min Length"},
        {UpperLengthLabel, base + 10, "Max Length :"},
        {LowerLengthLabel, base + 11, "Min Length :"},
        {FixedLength1Label, base + 12, "Fixed Length 1:"},
        {FixedLength2Label, base + 13, "Fixed Length 2:"},
        {OkButton, 809, "OK"},
        {CancelButton, 810, "Cancel"},
    }};
}

// Shared by the two DataBar dialogs that have the same three check boxes; each takes four
// consecutive ids from base, for example 551 to 554. The Expanded dialog has only the Code ID box
// and therefore a table of its own.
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

// The security level label has pack id 1735, outside the run 361 to 365 of the other texts, so an
// id cannot be worked out from a row's position. The entries of the list itself are not here: they
// are StringIds in SecurityLevels.
inline constexpr std::array<PackLabel, 8> Code39DialogLabels{{
    {CaptionControl, 361, "Code 39 Parameters"},
    {101, 362, "Transmit Start/Stop"},
    {102, 363, "Verify Checksum"},
    {103, 364, "Transmit Checksum"},
    {104, 365, "Code 39 Full ASCII"},
    {SecurityLevelLabel, 1735, "Security Level :"},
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

// Uses pack ids 391 to 404.
inline constexpr auto Industrial25DialogLabels =
    detail::lengthDialogLabels(391, "Industrial 25 Parameters");
// Uses pack ids 411 to 424.
inline constexpr auto Interleaved25DialogLabels =
    detail::lengthDialogLabels(411, "Interleaved 25 Parameters");
// Uses pack ids 431 to 444. The last one, 444, is the "Fixed Length 2:" text.
inline constexpr auto Matrix25DialogLabels =
    detail::lengthDialogLabels(431, "Matrix 25 Parameters");

// Radio ids 154 and 155 are start/stop formats here, while in the 25 dialogs the same numbers are
// the length mode buttons. Control ids are unique only within one dialog, so a label must be
// looked up in its own dialog's table.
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

// Buttons 154 and 155 belong to checksum transmission here, which is why the length mode buttons
// have their own constants, 157 and 158. In "Modulo 11 && 10" the doubled ampersand is the usual
// escape in Windows control texts, where a single one would mark a shortcut key.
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
    {MsiFixedLengthRadio, 481, "Fixed Length"},
    {MsiMaxMinLengthRadio, 482, "Max / Min Length"},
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

// The GTIN-13 box has pack id 529, which follows the EAN 13 dialog's run of 521 to 528 and not
// this dialog's 511 to 513. A new EAN 13 text therefore cannot simply take the next number.
inline constexpr std::array<PackLabel, 6> Ean8DialogLabels{{
    {CaptionControl, 511, "EAN 8 Parameters"},
    {101, 512, "Convert to EAN13"},
    {Gtin13Check, 529, "GTIN-13 for EAN 13"},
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

// There is no row for a group title, because the Telepen radio group has group 0, meaning no group
// box.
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

// The caption has the highest id of this run, 1743, and not the first as in the other dialogs.
// Control 1017 is the AI mark label here but the security level label in Code 39. The two group
// titles have no pack ids; they are fixed texts in the dialog's checkGroup and editGroup.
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

// Under RadioMapping::Index a button's position is the stored value: 151 stores 0, 152 stores 1
// and 153 stores 2. Reordering these ids would change the meaning of templates already saved. The
// arrays have names at namespace scope because the option structs keep only a span, which needs
// storage that outlives it.
inline constexpr int StartStopButtons[] = {151, 152, 153};
// Fixed length must come first: the length labels take button 0 as fixed and button 1 as maximum
// and minimum, and the position is also the value stored in the LengthMaxMinMode bit.
inline constexpr int LengthModeButtons[] = {FixedLengthRadio, MaxMinLengthRadio};
// "None" must stay first, because the Codabar mapping gives button 0 the meaning of nothing
// transmitted. The others store their position less one as the format, so 152 to 155 store 0 to 3.
inline constexpr int CodabarButtons[] = {151, 152, 153, 154, 155};
inline constexpr int MsiVerifyButtons[] = {151, 152, 153};
// Positions count from the start of the array and not from 151, so button 154 stores 0 and 156
// stores 2.
inline constexpr int MsiTransmitButtons[] = {154, 155, 156};
inline constexpr int MsiLengthModeButtons[] = {MsiFixedLengthRadio, MsiMaxMinLengthRadio};
inline constexpr int TelepenButtons[] = {151, 152};
// The list index is the stored value: 0 is high and 1 is normal. New levels belong at the end, or
// stored values would select another entry.
inline constexpr StringId SecurityLevels[] = {StringId::SecurityHigh, StringId::SecurityNormal};

// Check states travel as a vector in this row order, so readChecks and writeChecks must be given
// the same table. A field name is resolved while compiling, and an unknown one stops the build.
inline constexpr CheckOption Code39Checks[] = {
    {101, barcodeField("code39StartStop")},
    {102, barcodeField("code39VerifyChecksum")},
    {103, barcodeField("code39TransmitChecksum")},
    {104, barcodeField("code39FullAscii")},
};
inline constexpr ListOption Code39Lists[] = {
    {SecurityLevelList, SecurityLevelLabel, barcodeField("code39SecurityLevel"), SecurityLevels},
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
// The length mode group must stay at position 1, because the dialog's LengthOption refers to it by
// that index. The start/stop group uses the default Index mapping, so a stored value of 3 or more
// has no button and reads as -1.
inline constexpr RadioGroupOption Industrial25Radios[] = {
    {901, StartStopButtons, barcodeField("industrial25StartStop")},
    {902, LengthModeButtons, barcodeField("industrial25LengthMaxMinMode")},
};
inline constexpr CheckOption Interleaved25Checks[] = {
    {101, barcodeField("interleaved25VerifyChecksum")},
    {102, barcodeField("interleaved25TransmitChecksum")},
};
// Position 1 is again the length mode, as this dialog's LengthOption expects.
inline constexpr RadioGroupOption Interleaved25Radios[] = {
    {901, StartStopButtons, barcodeField("interleaved25StartStop")},
    {902, LengthModeButtons, barcodeField("interleaved25LengthMaxMinMode")},
};
inline constexpr CheckOption Matrix25Checks[] = {
    {101, barcodeField("matrix25VerifyChecksum")},
    {102, barcodeField("matrix25TransmitChecksum")},
};
// The order matters as in the other 25 dialogs: start/stop at 0, length mode at 1.
inline constexpr RadioGroupOption Matrix25Radios[] = {
    {901, StartStopButtons, barcodeField("matrix25StartStop")},
    {902, LengthModeButtons, barcodeField("matrix25LengthMaxMinMode")},
};

// One group edits two fields. Button 154 has index 2, so it sets codabarTransmitStartStop and
// stores 1 in codabarStartStopFormat. "None" clears both, so the earlier format is not kept.
inline constexpr RadioGroupOption CodabarRadios[] = {
    {901, CodabarButtons, barcodeField("codabarTransmitStartStop"), RadioMapping::Codabar,
     barcodeField("codabarStartStopFormat")},
};

// Here the length mode is the third group, and the MSI LengthOption names it by index 2. A group
// inserted before it means raising that index too, or the length labels would follow the wrong
// buttons.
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
// The GTIN-13 row passes false for inverted only to reach enabledBy, which names box 101. While
// 101 is unticked, box 1021 is disabled and ignores clicks.
inline constexpr CheckOption Ean8Checks[] = {
    {101, barcodeField("ean8ToEan13")},
    {Gtin13Check, barcodeField("ean8Gtin13"), false, FirstParameterCheck},
    {102, barcodeField("ean8TransmitChecksum")},
};
inline constexpr CheckOption Ean13Checks[] = {
    {101, barcodeField("isbnConversion")},        {102, barcodeField("issnConversion")},
    {103, barcodeField("ean13TransmitChecksum")}, {104, barcodeField("upcaTransmitSystemNumber")},
    {105, barcodeField("upcaTransmitChecksum")},  {106, barcodeField("upcaToEan13")},
    {107, barcodeField("ean13Gtin14")},
};
// Inverted suits this one-bit field because the first button, "Original Telepen", is the one that
// stores 1; "AIM Telepen" stores 0. The default Index mapping would swap the two.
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
// Only the check boxes edit barcode bits. The AI mark and field separator are terminal settings,
// brought in by TerminalCodes::Gs1Codes in the dialog's table, so they have no row here.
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

// Finds a dialog's table by using the enumerator as the index, so rows and enumerators must keep
// the same order; for example Msi is 7 and needs the eighth row. The array takes its size from
// Count: an enumerator added without a row still compiles and leaves an empty table at the end.
[[nodiscard]] constexpr const ParameterDialogTable& parameterDialogTable(ParameterDialog d) {
    // Count is a size and not a dialog. It must not be passed, as the array access does not check
    // its index.
    return ParameterDialogTables[std::size_t(d)];
}

// The Barcode page's "more..." buttons (201 to 216, 218) and "GS1 Formatting" (219).
struct ParameterDialogButton {
    int button;
    ParameterDialog dialog;
};
// The pairs are written out because button ids have a gap at 217. Subtracting 201 works up to 216,
// which gives 15 for DatabarExpanded, but 218 would give 17, Gs1Formatting, where Gs1128 is 16.
// The size is tied to the number of dialogs, so each one has its single button here.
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

} // namespace appgen
