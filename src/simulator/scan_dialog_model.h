// The "Scan" input of the pictured terminal: the barcode data the user types or pastes, and
// the last ten scans to choose from again.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/language_pack.h"

namespace appgen {

// The input's texts that a language pack can replace, by control.
inline constexpr int ScanDataLabelControl = 901;
inline constexpr int LastScansLabelControl = 902;
inline constexpr std::array<PackLabel, 5> ScanDialogLabels{{
    {CaptionControl, 2008, "Scan"},
    {ScanDataLabelControl, 2009, "&Barcode data:"},
    {LastScansLabelControl, 2010, "&Last scans:"},
    {OkButton, 809, "OK"},
    {CancelButton, 810, "Cancel"},
}};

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
