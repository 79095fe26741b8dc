// appgen: the desktop application generator.
#include <QApplication>
#include <QCoreApplication>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "shell/shell_texts.h"
#include "shell/ui/main_window.h"
#include "simulator/ui/artwork_cache.h"
#include "version.h"

// The About box shows the version that --version prints: a new version changes both.
static_assert(appgen::AboutLine.ends_with(")") &&
              appgen::AboutLine.substr(appgen::AboutLine.size() - 1 - appgen::ProgramVersion.size(),
                                       appgen::ProgramVersion.size()) == appgen::ProgramVersion);

namespace {

constexpr const char* Usage = "usage: appgen [FILE]\n"
                              "\n"
                              "The application generator for the K4xx barcode terminals: opens\n"
                              "FILE, an application template (.ATF), when one is given.\n"
                              "\n"
                              "options:\n"
                              "  --help     print this help and exit\n"
                              "  --version  print the version and exit\n";

// --help and --version are answered before Qt starts, so they need no display.
std::optional<int> answerInformationOptions(int argc, char** argv) {
    // Starts at 1 because argv[0] is the program. The first match in command-line order wins and
    // nothing else is judged here, so "--bogus --version" prints the version and returns 0.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            // The precision bounds the print by the view's size, so no terminating null is needed;
            // printf takes it as an int, hence the cast.
            std::printf("appgen %.*s\n", int(appgen::ProgramVersion.size()),
                        appgen::ProgramVersion.data());
            return 0;
        }
    }
    // Empty means "carry on starting"; it must stay distinct from 0, which is a finished run's
    // exit status.
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    if (const auto status = answerInformationOptions(argc, argv)) return *status;
    appgen::configurePlatform();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("appgen"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(
        appgen::ProgramVersion.data(), qsizetype(appgen::ProgramVersion.size())));

    // What is left once Qt has taken its own options: at most one file.
    const QStringList args = QCoreApplication::arguments().mid(1);
    // Also serves as the "one file already seen" mark in the loop below.
    std::optional<std::filesystem::path> file;
    for (const QString& arg : args) {
        // A lone "-" passes as a file name, while "--" counts as an unknown option.
        const bool option = arg.startsWith(QLatin1Char('-')) && arg != QLatin1String("-");
        // With "a.ATF b.ATF" the second pass finds `file` set, names b.ATF on stderr and ends with
        // status 2, before any window exists.
        if (option || file) {
            const std::string text = arg.toLocal8Bit().toStdString();
            std::fprintf(stderr, "appgen: %s '%s'; see 'appgen --help'\n",
                         option ? "unknown option" : "more than one file:", text.c_str());
            return 2;
        }
        file = std::filesystem::path(arg.toLocal8Bit().toStdString());
    }

    // The terminal's picture is read back from the last start's drawing.
    appgen::ArtworkCache::setShared(
        {appgen::ArtworkCache::userFolder(), std::string(appgen::ProgramVersion)});

    const auto programDirectory = QCoreApplication::applicationDirPath().toStdString();
    const auto configBase =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
    // Null picks the window's own Qt dialogs. The constructor already reads `file`, so the shared
    // artwork cache is set before it.
    appgen::MainWindow window(programDirectory, configBase, nullptr, file);
    window.show();
    // Does nothing unless a file was read; otherwise it only queues the editor sheet, which opens
    // once exec() runs the event loop.
    window.showGivenFile();
    return app.exec();
}
