#include "shell/session.h"

namespace appgen {

void startSession(Session& session, std::span<const std::filesystem::path> packDirectories,
                  std::string_view languageName) {
    selectLanguage(session.language, packDirectories, languageName);
    loadDefaultMessages(session.defaults, session.strings);
    resetBarcodeSettings(session.tmpl);
    resetTemplate(session.tmpl, session.defaults);
}

} // namespace appgen
