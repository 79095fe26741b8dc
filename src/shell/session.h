// The process-wide state that the shell owns: the one template and the name of its file, the
// preferences, the language, the default terminal texts and the modified flag.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/language_pack.h"
#include "base/string_loader.h"
#include "shell/preferences.h"
#include "shell/template_commands.h"
#include "template/application_template.h"
#include "template/defaults.h"

namespace appgen {

class Dialogs;

struct Session {
    std::filesystem::path programDirectory; // empty: no language packs are looked for
    std::filesystem::path configDirectory;  // the preferences file lives here
    Preferences preferences;
    LanguageState language;
    StringLoader strings{language};
    DefaultMessageTables defaults{};
    ApplicationTemplate tmpl{};
    std::string currentFile;
    FileOnDisk currentFileOnDisk; // what currentFile held when it was read or saved here
    bool modified = false;
    // The template as it was before the editor sheet was last opened, while that sheet's
    // changes can be taken back by Undo Edit; nothing when the sheet changed nothing.
    std::optional<ApplicationTemplate> beforeEdit;
    std::filesystem::path lastFolder; // of the last file chosen in Open or Save As

    // Where language packs are looked for: the program directory, the installed data folder
    // (share/appgen/languages under the install prefix), then the configuration directory.
    [[nodiscard]] std::vector<std::filesystem::path> packDirectories() const;
    // The sample applications installed with the program (share/appgen/samples under the
    // install prefix), or empty when there are none.
    [[nodiscard]] std::filesystem::path samplesDirectory() const;
    // The file commands' view of this session; saving records recent files.
    [[nodiscard]] TemplateFiles files(Dialogs& dialogs);
};

// The start-up steps after the preferences are read: choose and load the language, load the
// default terminal texts, reset the barcode settings and the template.
void startSession(Session& session);

} // namespace appgen
