#include "shell/ui/main_window.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <functional>

#include "base/ui/accessible_names.h"
#include "base/ui/announcer.h"
#include "base/ui/app_icon.h"
#include "base/ui/pack_labels.h"
#include "base/ui/qt_translations.h"
#include "download/serial_ports.h"
#include "download/ui/download_window.h"
#include "editor/ui/editor_sheet_dialog.h"
#include "shell/first_start.h"
#include "shell/shell_texts.h"
#include "shell/ui/preferences_dialog.h"
#include "simulator/ui/artwork.h"
#include "simulator/ui/keyboard_keys.h"
#include "simulator/ui/simulator_accessible.h"
#include "simulator/ui/simulator_window.h"
#include "version.h"

namespace appgen {

namespace {
constexpr QSize WindowSize{210, 464};
constexpr QPoint WindowPosition{300, 50};
constexpr QPoint PopupMenuKeyPosition{40, 90}; // the top left of the LCD

// Runs `then` once `watched` has finished its first paint.
class AfterFirstPaint final : public QObject {
  public:
    // The watched widget is the parent, so this object goes with it if no paint ever comes.
    AfterFirstPaint(QWidget* watched, std::function<void()> then)
        : QObject(watched), m_then(std::move(then)) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // Removed at the first paint, so later paints cannot run the action again.
            watched->removeEventFilter(this);
            // The filter sees the event before the widget has painted. A zero timer puts the
            // action off until control is back in the event loop, after that paint.
            QTimer::singleShot(0, this, [this] {
                m_then();
                // The object is still running its own lambda, so it is deleted later and not on
                // the spot.
                deleteLater();
            });
        }
        // Hands the event on, so the widget still paints.
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> m_then;
};
} // namespace

void configurePlatform() {
    // Turns off shared-memory drawing in Qt's X11 plugin; a value already in the environment is
    // kept.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

MainWindow::MainWindow(const std::filesystem::path& programDirectory,
                       const std::filesystem::path& userConfigBase, Dialogs* dialogs,
                       const std::optional<std::filesystem::path>& file, Clock* clock)
    : m_session(std::make_unique<Session>()), m_qtDialogs(this),
      m_dialogs(dialogs ? *dialogs : m_qtDialogs),
      m_shell(*m_session, m_dialogs, *this, ProgramVersion),
      m_clock(clock ? *clock : m_systemClock) {
    m_fileGiven = m_shell.start(programDirectory, userConfigBase, file);
    useQtLanguage();
    installAccessibleNames();

    updateTitle();
    setAccessibleDescription(QStringLiteral(
        "Designs applications for the K451 terminal and tries them on the "
        "pictured terminal. Its menu: the power key (F4), Shift+F10 or a right click."));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(WindowSize);
    move(WindowPosition);
    applyAlwaysOnTop();

    const std::pair<QKeySequence, int> shortcuts[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), CmdNew},
        {QKeySequence(Qt::CTRL | Qt::Key_O), CmdOpen},
        {QKeySequence(Qt::CTRL | Qt::Key_S), CmdSave},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), CmdSaveAs},
        {QKeySequence(Qt::CTRL | Qt::Key_E), CmdEdit},
    };
    for (const auto& [keys, command] : shortcuts) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this, c = command] { runCommand(c); });
    }
    // The popup menu from the keyboard, over the terminal's screen.
    const QKeySequence menuKeys[] = {QKeySequence(Qt::SHIFT | Qt::Key_F10),
                                     QKeySequence(Qt::Key_Menu)};
    for (const QKeySequence& keys : menuKeys) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this,
                [this] { showPopupMenu(mapToGlobal(PopupMenuKeyPosition)); });
    }
    // The pictured terminal covers the whole window; its outline is the window's.
    m_simulator =
        std::make_unique<Simulator>(m_session->tmpl, m_clock, m_dialogs, m_session->strings);
    m_simulatorWindow = new SimulatorWindow(*m_simulator, this);
    m_simulatorWindow->setGeometry(0, 0, WindowSize.width(), WindowSize.height());
    // Drawing the icon's sizes takes longer than the terminal's picture: the window shows the
    // terminal first and takes its icon right after.
    new AfterFirstPaint(m_simulatorWindow, [this] {
        setWindowIcon(appIcon());
        showFirstStartHint();
    });
    setMask(SimulatorArtwork::bodyShape());
    connect(m_simulatorWindow, &SimulatorWindow::popupMenuRequested, this,
            &MainWindow::showPopupMenu);
    connect(m_simulatorWindow, &SimulatorWindow::terminalRequested, this,
            [this](TerminalRequest request) { runCommand(commandFor(request)); });
    // The keyboard works the pictured terminal.
    setFocusProxy(m_simulatorWindow);
    m_simulatorWindow->setFocus();

    buildPopupMenu();
    restartSimulator();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildPopupMenu() {
    // The old menu may be the one whose action is running: it goes once that has returned.
    if (m_menu) m_menu.release()->deleteLater();
    m_menu = std::make_unique<QMenu>();
    for (const MenuItem& item : popupMenuItems(m_session->preferences, m_session->language,
                                               m_session->beforeEdit.has_value())) {
        if (item.command == 0) {
            m_menu->addSeparator();
            continue;
        }
        QAction* action = m_menu->addAction(fromBytes(item.text));
        action->setData(item.command);
        connect(action, &QAction::triggered, this, [this, c = item.command] { runCommand(c); });
    }
}

void MainWindow::showPopupMenu(const QPoint& globalPos) {
    m_menu->popup(globalPos);
    // The first command is highlighted, so that the keys start on it and a screen reader says
    // the menu as soon as it opens.
    for (QAction* action : m_menu->actions())
        if (!action->isSeparator() && action->isEnabled()) {
            m_menu->setActiveAction(action);
            break;
        }
}

void MainWindow::showGivenFile() {
    if (!m_fileGiven) return;
    m_fileGiven = false;
    QTimer::singleShot(0, this, [this] {
        m_shell.editTemplate();
        restartSimulator();
    });
}

void MainWindow::updateTitle() {
    const QString program = QStringLiteral("Application Generator");
    const QString file = QFileInfo(QString::fromStdString(m_session->currentFile)).fileName();
    // A new template's title takes the mark only with its changes: Qt shows none without one.
    if (file.isEmpty())
        setWindowTitle(m_session->modified ? program + QStringLiteral("[*]") : program);
    else
        setWindowTitle(file + QStringLiteral("[*] - ") + program);
    setWindowModified(m_session->modified);
}

void MainWindow::runCommand(int command) {
    const FileOnDisk before = m_session->currentFileOnDisk;
    m_shell.run(command);
    updateTitle();
    // A save that asked nothing (Ctrl+S on a named file) would otherwise pass unheard.
    const FileOnDisk& after = m_session->currentFileOnDisk;
    const bool saved = (command == CmdSave || command == CmdSaveAs) && !after.path.empty() &&
                       (after.path != before.path || after.stamp.modified != before.stamp.modified);
    if (saved)
        announce(this, QStringLiteral("Saved %1")
                           .arg(QString::fromStdString(
                               std::filesystem::path(after.path).filename().string())));
    // A save may have added a recent file; the menu shows the list as it now is.
    buildPopupMenu();
}

void MainWindow::openEditorSheet() {
    openSheet(std::nullopt);
}

void MainWindow::openEditorSheetAt(const EditorPlace& place) {
    openSheet(place);
}

void MainWindow::openSheet(const std::optional<EditorPlace>& place) {
    EditorContext context{m_session->tmpl,
                          m_session->strings,
                          m_session->language,
                          m_dialogs,
                          m_session->currentFile,
                          [this] {
                              m_session->modified = true;
                              updateTitle();
                              m_simulatorWindow->dispatchKey(KeyCode::FormsChanged);
                          },
                          m_session->defaults};
    appgen::openEditorSheet(context, this, place);
    // The sheet opened at start-up may close onto a window the window manager never made
    // active; the terminal asks for the focus then.
    if (!isActiveWindow()) backToTerminal();
}

void MainWindow::restartSimulator() {
    m_simulatorWindow->restart();
}

void MainWindow::applyAlwaysOnTop() {
    const bool onTop = m_session->preferences.alwaysOnTop != 0;
    // Returns early when nothing changes, because setting a flag hides a visible window.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Qt hides a window whose flags change, so one that was visible is shown again. During
    // construction it is not yet visible and stays hidden.
    if (wasVisible) show();
}

void MainWindow::runPreferencesDialog() {
    PreferencesDialog dialog(*m_session, this);
    // A cancelled dialog changes nothing here: no choice is applied, and neither menu nor
    // simulator is refreshed.
    if (dialog.exec() == QDialog::Accepted) preferencesAccepted(dialog.choice());
}

void MainWindow::preferencesAccepted(const PreferencesChoice& choice) {
    std::string error;
    if (!applyPreferencesChoice(*m_session, choice, &error))
        m_dialogs.message(std::string(m_session->strings.loadString(StringId::Error, 1)),
                          "The COM port was not changed: " + error, MessageIcon::Exclamation,
                          MessageButtons::Ok);
    useQtLanguage();
    buildPopupMenu();
    restartSimulator();
}

void MainWindow::showFirstStartHint() {
    if (!claimFirstStart(m_session->configDirectory)) return;
    // Over the terminal's screen until the next click or key, and told to a screen reader.
    const QString hint =
        fromBytes(labelText(FirstStartLabels, FirstStartHintText, m_session->language));
    QToolTip::showText(mapToGlobal(PopupMenuKeyPosition), hint, this, {}, FirstStartHintMs);
    announce(this, hint);
}

void MainWindow::useQtLanguage() {
    const Session& s = *m_session;
    useQtTranslations(s.language.languageActive ? packLocale(s.preferences.languageName.view())
                                                : std::string_view());
}

void MainWindow::download(bool throughCradle) {
    const Preferences& prefs = m_session->preferences;
    const DownloadRequest request{comPortDevice(prefs.comPort, m_session->configDirectory),
                                  throughCradle, prefs.baudIndex,
                                  "COM" + std::to_string(prefs.comPort)};
    runDownload(m_session->tmpl, m_session->language, request, m_linkState, m_dialogs, this);
    backToTerminal();
}

void MainWindow::backToTerminal() {
    // The window was disabled while the port was in use, which took the focus from the
    // terminal; a closed dialog may leave no window active at all.
    activateWindow();
    if (isActiveWindow() && m_simulatorWindow->hasFocus())
        notifyLcdFocused(m_simulatorWindow); // the focus stayed: the LCD is said all the same
    else
        m_simulatorWindow->setFocus(Qt::OtherFocusReason);
}

void MainWindow::showAbout() {
    QDialog box(this);
    auto* icon = new QLabel;
    icon->setPixmap(appIcon().pixmap(48, 48));
    auto* line = new QLabel(fromBytes(AboutLine));
    const auto text = [this](int id) {
        return fromBytes(labelText(AboutBoxLabels, id, m_session->language));
    };
    auto* keyboard =
        new QLabel(keyboardHelpText(text(AboutKeyboardText), text(AboutShortcutsText)));
    keyboard->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* buttons = dialogButtons(QDialogButtonBox::Ok);
    setControlId(buttons->button(QDialogButtonBox::Ok), OkButton);
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(line, 1);
    auto* layout = new QVBoxLayout(&box);
    layout->addLayout(row);
    layout->addWidget(keyboard);
    layout->addWidget(buttons);
    applyLabels(&box, AboutBoxLabels, m_session->language); // the caption too
    connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    box.exec();
    backToTerminal();
}

bool MainWindow::event(QEvent* event) {
    // The introduction is for the window's first appearance: later returns to the terminal
    // say its LCD only.
    if (event->type() == QEvent::WindowDeactivate && !accessibleDescription().isEmpty())
        setAccessibleDescription({});
    return QWidget::event(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // May ask about unsaved work. Ignoring the event keeps the window open after a Cancel or a
    // failed save.
    if (m_shell.mayClose())
        event->accept();
    else
        event->ignore();
}

} // namespace appgen
