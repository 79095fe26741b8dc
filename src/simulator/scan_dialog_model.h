// The "Scan" input of the pictured terminal: the barcode data the user types or pastes, and
// the last ten scans to choose from again.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/language_pack.h"
#include "simulator/simulator.h"

namespace appgen {

// The input's texts that a language pack can replace, by control.
inline constexpr int ScanDataLabelControl = 901;
inline constexpr int LastScansLabelControl = 902;
inline constexpr int ScanTargetText = 903;   // the line the scan goes to
inline constexpr int ScanIgnoredText = 904;  // ... when that line takes no scans
inline constexpr int NoScanTargetText = 905; // ... outside a form
inline constexpr std::array<PackLabel, 8> ScanDialogLabels{{
    {CaptionControl, 2008, "Scan"},
    {ScanDataLabelControl, 2009, "&Barcode data:"},
    {LastScansLabelControl, 2010, "&Last scans:"},
    {OkButton, 809, "OK"},
    {CancelButton, 810, "Cancel"},
    {ScanTargetText, 2050, "Goes to form %1, line %2: %3"},
    {ScanIgnoredText, 2051, "Form %1, line %2 (%3) takes the keypad only: the scan is ignored."},
    {NoScanTargetText, 2052, "No form is being filled in: the scan is ignored."},
}};

// Which line the scan goes to, in the active language: the form and line (from 1) and the
// line's prompt in quotes ("Goes to form 2, line 2: \"ID:\""), or why it is ignored.
[[nodiscard]] std::string scanTargetText(const std::optional<ScanTarget>& target,
                                         const LanguageState& language);

class ScanDialogModel {
  public:
    static constexpr std::size_t MaxRecent = 10;

    // The recent scans, the latest first.
    [[nodiscard]] const std::vector<std::string>& recent() const { return m_recent; }
    // Puts a fed scan first; an earlier copy of it moves up instead of repeating, and the
    // oldest beyond ten goes. An empty scan is not kept.
    void remember(std::string_view data);

  private:
    std::vector<std::string> m_recent;
};

} // namespace appgen
