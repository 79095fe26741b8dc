// The main window's menu, shortcuts and Preferences dialog, offscreen, with scripted answers.
#define Q_TEST_QPIXMAPCACHE // QPixmapCache::totalUsed(), exported by Qt for tests
#include <QPixmapCache>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

#include <fstream>
#include <functional>

#include "base/ui/app_icon.h"
#include "base/ui/qt_dialogs.h"
#include "base/ui/qt_translations.h"
#include "download/download_image.h"
#include "editor/form_page_model.h"
#include "editor/ui/editor_sheet_dialog.h"
#include "shell/ui/main_window.h"
#include "shell/ui/preferences_dialog.h"
#include "simulator/ui/scan_dialog.h"
#include "simulator/ui/simulator_window.h"
#include "support/fake_dialogs.h"
#include "template/template_file.h"
#include "widget_test_support.h"

namespace appgen {

// Runs the main window, its editor sheet and its Preferences dialog through Qt Test and checks
// what they show, store and write. Each test makes its own temporary folder and hands it to the
// window as the place of the language packs, with "user" below it for the configuration. Where a
// FakeDialogs object is passed, it supplies the queued answers and save paths and records the
// messages, so the order is to queue first and run the command after. Editor sheets and other
// modal boxes block their caller, so they are inspected from withModal callbacks or from timers.
// Focus, tooltips, Qt's translations and the pixmap cache belong to the whole application, so
// tests that depend on them set or wait for the state they need.
class MainWindowTest : public QObject {
    Q_OBJECT

    static QStringList menuTexts(const QMenu* menu) {
        // Separators are kept as "-" so that an index into this list is also the index into
        // menu->actions(); the tests use the same number for both.
        QStringList texts;
        for (const QAction* a : menu->actions())
            texts << (a->isSeparator() ? "-" : a->text());
        return texts;
    }

    // Writes a readable template whose one chosen difference is startFrom, which lets a test tell
    // from the loaded session which of several files was read.
    static void writeTemplate(const QString& path, std::uint8_t startFrom) {
        auto session = std::make_unique<Session>();
        startSession(*session);
        session->tmpl.startFrom = startFrom;
        const TemplateFileBytes bytes = templateFileBytes(session->tmpl);
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete when the function returns.
        std::ofstream(path.toStdString(), std::ios::binary)
            .write(bytes.data(), std::streamsize(bytes.size()));
    }

  private slots:
    void window_is_the_frameless_terminal_picture() {
        QTemporaryDir dir;
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString());
        // The window has not been shown yet, so size, position and title must already be set by
        // the constructor.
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
        // The count and indexes taken here are the baseline: About is entry 12 of 14 before any
        // file has been saved.
        QCOMPARE(texts.size(), 14);
        QCOMPARE(texts[0], QStringLiteral("&New\tCtrl+N"));
        QCOMPARE(texts[9], QStringLiteral("Chec&k Design..."));
        QCOMPARE(texts[10], QStringLiteral("Save as &Web Page..."));
        QCOMPARE(texts[12], QStringLiteral("About..."));

        // The scripted answer has no extension; the menu entry expected below ends in "a.ATF", so
        // saving has to add it.
        dialogs.savePaths = {std::filesystem::path(dir.path().toStdString()) / "a"};
        w.show();
        // Shortcuts reach only the active window; a real X server activates it on request.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        // Lets events still queued by the save run before the menu is read again.
        QTest::qWait(0);
        texts = menuTexts(w.popupMenu());
        // One recent file brings two entries, itself and a separator, both put in before About: 14
        // becomes 16 and About moves from 12 to 14.
        QCOMPARE(texts.size(), 16);
        QCOMPARE(texts[12], QStringLiteral("&1:  ") + dir.path() + "/a.ATF");
        // The action carries its command number as data; the first recent file has 3300.
        QCOMPARE(w.popupMenu()->actions()[12]->data().toInt(), 3300);
        QCOMPARE(texts[13], QStringLiteral("-"));
        QCOMPARE(texts[14], QStringLiteral("About..."));
    }

    void the_menu_runs_the_design_check() {
        QTemporaryDir dir;
        test::FakeDialogs dialogs;
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString(), &dialogs);
        QAction* check = w.popupMenu()->actions()[9];
        // The action is picked by position, so its command number is checked first; a menu entry
        // added above it fails here instead of running another command.
        QCOMPARE(check->data().toInt(), int(CmdCheck));
        check->trigger();
        // The fake records a message as title, colon and text in one string, so a single entry
        // holds the whole outcome of the check.
        QCOMPARE(dialogs.messages.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(dialogs.messages[0]),
                 QStringLiteral("Check Design: error: start: Take data would show \"Please "
                                "define your program!\": form 1 has no input line"));
    }

    // A program without the page's runtime beside it says what is missing and writes nothing.
    void the_menu_saves_a_web_page() {
        QTemporaryDir dir;
        test::FakeDialogs dialogs;
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString(), &dialogs);
        const std::filesystem::path page = dir.filePath("try.html").toStdString();
        dialogs.savePaths = {page};
        QAction* item = w.popupMenu()->actions()[10];
        QCOMPARE(item->data().toInt(), int(CmdSaveWebPage));
        item->trigger();
        QCOMPARE(dialogs.messages.size(), std::size_t{1});
        // Just the start of the message is compared, which leaves the text after it free to differ
        // between machines.
        QVERIFY2(dialogs.messages[0].starts_with("Save as Web Page: The web page cannot be made:\n"
                                                 "the web page's runtime is missing"),
                 dialogs.messages[0].c_str());
        // The failure has to come before the output file is opened; an empty page left behind
        // would fail here.
        QVERIFY(!std::filesystem::exists(page));
    }

    // The program's own texts (ids from 2000) follow a pack that holds them; those it lacks
    // stay English instead of going blank.
    void a_language_pack_relabels_the_menu_and_the_program_s_own_texts() {
        QTemporaryDir dir;
        // The first line of a pack is the language's name, the others are id=text with CRLF ends.
        // The bytes are single-byte encoded, \xFC being u with diaeresis. The literal is split
        // after it because a hex escape takes in every hex digit that follows, and "fe" of "fen"
        // would become part of the number.
        std::ofstream(dir.filePath("de.lng").toStdString(), std::ios::binary)
            << "Deutsch\r\n981=&Neu\r\n988=Info...\r\n2001=Entwurf &pr\xFC"
               "fen...\r\n2008=Scannen\r\n2013=Port\r\n";
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString());
        // Starting from the session's current choice keeps the other preferences as they are, so
        // the language is the one thing that changes.
        PreferencesChoice choice = currentChoice(w.session());
        // Item 0 is the built-in English, so the single pack in the folder is item 1.
        choice.languageItem = 1;
        // Applies the choice as if the dialog had been accepted, without opening one.
        w.preferencesAccepted(choice);
        const QStringList texts = menuTexts(w.popupMenu());
        QCOMPARE(texts[0], QStringLiteral("&Neu"));
        // The expected text is Unicode, so this also checks that the pack's byte \xFC was decoded
        // and not passed through as it is.
        QCOMPARE(texts[9], QStringLiteral("Entwurf &pr\u00FCfen..."));
        QCOMPARE(texts[12], QStringLiteral("Info..."));

        // Built after the switch, because the dialog takes its texts from the session's language.
        PreferencesDialog preferences(w.session(), &w);
        auto* ports = preferences.findChild<QTreeWidget*>(QStringLiteral("ports"));
        QVERIFY(ports);
        QCOMPARE(ports->headerItem()->text(0), QStringLiteral("Port"));
        // The pack has 2013 for "Port" but no line for this heading, so the two columns side by
        // side show a translated text and the English fallback.
        QCOMPARE(ports->headerItem()->text(1), QStringLiteral("Device"));
        QCOMPARE(test::control<QLabel>(&preferences, PortsLabelControl)->text(),
                 QStringLiteral("Serial &ports:"));

        ScanDialogModel scans;
        // This dialog is handed the language itself instead of the session; its title is in the
        // pack as 2008, its label is not.
        ScanDialog scan(scans, w.session().language, "", &w);
        QCOMPARE(scan.windowTitle(), QStringLiteral("Scannen"));
        QCOMPARE(test::control<QLabel>(&scan, ScanDataLabelControl)->text(),
                 QStringLiteral("&Barcode data:"));
    }

    // A pack's language is Qt's too where the system has Qt's translations: the standard
    // buttons of every box and dialog, until the pack is left again.
    void a_language_pack_translates_qt_s_own_buttons() {
        // Without Qt's own German catalogue the buttons could not change, so the test is skipped
        // instead of failing on such a system.
        if (!QFileInfo::exists(qtTranslationsFolder() + QStringLiteral("/qtbase_de.qm")))
            QSKIP("Qt's German translations are not installed (qt6-translations-l10n)");
        QTemporaryDir dir;
        std::ofstream(dir.filePath("de.lng").toStdString(), std::ios::binary)
            << "Deutsch\r\n981=&Neu\r\n";
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString());
        const auto buttonTexts = [] {
            // A new box for each call gives the texts a dialog opened at that moment would have.
            // It has no parent here, so the unique_ptr owns it.
            std::unique_ptr<QDialogButtonBox> box(dialogButtons(
                QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel));
            return QStringList{box->button(QDialogButtonBox::Yes)->text(),
                               box->button(QDialogButtonBox::No)->text(),
                               box->button(QDialogButtonBox::Cancel)->text()};
        };
        // The texts are read instead of written out, because the platform theme can decide how Qt
        // words and marks its standard buttons.
        const QStringList english = buttonTexts();
        PreferencesChoice choice = currentChoice(w.session());
        choice.languageItem = 1;
        w.preferencesAccepted(choice);
        QCOMPARE(buttonTexts(), (QStringList{"&Ja", "&Nein", "Abbrechen"}));
        // Back to item 0: the translation has to be taken away from the application again, not
        // just left out for new windows.
        choice.languageItem = 0;
        w.preferencesAccepted(choice);
        QCOMPARE(buttonTexts(), english);
    }

    // The About box's caption and the keyboard help's own lines come from the pack.
    void a_language_pack_translates_the_about_box() {
        QTemporaryDir dir;
        // The literals are split after \xDC and \xD6 because the letters that follow, "b" and
        // "ff", are hex digits and would be read as part of the escape.
        std::ofstream(dir.filePath("de.lng").toStdString(), std::ios::binary)
            << "Deutsch\r\n2061=\xDC"
               "ber den Generator\r\n2062=Die Tastatur bedient das "
               "Terminal:\r\n2063=Strg+N, O, S, E: Neu, \xD6"
               "ffnen, Speichern, Bearbeiten\r\n";
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString());
        PreferencesChoice choice = currentChoice(w.session());
        choice.languageItem = 1;
        w.preferencesAccepted(choice);
        // The first function opens the box and blocks in it; the second runs while it is open and
        // gets the dialog.
        test::withModal([&] { w.showAbout(); },
                        [&](QDialog* box) {
                            QCOMPARE(box->windowTitle(), QStringLiteral("\u00DCber den Generator"));
                            bool found = false;
                            // The help label is found by its first line, pack text 2062, followed
                            // by a line break; other labels in the box are passed over.
                            for (const QLabel* label : box->findChildren<QLabel*>()) {
                                if (!label->text().startsWith(
                                        QStringLiteral("Die Tastatur bedient das Terminal:\n")))
                                    continue;
                                found = true;
                                // Text 2063 must be the last line of the same label. A failing
                                // check in here returns from the lambda, not from the test, though
                                // it still counts as a failure.
                                QVERIFY(label->text().endsWith(QStringLiteral(
                                    "\nStrg+N, O, S, E: Neu, \u00D6ffnen, Speichern, Bearbeiten")));
                            }
                            // Without this the test would pass when no label matched, since the
                            // check in the loop would not have run.
                            QVERIFY(found);
                        });
    }

    void preferences_dialog_corrects_the_com_port() {
        QTemporaryDir dir;
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString());
        PreferencesDialog dialog(w.session(), &w);
        auto* edit = test::control<QLineEdit>(&dialog, PreferencesComPortEdit);
        edit->setText("5");
        // 300 is out of range, so the field falls back to the value before it; the 5 is set first
        // to make that visible.
        edit->setText("300");
        QCOMPARE(edit->text(), QStringLiteral("5"));
        // Leading zeros are dropped in the field itself, so "007" reads "7" and the choice holds
        // the number 7.
        edit->setText("007");
        QCOMPARE(edit->text(), QStringLiteral("7"));
        QCOMPARE(dialog.choice().comPort, 7);
        // An empty field is filled with 1, so the dialog has a valid port number even after the
        // text is cleared.
        edit->clear();
        QCOMPARE(edit->text(), QStringLiteral("1"));
        auto* languages = test::control<QComboBox>(&dialog, PreferencesLanguageList);
        // The temporary folder holds no .lng file, so the list has English alone and there is
        // nothing to choose.
        QVERIFY2(!languages->isEnabled(), "no language pack was found");
        QCOMPARE(languages->count(), 1);
    }

    // appgen FILE: the file is read instead of the auto-preloaded one and the editor sheet
    // opens on it, as after Open.
    void a_file_given_at_start_up_is_opened_in_the_editor() {
        QTemporaryDir dir;
        const QString given = dir.filePath("given.ATF");
        // 6 marks the file given on the command line and 0 the remembered one, so the startFrom
        // check below tells which was loaded.
        writeTemplate(given, 6);
        writeTemplate(dir.filePath("last.ATF"), 0);
        std::filesystem::create_directories(dir.filePath("user/appgen").toStdString());
        // The preferences file begins with the last file's path, and every field ends in a
        // carriage return. It has to exist before the window is built, because the constructor
        // reads it.
        std::ofstream(dir.filePath("user/appgen/DIZ4ezAR.ini").toStdString(), std::ios::binary)
            << dir.filePath("last.ATF").toStdString() << "\r0\r1\r0\r1\r0\r0\r";
        test::FakeDialogs dialogs;
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString(), &dialogs,
                     std::filesystem::path(given.toStdString()));
        // Shows that the preferences were read and preloading is on; otherwise the given file
        // would win without having had a rival.
        QCOMPARE(w.session().preferences.autoPreload, std::uint8_t{1});
        QCOMPARE(int(w.session().tmpl.startFrom), 6);
        QCOMPARE(QString::fromStdString(w.session().currentFile), given);
        w.show();
        QString caption;
        // Reading the file and showing it are separate steps: the constructor has loaded it, and
        // this call opens the sheet.
        test::withModal([&] { w.showGivenFile(); },
                        [&](QDialog* sheet) { caption = sheet->windowTitle(); });
        QCOMPARE(caption, "Application Generator - [ " + given + " ]");
        QVERIFY(dialogs.messages.empty());
    }

    void a_file_that_cannot_be_read_leaves_a_new_template() {
        QTemporaryDir dir;
        std::ofstream(dir.filePath("bad.ATF").toStdString()) << "not a template";
        test::FakeDialogs dialogs;
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString(), &dialogs,
                     std::filesystem::path(dir.filePath("bad.ATF").toStdString()));
        // The error is reported while the window is being built, so the fake must be passed to the
        // constructor to catch it.
        QCOMPARE(dialogs.messages, std::vector<std::string>{"Error: Format mismatch !!!"});
        QVERIFY(w.session().currentFile.empty());
        w.show();
        w.showGivenFile(); // nothing to open: no sheet
        // Gives a sheet that might be opened from the event loop time to appear; checking at once
        // would prove nothing.
        QTest::qWait(20);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The sheet is as large as its largest page from the start: showing a page never moves
    // OK and Cancel.
    void the_editor_sheet_keeps_its_size_as_pages_are_shown() {
        QTemporaryDir dir;
        test::FakeDialogs dialogs;
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString(), &dialogs);
        w.show();
        test::withModal([&] { w.shell().run(CmdEdit); },
                        [&](QDialog* dialog) {
                            auto* sheet = dynamic_cast<EditorSheetDialog*>(dialog);
                            QVERIFY(sheet);
                            // The size is taken after the sheet is on screen, since layout and the
                            // window system may still change it before that.
                            QVERIFY(QTest::qWaitForWindowExposed(sheet));
                            const QSize opened = sheet->size();
                            QTabBar* bar = sheet->tabs()->tabBar();
                            // Starts at 1 because page 0 is the one the sheet opened on; each
                            // further page is brought up by a click on its tab.
                            for (int i = 1; i < bar->count(); ++i) {
                                QTest::mouseClick(bar, Qt::LeftButton, {},
                                                  bar->tabRect(i).center());
                                QCOMPARE(sheet->tabs()->currentIndex(), i);
                                // The page object must exist once its tab has been shown.
                                QVERIFY(sheet->page(static_cast<EditorTab>(i)));
                                // A page that asked for more room would resize the sheet through a
                                // queued layout event, so that event is let through before
                                // comparing.
                                QTest::qWait(0);
                                QCOMPARE(sheet->size(), opened);
                            }
                        });
    }

    void shift_f10_and_the_menu_key_open_the_popup_menu() {
        const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_F10, Qt::ShiftModifier},
                                                                  {Qt::Key_Menu, Qt::NoModifier}};
        for (const auto& [key, modifiers] : keys) {
            // Each key gets a window of its own, so the menu state left by the first key cannot
            // help the second.
            QTemporaryDir dir;
            MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString());
            w.show();
            w.activateWindow(); // shortcuts reach the active window only
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QVERIFY(!w.popupMenu()->isVisible());
            QTest::keyClick(&w, key, modifiers);
            // The menu may open from the event loop, so the condition is polled instead of checked
            // once.
            QTRY_VERIFY(w.popupMenu()->isVisible());
            // Both values are screen coordinates: the menu is a popup window and geometry() of a
            // top-level widget is relative to the screen.
            QVERIFY2(w.geometry().contains(w.popupMenu()->pos()), "at the terminal window");
            // The keys start on the first command.
            QCOMPARE(w.popupMenu()->activeAction(), w.popupMenu()->actions().first());
            // An open popup holds the keyboard and mouse, so it is closed before the window goes
            // and the next one is activated.
            w.popupMenu()->hide();
        }
    }

    // The ports present are listed with what they are; choosing one maps the COM number onto
    // it, and a typed number shows the device it names.
    void preferences_list_the_ports_and_map_the_chosen_one() {
        QTemporaryDir dir;
        const std::string usb0 = dir.filePath("ttyUSB0").toStdString();
        const std::string usb1 = dir.filePath("ttyUSB1").toStdString();
        // Empty ordinary files take the place of device nodes, so the paths exist on any machine.
        std::ofstream(usb0) << "";
        std::ofstream(usb1) << "";
        std::vector<SerialPortDescription> present{
            {usb0, "USB-Serial Controller", "Prolific", "A1"}};
        test::FakeDialogs dialogs;
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString(), &dialogs);
        // The port list comes from a function that reads `present` by reference, so a later change
        // to the vector is seen at the next refresh. The dialog is on the heap so that it can be
        // deleted before its choice is applied.
        auto* dialog = new PreferencesDialog(w.session(), &w, [&] { return present; });
        dialog->show();
        auto* ports = dialog->findChild<QTreeWidget*>(QStringLiteral("ports"));
        auto* device = dialog->findChild<QLabel*>(QStringLiteral("device"));
        QCOMPARE(ports->topLevelItemCount(), 1);
        QCOMPARE(ports->topLevelItem(0)->text(1), QString::fromStdString(usb0));
        QCOMPARE(ports->topLevelItem(0)->text(2), QStringLiteral("USB-Serial Controller"));
        QCOMPARE(ports->topLevelItem(0)->text(3), QStringLiteral("Prolific"));
        QCOMPARE(ports->topLevelItem(0)->text(4), QStringLiteral("A1"));
        // With no link for COM1 the number stands for the built-in serial port one lower: COM1 is
        // /dev/ttyS0.
        QVERIFY(device->toolTip().startsWith(QStringLiteral("= /dev/ttyS0")));

        present.push_back({usb1, "FT232R USB UART", "FTDI", "F2"});
        // Adding to the vector does not change the list by itself; the button makes the dialog ask
        // the function again.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("refresh")),
                          Qt::LeftButton);
        QCOMPARE(ports->topLevelItemCount(), 2);

        auto* edit = test::control<QLineEdit>(dialog, PreferencesComPortEdit);
        test::retype(edit, "250");
        // The same rule as for COM1, 250 - 1 = 249. No such device is present, and the text says
        // so.
        QCOMPARE(device->toolTip(), QStringLiteral("= /dev/ttyS249 (not present)"));
        // The number is typed before the port is clicked, because the click maps the port onto the
        // number then in the field, here COM3.
        test::retype(edit, "3");
        QTreeWidgetItem* second = ports->topLevelItem(1);
        // A tree receives its mouse events in the viewport, and visualItemRect() is in viewport
        // coordinates too.
        QTest::mouseClick(ports->viewport(), Qt::LeftButton, {},
                          ports->visualItemRect(second).center());
        QCOMPARE(dialog->choice().portDevice, usb1);
        QVERIFY(device->toolTip().contains(QString::fromStdString(usb1)));
        // Copied out while the dialog exists, since it is deleted on the next line.
        const PreferencesChoice choice = dialog->choice();
        delete dialog;

        w.preferencesAccepted(choice);
        QVERIFY(dialogs.messages.empty());
        const auto config = w.session().configDirectory;
        // The mapping is stored as a symbolic link named after the port: COM3 in the configuration
        // folder points to the second device.
        QCOMPARE(QString::fromStdString(std::filesystem::read_symlink(config / "COM3").string()),
                 QString::fromStdString(usb1));
        // The new preferences also take on the number the port was mapped to.
        QCOMPARE(w.session().preferences.comPort, 3);
        // Opened again, the list shows the number on its port and selects it.
        PreferencesDialog again(w.session(), &w, [&] { return present; });
        auto* listed = again.findChild<QTreeWidget*>(QStringLiteral("ports"));
        QCOMPARE(listed->topLevelItem(1)->text(0), QStringLiteral("COM3"));
        QCOMPARE(listed->currentItem(), listed->topLevelItem(1));
        QCOMPARE(again.findChild<QLabel*>(QStringLiteral("device"))->toolTip(),
                 "= " + QString::fromStdString(usb1));
    }

    // A long device path, as /dev/serial/by-id gives a USB adapter, is elided in the middle:
    // the dialog's width stops growing with the path; the whole path is the label's tooltip
    // and accessible description, and the port list's.
    void preferences_keep_their_width_with_a_long_device_path() {
        QTemporaryDir dir;
        const QString longPath = QStringLiteral(
            "/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller_D_AB12CD34-"
            "if00-port0");
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString());
        std::vector<SerialPortDescription> present;
        // The dialog with COM1 linked to `path`, which the port list shows too.
        const auto width = [&](const QString& path) {
            const auto link = w.session().configDirectory / "COM1";
            // create_symlink fails if the name is taken, so the old link goes first. remove()
            // deletes the link, not its target, and does not mind a missing one.
            std::filesystem::remove(link);
            std::filesystem::create_symlink(path.toStdString(), link);
            present = {{path.toStdString(), "USB-Serial Controller", "Prolific", "A1"}};
            PreferencesDialog dialog(w.session(), &w, [&] { return present; });
            dialog.show();
            // QVERIFY returns without a value and so cannot stand in a lambda that returns the
            // width.
            if (!QTest::qWaitForWindowExposed(&dialog)) return 0;
            return dialog.width();
        };
        // The links are made in this folder, so it must exist before the first call of width().
        std::filesystem::create_directories(w.session().configDirectory);
        // The width stops growing with the path: twice as long a path, the same dialog.
        const int longWidth = width(longPath);
        // mid(18) cuts off "/dev/serial/by-id/", which has 18 characters, so the adapter's name is
        // repeated but not the folder.
        const int longerWidth =
            width(longPath + QStringLiteral("-and-a-second-part-as-long-") + longPath.mid(18));
        QCOMPARE(longerWidth, longWidth);
        // The dialog is narrower than the path alone would be on one line, so the path cannot be
        // setting its width.
        QVERIFY(longWidth < w.fontMetrics().horizontalAdvance(longPath));
        // Called for its effect: it links COM1 to the first path again and puts that path in
        // `present`, for the dialog opened below.
        width(longPath);

        PreferencesDialog dialog(w.session(), &w, [&] { return present; });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* device = dialog.findChild<QLabel*>(QStringLiteral("device"));
        const QString full = QStringLiteral("= ") + longPath;
        // A start is compared, not the whole, because a note such as "(not present)" can follow
        // the path.
        QVERIFY2(device->toolTip().startsWith(full), qPrintable(device->toolTip()));
        QCOMPARE(device->accessibleDescription(), device->toolTip());
        // U+2026 is the ellipsis. Together with the next two checks it shows that the cut is in
        // the middle: the start "= /dev/" and the last four characters are both kept.
        QVERIFY2(device->text().contains(QChar(0x2026)), qPrintable(device->text()));
        QVERIFY(device->text().startsWith(QStringLiteral("= /dev/")));
        QVERIFY(device->text().endsWith(device->toolTip().right(4)));
        auto* ports = dialog.findChild<QTreeWidget*>(QStringLiteral("ports"));
        // Column 1 of the port list is the device path.
        QCOMPARE(ports->topLevelItem(0)->toolTip(1), longPath);
    }

    // The device a COM number names has a line of its own under the number: a usual path
    // shows whole, and the dialog is as wide whatever the path.
    void preferences_show_the_device_whole_on_a_line_of_its_own() {
        QTemporaryDir dir;
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString());
        std::filesystem::create_directories(w.session().configDirectory);
        const auto link = w.session().configDirectory / "COM1";
        int firstWidth = 0;
        // The empty string stands for no link at all, in which case the label shows the default
        // device for COM1; the others run from a short path to a long one.
        for (const char* target :
             {"", "/dev/pts/1", "/dev/ttyUSB0", "/dev/ttyACM12", "/dev/serial/by-id/usb-FTDI-0"}) {
            std::filesystem::remove(link);
            if (*target) std::filesystem::create_symlink(target, link);
            // No ports are listed, so the width depends on the label and not on rows of the port
            // list.
            PreferencesDialog dialog(w.session(), &w,
                                     [] { return std::vector<SerialPortDescription>{}; });
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto* device = dialog.findChild<QLabel*>(QStringLiteral("device"));
            auto* edit = test::control<QLineEdit>(&dialog, PreferencesComPortEdit);
            QVERIFY2(!device->text().contains(QChar(0x2026)), qPrintable(device->text()));
            // Equal texts mean nothing was shortened, since the tooltip holds the full form.
            QCOMPARE(device->text(), device->toolTip());
            // The top of the label is at or below the bottom edge of the field. Both points are
            // mapped to the dialog because the two widgets need not share a parent.
            QVERIFY(device->mapTo(&dialog, QPoint(0, 0)).y() >=
                    edit->mapTo(&dialog, QPoint(0, edit->height())).y());
            QCOMPARE(device->mapTo(&dialog, QPoint(0, 0)).x(), edit->mapTo(&dialog, QPoint()).x());
            // The first target sets the reference width, and 0 means it is not set yet.
            if (!firstWidth) firstWidth = dialog.width();
            QCOMPARE(dialog.width(), firstWidth);
        }
    }

    // With the default preferences (Cradle-IR, COM1), a download reaches appgen-cli's virtual
    // terminal linked as COM1 in the configuration folder, started without --cradle.
    void downloads_to_the_virtual_terminal_with_the_default_preferences() {
        QTemporaryDir dir;
        test::FakeDialogs dialogs;
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString(), &dialogs);
        QCOMPARE(w.session().preferences.downloadVia, DownloadVia::CradleIr);
        QCOMPARE(w.session().preferences.comPort, 1);
        const auto config = w.session().configDirectory;
        const QString link = QString::fromStdString((config / "COM1").string());
        const QString received = dir.filePath("received.bin");
        QProcess terminal;
        // The terminal runs as a separate process that makes the COM1 link itself and saves what
        // it receives to a file.
        terminal.start(QStringLiteral(APPGEN_CLI),
                       {"terminal", "--link", link, "--save", received, "--fast"});
        QVERIFY(terminal.waitForStarted());
        // The link appears some time after the process has started; a download begun earlier would
        // find no port.
        QTRY_VERIFY(QFileInfo(link).isSymLink());
        w.show();
        dialogs.answers = {Answer::Yes}; // a new template has the check's one error
        w.shell().run(CmdDownload);
        // The terminal may have ended already while the download's window was open.
        QVERIFY2(terminal.state() == QProcess::NotRunning || terminal.waitForFinished(30000),
                 terminal.readAllStandardError().constData());
        QCOMPARE(terminal.exitCode(), 0);
        // The order matters: the question about the check's error comes first, then the result,
        // with no message between them.
        QCOMPARE(dialogs.messages,
                 (std::vector<std::string>{
                     "Check Design: error: start: Take data would show \"Please define your "
                     "program!\": form 1 has no input line\n\nDownload anyway?",
                     "Download: Downloaded completely!"}));
        // The image is made again from the same template, so the terminal must have received
        // exactly these bytes and nothing around them.
        const DownloadImage sent = makeDownloadImage(w.session().tmpl);
        QFile file(received);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes == QByteArray(reinterpret_cast<const char*>(sent.bytes.data()),
                                    qsizetype(sent.bytes.size())));
    }

    // A download that fails (here: COM1 links to a device that is gone) ends with the keys
    // working the terminal again, as any other closed dialog leaves them.
    void after_a_download_the_keys_work_the_terminal() {
        QTemporaryDir dir;
        test::FakeDialogs dialogs;
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString(), &dialogs);
        const auto config = w.session().configDirectory;
        std::filesystem::create_directories(config);
        // The target does not exist, so the link is there but opening the port fails.
        std::filesystem::create_symlink(dir.filePath("gone").toStdString(), config / "COM1");
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        dialogs.answers = {Answer::Yes}; // a new template has the check's one error
        w.shell().run(CmdDownload);
        // The first message is the question answered with Yes, the second reports the failure.
        QCOMPARE(dialogs.messages.size(), std::size_t{2});
        // The cast gives both sides the type QWidget*, which QCOMPARE needs.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.simulatorWindow()));
        QTRY_VERIFY(w.simulatorWindow()->hasFocus());
        // The key goes to whatever widget has the focus, as a typed key would; in its start state
        // the terminal answers 2 with the utility menu.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_2);
        QCOMPARE(w.simulator().state(), SimulatorState::UtilityMenu);
    }

    // The editor sheet opened on the file given at start-up gives the keys back to the
    // terminal when it closes.
    void after_the_first_editor_sheet_the_keys_work_the_terminal() {
        QTemporaryDir dir;
        test::FakeDialogs dialogs;
        const QString file = dir.filePath("given.ATF");
        writeTemplate(file, 0);
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString(), &dialogs,
                     file.toStdString());
        w.show();
        // Escape closes the sheet from inside the callback, after which the terminal has to regain
        // the focus without a click.
        test::withModal([&] { w.showGivenFile(); },
                        [](QDialog* sheet) { QTest::keyClick(sheet, Qt::Key_Escape); });
        QTRY_VERIFY(w.simulatorWindow()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_2);
        QCOMPARE(w.simulator().state(), SimulatorState::UtilityMenu);
    }

    // Under X every new icon a window shows left its scaled copies in the pixmap cache.
    void opening_the_editor_many_times_keeps_one_icon_and_a_flat_pixmap_cache() {
        QTemporaryDir dir;
        test::FakeDialogs dialogs;
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString(), &dialogs);
        w.show();
        // The window takes the program's icon right after its first paint.
        QTRY_COMPARE(w.windowIcon().cacheKey(), appIcon().cacheKey());
        // Copies of one QIcon share a cache key and a newly built icon gets another, so equal keys
        // mean the sheet uses the program's own icon.
        const qint64 programIcon = w.windowIcon().cacheKey();
        int cacheAfterFirst = 0;
        for (int i = 0; i < 40; ++i) {
            w.activateWindow(); // the closed sheet may leave no window active
            QVERIFY(QTest::qWaitForWindowActive(&w));
            qint64 sheetIcon = -1;
            // Queued before the key press, because keyClick does not return while the modal sheet
            // is open; the timer fires in the sheet's own event loop.
            QTimer::singleShot(0, [&] {
                auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                // With no sheet open, sheetIcon stays -1 and the check after the key press reports
                // it.
                if (!sheet) return;
                const QIcon icon = sheet->windowIcon();
                sheetIcon = icon.cacheKey();
                // As a window manager's task bar asks for it.
                for (const QSize& size : icon.availableSizes())
                    (void)icon.pixmap(size);
                // Ends the modal loop, which lets keyClick return and the round go on.
                sheet->reject();
            });
            QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier);
            QVERIFY2(sheetIcon != -1, "Ctrl+E opened no editor sheet");
            QCOMPARE(sheetIcon, programIcon);
            // The baseline is taken at the end of the second round, when i is 1, so whatever the
            // first openings put in the cache is already counted.
            if (i == 1) cacheAfterFirst = QPixmapCache::totalUsed();
        }
        // The 38 rounds after the baseline must leave the cache at the same size; one pixmap kept
        // per opening would show here.
        QCOMPARE(QPixmapCache::totalUsed(), cacheAfterFirst);
    }

    void the_keyboard_goes_to_the_terminal_and_ctrl_keeps_the_shortcuts() {
        QTemporaryDir dir;
        test::FakeDialogs dialogs;
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString(), &dialogs);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.simulatorWindow()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_2);
        QCOMPARE(w.simulator().state(), SimulatorState::UtilityMenu);

        dialogs.savePaths = {std::filesystem::path(dir.path().toStdString()) / "b"};
        // Sent to the terminal widget on purpose: with Ctrl held the key must reach the window's
        // shortcut and not the terminal, whose state is compared again below.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFileInfo::exists(dir.filePath("b.ATF")));
        QCOMPARE(w.simulator().state(), SimulatorState::UtilityMenu);
        QVERIFY(!w.accessibleDescription().isEmpty());
    }

    // The title names the file with a mark while it has changes; Ctrl+Shift+S saves it under
    // another name, starting where the file is.
    void the_title_names_the_file_and_ctrl_shift_s_saves_it_as() {
        QTemporaryDir dir;
        test::FakeDialogs dialogs;
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString(), &dialogs);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(!w.isWindowModified());

        dialogs.savePaths = {std::filesystem::path(dir.path().toStdString()) / "first"};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        // windowTitle() returns the text with its [*] placeholder. Qt draws an asterisk there
        // while the window is marked as modified, so the string is the same before and after a
        // change and the mark is checked through isWindowModified().
        QCOMPARE(w.windowTitle(), QStringLiteral("first.ATF[*] - Application Generator"));
        QVERIFY(!w.isWindowModified());

        // A change made in the editor marks the title at once.
        test::withModal(
            [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier); },
            [&](QDialog* sheet) {
                QLineEdit* prompt = test::control<QLineEdit>(sheet, FormFirstPromptEdit);
                QVERIFY(prompt);
                test::retype(prompt, QStringLiteral("LOC:"));
                // Return in the field accepts the sheet, which puts the new prompt into the
                // template.
                QTest::keyClick(prompt, Qt::Key_Return);
            });
        QTRY_VERIFY(w.isWindowModified());
        QCOMPARE(w.windowTitle(), QStringLiteral("first.ATF[*] - Application Generator"));

        // Closing the sheet may leave no window active, and shortcuts need one.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        dialogs.savePaths = {std::filesystem::path(dir.path().toStdString()) / "second"};
        QTest::keyClick(w.simulatorWindow(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QFileInfo::exists(dir.filePath("second.ATF")));
        // The question the fake recorded last is the save dialog's; it must start in the folder of
        // first.ATF.
        QCOMPARE(dialogs.questions.back().startFolder, dir.path().toStdString());
        QCOMPARE(w.windowTitle(), QStringLiteral("second.ATF[*] - Application Generator"));
        QVERIFY(!w.isWindowModified());
    }

    // The first start says once how to open the menu; a second start with the same
    // configuration folder says nothing, and a click takes the hint away.
    void the_first_start_shows_how_to_open_the_menu_once() {
        QTemporaryDir dir;
        const QString hint =
            QStringLiteral("The menu: right-click the terminal, or press F4 or its power key.");
        // The folder is made outside the loop and the window inside it, so the second window is a
        // new start on the same configuration.
        for (const bool first : {true, false}) {
            // A tooltip belongs to the application, so one left over from before would be taken
            // for the hint.
            QToolTip::hideText();
            MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            if (first) {
                QTRY_VERIFY(QToolTip::isVisible());
                QCOMPARE(QToolTip::text(), hint);
                QTest::mouseClick(w.simulatorWindow(), Qt::LeftButton, {}, QPoint(100, 90));
                QTRY_VERIFY(!QToolTip::isVisible());
            } else {
                // That something does not appear cannot be polled for, so the hint gets 50 ms to
                // show up first.
                QTest::qWait(50);
                QVERIFY(!QToolTip::isVisible());
            }
        }
        // This file is what the second start goes by; it lies in the configuration folder.
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("user/appgen/appgen-first-start"))));
    }

    void closing_with_unsaved_changes_asks_and_cancel_keeps_it_open() {
        QTemporaryDir dir;
        test::FakeDialogs dialogs;
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString(), &dialogs);
        w.show();
        // The flag is set directly, which is enough for the question on closing and needs no edit.
        w.session().modified = true;
        dialogs.answers = {Answer::Cancel};
        // close() returns false when the window refuses the close event, here because the answer
        // was Cancel.
        QVERIFY(!w.close());
        QCOMPARE(dialogs.messages.size(), std::size_t{1});
        // No drops the changes, so the window closes without asking for a save path, and none is
        // queued.
        dialogs.answers = {Answer::No};
        QVERIFY(w.close());
    }

    // Check Design lists its findings; Enter on one opens the editor at its form and line,
    // with the control in focus.
    void enter_on_a_finding_opens_the_editor_at_its_place() {
        QTemporaryDir dir;
        // No fake is passed, because the list of findings is in the window's own box, while the
        // fake would record just its text.
        MainWindow w(dir.path().toStdString(), (dir.path() + "/user").toStdString(), nullptr);
        FormRecord& form = w.session().tmpl.forms[2];
        form.dataType[1] = LineDataType::Text;
        form.maxLength[1] = 0;
        const QString finding =
            QStringLiteral("warning: form 3 line 2: maximum length 0: the line takes no input");
        bool sheetShown = false;
        bool focusedThere = false;
        int formShown = -1;
        // The sheet opens at some moment after Return is pressed in the box, so a timer looks for
        // it every 5 ms.
        QTimer sheetPoll;
        sheetPoll.setInterval(5);
        connect(&sheetPoll, &QTimer::timeout, [&] {
            auto* sheet = dynamic_cast<EditorSheetDialog*>(QApplication::activeModalWidget());
            // While the findings box is still the modal widget the cast gives null and the timer
            // tries again.
            if (!sheet) return;
            sheetPoll.stop();
            sheetShown = true;
            EditorPage* page = sheet->page(EditorTab::Form);
            formShown = qobject_cast<QComboBox*>(page->control(FormNameList))->currentIndex();
            focusedThere = sheet->focusWidget() == page->control(FormFirstMaxLengthEdit + 1);
            sheet->reject();
        });
        test::withModal([&] { w.popupMenu()->actions()[9]->trigger(); },
                        [&](QDialog* box) {
                            auto* list = box->findChild<QListWidget*>();
                            QVERIFY(list);
                            const auto rows = list->findItems(finding, Qt::MatchExactly);
                            QCOMPARE(rows.size(), 1);
                            list->setFocus();
                            // Moves down by key as a user would. The loop ends because the row was
                            // found exactly once and the search starts above it or on it.
                            while (list->currentItem() != rows[0])
                                QTest::keyClick(list, Qt::Key_Down);
                            // Started just before Return, so the polling covers the time in which
                            // the sheet can appear.
                            sheetPoll.start();
                            QTest::keyClick(list, Qt::Key_Return);
                        });
        QTRY_VERIFY(sheetShown);
        // The form list counts from 0, so index 2 is form 3.
        QCOMPARE(formShown, 2);
        QVERIFY2(focusedThere, "line 2's Max length in focus");
    }
};

} // namespace appgen

QTEST_MAIN(appgen::MainWindowTest)
#include "main_window_test.moc"
