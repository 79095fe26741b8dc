#include "simulator/scan_dialog_model.h"

#include <algorithm>

namespace appgen {

void ScanDialogModel::remember(std::string_view data) {
    if (data.empty()) return;
    const auto old = std::find(m_recent.begin(), m_recent.end(), data);
    if (old != m_recent.end()) m_recent.erase(old);
    m_recent.insert(m_recent.begin(), std::string(data));
    if (m_recent.size() > MaxRecent) m_recent.resize(MaxRecent);
}

} // namespace appgen
