// The main window's menu, shortcuts and Preferences dialog, offscreen, with scripted answers.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

#include "shell/ui/main_window.h"
#include "shell/ui/preferences_dialog.h"
#include "support/fake_dialogs.h"
#include "widget_test_support.h"

namespace appgen {

class MainWindowTest : public QObject {
    Q_OBJECT

    static QStringList menuTexts(const QMenu* menu) {
        QStringList texts;
        for (const QAction* a : menu->actions())
            texts << (a->isSeparator() ? "-" : a->text());
        return texts;
    }

  private slots:
    void window_is_the_frameless_terminal_picture() {
        QTemporaryDir dir;
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString());
        QCOMPARE(w.size(), QSize(210, 464));
        QCOMPARE(w.pos(), QPoint(300, 50));
        QCOMPARE(w.windowTitle(), QStringLiteral("Application Generator"));
        QVERIFY(w.windowFlags().testFlag(Qt::FramelessWindowHint));
    }

    void saving_adds_a_recent_file_to_the_menu() {
        QTemporaryDir dir;
        test::FakeDialogs dialogs;
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString(), &dialogs);
        QStringList texts = menuTexts(w.popupMenu());
        QCOMPARE(texts.size(), 12);
        QCOMPARE(texts[0], QStringLiteral("&New\tCtrl+N"));
        QCOMPARE(texts[10], QStringLiteral("About..."));

        dialogs.savePaths = {std::filesystem::path(dir.path().toStdString()) / "a"};
        w.show();
        // Shortcuts reach only the active window; a real X server activates it on request.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        QTest::qWait(0);
        texts = menuTexts(w.popupMenu());
        QCOMPARE(texts.size(), 14);
        QCOMPARE(texts[10], QStringLiteral("&1:  ") + dir.path() + "/a.ATF");
        QCOMPARE(w.popupMenu()->actions()[10]->data().toInt(), 3300);
        QCOMPARE(texts[11], QStringLiteral("-"));
        QCOMPARE(texts[12], QStringLiteral("About..."));
    }

    void a_language_pack_relabels_the_menu() {
        QTemporaryDir dir;
        std::ofstream(dir.filePath("de.lng").toStdString(), std::ios::binary)
            << "Deutsch\r\n981=&Neu\r\n988=Info...\r\n";
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString());
        PreferencesChoice choice = currentChoice(w.session());
        choice.languageItem = 1;
        w.preferencesAccepted(choice);
        const QStringList texts = menuTexts(w.popupMenu());
        QCOMPARE(texts[0], QStringLiteral("&Neu"));
        QCOMPARE(texts[10], QStringLiteral("Info..."));
    }

    void preferences_dialog_corrects_the_com_port() {
        QTemporaryDir dir;
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString());
        PreferencesDialog dialog(w.session(), &w);
        auto* edit = test::control<QLineEdit>(&dialog, 301);
        edit->setText("5");
        edit->setText("300");
        QCOMPARE(edit->text(), QStringLiteral("5"));
        edit->setText("007");
        QCOMPARE(edit->text(), QStringLiteral("7"));
        QCOMPARE(dialog.choice().comPort, 7);
        edit->clear();
        QCOMPARE(edit->text(), QStringLiteral("1"));
        auto* languages = test::control<QComboBox>(&dialog, 403);
        QVERIFY2(!languages->isEnabled(), "no language pack was found");
        QCOMPARE(languages->count(), 1);
    }

    void closing_with_unsaved_changes_asks_and_cancel_keeps_it_open() {
        QTemporaryDir dir;
        test::FakeDialogs dialogs;
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString(), &dialogs);
        w.show();
        w.session().modified = true;
        dialogs.answers = {Answer::Cancel};
        QVERIFY(!w.close());
        QCOMPARE(dialogs.messages.size(), std::size_t{1});
        dialogs.answers = {Answer::No};
        QVERIFY(w.close());
    }
};

} // namespace appgen

QTEST_MAIN(appgen::MainWindowTest)
#include "main_window_test.moc"
