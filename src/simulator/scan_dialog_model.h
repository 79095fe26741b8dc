// The "Scan" input of the pictured terminal: the barcode data the user types or pastes, and
// the last ten scans to choose from again.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace appgen {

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
