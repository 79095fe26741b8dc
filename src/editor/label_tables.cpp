/*
 * Gathers the control-text tables of the editor's windows into one constant list, so that code
 * walking all the texts needs only this list and not each window's header. Each row ties a window
 * name and a table name to the table itself, which stays defined in the header of its own page or
 * dialog. The list is fixed at compile time, and editorLabelTables is the only way to it from
 * outside.
 */
#include "editor/label_tables.h"

#include "editor/barcode_page_model.h"
#include "editor/editor_sheet_model.h"
#include "editor/form_page_model.h"
#include "editor/line_properties_model.h"
#include "editor/lookup_page_model.h"
#include "editor/menu_page_model.h"
#include "editor/parameter_dialog_tables.h"
#include "editor/settings_page_model.h"
#include "editor/startup_page_model.h"

namespace appgen {

namespace {
// A window name is no unique key: EditorSheetDialog has two rows and ParameterDialogWindow one for
// each of its dialogs, so only the second name tells rows apart. Both names are plain strings that
// the compiler does not compare with the constant beside them; after renaming a table, change its
// string too.
constexpr LabelTable Tables[] = {
    {"EditorSheetDialog", "EditorSheetLabels", EditorSheetLabels},
    {"EditorSheetDialog", "EditorTexts", EditorTexts},
    {"FormPage", "FormPageLabels", FormPageLabels},
    {"LinePropertiesDialog", "LinePropertiesLabels", LinePropertiesLabels},
    {"MenuPage", "MenuPageLabels", MenuPageLabels},
    {"LookupPage", "LookupPageLabels", LookupPageLabels},
    {"BarcodePage", "BarcodePageLabels", BarcodePageLabels},
    {"ParameterDialogWindow", "Code39DialogLabels", Code39DialogLabels},
    {"ParameterDialogWindow", "ItalianPharmacodeDialogLabels", ItalianPharmacodeDialogLabels},
    {"ParameterDialogWindow", "FrenchPharmacodeDialogLabels", FrenchPharmacodeDialogLabels},
    {"ParameterDialogWindow", "Industrial25DialogLabels", Industrial25DialogLabels},
    {"ParameterDialogWindow", "Interleaved25DialogLabels", Interleaved25DialogLabels},
    {"ParameterDialogWindow", "Matrix25DialogLabels", Matrix25DialogLabels},
    {"ParameterDialogWindow", "CodabarDialogLabels", CodabarDialogLabels},
    {"ParameterDialogWindow", "MsiDialogLabels", MsiDialogLabels},
    {"ParameterDialogWindow", "PlesseyDialogLabels", PlesseyDialogLabels},
    {"ParameterDialogWindow", "UpceDialogLabels", UpceDialogLabels},
    {"ParameterDialogWindow", "Ean8DialogLabels", Ean8DialogLabels},
    {"ParameterDialogWindow", "Ean13DialogLabels", Ean13DialogLabels},
    {"ParameterDialogWindow", "TelepenDialogLabels", TelepenDialogLabels},
    {"ParameterDialogWindow", "Databar14DialogLabels", Databar14DialogLabels},
    {"ParameterDialogWindow", "DatabarLimitedDialogLabels", DatabarLimitedDialogLabels},
    {"ParameterDialogWindow", "DatabarExpandedDialogLabels", DatabarExpandedDialogLabels},
    {"ParameterDialogWindow", "Gs1128DialogLabels", Gs1128DialogLabels},
    {"ParameterDialogWindow", "Gs1FormattingDialogLabels", Gs1FormattingDialogLabels},
    {"SettingsPage", "SettingsPageLabels", SettingsPageLabels},
    {"StartupPage", "StartupPageLabels", StartupPageLabels},
};
} // namespace

// The span points at a constant array with static lifetime, so callers may keep it.
std::span<const LabelTable> editorLabelTables() {
    return Tables;
}

} // namespace appgen
