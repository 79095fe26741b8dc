// The pictured terminal: paints the body, the keys and the LCD, turns left clicks on the keys
// and the keyboard's keys into presses for the simulated terminal, drags the window from
// anywhere else and asks for the popup menu. It keeps no state of the terminal; it only shows
// the Simulator.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QElapsedTimer>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include "simulator/keypad.h"
#include "simulator/lcd_text.h"
#include "simulator/scan_dialog_model.h"
#include "simulator/terminal_request.h"

namespace appgen {

class LcdPainter;
class Simulator;
class SimulatorArtwork;

class SimulatorWindow : public QWidget {
    Q_OBJECT

  public:
    static constexpr int TickIntervalMs = 100;

    SimulatorWindow(Simulator& simulator, QWidget* parent);
    ~SimulatorWindow() override;

    // Back to the terminal's main menu with a full repaint (after New, Open, Edit,
    // Preferences).
    void restart();
    // A key code from outside the keypad, such as the editor's KeyCode::FormsChanged.
    void dispatchKey(KeyCode code);
    // Opens the "Scan" input (the scan key, or F3); its OK feeds the data as one scan.
    void openScanInput();
    void scan(const std::string& bytes);
    // A click on the pictured key: pressed, then released (assistive technology's press).
    void clickKey(KeyCode code);
    // The key drawn pressed now, by the mouse or the keyboard; None when no key is down.
    [[nodiscard]] KeyCode heldKey() const { return m_lastKey; }
    // The display's text as assistive technology reads it.
    [[nodiscard]] const LcdText& lcdText() const { return m_lcdText; }

  signals:
    // The popup menu, its top-left corner at `globalPos`.
    void popupMenuRequested(QPoint globalPos);
    // What the terminal asks the main window for (a new template after "Please define your
    // program!").
    void terminalRequested(TerminalRequest request);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

  private:
    // What the window draws beside the rows; a change of any of it repaints its place.
    struct DirectDrawings {
        std::optional<std::string> clock; // only in the main menu
        bool alphaMode = false;
        bool cursorShown = false;
        int cursorRow = 0;
        int cursorColumn = 0;
        std::optional<char> pendingLetter;
        friend bool operator==(const DirectDrawings&, const DirectDrawings&) = default;
    };

    // The terminal ticks every TickIntervalMs, but the window wakes only for the tick that
    // changes the display; the ticks in between run, all at once, before the next call into
    // the simulator. Ticks that fall due during a call (a message box's own event loop) are
    // dropped, as a busy terminal drops them.
    void tick();
    void runDueTicks();
    void scheduleTick();
    [[nodiscard]] qint64 ticksDue() const;
    // Runs one call into the simulator, then repaints what it invalidated and passes on the
    // commands it asked for.
    template <class Call>
    void callSimulator(Call&& call);
    [[nodiscard]] DirectDrawings directDrawings() const;
    void updateChanged(const DirectDrawings& before, const DirectDrawings& after);
    void updateClockCells(const std::optional<std::string>& before,
                          const std::optional<std::string>& after);
    // The one path of a pictured key, for the mouse, the keyboard and assistive technology:
    // the key is drawn pressed and acts on the press; its release draws it released and, for
    // the power key, asks for the popup menu.
    void pressPicturedKey(KeyCode code);
    void releasePicturedKey();
    void releaseKey();
    void notifyLcdChange();
    const SimulatorArtwork& artworkFor(qreal devicePixelRatio);

    Simulator& m_simulator;
    std::unique_ptr<SimulatorArtwork> m_artwork;
    std::unique_ptr<LcdPainter> m_lcdPainter;
    QTimer m_timer;
    QElapsedTimer m_sinceStart; // tick n falls due n * TickIntervalMs after the start
    qint64 m_ticksRun = 0;
    bool m_inSimulatorCall = false;

    // Keypad state, from a left press or a key press to its release.
    bool m_leftPressed = false;
    int m_keyboardKey = 0; // the Qt::Key holding the pictured key down, 0 for none
    KeyCode m_lastKey = KeyCode::None;
    KeyCode m_pressedImagePending = KeyCode::None; // drawn by the next paint of the key
    bool m_dragging = false;
    QPoint m_dragOffset; // the pointer's global position minus the window's at the press
    LcdText m_lcdText;

    ScanDialogModel m_scans; // the last ten scans, kept while the window lives
};

} // namespace appgen
