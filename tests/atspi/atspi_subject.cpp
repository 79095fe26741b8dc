// The program as a screen reader meets it: the main window with the pictured terminal and, at
// the same time, the editor sheet, shown without a modal loop so that both can be read. Prints
// "ready" once both are on screen and runs until it is ended.
#include <cstdio>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include "editor/ui/editor_sheet_dialog.h"
#include "shell/ui/main_window.h"
#include "support/fake_dialogs.h"

using namespace appgen;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("appgen"));
    QTemporaryDir dir;
    test::FakeDialogs dialogs;
    MainWindow window(dir.path().toStdString(), (dir.path() + "/user").toStdString(), &dialogs);
    window.show();

    Session& session = window.session();
    EditorContext context{session.tmpl,    session.strings,     session.language,
                          dialogs,         session.currentFile, {},
                          session.defaults};
    EditorSheetDialog sheet(context, nullptr);
    sheet.show();

    QTimer::singleShot(0, [] {
        std::puts("ready");
        std::fflush(stdout);
    });
    return app.exec();
}
