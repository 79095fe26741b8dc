// The Barcode page: scan mode, read redundancy, read time-out and the symbology switches. The
// page's own controls hold its pending changes until the sheet's OK; its Reset and the
// parameter dialogs it opens write the template at once.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/language_pack.h"
#include "editor/parameter_dialog_model.h"
#include "template/application_template.h"

namespace appgen {

class StringLoader;

// The page's controls by id: a check box for each symbology, and a "more..." button beside
// those that have a parameter dialog.
inline constexpr int BarcodeReaderGroup = 901;
inline constexpr int BarcodeScanModeLabel = 902;
inline constexpr int BarcodeRedundancyLabel = 903;
inline constexpr int BarcodeTimeoutLabel = 904;
inline constexpr int BarcodeSecondsLabel = 905;
inline constexpr int BarcodeSymbologyGroup = 906;
inline constexpr int Code39Check = 101;
inline constexpr int ItalianPharmacodeCheck = 102;
inline constexpr int FrenchPharmacodeCheck = 103;
inline constexpr int Industrial25Check = 104;
inline constexpr int Interleaved25Check = 105;
inline constexpr int Matrix25Check = 106;
inline constexpr int CodabarCheck = 107;
inline constexpr int MsiCheck = 108;
inline constexpr int PlesseyCheck = 109;
inline constexpr int UpceCheck = 110;
inline constexpr int UpceAddon2Check = 111;
inline constexpr int UpceAddon5Check = 112;
inline constexpr int Ean8Check = 113;
inline constexpr int Ean8Addon2Check = 114;
inline constexpr int Ean8Addon5Check = 115;
inline constexpr int Ean13Check = 116;
inline constexpr int Ean13Addon2Check = 117;
inline constexpr int Ean13Addon5Check = 118;
inline constexpr int TelepenCheck = 119;
inline constexpr int Databar14Check = 120;
inline constexpr int DatabarLimitedCheck = 121;
inline constexpr int DatabarExpandedCheck = 122;
inline constexpr int Code93Check = 123;
inline constexpr int Code128Check = 124;
inline constexpr int NegativeBarcodeCheck = 126;
inline constexpr int Gs1128Check = 127;
inline constexpr int Code39MoreButton = 201;
inline constexpr int ItalianPharmacodeMoreButton = 202;
inline constexpr int FrenchPharmacodeMoreButton = 203;
inline constexpr int Industrial25MoreButton = 204;
inline constexpr int Interleaved25MoreButton = 205;
inline constexpr int Matrix25MoreButton = 206;
inline constexpr int CodabarMoreButton = 207;
inline constexpr int MsiMoreButton = 208;
inline constexpr int PlesseyMoreButton = 209;
inline constexpr int UpceMoreButton = 210;
inline constexpr int Ean8MoreButton = 211;
inline constexpr int Ean13MoreButton = 212;
inline constexpr int TelepenMoreButton = 213;
inline constexpr int Databar14MoreButton = 214;
inline constexpr int DatabarLimitedMoreButton = 215;
inline constexpr int DatabarExpandedMoreButton = 216;
inline constexpr int Gs1128MoreButton = 218;
inline constexpr int ScanModeList = 401;
inline constexpr int ReadRedundancyList = 402;
inline constexpr int ReadTimeoutEdit = 301;
inline constexpr int BarcodeResetButton = 217;
inline constexpr int Gs1FormattingButton = 219;

// Captions use "&&" for an ampersand, as the widgets' mnemonic syntax does.
inline constexpr auto BarcodePageLabels = std::to_array<PackLabel>({
    {CaptionControl, 301, "Barcode"},
    {BarcodeReaderGroup, 302, "Reader Settings"},
    {BarcodeScanModeLabel, 303, "Scan mode :"},
    {BarcodeRedundancyLabel, 304, "Read redundancy :"},
    {BarcodeTimeoutLabel, 305, "Time out :"},
    {BarcodeSecondsLabel, 306, "sec"},
    {BarcodeSymbologyGroup, 307, "Barcode && Parameters"},
    {Code39Check, 308, "Code 39"},
    {ItalianPharmacodeCheck, 309, "Italian  Pharmacode"},
    {FrenchPharmacodeCheck, 310, "French  Pharmacode"},
    {Industrial25Check, 311, "Industrial 25"},
    {Interleaved25Check, 312, "Interleaved 25"},
    {Matrix25Check, 313, "Matrix 25"},
    {CodabarCheck, 314, "Codabar"},
    {MsiCheck, 315, "MSI"},
    {PlesseyCheck, 316, "Plessey"},
    {UpceCheck, 317, "UPCE"},
    {UpceAddon2Check, 318, "UPCE  Addon 2"},
    {UpceAddon5Check, 319, "UPCE  Addon 5"},
    {Ean8Check, 320, "EAN8"},
    {Ean8Addon2Check, 321, "EAN8  Addon 2"},
    {Ean8Addon5Check, 322, "EAN8  Addon 5"},
    {Ean13Check, 323, "EAN13  &&  UPCA"},
    {Ean13Addon2Check, 324, "EAN13  Addon 2"},
    {Ean13Addon5Check, 325, "EAN13  Addon 5"},
    {TelepenCheck, 326, "Telepen"},
    {Databar14Check, 327, "GS1 Databar-14"},
    {DatabarLimitedCheck, 328, "GS1 Databar Limited"},
    {DatabarExpandedCheck, 329, "GS1 Databar Expanded"},
    {Code93Check, 330, "Code 93"},
    {Code128Check, 331, "Code 128"},
    {NegativeBarcodeCheck, 332, "Negative Barcode"},
    {Gs1128Check, 334, "GS1-128"},
    {Code39MoreButton, 333, "more..."},
    {ItalianPharmacodeMoreButton, 333, "more..."},
    {FrenchPharmacodeMoreButton, 333, "more..."},
    {Industrial25MoreButton, 333, "more..."},
    {Interleaved25MoreButton, 333, "more..."},
    {Matrix25MoreButton, 333, "more..."},
    {CodabarMoreButton, 333, "more..."},
    {MsiMoreButton, 333, "more..."},
    {PlesseyMoreButton, 333, "more..."},
    {UpceMoreButton, 333, "more..."},
    {Ean8MoreButton, 333, "more..."},
    {Ean13MoreButton, 333, "more..."},
    {TelepenMoreButton, 333, "more..."},
    {Databar14MoreButton, 333, "more..."},
    {DatabarLimitedMoreButton, 333, "more..."},
    {DatabarExpandedMoreButton, 333, "more..."},
    {Gs1128MoreButton, 333, "more..."},
    {BarcodeResetButton, 811, "Reset"},
    {Gs1FormattingButton, 1742, "GS1 Formatting"},
});

// The page's check boxes in id order; there is no control 125.
inline constexpr auto BarcodePageChecks = std::to_array<CheckOption>({
    {Code39Check, barcodeField("code39")},
    {ItalianPharmacodeCheck, barcodeField("italianPharmacode")},
    {FrenchPharmacodeCheck, barcodeField("frenchPharmacode")},
    {Industrial25Check, barcodeField("industrial25")},
    {Interleaved25Check, barcodeField("interleaved25")},
    {Matrix25Check, barcodeField("matrix25")},
    {CodabarCheck, barcodeField("codabar")},
    {MsiCheck, barcodeField("msi")},
    {PlesseyCheck, barcodeField("plessey")},
    {UpceCheck, barcodeField("upce")},
    {UpceAddon2Check, barcodeField("upceAddon2")},
    {UpceAddon5Check, barcodeField("upceAddon5")},
    {Ean8Check, barcodeField("ean8")},
    {Ean8Addon2Check, barcodeField("ean8Addon2")},
    {Ean8Addon5Check, barcodeField("ean8Addon5")},
    {Ean13Check, barcodeField("ean13Upca")},
    {Ean13Addon2Check, barcodeField("ean13Addon2")},
    {Ean13Addon5Check, barcodeField("ean13Addon5")},
    {TelepenCheck, barcodeField("telepen")},
    {Databar14Check, barcodeField("gs1Databar14")},
    {DatabarLimitedCheck, barcodeField("gs1DatabarLimited")},
    {DatabarExpandedCheck, barcodeField("gs1DatabarExpanded")},
    {Code93Check, barcodeField("code93")},
    {Code128Check, barcodeField("code128")},
    {NegativeBarcodeCheck, barcodeField("negativeBarcode")},
    {Gs1128Check, barcodeField("gs1128")},
});

class BarcodePageModel {
  public:
    // Page creation: fills the two lists through the loader and shows the template's values.
    BarcodePageModel(const ApplicationTemplate& tmpl, StringLoader& strings,
                     const LanguageState& language);

    struct Check {
        int control;
        std::string text;
        bool checked;
    };
    struct View {
        std::vector<std::string> scanModes;    // nine items
        int scanMode;                          // -1 when the stored mode has no item
        std::vector<std::string> redundancies; // four items
        int redundancy;
        std::string timeout;
        std::vector<Check> checks; // BarcodePageChecks order
    };
    [[nodiscard]] View view() const;

    void chooseScanMode(int index);
    void chooseRedundancy(int index);
    // The time-out edit corrects itself to 1..255 and drops leading zeros; returns the text
    // the edit must show.
    std::string editTimeout(std::string_view text);
    void toggleCheck(int control);

    // Reset: the barcode defaults go into the template at once, with no question, and the
    // controls show them.
    void reset(ApplicationTemplate& tmpl);

    // The sheet's OK: writes only the bits the page's controls name, then code128Family.
    void applyBarcodePage(ApplicationTemplate& tmpl) const;

  private:
    void show(const BarcodeSettings& settings);

    const LanguageState* m_language; // a pointer, so that undo can assign a whole model
    std::vector<std::string> m_scanModes;
    std::vector<std::string> m_redundancies;
    int m_scanMode = -1;
    int m_redundancy = -1;
    std::string m_timeout;
    std::vector<bool> m_checks;
};

} // namespace appgen
