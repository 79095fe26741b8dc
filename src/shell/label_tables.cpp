#include "shell/label_tables.h"

#include "download/label_tables.h"
#include "editor/character_grid_model.h"
#include "editor/form_page_model.h"
#include "editor/label_tables.h"
#include "editor/line_properties_model.h"
#include "editor/lookup_page_model.h"
#include "editor/settings_page_model.h"
#include "editor/startup_page_model.h"
#include "shell/shell_texts.h"
#include "simulator/label_tables.h"

namespace appgen {

namespace {
constexpr LabelTable Tables[] = {
    {"MainWindow", "ShellLabels", ShellLabels},
    {"MainWindow popup menu", "PopupMenuLabels", PopupMenuLabels},
    {"MainWindow design check", "CheckDesignLabels", CheckDesignLabels},
    {"MainWindow web page", "WebPageLabels", WebPageLabels},
    {"MainWindow short file", "ShortFileLabels", ShortFileLabels},
    {"MainWindow changed file", "ChangedFileLabels", ChangedFileLabels},
    {"MainWindow save question", "SaveChangesLabels", SaveChangesLabels},
    {"MainWindow first start", "FirstStartLabels", FirstStartLabels},
    {"PreferencesDialog", "PreferencesDialogLabels", PreferencesDialogLabels},
    {"PreferencesDialog port list", "PortListLabels", PortListLabels},
    {"About box", "AboutBoxLabels", AboutBoxLabels},
};

// A label that keeps its built-in text in every language, as the original window's does,
// labels that show the template's texts or numbers, radio buttons named by a heading, and the
// character grid, which no pack relabels.
constexpr UntranslatedControls Untranslated[] = {
    {"FormPage", FormRecordLabel, FormRecordLabel}, // "Record :"
    {"StartupPage", StartupFirstRowLabel,
     StartupFirstRowLabel + int(StartupRows) - 1}, // the terminal's texts of a group
    {"LookupPage", LookupFirstKeyRadio,
     LookupFirstKeyRadio + int(FieldsPerLookup) - 1}, // key-field radio buttons: no text
    {"SettingsPage", FirstActiveKeyRadio, FirstActiveKeyRadio + 3}, // WEP active key: no text
    {"LinePropertiesDialog", LineFormNumberText,
     LineLineNumberText},                                      // the form's and the line's number
    {"CharacterGridDialog", OkButton, CancelButton},           // the grid's own texts: no
    {"CharacterGridDialog", GridClearButton, GridClearButton}, // pack replaces them
};

constexpr SeveralTexts Several[] = {
    {"LookupPageLabels", LengthHeadingControl}, // "   Length" or "Max Length" by the mode
};
} // namespace

std::span<const UntranslatedControls> untranslatedControls() {
    return Untranslated;
}

std::span<const SeveralTexts> severalTextControls() {
    return Several;
}

std::span<const LabelTable> shellLabelTables() {
    // The span views a constant array with static lifetime, so callers may keep it.
    return Tables;
}

std::vector<LabelTable> allLabelTables() {
    std::vector<LabelTable> all;
    // The braced list compiles only while all four functions return the same type.
    for (const auto layer :
         {shellLabelTables(), downloadLabelTables(), editorLabelTables(), simulatorLabelTables()})
        all.insert(all.end(), layer.begin(), layer.end());
    return all;
}

std::vector<TranslatableText> everyTranslatableText() {
    return translatableTexts(allLabelTables());
}

} // namespace appgen
