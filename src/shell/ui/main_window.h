// The frameless main window: the size of the terminal picture, covered by it; the popup menu
// and the keyboard shortcuts bring every command here.
#pragma once

#include <memory>
#include <optional>

#include <QMenu>
#include <QWidget>

#include "base/system_clock.h"
#include "base/ui/qt_dialogs.h"
#include "download/download_protocol.h"
#include "shell/preferences_dialog_model.h"
#include "shell/session.h"
#include "shell/shell_commands.h"
#include "simulator/simulator.h"

namespace appgen {

class SimulatorWindow;

// Call before the QApplication is made: the platform settings the program's windows want.
// Under X11 the windows' pixels go to the server over the connection rather than through
// shared memory, which costs a round trip to the server and a wake-up of Qt's event thread for
// every repaint: the blinking clock would wake the program three times per blink. The
// windows are small, so the copy costs less than the round trip.
void configurePlatform();

class MainWindow : public QWidget, public ShellHost {
  public:
    // Runs the start-up steps with the given places (the program's directory and the base
    // of the per-user configuration), then builds the window.
    // `dialogs` answers the core's questions; null for the desktop's own dialogs. `file`, when
    // given, is read at start-up instead of the auto-preloaded one. `clock` drives the
    // terminal's clock; null for the system's.
    MainWindow(const std::filesystem::path& programDirectory,
               const std::filesystem::path& userConfigBase, Dialogs* dialogs = nullptr,
               const std::optional<std::filesystem::path>& file = std::nullopt,
               Clock* clock = nullptr);
    ~MainWindow() override;

    Session& session() { return *m_session; }
    Shell& shell() { return m_shell; }
    // The popup menu as it stands (rebuilt after the preferences and every save).
    QMenu* popupMenu() const { return m_menu.get(); }
    void showPopupMenu(const QPoint& globalPos);
    // Once the window is shown: when the file given at start-up was read, the editor sheet
    // opens on it as after Open.
    void showGivenFile();

    // ShellHost
    void openEditorSheet() override;
    void openEditorSheetAt(const EditorPlace& place) override;
    void restartSimulator() override;
    void applyAlwaysOnTop() override;
    void runPreferencesDialog() override;
    void download(bool throughCradle) override;
    void showAbout() override;
    void closeWindow() override { close(); }

    // What the Preferences dialog's OK does after the dialog has closed.
    void preferencesAccepted(const PreferencesChoice& choice);

    Simulator& simulator() { return *m_simulator; }
    SimulatorWindow* simulatorWindow() const { return m_simulatorWindow; }

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void runCommand(int command);
    void openSheet(const std::optional<EditorPlace>& place);
    void buildPopupMenu();
    // The title (taskbar, screen reader) names the current file, marked while it has changes.
    void updateTitle();
    // How to open the menu, once on the first start (a marker in the configuration folder).
    void showFirstStartHint();
    static constexpr int FirstStartHintMs = 15000;
    // Qt's standard buttons and dialogs speak the active pack's language where Qt has it.
    void useQtLanguage();
    // After a dialog or the download has closed: the keys work the terminal again, and the
    // LCD is said as when the window gets the focus.
    void backToTerminal();

    std::unique_ptr<Session> m_session;
    QtDialogs m_qtDialogs;
    Dialogs& m_dialogs;
    Shell m_shell;
    SystemClock m_systemClock;
    Clock& m_clock;
    LinkState m_linkState; // the port's set-up, kept from one download to the next
    std::unique_ptr<Simulator> m_simulator;
    SimulatorWindow* m_simulatorWindow = nullptr;
    std::unique_ptr<QMenu> m_menu;
    bool m_fileGiven = false; // a file given at start-up was read
};

} // namespace appgen
