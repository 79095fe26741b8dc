// Screenshots of every window of appgen as the screen shows it, for checking by eye that
// each fits: the whole screen is grabbed while the window is open, window manager's frames
// included. Run under an X server with a window manager, at the scale and in the language
// to check; not a test.
//
//   window_shots SAMPLES-FOLDER ENGLISH-PACK OUT-FOLDER [Deutsch]
//
// For 200 %: QT_SCALE_FACTOR=2. With "Deutsch", the guide's German pack is active. Writes
// one PNG file per window into OUT-FOLDER and prints each name.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "base/ui/qt_dialogs.h"
#include "editor/parameter_dialog_tables.h"
#include "editor/ui/character_grid_dialog.h"
#include "editor/ui/editor_sheet_dialog.h"
#include "german_pack.h"
#include "shell/preferences_dialog_model.h"
#include "shell/shell_texts.h"
#include "shell/ui/main_window.h"
#include "simulator/keypad.h"
#include "simulator/ui/simulator_window.h"

using namespace appgen;
namespace fs = std::filesystem;

namespace {

constexpr int SettleMs = 400;

// A device path as long as the ones /dev/serial/by-id gives USB adapters.
constexpr const char* LongDevice =
    "/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller_D_AB12CD34-if00-port0";

fs::path g_out;

void settle() {
    QTest::qWait(SettleMs);
}

void shoot(const std::string& name) {
    QCoreApplication::processEvents();
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    const fs::path path = g_out / (name + ".png");
    if (screen.save(QString::fromStdString(path.string())))
        std::printf("%s\n", path.c_str());
    else
        std::fprintf(stderr, "window_shots: cannot write %s\n", path.c_str());
}

// Runs `open`, which shows a modal window and returns when it closes; `inside` runs once the
// window is up (it may open further modal windows the same way) and the window is closed
// after it.
void modal(const std::function<void()>& open, const std::function<void(QWidget*)>& inside) {
    QTimer::singleShot(SettleMs, [inside] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window) {
            std::fprintf(stderr, "window_shots: no modal window opened\n");
            return;
        }
        inside(window);
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    });
    open();
    settle();
}

void modalShot(const std::string& name, const std::function<void()>& open) {
    modal(open, [name](QWidget*) { shoot(name); });
}

template <class Control>
Control* control(QWidget* window, int id) {
    for (Control* c : window->findChildren<Control*>())
        if (c->property("appgenControlId").toInt() == id && c->isVisible()) return c;
    return nullptr;
}

void clickKey(QWidget* terminal, KeyCode code) {
    const KeyInfo& key = keyInfo(code);
    const QPoint centre((key.hitLeft + key.hitRight) / 2, (key.hitTop + key.hitBottom) / 2);
    QTest::mouseClick(terminal, Qt::LeftButton, Qt::NoModifier, centre);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr,
                     "usage: window_shots SAMPLES-FOLDER ENGLISH-PACK OUT-FOLDER [Deutsch]\n");
        return 2;
    }
    const fs::path samples = argv[1];
    g_out = argv[3];
    const bool german = argc == 5 && std::string(argv[4]) == "Deutsch";
    std::error_code ec;
    fs::create_directories(g_out, ec);

    QTemporaryDir scratch;
    const fs::path programDirectory = scratch.path().toStdString();
    if (!tools::writeGermanPack(argv[2], programDirectory / "Deutsch.lng")) {
        std::fprintf(stderr, "window_shots: cannot make a pack from %s\n", argv[2]);
        return 1;
    }
    // COM1 names a device with a long path, as a USB adapter's is.
    const fs::path config = programDirectory / "user" / "appgen";
    fs::create_directories(config, ec);
    fs::create_symlink(LongDevice, config / "COM1", ec);

    MainWindow window(programDirectory, programDirectory / "user");
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "window_shots: the main window is not shown\n");
        return 1;
    }
    if (german) {
        PreferencesChoice choice = currentChoice(window.session());
        choice.languageItem = 1;
        window.preferencesAccepted(choice);
    }
    settle();

    window.showPopupMenu(window.mapToGlobal(QPoint(150, 110)));
    settle();
    shoot("main-window-menu");
    window.popupMenu()->hide();
    settle();

    modalShot("preferences", [&] { window.runPreferencesDialog(); });
    modalShot("about", [&] { window.showAbout(); });
    modalShot("check-design", [&] { window.shell().run(CmdCheck); });
    modalShot("open-file", [&] { window.shell().run(CmdOpen); });
    modalShot("save-as", [&] { window.shell().run(CmdSaveAs); });

    // The editor on the inventory count: each page, the line properties, every parameter
    // dialog and the character grid.
    {
        QtDialogs dialogs(&window);
        TemplateFiles files = window.session().files(dialogs);
        if (!readTemplateFile(files, (samples / "inventory_count.ATF").string()))
            std::fprintf(stderr, "window_shots: cannot read the inventory count\n");
        modal([&] { window.openEditorSheet(); },
              [&](QWidget* sheetWindow) {
                  auto* sheet = dynamic_cast<EditorSheetDialog*>(sheetWindow);
                  if (!sheet) return;
                  const char* names[] = {"editor-form",    "editor-menu",     "editor-lookup",
                                         "editor-barcode", "editor-settings", "editor-startup"};
                  for (int tab = 0; tab < 6; ++tab) {
                      sheet->tabs()->setCurrentIndex(tab);
                      settle();
                      shoot(names[tab]);
                      if (tab == 0) {
                          if (auto* more = control<QAbstractButton>(sheet, 202))
                              modalShot("line-properties", [more] { more->click(); });
                      }
                      if (tab == 3) {
                          for (const ParameterDialogButton& b : ParameterDialogButtons) {
                              auto* more = control<QAbstractButton>(sheet, b.button);
                              if (!more) continue;
                              const std::string name =
                                  "parameters-" +
                                  std::string(parameterDialogTable(b.dialog).templateName);
                              modalShot(name, [more] { more->click(); });
                          }
                      }
                      if (tab == 5) {
                          if (auto* import = control<QAbstractButton>(sheet, 201))
                              modalShot("startup-import", [import] { import->click(); });
                      }
                  }
                  const std::uint8_t codes[] = {29, 0};
                  CharacterGridModel grid(2, codes);
                  modalShot("character-grid",
                            [&] { (void)runCharacterGrid(grid, dialogs, sheet); });
              });
    }

    // The Scan input beside the terminal, on the asset check's tag line.
    {
        QtDialogs dialogs(&window);
        TemplateFiles files = window.session().files(dialogs);
        if (!readTemplateFile(files, (samples / "asset_check.ATF").string()))
            std::fprintf(stderr, "window_shots: cannot read the asset check\n");
        window.restartSimulator();
        SimulatorWindow* terminal = window.simulatorWindow();
        for (KeyCode key : {KeyCode::Key1, KeyCode::Key1, KeyCode::Key1, KeyCode::Key0,
                            KeyCode::Key1, KeyCode::LeftEnter})
            clickKey(terminal, key);
        terminal->openScanInput();
        settle();
        shoot("scan-input");
        if (auto* input = terminal->findChild<QDialog*>()) input->reject();
        settle();
    }

    window.close();
    return 0;
}
