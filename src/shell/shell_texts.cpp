#include "shell/shell_texts.h"

#include <algorithm>

namespace appgen {

std::vector<MenuItem> popupMenuItems(const Preferences& prefs, const LanguageState& language) {
    const auto item = [&](int command) {
        return MenuItem{command, std::string(labelText(PopupMenuLabels, command, language))};
    };
    std::vector<MenuItem> items{item(CmdNew),
                                item(CmdOpen),
                                item(CmdSave),
                                item(CmdSaveAs),
                                {},
                                item(CmdEdit),
                                item(CmdPreferences),
                                {},
                                item(CmdDownload),
                                item(CmdCheck),
                                item(CmdSaveWebPage),
                                {},
                                item(CmdAbout),
                                item(CmdExit)};
    if (prefs.recentCount > 0) {
        std::vector<MenuItem> recent;
        for (int i = 0; i < prefs.recentCount && i < MaxRecentFiles; ++i)
            recent.push_back({CmdRecentFirst + i,
                              recentFileItemText(i + 1, prefs.recentFiles[std::size_t(i)].view())});
        recent.push_back({});
        const auto about = std::find_if(items.begin(), items.end(),
                                        [](const MenuItem& m) { return m.command == CmdAbout; });
        items.insert(about, recent.begin(), recent.end());
    }
    return items;
}

} // namespace appgen
