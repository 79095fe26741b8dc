#include "simulator/ui/simulator_window.h"

#include <utility>

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

#include "base/string_loader.h"
#include "base/ui/qt_dialogs.h"
#include "simulator/simulator.h"
#include "simulator/ui/artwork.h"
#include "simulator/ui/keyboard_keys.h"
#include "simulator/ui/lcd_painter.h"
#include "simulator/ui/scan_dialog.h"
#include "simulator/ui/simulator_accessible.h"

namespace appgen {

SimulatorWindow::SimulatorWindow(Simulator& simulator, QWidget* parent)
    : QWidget(parent), m_simulator(simulator), m_lcdPainter(std::make_unique<LcdPainter>()) {
    setFixedSize(TerminalSize);
    // The keyboard works the keypad; keys with Ctrl or Alt stay the shell's shortcuts.
    setFocusPolicy(Qt::StrongFocus);
    installSimulatorAccessibility();
    setAccessibleName(QStringLiteral("K451 terminal"));
    setAccessibleDescription(QStringLiteral(
        "The pictured terminal: its LCD and 20 keys. Click the keys or type them; "
        "F2 is FN / ALPHA, F3 the scan key, which opens the Scan input, and F4 the power "
        "key, which opens the menu."));
    // A right press asks for the popup menu itself; the parent must not open a second one.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setCursor(Qt::ArrowCursor);

    auto* scanKey = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(scanKey, &QShortcut::activated, this, &SimulatorWindow::openScanInput);

    // Never early: a wake-up before its tick would find nothing due and need another.
    m_timer.setParent(this);
    m_timer.setObjectName(QStringLiteral("tick"));
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SimulatorWindow::tick);
    m_sinceStart.start();
    restart();
}

SimulatorWindow::~SimulatorWindow() = default;

void SimulatorWindow::restart() {
    callSimulator([this] { m_simulator.restart(); });
}

void SimulatorWindow::dispatchKey(KeyCode code) {
    callSimulator([this, code] { m_simulator.dispatchKey(code); });
}

namespace {
// The window manager's frame around a dialog, before it is shown and the frame is known.
constexpr QSize FrameAllowance{16, 40};
} // namespace

void SimulatorWindow::openScanInput() {
    const LanguageState& language = m_simulator.strings().language();
    auto* dialog =
        new ScanDialog(m_scans, language, scanTargetText(m_simulator.scanTarget(), language), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &ScanDialog::scanned, this, &SimulatorWindow::scan);
    // Beside the terminal, so that the line the scan goes to stays in sight.
    dialog->adjustSize();
    const QWidget* terminal = window();
    if (const QScreen* screen = terminal->screen()) {
        const QSize frame = dialog->size() + FrameAllowance;
        dialog->move(
            scanInputPosition(terminal->frameGeometry(), frame, screen->availableGeometry()));
    }
    dialog->open();
}

void SimulatorWindow::scan(const std::string& bytes) {
    callSimulator([this, &bytes] { m_simulator.scan(bytes); });
}

void SimulatorWindow::clickKey(KeyCode code) {
    if (code == KeyCode::None || code > KeyCode::RightEnter) return;
    pressPicturedKey(code);
    releasePicturedKey();
}

void SimulatorWindow::tick() {
    // A message box raised inside a key press runs its own event loop; the terminal must not
    // tick in the middle of that press. The press schedules the next tick when it is done.
    if (m_inSimulatorCall) return;
    callSimulator([] {});
}

qint64 SimulatorWindow::ticksDue() const {
    return m_sinceStart.elapsed() / TickIntervalMs;
}

void SimulatorWindow::runDueTicks() {
    for (const qint64 due = ticksDue(); m_ticksRun < due; ++m_ticksRun)
        m_simulator.simulatorTick();
}

void SimulatorWindow::scheduleTick() {
    const std::optional<int> ticks = m_simulator.ticksUntilChange();
    if (!ticks) {
        m_timer.stop();
        return;
    }
    const qint64 dueAt = (m_ticksRun + *ticks) * TickIntervalMs;
    m_timer.start(int(std::max<qint64>(0, dueAt - m_sinceStart.elapsed())));
}

template <class Call>
void SimulatorWindow::callSimulator(Call&& call) {
    const DirectDrawings before = directDrawings();
    if (m_inSimulatorCall) {
        call(); // inside another call: no ticks, and that call schedules the next
    } else {
        const QScopedValueRollback<bool> busy(m_inSimulatorCall, true);
        runDueTicks();
        call();
        m_ticksRun = std::max(m_ticksRun, ticksDue());
        scheduleTick();
    }

    for (const Region& region : m_simulator.takeInvalidated())
        update(toRect(region));
    const DirectDrawings after = directDrawings();
    updateChanged(before, after);
    notifyLcdChange();
    if (before.alphaMode != after.alphaMode) notifyAlphaMode(this, after.alphaMode);
    // Posted, so that a command such as New runs after this mouse or timer event is done.
    for (const TerminalRequest request : m_simulator.takeRequests())
        QMetaObject::invokeMethod(
            this, [this, request] { emit terminalRequested(request); }, Qt::QueuedConnection);
}

SimulatorWindow::DirectDrawings SimulatorWindow::directDrawings() const {
    DirectDrawings d;
    const SimulatorState state = m_simulator.state();
    const LcdScreen& screen = m_simulator.screen();
    if (state == SimulatorState::MainMenu) d.clock = m_simulator.clockText();
    d.alphaMode = screen.alphaMode;
    d.cursorShown = state == SimulatorState::FormEntry;
    d.cursorRow = screen.cursorRow;
    d.cursorColumn = screen.cursorColumn;
    if (d.cursorShown) d.pendingLetter = m_simulator.pendingLetter();
    return d;
}

void SimulatorWindow::updateChanged(const DirectDrawings& before, const DirectDrawings& after) {
    if (before == after) return;
    if (before.clock != after.clock) updateClockCells(before.clock, after.clock);
    if (before.alphaMode != after.alphaMode) update(AlphaIndicatorRect);
    const bool cursorChanged =
        before.cursorShown != after.cursorShown || before.cursorRow != after.cursorRow ||
        before.cursorColumn != after.cursorColumn || before.pendingLetter != after.pendingLetter;
    if (!cursorChanged) return;
    if (before.cursorShown) update(cursorCellRect(before.cursorRow, before.cursorColumn));
    if (after.cursorShown) update(cursorCellRect(after.cursorRow, after.cursorColumn));
}

void SimulatorWindow::updateClockCells(const std::optional<std::string>& before,
                                       const std::optional<std::string>& after) {
    if (!before || !after) {
        update(ClockRect);
        return;
    }
    // Only the characters that changed: the colon's blink repaints one cell.
    const std::size_t length = std::min(std::max(before->size(), after->size()), LcdRowLength);
    for (std::size_t i = 0; i < length; ++i) {
        const char was = i < before->size() ? (*before)[i] : ' ';
        const char now = i < after->size() ? (*after)[i] : ' ';
        if (was != now) update(clockCellRect(int(i)));
    }
}

void SimulatorWindow::notifyLcdChange() {
    LcdText now = appgen::lcdText(m_simulator);
    if (now == m_lcdText) return;
    const LcdText before = std::exchange(m_lcdText, std::move(now));
    notifyLcdChanged(this, before, m_lcdText);
}

const SimulatorArtwork& SimulatorWindow::artworkFor(qreal devicePixelRatio) {
    if (!m_artwork || !qFuzzyCompare(m_artwork->devicePixelRatio(), devicePixelRatio))
        m_artwork = std::make_unique<SimulatorArtwork>(devicePixelRatio);
    return *m_artwork;
}

void SimulatorWindow::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // The device actually painted on: the screen's backing store, or an image when the
    // window is rendered for a screenshot.
    const QPaintDevice* device = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
    const SimulatorArtwork& artwork =
        artworkFor(device ? device->devicePixelRatio() : devicePixelRatioF());

    const QRegion& dirty = event->region();
    // The body shows every key released: a key held down shows pressed only until its place
    // is repainted.
    p.drawPixmap(0, 0, artwork.body());
    if (dirty.intersects(LcdRect)) m_lcdPainter->paint(p, m_simulator, artwork, dirty);

    if (m_pressedImagePending != KeyCode::None) {
        const KeyInfo& key = keyInfo(m_pressedImagePending);
        if (dirty.intersects(keyImageRect(key))) {
            p.drawPixmap(key.imageX, key.imageY, artwork.key(key.code, true));
            m_pressedImagePending = KeyCode::None;
        }
    }
}

void SimulatorWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // Over a key too: the key is not pressed.
        releaseKey();
        emit popupMenuRequested(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) return;

    releaseKey(); // a key held on the keyboard goes up first
    const QPoint pos = event->position().toPoint();
    const KeyCode code = hitTestKey(pos.x(), pos.y());
    m_leftPressed = true;
    if (code != KeyCode::None) {
        pressPicturedKey(code);
        return;
    }
    if (hitTestScanKey(pos.x(), pos.y())) {
        m_leftPressed = false;
        openScanInput();
        return;
    }

    QWidget* top = window();
    if (QWindow* handle = top->windowHandle(); handle && handle->startSystemMove()) {
        m_leftPressed = false; // the platform owns the drag and may keep the release
        return;
    }
    // No window move on this platform: follow the pointer ourselves.
    m_dragging = true;
    m_dragOffset = event->globalPosition().toPoint() - top->pos();
}

void SimulatorWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging || m_lastKey != KeyCode::None) return;
    window()->move(event->globalPosition().toPoint() - m_dragOffset);
}

void SimulatorWindow::mouseReleaseEvent(QMouseEvent* event) {
    // A release without a press here (the end of a double click in a dialog) does nothing.
    if (event->button() != Qt::LeftButton || !m_leftPressed) return;
    releasePicturedKey();
}

void SimulatorWindow::keyPressEvent(QKeyEvent* event) {
    const KeyCode code = keyForKeyboard(*event);
    if (code == KeyCode::None) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // A held key acts once, as a held mouse button does: the keyboard's repeat is not a press.
    if (event->isAutoRepeat()) return;
    releaseKey();
    m_keyboardKey = event->key();
    pressPicturedKey(code);
}

void SimulatorWindow::keyReleaseEvent(QKeyEvent* event) {
    if (m_keyboardKey == 0 || event->key() != m_keyboardKey) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat()) return;
    releasePicturedKey();
}

void SimulatorWindow::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // After the window's own focus event, which follows this one, so that the LCD has the
    // last word.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus()) notifyLcdFocused(this);
        },
        Qt::QueuedConnection);
}

void SimulatorWindow::focusOutEvent(QFocusEvent* event) {
    // The release of a key held on the keyboard goes elsewhere now: the key goes up here.
    if (m_keyboardKey != 0) releaseKey();
    QWidget::focusOutEvent(event);
}

void SimulatorWindow::pressPicturedKey(KeyCode code) {
    // A key acts on the press, once; holding it repeats nothing.
    m_lastKey = code;
    m_pressedImagePending = code;
    update(keyImageRect(keyInfo(code)));
    callSimulator([this, code] { m_simulator.pressKey(code); });
}

void SimulatorWindow::releasePicturedKey() {
    const KeyCode key = m_lastKey;
    releaseKey();
    if (key == KeyCode::Power) {
        const KeyInfo& power = keyInfo(KeyCode::Power);
        emit popupMenuRequested(mapToGlobal(QPoint(power.imageX, power.imageY)));
    }
}

bool SimulatorWindow::event(QEvent* event) {
    // A modal dialog opened from a press takes the button's release: end the press now.
    if (event->type() == QEvent::WindowBlocked) releaseKey();
    return QWidget::event(event);
}

void SimulatorWindow::releaseKey() {
    if (m_lastKey != KeyCode::None) {
        m_pressedImagePending = KeyCode::None;
        update(keyImageRect(keyInfo(m_lastKey)));
    }
    m_lastKey = KeyCode::None;
    m_leftPressed = false;
    m_keyboardKey = 0;
    m_dragging = false;
}

} // namespace appgen
