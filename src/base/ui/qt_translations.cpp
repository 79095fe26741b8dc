/*
 * Swaps the process's single Qt translator for one matching a locale; the old one goes first, so a
 * failed load leaves none installed.
 */
#include "base/ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace appgen {

QString qtTranslationsFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool useQtTranslations(std::string_view locale) {
    // One for the process, replaced when the language changes.
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (locale.empty()) return false;
    auto translator = std::make_unique<QTranslator>();
    const QString name = QStringLiteral("qtbase_") +
                         QString::fromLatin1(locale.data(), static_cast<qsizetype>(locale.size()));
    if (!translator->load(name, qtTranslationsFolder())) return false;
    QCoreApplication::installTranslator(translator.get());
    // The static must hold the translator from here on: Qt keeps only a pointer to it and takes no
    // ownership.
    installed = std::move(translator);
    return true;
}

} // namespace appgen
