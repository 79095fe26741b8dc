// Qt's own texts (the standard buttons, its file dialogs and message boxes) in the language of
// the active pack, from the translations the system has of Qt.
#pragma once

#include <QString>
#include <string_view>

namespace appgen {

// Installs Qt's translations for `locale` ("de"; see packLocale) in place of those installed
// before; an empty or unknown locale, or one the system has no translations for, leaves Qt in
// English. True when translations were installed.
bool useQtTranslations(std::string_view locale);

// The folder the translations are read from: Qt's own (Debian's qt6-translations-l10n).
[[nodiscard]] QString qtTranslationsFolder();

} // namespace appgen
