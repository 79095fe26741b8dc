/*
 * Builds texts for the shell: message patterns with their numbered values filled in, and the popup
 * menu, which starts as a fixed list and gains its optional entries next to items found by
 * command. Both functions depend only on their arguments.
 */
#include "shell/shell_texts.h"

#include <algorithm>

namespace appgen {

std::string fillPlaceholders(std::string_view pattern, std::span<const std::string> values) {
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // For %1 k is 0. A character below '1' wraps to a huge index, but the digit test rejects
        // it first. One digit counts, so %12 is value 1 followed by "2".
        const auto k = static_cast<std::size_t>(next - '1');
        if (pattern[i] == '%' && next >= '1' && next <= '9' && k < values.size()) {
            text += values[k];
            // Skips the digit. Inserted values are not scanned again, so a %2 inside a file name
            // stays literal.
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

std::vector<MenuItem> popupMenuItems(const Preferences& prefs, const LanguageState& language,
                                     bool undoEdit) {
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
    if (undoEdit) {
        const auto edit = std::find_if(items.begin(), items.end(),
                                       [](const MenuItem& m) { return m.command == CmdEdit; });
        items.insert(edit + 1, item(CmdUndoEdit));
    }
    if (prefs.recentCount > 0) {
        std::vector<MenuItem> recent;
        // A count of 2 gives commands 3300 and 3301, numbered 1 and 2 in their texts.
        for (int i = 0; i < prefs.recentCount && i < MaxRecentFiles; ++i)
            recent.push_back({CmdRecentFirst + i,
                              recentFileItemText(i + 1, prefs.recentFiles[std::size_t(i)].view())});
        recent.push_back({});
        // Looked up after the Undo Edit insertion, which would invalidate an earlier iterator.
        const auto about = std::find_if(items.begin(), items.end(),
                                        [](const MenuItem& m) { return m.command == CmdAbout; });
        items.insert(about, recent.begin(), recent.end());
    }
    return items;
}

} // namespace appgen
