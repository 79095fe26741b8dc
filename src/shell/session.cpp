#include "shell/session.h"

namespace appgen {

std::vector<std::filesystem::path> Session::packDirectories() const {
    std::vector<std::filesystem::path> dirs;
    if (!programDirectory.empty()) {
        dirs.push_back(programDirectory);
        dirs.push_back((programDirectory / APPGEN_LANGUAGES_FROM_PROGRAM).lexically_normal());
    }
    if (!configDirectory.empty() && configDirectory != programDirectory)
        dirs.push_back(configDirectory);
    return dirs;
}

TemplateFiles Session::files(Dialogs& dialogs) {
    return TemplateFiles{tmpl,    currentFile, &preferences, configDirectory,
                         dialogs, strings,     defaults};
}

void startSession(Session& session) {
    selectLanguage(session.language, session.packDirectories(),
                   session.preferences.languageName.view());
    loadDefaultMessages(session.defaults, session.strings);
    resetBarcodeSettings(session.tmpl);
    resetTemplate(session.tmpl, session.defaults);
}

} // namespace appgen
