// The process-wide state that the shell owns: the one template, the language, the default
// terminal texts and the modified flag.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>

#include "shell/language_pack.h"
#include "shell/string_loader.h"
#include "template/application_template.h"
#include "template/defaults.h"

namespace appgen {

struct Session {
    std::filesystem::path programDirectory;
    LanguageState language;
    StringLoader strings{language};
    DefaultMessageTables defaults{};
    ApplicationTemplate tmpl{};
    bool modified = false;
};

// The start-up steps that need no window: choose and load the language, load the default
// terminal texts, reset the barcode settings and the template.
void startSession(Session& session, std::span<const std::filesystem::path> packDirectories,
                  std::string_view languageName);

} // namespace appgen
