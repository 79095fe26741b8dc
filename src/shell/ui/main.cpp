// appgen: the desktop application generator.
#include <QApplication>
#include <QCoreApplication>
#include <QStandardPaths>

#include "shell/ui/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("appgen"));
    const auto programDirectory = QCoreApplication::applicationDirPath().toStdString();
    const auto configBase =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
    appgen::MainWindow window(programDirectory, configBase);
    window.show();
    return app.exec();
}
