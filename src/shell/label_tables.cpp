#include "shell/label_tables.h"

#include "download/label_tables.h"
#include "editor/label_tables.h"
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
    {"PreferencesDialog", "PreferencesDialogLabels", PreferencesDialogLabels},
    {"PreferencesDialog port list", "PortListLabels", PortListLabels},
    {"About box", "AboutBoxLabels", AboutBoxLabels},
};
} // namespace

std::span<const LabelTable> shellLabelTables() {
    return Tables;
}

std::vector<LabelTable> allLabelTables() {
    std::vector<LabelTable> all;
    for (const auto layer :
         {shellLabelTables(), downloadLabelTables(), editorLabelTables(), simulatorLabelTables()})
        all.insert(all.end(), layer.begin(), layer.end());
    return all;
}

std::vector<TranslatableText> everyTranslatableText() {
    return translatableTexts(allLabelTables());
}

} // namespace appgen
