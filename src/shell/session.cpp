/*
 * Works out the folders a session uses from its program and configuration directories, and sets up
 * language, default texts and template at start-up.
 */
#include "shell/session.h"

namespace appgen {

std::vector<std::filesystem::path> Session::packDirectories() const {
    std::vector<std::filesystem::path> dirs;
    if (!programDirectory.empty()) {
        dirs.push_back(programDirectory);
        dirs.push_back((programDirectory / APPGEN_LANGUAGES_FROM_PROGRAM).lexically_normal());
    }
    // In portable mode both directories are the same, and without this check its packs would be
    // looked for twice.
    if (!configDirectory.empty() && configDirectory != programDirectory)
        dirs.push_back(configDirectory);
    return dirs;
}

std::filesystem::path Session::samplesDirectory() const {
    if (programDirectory.empty()) return {};
    const auto dir = (programDirectory / APPGEN_SAMPLES_FROM_PROGRAM).lexically_normal();
    std::error_code ec;
    return std::filesystem::is_directory(dir, ec) ? dir : std::filesystem::path();
}

TemplateFiles Session::files(Dialogs& dialogs) {
    return TemplateFiles{tmpl,    currentFile, &preferences,       configDirectory,    dialogs,
                         strings, defaults,    samplesDirectory(), &currentFileOnDisk, &lastFolder};
}

void startSession(Session& session) {
    // The language comes first because `strings` is built on it and supplies the default texts;
    // the new template is then reset from those defaults.
    selectLanguage(session.language, session.packDirectories(),
                   session.preferences.languageName.view());
    loadDefaultMessages(session.defaults, session.strings);
    resetNewTemplate(session.tmpl, session.defaults);
}

} // namespace appgen
