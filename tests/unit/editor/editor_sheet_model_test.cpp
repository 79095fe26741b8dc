/*
 * Checks the editor window's caption and tab titles, with built-in English and with a language
 * pack active. A language state goes in and text comes back, so the cases need no window.
 */
#include <gtest/gtest.h>

#include "editor/editor_sheet_model.h"

namespace appgen {
namespace {

TEST(editor_sheet, caption_names_the_file_or_a_new_file) {
    LanguageState english;
    struct Case {
        std::string_view file, caption;
    };
    const Case cases[] = {
        {"", "Application Generator - [ New file ]"},
        {"Unknow", "Application Generator - [ New file ]"},
        {"/home/a/stock.ATF", "Application Generator - [ /home/a/stock.ATF ]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(editorSheetCaption(c.file, english), c.caption) << c.file;

    LanguageState pack;
    pack.languageActive = true;
    pack.table.entries[2].assign("Anwendungsgenerator");
    pack.table.entries[3].assign("Neue Datei");
    EXPECT_EQ(editorSheetCaption("", pack), "Anwendungsgenerator - [ Neue Datei ]");
}

TEST(editor_sheet, tab_titles_in_order_with_settings_in_every_language) {
    LanguageState pack;
    pack.languageActive = true;
    pack.table.entries[51].assign("Formular");
    // Only entry 51 is filled, so tabs whose pack entry is blank come back empty instead of
    // falling back to English; "Settings" stays built in. The table needs one title per EditorTab
    // value.
    const char* expected[] = {"Formular", "", "", "", "Settings", ""};
    for (int t = 0; t < int(EditorTab::Count); ++t)
        EXPECT_EQ(editorTabTitle(EditorTab(t), pack), expected[t]) << t;
    EXPECT_EQ(editorTabTitle(EditorTab::Startup, LanguageState{}), "Startup");
}

} // namespace
} // namespace appgen
