// appgen: the desktop application generator.
#include <QApplication>
#include <QCoreApplication>

#include "shell/session.h"
#include "shell/ui/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("appgen"));

    auto session = std::make_unique<appgen::Session>();
    session->programDirectory =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
    const std::filesystem::path packDirectories[] = {session->programDirectory};
    appgen::startSession(*session, packDirectories, "0");

    appgen::MainWindow window(*session);
    window.show();
    return app.exec();
}
