/*
 * Builds the tab titles and the caption from the label tables and the given language state.
 */
#include "editor/editor_sheet_model.h"

#include "base/language_pack.h"
#include "template/template_file.h"

namespace appgen {

std::string editorTabTitle(EditorTab tab, const LanguageState& language) {
    // The rows of EditorTabs must keep the order of the enum, because the tab's value is the
    // index: Barcode is 3 and finds the fourth row.
    const EditorTabInfo& info = EditorTabs[std::size_t(tab)];
    if (info.packId == 0) return std::string(info.title);
    return std::string(packTextOr(language, info.packId, info.title));
}

std::string editorSheetCaption(std::string_view currentFile, const LanguageState& language) {
    std::string caption(labelText(EditorSheetLabels, CaptionTitleControl, language));
    caption += " - [ ";
    if (!currentFile.empty() && currentFile != UnknownFile)
        caption += currentFile;
    else
        caption += labelText(EditorSheetLabels, CaptionNoFileControl, language);
    caption += " ]";
    return caption;
}

} // namespace appgen
