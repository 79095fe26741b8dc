/*
 * Builds the tab titles and the window caption, using the language pack's text where packText
 * finds one and the built-in English text otherwise.
 */
#include "editor/editor_sheet.h"

#include "shell/preferences.h"

namespace appgen {

std::string editorTabTitle(EditorTab tab, const LanguageState& language) {
    // The tab serves as the index, so EditorTab::Count must not be passed.
    const EditorTabInfo& info = EditorTabs[std::size_t(tab)];
    if (info.packId == 0) return std::string(info.title);
    return std::string(packText(language, info.packId).value_or(info.title));
}

std::string editorSheetCaption(std::string_view currentFile, const LanguageState& language) {
    std::string caption(packText(language, 2).value_or("Application Generator"));
    caption += " - [ ";
    if (!currentFile.empty() && currentFile != UnknownFile)
        caption += currentFile;
    else
        caption += packText(language, 3).value_or("New file");
    caption += " ]";
    return caption;
}

} // namespace appgen
