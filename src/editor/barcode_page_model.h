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

inline constexpr int ScanModeList = 401;
inline constexpr int ReadRedundancyList = 402;
inline constexpr int ReadTimeoutEdit = 301;
inline constexpr int BarcodeResetButton = 217;
inline constexpr int Gs1FormattingButton = 219;

// Captions use "&&" for an ampersand, as the widgets' mnemonic syntax does.
inline constexpr std::array<PackLabel, 52> BarcodePageLabels{{
    {CaptionControl, 301, "Barcode"},
    {901, 302, "Reader Settings"},
    {902, 303, "Scan mode :"},
    {903, 304, "Read redundancy :"},
    {904, 305, "Time out :"},
    {905, 306, "sec"},
    {906, 307, "Barcode && Parameters"},
    {101, 308, "Code 39"},
    {102, 309, "Italian  Pharmacode"},
    {103, 310, "French  Pharmacode"},
    {104, 311, "Industrial 25"},
    {105, 312, "Interleaved 25"},
    {106, 313, "Matrix 25"},
    {107, 314, "Codabar"},
    {108, 315, "MSI"},
    {109, 316, "Plessey"},
    {110, 317, "UPCE"},
    {111, 318, "UPCE  Addon 2"},
    {112, 319, "UPCE  Addon 5"},
    {113, 320, "EAN8"},
    {114, 321, "EAN8  Addon 2"},
    {115, 322, "EAN8  Addon 5"},
    {116, 323, "EAN13  &&  UPCA"},
    {117, 324, "EAN13  Addon 2"},
    {118, 325, "EAN13  Addon 5"},
    {119, 326, "Telepen"},
    {120, 327, "GS1 Databar-14"},
    {121, 328, "GS1 Databar Limited"},
    {122, 329, "GS1 Databar Expanded"},
    {123, 330, "Code 93"},
    {124, 331, "Code 128"},
    {126, 332, "Negative Barcode"},
    {127, 334, "GS1-128"},
    {201, 333, "more..."},
    {202, 333, "more..."},
    {203, 333, "more..."},
    {204, 333, "more..."},
    {205, 333, "more..."},
    {206, 333, "more..."},
    {207, 333, "more..."},
    {208, 333, "more..."},
    {209, 333, "more..."},
    {210, 333, "more..."},
    {211, 333, "more..."},
    {212, 333, "more..."},
    {213, 333, "more..."},
    {214, 333, "more..."},
    {215, 333, "more..."},
    {216, 333, "more..."},
    {218, 333, "more..."},
    {BarcodeResetButton, 811, "Reset"},
    {Gs1FormattingButton, 1742, "GS1 Formatting"},
}};

// The page's check boxes in id order; there is no control 125.
inline constexpr std::array<CheckOption, 26> BarcodePageChecks{{
    {101, barcodeField("code39")},
    {102, barcodeField("italianPharmacode")},
    {103, barcodeField("frenchPharmacode")},
    {104, barcodeField("industrial25")},
    {105, barcodeField("interleaved25")},
    {106, barcodeField("matrix25")},
    {107, barcodeField("codabar")},
    {108, barcodeField("msi")},
    {109, barcodeField("plessey")},
    {110, barcodeField("upce")},
    {111, barcodeField("upceAddon2")},
    {112, barcodeField("upceAddon5")},
    {113, barcodeField("ean8")},
    {114, barcodeField("ean8Addon2")},
    {115, barcodeField("ean8Addon5")},
    {116, barcodeField("ean13Upca")},
    {117, barcodeField("ean13Addon2")},
    {118, barcodeField("ean13Addon5")},
    {119, barcodeField("telepen")},
    {120, barcodeField("gs1Databar14")},
    {121, barcodeField("gs1DatabarLimited")},
    {122, barcodeField("gs1DatabarExpanded")},
    {123, barcodeField("code93")},
    {124, barcodeField("code128")},
    {126, barcodeField("negativeBarcode")},
    {127, barcodeField("gs1128")},
}};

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

    const LanguageState& m_language;
    std::vector<std::string> m_scanModes;
    std::vector<std::string> m_redundancies;
    int m_scanMode = -1;
    int m_redundancy = -1;
    std::string m_timeout;
    std::vector<bool> m_checks;
};

} // namespace appgen
