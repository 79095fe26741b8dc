/*
 * Words the hint that says where a scan would go, and keeps the recent scans newest first, without
 * repeats.
 */
#include "simulator/scan_dialog_model.h"

#include <algorithm>

namespace appgen {

std::string scanTargetText(const std::optional<ScanTarget>& target, const LanguageState& language) {
    if (!target) return std::string(labelText(ScanDialogLabels, NoScanTargetText, language));
    const std::string values[3] = {std::to_string(target->form), std::to_string(target->line + 1),
                                   "\"" + target->prompt + "\""};
    const int text = target->ignored ? ScanIgnoredText : ScanTargetText;
    return fillIn(labelText(ScanDialogLabels, text, language), values);
}

void ScanDialogModel::remember(std::string_view data) {
    if (data.empty()) return;
    // The earlier copy is erased before the insert, so the list never exceeds MaxRecent by more
    // than one and the cut drops just the oldest.
    const auto old = std::find(m_recent.begin(), m_recent.end(), data);
    if (old != m_recent.end()) m_recent.erase(old);
    m_recent.insert(m_recent.begin(), std::string(data));
    if (m_recent.size() > MaxRecent) m_recent.resize(MaxRecent);
}

} // namespace appgen
