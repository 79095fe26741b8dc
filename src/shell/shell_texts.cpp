#include "shell/shell_texts.h"

#include "shell/shell_commands.h"

namespace appgen {

static_assert(CheckDesignCommand == CmdCheck);

std::vector<MenuItem> popupMenuItems(const Preferences& prefs, const LanguageState& language) {
    const auto item = [&](int command) {
        return MenuItem{command, std::string(labelText(PopupMenuLabels, command, language))};
    };
    std::vector<MenuItem> items{
        item(1010), item(1020), item(1030), item(1040), {},
        item(2000), item(2100), {},         item(3020), item(CheckDesignCommand),
        {},         item(9030), item(1090)};
    if (prefs.recentCount > 0) {
        std::vector<MenuItem> recent;
        for (int i = 0; i < prefs.recentCount && i < MaxRecentFiles; ++i)
            recent.push_back(
                {3300 + i, recentFileItemText(i + 1, prefs.recentFiles[std::size_t(i)].view())});
        recent.push_back({});
        items.insert(items.begin() + 11, recent.begin(), recent.end());
    }
    return items;
}

} // namespace appgen
