// The editor sheet's texts: the six tab titles in their order and the caption.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/language_pack.h"

namespace appgen {

enum class EditorTab { Form, Menu, Lookup, Barcode, Settings, Startup, Count };

struct EditorTabInfo {
    std::string_view title;
    int packId; // 0: the title is the same in every language
};

inline constexpr std::array<EditorTabInfo, 6> EditorTabs{{
    {"Form", 51},
    {"Menu", 201},
    {"Lookup", 251},
    {"Barcode", 301},
    {"Settings", 0},
    {"Startup", 601},
}};
static_assert(EditorTabs.size() == std::size_t(EditorTab::Count));

// A place in the sheet: a page, the form or lookup file it shows (from 0; -1 for the page as
// it opens) and the control to focus there.
struct EditorPlace {
    EditorTab tab = EditorTab::Form;
    int item = -1;
    int control = 0;
    friend bool operator==(const EditorPlace&, const EditorPlace&) = default;
};

[[nodiscard]] std::string editorTabTitle(EditorTab tab, const LanguageState& language);

// "Application Generator - [ FILE ]", with "New file" for a template without a file (or with
// the placeholder name "Unknow"); an active pack gives texts 2 and 3 instead.
[[nodiscard]] std::string editorSheetCaption(std::string_view currentFile,
                                             const LanguageState& language);

// The caption's two texts, which a pack replaces with its texts 2 and 3 (the tab titles are
// the first rows of the pages' own tables).
inline constexpr int CaptionTitleControl = 0;
inline constexpr int CaptionNoFileControl = 1;
inline constexpr std::array<PackLabel, 2> EditorSheetLabels{{
    {CaptionTitleControl, 2, "Application Generator"},
    {CaptionNoFileControl, 3, "New file"},
}};
// What Escape asks when the user has changed something in the sheet; No keeps editing.
inline constexpr std::string_view DiscardChangesText = "Throw away the changes made in the editor?";
// Texts every page shares: the limit of a text field, as its tooltip tells it; what undo and
// redo did, with the step's name for %1.
inline constexpr int CharacterLimitText = 1;
inline constexpr int UndoneText = 2;
inline constexpr int RedoneText = 3;
inline constexpr int NothingToUndoText = 4;
inline constexpr int NothingToRedoText = 5;
inline constexpr std::array<PackLabel, 5> EditorTexts{{
    {CharacterLimitText, 2053, "%1 characters"},
    {UndoneText, 2080, "Undo: %1"},
    {RedoneText, 2081, "Redo: %1"},
    {NothingToUndoText, 2082, "Nothing to undo"},
    {NothingToRedoText, 2083, "Nothing to redo"},
}};

} // namespace appgen
