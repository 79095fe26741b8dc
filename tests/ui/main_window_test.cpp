// The main window's menu, shortcuts and Preferences dialog, offscreen, with scripted answers.
#define Q_TEST_QPIXMAPCACHE // QPixmapCache::totalUsed(), exported by Qt for tests
#include <QPixmapCache>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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
        QCOMPARE(texts.size(), 13);
        QCOMPARE(texts[0], QStringLiteral("&New\tCtrl+N"));
        QCOMPARE(texts[9], QStringLiteral("Chec&k Design..."));
        QCOMPARE(texts[11], QStringLiteral("About..."));

        dialogs.savePaths = {std::filesystem::path(dir.path().toStdString()) / "a"};
        w.show();
        // Shortcuts reach only the active window; a real X server activates it on request.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        QTest::qWait(0);
        texts = menuTexts(w.popupMenu());
        QCOMPARE(texts.size(), 15);
        QCOMPARE(texts[11], QStringLiteral("&1:  ") + dir.path() + "/a.ATF");
        QCOMPARE(w.popupMenu()->actions()[11]->data().toInt(), 3300);
        QCOMPARE(texts[12], QStringLiteral("-"));
        QCOMPARE(texts[13], QStringLiteral("About..."));
    }

    void the_menu_runs_the_design_check() {
        QTemporaryDir dir;
        test::FakeDialogs dialogs;
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString(), &dialogs);
        QAction* check = w.popupMenu()->actions()[9];
        QCOMPARE(check->data().toInt(), int(CmdCheck));
        check->trigger();
        QCOMPARE(dialogs.messages.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(dialogs.messages[0]),
                 QStringLiteral("Check Design: error: start: Take data would show \"Please "
                                "define your program!\": form 1 has no input line"));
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
        QCOMPARE(texts[11], QStringLiteral("Info..."));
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

    // Under X every new icon a window shows left its scaled copies in the pixmap cache.
    void opening_the_editor_many_times_keeps_one_icon_and_a_flat_pixmap_cache() {
        QTemporaryDir dir;
        test::FakeDialogs dialogs;
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString(), &dialogs);
        w.show();
        const qint64 programIcon = w.windowIcon().cacheKey();
        int cacheAfterFirst = 0;
        for (int i = 0; i < 40; ++i) {
            w.activateWindow(); // the closed sheet may leave no window active
            QVERIFY(QTest::qWaitForWindowActive(&w));
            qint64 sheetIcon = -1;
            QTimer::singleShot(0, [&] {
                auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!sheet) return;
                const QIcon icon = sheet->windowIcon();
                sheetIcon = icon.cacheKey();
                // As a window manager's task bar asks for it.
                for (const QSize& size : icon.availableSizes())
                    (void)icon.pixmap(size);
                sheet->reject();
            });
            QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier);
            QVERIFY2(sheetIcon != -1, "Ctrl+E opened no editor sheet");
            QCOMPARE(sheetIcon, programIcon);
            if (i == 1) cacheAfterFirst = QPixmapCache::totalUsed();
        }
        QCOMPARE(QPixmapCache::totalUsed(), cacheAfterFirst);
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
