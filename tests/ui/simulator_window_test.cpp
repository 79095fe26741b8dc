// The simulator window as glue: clicks on the pictured keys and the keyboard's keys reach the
// terminal with the right codes, everything else presses nothing, the popup menu is asked for
// where it belongs, and assistive technology sees the keys and reads the LCD.
#include <memory>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>

#include "simulator/ui/keyboard_keys.h"
#include "simulator/ui/lcd_painter.h"
#include "simulator/ui/scan_dialog.h"
#include "simulator/ui/simulator_window.h"
#include "simulator_fixture.h"
#include "support/form_lines.h"

using namespace appgen;

namespace {

// A terminal on its main menu, shown in its own window.
struct Rig {
    // Members are built in the order they are declared, so both spies are already listening when
    // the window is shown.
    Rig() { window.show(); }
    // Has to stay above window, which is built from its simulator and must be destroyed before it.
    test::SimulatorFixture terminal;
    SimulatorWindow window{terminal.simulator, nullptr};
    // The spies keep the arguments of each emission, so popups[0][0] is the point the first menu
    // was asked for at. They connect to window and so are declared below it.
    QSignalSpy popups{&window, &SimulatorWindow::popupMenuRequested};
    QSignalSpy commands{&window, &SimulatorWindow::terminalRequested};

    [[nodiscard]] SimulatorState state() const { return terminal.simulator.state(); }
    // Rows count from 1. The main menu starts on row 3, its "1.Take data" line; the Connecting
    // screen gives 0.
    [[nodiscard]] int highlight() const { return terminal.simulator.screen().highlightRow; }
};

// The middle of the key's hit area in window coordinates, rounded down by the integer division.
QPoint keyCentre(int code) {
    const KeyInfo& key = keyInfo(static_cast<KeyCode>(code));
    return {(key.hitLeft + key.hitRight) / 2, (key.hitTop + key.hitBottom) / 2};
}

void click(Rig& rig, int code) {
    // Press and release go through the window's own mouse handling, so the hit test that turns a
    // point into a key is exercised too.
    QTest::mouseClick(&rig.window, Qt::LeftButton, Qt::NoModifier, keyCentre(code));
}

// The keyboard key typed for a pictured key.
Qt::Key keyboardKey(int code) {
    // Qt numbers its digit keys in a row, so code 2 becomes Key_0 + 2, which is Key_2.
    if (code >= 1 && code <= 9) return static_cast<Qt::Key>(Qt::Key_0 + code);
    switch (static_cast<KeyCode>(code)) {
    case KeyCode::FnAlpha:
        return Qt::Key_F2;
    case KeyCode::Key0:
        return Qt::Key_0;
    case KeyCode::Minus:
        return Qt::Key_Minus;
    case KeyCode::Up:
        return Qt::Key_Up;
    case KeyCode::Down:
        return Qt::Key_Down;
    case KeyCode::Dot:
        return Qt::Key_Period;
    case KeyCode::Esc:
        return Qt::Key_Escape;
    case KeyCode::Backspace:
        return Qt::Key_Backspace;
    // Both Enter keys, 19 and 20, end here. So does the power key, 12, which has no case of its
    // own; a script that is typed as well as clicked must therefore not contain 12.
    default:
        return Qt::Key_Return;
    }
}

void type(Rig& rig, int code) {
    QTest::keyClick(&rig.window, keyboardKey(code));
}

// Everything the terminal shows, as one text to compare.
QByteArray shownScreen(const Rig& rig) {
    // The state, highlight, cursor, alpha mode and pending letter go into the first line, then the
    // rows and the message boxes, so that one comparison of two terminals covers them all and a
    // failure prints both texts.
    const Simulator& sim = rig.terminal.simulator;
    const LcdScreen& screen = sim.screen();
    // The name is read up to its terminating zero, so stateName has to return zero-terminated
    // text.
    QByteArray out = QByteArray(stateName(sim.state()).data()) + " highlight " +
                     QByteArray::number(screen.highlightRow) + " cursor " +
                     QByteArray::number(screen.cursorRow) + "," +
                     QByteArray::number(screen.cursorColumn) + " alpha " +
                     QByteArray::number(screen.alphaMode) + " pending " +
                     QByteArray(1, sim.pendingLetter().value_or('-'));
    // The bars make blanks at the end of a row visible in a failure's output.
    for (const std::string& row : screen.rows)
        out += "\n|" + QByteArray::fromStdString(row) + "|";
    // Boxes are part of the text, so a message that only one of two terminals raised makes them
    // differ.
    for (const std::string& message : rig.terminal.dialogs.messages)
        out += "\nbox " + QByteArray::fromStdString(message);
    return out;
}

// Points of the picture that are no key: the LCD, the gap between the arrows, the body's
// corner and foot, the gaps beside the digit keys, the body above the scan key.
const QPoint OffKeyPoints[] = {{100, 90}, {100, 278}, {5, 5},    {105, 452},
                               {80, 323}, {130, 354}, {105, 190}};

// The large scan key between the side keys.
constexpr QPoint ScanKeyPoint{105, 218};

// The areas a widget repaints.
class PaintRecorder : public QObject {
  public:
    // Only watches the widget and does not own it. As a local declared after the rig, it goes away
    // before the window does.
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    // Notes the region and then hands the event on; the base class returns false, so the widget
    // still paints itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The cast is valid only because the type was checked first. Each paint event adds one
        // entry, which lets a test check the repaints one by one.
        if (event->type() == QEvent::Paint) regions << static_cast<QPaintEvent*>(event)->region();
        return QObject::eventFilter(watched, event);
    }
    QList<QRegion> regions;
};

// Finds the window's timer by its object name and gives null if there is none, so renaming the
// timer breaks the tests that use it.
QTimer* tickTimer(const Rig& rig) {
    return rig.window.findChild<QTimer*>(QStringLiteral("tick"));
}

// Gives the scan dialog only if exactly one exists and is visible, otherwise null; the tests use
// it both to get the dialog and to prove that it has closed. Fetch the pointer again after each
// opening.
ScanDialog* scanInput(const Rig& rig) {
    // An object handed to deleteLater stays a child until its deferred delete is delivered.
    // Delivering those events first keeps a closed dialog from being counted next to a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto open = rig.window.findChildren<ScanDialog*>();
    return open.size() == 1 && open[0]->isVisible() ? open[0] : nullptr;
}

} // namespace

// QTest runs each private slot as a test of its own. The class has no data members, so no terminal
// state passes from one test to the next.
class SimulatorWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void clicks_reach_the_terminal_with_the_keys_codes() {
        struct Case {
            std::vector<int> keys;
            SimulatorState state;
            int highlight;
        };
        // Each row gives the keys clicked from a fresh main menu, then the state and highlighted
        // row they must end in. For {2, 14, 19}, key 2 opens the utility menu on row 1, Up wraps
        // to row 8, and Enter there leads to Connecting with row 0. The main menu has two items,
        // on rows 3 and 4, so one step up or down from row 3 lands on 4 either way. ESC from the
        // utility menu returns to row 4, but from Connecting to row 3.
        const Case cases[] = {
            {{2}, SimulatorState::UtilityMenu, 1},
            {{2, 1}, SimulatorState::UtilityMenu, 1},
            {{2, 3}, SimulatorState::UtilityMenu, 3},
            {{2, 4}, SimulatorState::UtilityMenu, 4},
            {{2, 5}, SimulatorState::UtilityMenu, 5},
            {{2, 6}, SimulatorState::UtilityMenu, 6},
            {{2, 7}, SimulatorState::UtilityMenu, 7},
            {{2, 3, 2}, SimulatorState::UtilityMenu, 2},
            {{2, 8}, SimulatorState::Connecting, 0},
            {{2, 14}, SimulatorState::UtilityMenu, 8}, // up from the first item wraps
            {{2, 15}, SimulatorState::UtilityMenu, 2},
            {{2, 17}, SimulatorState::MainMenu, 4},
            {{2, 8, 17}, SimulatorState::MainMenu, 3},
            {{2, 14, 19}, SimulatorState::Connecting, 0}, // Enter on the eighth item
            {{2, 14, 20}, SimulatorState::Connecting, 0},
            {{2, 8, 2}, SimulatorState::Connecting, 0},
            // Keys without a meaning in the utility menu change nothing there.
            {{2, 9}, SimulatorState::UtilityMenu, 1},
            {{2, 10}, SimulatorState::UtilityMenu, 1},
            {{2, 11}, SimulatorState::UtilityMenu, 1},
            {{2, 13}, SimulatorState::UtilityMenu, 1},
            {{2, 16}, SimulatorState::UtilityMenu, 1},
            {{2, 18}, SimulatorState::UtilityMenu, 1},
            {{15}, SimulatorState::MainMenu, 4},
            {{14}, SimulatorState::MainMenu, 4},
            {{14, 14}, SimulatorState::MainMenu, 3},
            {{15, 19}, SimulatorState::UtilityMenu, 1},
            {{15, 20}, SimulatorState::UtilityMenu, 1},
            {{17}, SimulatorState::MainMenu, 3},
        };
        for (const Case& c : cases) {
            // A new terminal for each case, so the clicks start from row 3 of the main menu
            // whatever the case before did.
            Rig rig;
            for (const int key : c.keys)
                click(rig, key);
            // Only the first and last key are named: {2, 8, 17} prints as "keys 2 ... 17". A case
            // needs at least one key, since front() and back() are undefined on an empty vector.
            const QByteArray trace = QByteArray("keys ") + QByteArray::number(c.keys.front()) +
                                     " ... " + QByteArray::number(c.keys.back());
            QVERIFY2(rig.state() == c.state, trace.constData());
            QVERIFY2(rig.highlight() == c.highlight, trace.constData());
            QVERIFY2(rig.popups.isEmpty(), trace.constData());
        }
    }

    void take_data_with_nothing_defined_asks_for_a_new_program() {
        Rig rig;
        click(rig, 1);
        // QCOMPARE wants both sides to have the same type, hence the explicit size_t.
        QCOMPARE(rig.terminal.dialogs.messages.size(), std::size_t(1));
        QVERIFY(rig.terminal.dialogs.messages[0].find("Please define your program!") !=
                std::string::npos);
        // The command is posted: it runs after the click has been handled.
        QVERIFY(rig.commands.isEmpty());
        // Polls while running the event loop, which is what lets the posted command arrive.
        QTRY_COMPARE(rig.commands.size(), 1);
        // The spy stores arguments as QVariant, so the request has to be taken out by its type.
        QCOMPARE(rig.commands[0][0].value<TerminalRequest>(), TerminalRequest::NewTemplate);
        QCOMPARE(rig.state(), SimulatorState::MainMenu);
    }

    void a_held_key_acts_once_on_the_press() {
        Rig rig;
        // A press without its release, so the next check sees what the press alone did.
        QTest::mousePress(&rig.window, Qt::LeftButton, Qt::NoModifier, keyCentre(2));
        QCOMPARE(rig.state(), SimulatorState::UtilityMenu);
        // A second 2 would highlight the utility menu's second item.
        QTest::qWait(3 * SimulatorWindow::TickIntervalMs);
        QTest::mouseRelease(&rig.window, Qt::LeftButton, Qt::NoModifier, keyCentre(2));
        QCOMPARE(rig.state(), SimulatorState::UtilityMenu);
        QCOMPARE(rig.highlight(), 1);
    }

    // The window sleeps until a tick changes the display: in the main menu for the colon's
    // next flip, half a second, which repaints that one cell; in a still menu not at all.
    void the_clock_blinks_and_a_still_screen_sleeps() {
        Rig rig;
        // Paint events come only once the window is exposed; without this wait the checks on
        // repaints could run too early.
        QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
        QTimer* timer = tickTimer(rig);
        QVERIFY(timer && timer->isActive());
        // The timer is set for the next flip of the colon, at most five ticks away, and not for
        // every tick.
        QVERIFY(timer->remainingTime() <= 5 * SimulatorWindow::TickIntervalMs);
        // Installed after the window is exposed so that its first full paint is not among the
        // recorded regions.
        PaintRecorder painted(&rig.window);
        const std::string shown = rig.terminal.simulator.clockText();
        QTRY_VERIFY_WITH_TIMEOUT(rig.terminal.simulator.clockText() != shown, 2000);
        // The colon's half second without a colon: position 13, counted from 0, is blank between
        // 14 and 05.
        QCOMPARE(rig.terminal.simulator.clockText(), "JAN03,2027 14 05 ");
        // The text changes before the repaint is delivered, so the paint event is waited for
        // separately.
        QTRY_VERIFY(!painted.regions.isEmpty());
        // The same position 13 as in the text: ten characters of date, a blank, two digits of the
        // hour, then the colon.
        const QRect colon = clockCellRect(13);
        // Every repaint so far must cover exactly this cell; a repaint of the whole clock line or
        // LCD fails here.
        for (const QRegion& region : painted.regions)
            QCOMPARE(region, QRegion(colon));
        // The colon comes back, and a minute that passed shows with it.
        rig.terminal.clock.setLocalTime(2027, 1, 3, 14, 6);
        QTRY_COMPARE_WITH_TIMEOUT(rig.terminal.simulator.clockText(), "JAN03,2027 14:06 ", 2000);

        click(rig, 2); // the utility menu: nothing in it changes with time
        // No event loop runs between the click and this check, so the click itself must have
        // stopped the timer.
        QVERIFY(!timer->isActive());
        QTest::qWait(SimulatorWindow::TickIntervalMs); // the key's and the menu's repaints
        // Cleared only after the repaints caused by the click have been delivered; otherwise they
        // would count against the still screen.
        painted.regions.clear();
        // Six ticks are longer than the five of a colon flip, so a blink that went on would be
        // caught.
        QTest::qWait(6 * SimulatorWindow::TickIntervalMs);
        QVERIFY(painted.regions.isEmpty());
        click(rig, 17); // back in the main menu the colon blinks again
        QVERIFY(timer->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!painted.regions.isEmpty(), 2000);
    }

    // A tapped letter is entered on the seventh tick although no event comes meanwhile; ticks
    // missed while the timer slept run before the next key.
    void a_pending_letter_is_entered_on_its_own_tick() {
        Rig rig;
        // Gives the template a form to fill in; without one, key 1 would show a message instead of
        // entering FormEntry.
        test::textForm(rig.terminal.session.tmpl);
        click(rig, 1);
        QCOMPARE(rig.state(), SimulatorState::FormEntry);
        QVERIFY(!tickTimer(rig)->isActive()); // a form with nothing pending
        // Switches to letters, so that the 2 that follows is a tap for A and not the digit.
        click(rig, int(KeyCode::FnAlpha));
        QElapsedTimer sinceTap;
        click(rig, 2);
        sinceTap.start();
        QCOMPARE(rig.terminal.simulator.pendingLetter(), 'A');
        // A pending letter needs ticks to run out, so the tap has to wake the timer that was
        // asleep in the idle form.
        QVERIFY(tickTimer(rig)->isActive());
        // Waiting runs the event loop but sends no key or mouse event, so only the window's own
        // timer can enter the letter.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.terminal.simulator.pendingLetter(), 3000);
        // The letter is due on the seventh tick, but only six intervals are demanded: the
        // stopwatch starts after the click has returned, so it shows slightly less than the time
        // since the tap.
        QVERIFY(sinceTap.elapsed() >= 6 * SimulatorWindow::TickIntervalMs);
        QCOMPARE(rig.terminal.simulator.screen().rows[0], "Qty:A");
        // With the letter entered nothing is left to wait for, and the timer sleeps again.
        QVERIFY(!tickTimer(rig)->isActive());
    }

    void a_right_click_asks_for_the_menu_and_presses_no_key() {
        // A left click on each of these would show: 2 opens the utility menu, 15 moves the
        // highlight, and 12 asks for a menu itself. For 12, a count of one proves that the right
        // click does not ask twice.
        for (const int key : {2, 15, 12}) {
            Rig rig;
            const QPoint at = keyCentre(key);
            QTest::mouseClick(&rig.window, Qt::RightButton, Qt::NoModifier, at);
            QCOMPARE(rig.popups.size(), 1);
            // The right-click menu opens at the pointer, in screen coordinates.
            QCOMPARE(rig.popups[0][0].toPoint(), rig.window.mapToGlobal(at));
            QCOMPARE(rig.state(), SimulatorState::MainMenu);
            QCOMPARE(rig.highlight(), 3);
        }
    }

    void releasing_the_power_key_asks_for_the_menu_at_the_key() {
        Rig rig;
        QTest::mousePress(&rig.window, Qt::LeftButton, Qt::NoModifier, keyCentre(12));
        // The press alone must not ask; the menu waits for the release.
        QVERIFY(rig.popups.isEmpty());
        QTest::mouseRelease(&rig.window, Qt::LeftButton, Qt::NoModifier,
                            keyCentre(12) + QPoint(3, 2));
        QCOMPARE(rig.popups.size(), 1);
        // The menu point for the power key is (129, 401) in the window. F4 and the accessible
        // press, which have no pointer, are held to the same point.
        QCOMPARE(rig.popups[0][0].toPoint(), rig.window.mapToGlobal(QPoint(129, 401)));
        QCOMPARE(rig.state(), SimulatorState::MainMenu);
        QCOMPARE(rig.highlight(), 3);
        QVERIFY(rig.terminal.dialogs.messages.empty());
    }

    void a_release_without_a_press_does_nothing() {
        Rig rig;
        // One complete click first, so that a press the window failed to forget would show up in
        // the stray release below.
        click(rig, 12);
        QCOMPARE(rig.popups.size(), 1);
        const QPoint window0 = rig.window.pos();
        // Built by hand with no button left down, as Qt reports it once the button is up.
        QMouseEvent release(QEvent::MouseButtonRelease, keyCentre(12),
                            rig.window.mapToGlobal(keyCentre(12)), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&rig.window, &release);
        // Still one: the stray release neither asks for a second menu nor, by the next check,
        // moves the window.
        QCOMPARE(rig.popups.size(), 1);
        QCOMPARE(rig.window.pos(), window0);
    }

    void clicks_off_the_keys_press_nothing() {
        Rig rig;
        click(rig, 2); // the utility menu, where most keys change something
        // A press off the keys can begin a drag, so the position is kept to show that a click
        // without movement leaves the window where it was.
        const QPoint window0 = rig.window.pos();
        for (const QPoint at : OffKeyPoints) {
            QTest::mouseClick(&rig.window, Qt::LeftButton, Qt::NoModifier, at);
            const QByteArray trace = QByteArray::number(at.x()) + "," + QByteArray::number(at.y());
            QVERIFY2(rig.state() == SimulatorState::UtilityMenu, trace.constData());
            QVERIFY2(rig.highlight() == 1, trace.constData());
            QVERIFY2(rig.window.pos() == window0, trace.constData());
        }
        // Gives posted commands and timer work the chance to run before the checks that nothing
        // was asked for.
        QTest::qWait(2 * SimulatorWindow::TickIntervalMs);
        QVERIFY(rig.popups.isEmpty());
        QVERIFY(rig.commands.isEmpty());
        QVERIFY(rig.terminal.dialogs.messages.empty());
    }

    void dragging_off_the_keys_moves_the_window_and_a_held_key_does_not() {
        Rig rig;
        // A known start, since the expected positions below are absolute.
        rig.window.move(300, 50);
        QTest::mousePress(&rig.window, Qt::LeftButton, Qt::NoModifier, keyCentre(2));
        QTest::mouseMove(&rig.window, keyCentre(2) + QPoint(40, 30));
        QTest::mouseRelease(&rig.window, Qt::LeftButton, Qt::NoModifier,
                            keyCentre(2) + QPoint(40, 30));
        // The drag began on a key, so the window stays although the pointer moved by (40, 30).
        QCOMPARE(rig.window.pos(), QPoint(300, 50));

        // Where the platform has no window move of its own, the window follows the pointer.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QSKIP("the platform moves windows itself");
        // (100, 90) is on the LCD and so off the keys. From there to (130, 110) is a move of (30,
        // 20), which takes the window from (300, 50) to (330, 70).
        QTest::mousePress(&rig.window, Qt::LeftButton, Qt::NoModifier, QPoint(100, 90));
        QTest::mouseMove(&rig.window, QPoint(130, 110));
        QTest::mouseRelease(&rig.window, Qt::LeftButton, Qt::NoModifier, QPoint(130, 110));
        QCOMPARE(rig.window.pos(), QPoint(330, 70));
        // The utility menu comes from the press of key 2 in the first half; the drag over the LCD
        // added no key.
        QCOMPARE(rig.state(), SimulatorState::UtilityMenu);
    }

    void the_scan_key_and_f3_open_the_scan_input_whose_ok_feeds_one_scan() {
        Rig rig;
        // Form 1 of the template. It is filled in before key 1 starts it.
        FormRecord& form = rig.terminal.session.tmpl.forms[0];
        form.dataType[0] = LineDataType::Text;
        form.prompt[0].assign("Code:");
        form.maxLength[0] = 8;
        // With 0 here the form stays on the line after a scan, so row 0 can still be read and can
        // take a typed 9 further down.
        form.autoEnter[0] = 0;
        rig.window.activateWindow(); // F3 is a shortcut of the active window
        QVERIFY(QTest::qWaitForWindowActive(&rig.window));
        click(rig, 1);
        // Reads the row afresh at each call, since every key and scan may change it.
        const auto row0 = [&] { return rig.terminal.simulator.screen().rows[0]; };

        QTest::mouseClick(&rig.window, Qt::LeftButton, Qt::NoModifier, ScanKeyPoint);
        ScanDialog* input = scanInput(rig);
        QVERIFY(input);
        QCOMPARE(input->windowTitle(), QStringLiteral("Scan"));
        // Nothing has been scanned yet, so there is nothing to offer.
        QCOMPARE(input->recentList()->count(), 0);
        QTest::keyClicks(input->dataEdit(), "AB12");
        // Text typed into the dialog must not reach the terminal before it is accepted.
        QCOMPARE(row0(), "Code:");
        QTest::keyClick(input->dataEdit(), Qt::Key_Return);
        QCOMPARE(row0(), "Code:AB12");
        QVERIFY(!scanInput(rig));

        // Cancel feeds nothing; the list offers the scans fed before.
        click(rig, 9);
        QTest::keyClick(&rig.window, Qt::Key_F3);
        input = scanInput(rig);
        QVERIFY(input);
        QTest::keyClicks(input->dataEdit(), "XY");
        QTest::keyClick(input->dataEdit(), Qt::Key_Escape);
        QVERIFY(!scanInput(rig));
        // The 9 typed after the first scan is still there and XY is not: cancelling left the field
        // alone.
        QCOMPARE(row0(), "Code:AB129");

        QTest::keyClick(&rig.window, Qt::Key_F3);
        input = scanInput(rig);
        QVERIFY(input);
        // One entry, AB12: the cancelled XY was not remembered.
        QCOMPARE(input->recentList()->count(), 1);
        QCOMPARE(input->recentList()->item(0)->text(), QStringLiteral("AB12"));
        // Moving onto an entry copies it into the edit field, so Return then feeds that text.
        QTest::keyClick(input->recentList(), Qt::Key_Down);
        QCOMPARE(input->dataEdit()->text(), QStringLiteral("AB12"));
        QTest::keyClick(input->recentList(), Qt::Key_Return);
        // The field held AB129 and now holds AB12, which shows that a scan replaces what was there
        // and does not add to it.
        QCOMPARE(row0(), "Code:AB12");
        QCOMPARE(rig.state(), SimulatorState::FormEntry);
        QVERIFY(rig.terminal.dialogs.messages.empty());
    }

    void the_scan_input_opens_beside_the_terminal_and_names_its_line() {
        Rig rig;
        FormRecord& form = rig.terminal.session.tmpl.forms[0];
        form.dataType[0] = LineDataType::Text;
        form.prompt[0].assign("Code:");
        form.dataType[1] = LineDataType::Extension;
        form.dataType[2] = LineDataType::Integer;
        form.prompt[2].assign("N:");
        form.inputSource[2] = InputSource::Keypad;
        // Long enough for the twelve 2s of the third case, so that entry runs on to the extension
        // line before the field is full.
        form.maxLength[0] = 20;
        form.autoEnter[0] = 0;
        struct Case {
            std::vector<int> keys;
            const char* target;
        };
        const Case cases[] = {
            {{}, "No form is being filled in: the scan is ignored."},
            {{1}, "Goes to form 1, line 1: \"Code:\""},
            // On the extension line, typed into from the line above: still line 1's field.
            {{1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, "Goes to form 1, line 1: \"Code:\""},
            {{1, 19}, "Form 1, line 3 (\"N:\") takes the keypad only: the scan is ignored."},
        };
        for (const Case& c : cases) {
            // One rig serves all cases, so the terminal is restarted to leave the form of the case
            // before; key 1 has to be Take data again.
            rig.window.restart();
            for (int key : c.keys)
                click(rig, key);
            QTest::mouseClick(&rig.window, Qt::LeftButton, Qt::NoModifier, ScanKeyPoint);
            ScanDialog* input = scanInput(rig);
            QVERIFY(input);
            QCOMPARE(input->targetLabel()->text(), QString::fromLatin1(c.target));
            // A screen reader hears the target from the edit field that has the focus, so both
            // texts must agree.
            QCOMPARE(input->dataEdit()->accessibleDescription(), QString::fromLatin1(c.target));
            QVERIFY(!input->frameGeometry().intersects(rig.window.frameGeometry()));
            // Not covering the terminal is not enough: the whole dialog has to be on the usable
            // part of the screen.
            QVERIFY(rig.window.screen()->availableGeometry().contains(input->frameGeometry()));
            // Closes the dialog without a scan. Left open, it would make scanInput find two in the
            // next case and return null.
            input->reject();
        }
    }

    void the_scan_input_goes_right_left_below_or_above_on_screen() {
        // The position is worked out from rectangles alone, so the test needs no window and does
        // not depend on the real screen.
        const QRect screen(0, 0, 1000, 700);
        const QSize size(200, 300);
        struct Case {
            QRect terminal;
            QPoint at;
        };
        // The gap is 8 pixels. Right: 300 + 210 + 8 = 518. Left, when the right edge is at the
        // screen's: 790 - 8 - 200 = 582. Below: 0 + 300 + 8 = 308. Above: 390 - 8 - 300 = 82. In
        // the first case the left would have room too, so the right is preferred. In the last, y =
        // 500 would end at 800, so it is pulled up to 700 - 300 = 400.
        const Case cases[] = {
            {{300, 50, 210, 464}, {518, 50}},   // room on the right
            {{790, 50, 210, 464}, {582, 50}},   // on the left
            {{10, 0, 980, 300}, {10, 308}},     // below, as wide as the screen
            {{10, 390, 980, 300}, {10, 82}},    // above
            {{0, 0, 1000, 700}, {800, 400}},    // no room: on screen, bottom right
            {{300, 500, 210, 464}, {518, 400}}, // beside, pulled up onto the screen
        };
        for (const Case& c : cases) {
            const QPoint at = scanInputPosition(c.terminal, size, screen);
            QCOMPARE(at, c.at);
            // Holds for every case, the one without room included, where the dialog covers the
            // terminal but stays on screen.
            QVERIFY(screen.contains(QRect(at, size)));
        }
    }

    void keyboard_keys_press_the_pictured_keys() {
        struct Case {
            int key;
            const char* text;
            Qt::KeyboardModifiers modifiers;
            KeyCode code;
        };
        // Shift must be let through because *, +, % and # need it on many keyboards, and the
        // keypad's modifier makes no difference. Ctrl and Alt turn even a terminal key into None,
        // which leaves those combinations to shortcuts.
        const Case cases[] = {
            {Qt::Key_1, "1", Qt::NoModifier, KeyCode::Key1},
            {Qt::Key_5, "5", Qt::KeypadModifier, KeyCode::Key5},
            {Qt::Key_9, "9", Qt::NoModifier, KeyCode::Key9},
            {Qt::Key_0, "0", Qt::NoModifier, KeyCode::Key0},
            {Qt::Key_Asterisk, "*", Qt::ShiftModifier, KeyCode::Key0},
            {Qt::Key_Minus, "-", Qt::KeypadModifier, KeyCode::Minus},
            {Qt::Key_Plus, "+", Qt::ShiftModifier, KeyCode::Minus},
            {Qt::Key_Period, ".", Qt::NoModifier, KeyCode::Dot},
            {Qt::Key_Percent, "%", Qt::ShiftModifier, KeyCode::Dot},
            {Qt::Key_NumberSign, "#", Qt::ShiftModifier, KeyCode::Dot},
            {Qt::Key_Return, "\r", Qt::NoModifier, KeyCode::LeftEnter},
            {Qt::Key_Enter, "\r", Qt::KeypadModifier, KeyCode::LeftEnter},
            {Qt::Key_Escape, "\x1b", Qt::NoModifier, KeyCode::Esc},
            {Qt::Key_Backspace, "\b", Qt::NoModifier, KeyCode::Backspace},
            {Qt::Key_Up, "", Qt::NoModifier, KeyCode::Up},
            {Qt::Key_Down, "", Qt::NoModifier, KeyCode::Down},
            {Qt::Key_F2, "", Qt::NoModifier, KeyCode::FnAlpha},
            {Qt::Key_F4, "", Qt::NoModifier, KeyCode::Power},
            // Not the terminal's: the scan key, Tab, letters, and every shortcut.
            {Qt::Key_F3, "", Qt::NoModifier, KeyCode::None},
            {Qt::Key_Tab, "\t", Qt::NoModifier, KeyCode::None},
            {Qt::Key_A, "a", Qt::NoModifier, KeyCode::None},
            {Qt::Key_S, "\x13", Qt::ControlModifier, KeyCode::None},
            {Qt::Key_1, "1", Qt::AltModifier, KeyCode::None},
            {Qt::Key_Return, "\r", Qt::ControlModifier, KeyCode::None},
            {Qt::Key_F2, "", Qt::AltModifier, KeyCode::None},
        };
        for (const Case& c : cases) {
            // The event is never sent; the mapping function is asked directly, so no window or
            // focus is involved.
            const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers,
                                  QString::fromLatin1(c.text));
            // Names the failing case as a shortcut text such as Ctrl+S.
            const QByteArray trace =
                QKeySequence(QKeyCombination(c.modifiers, Qt::Key(c.key))).toString().toUtf8();
            QVERIFY2(keyForKeyboard(event) == c.code, trace.constData());
        }
    }

    void typed_keys_give_the_screens_of_clicked_keys() {
        // Codes of the pictured keys, used for both rigs. The first 1 of a form script chooses
        // Take data; a later 1 is a digit for the field. A script may not hold 12, for which
        // keyboardKey has no key.
        const std::vector<int> scripts[] = {
            {2, 14},                        // the utility menu, up from its first item
            {2, 14, 19},                    // Load Program: the Connecting screen
            {15, 15, 19, 17},               // into the utility menu and out with ESC
            {1, 1, 2, 3, 4, 5, 6, 7},       // a full field replaces its last character
            {1, 19, 5, 19},                 // Enter on a short line frames a message
            {1, 19, 5, 19, 11, 13, 16, 18}, // the message goes; the line takes 0, -, .
            {1, 10, 3, 3, 3},               // FN / ALPHA, then a multi-tap letter pending
            {1, 10, 2, 17, 14, 15},         // ESC toggles the alpha mode back
        };
        for (const std::vector<int>& keys : scripts) {
            // Two separate terminals: the one driven by the mouse gives the expected screen for
            // the one driven by the keyboard.
            Rig clicked;
            Rig typed;
            test::textForm(clicked.terminal.session.tmpl);
            test::textForm(typed.terminal.session.tmpl);
            // The two take turns key by key rather than script by script, so that about the same
            // time passes on both and a pending multi-tap letter is treated alike.
            for (const int key : keys) {
                click(clicked, key);
                type(typed, key);
            }
            QCOMPARE(shownScreen(typed), shownScreen(clicked));
            // The text offered to assistive technology must agree as well, not just the terminal's
            // own screen.
            QCOMPARE(typed.window.lcdText().text, clicked.window.lcdText().text);
        }
    }

    void a_held_keyboard_key_acts_once_and_shows_pressed_until_released() {
        Rig rig;
        // A press without its release, so that the held key can be looked at in between.
        QTest::keyPress(&rig.window, Qt::Key_2);
        QCOMPARE(rig.state(), SimulatorState::UtilityMenu);
        QCOMPARE(rig.window.heldKey(), KeyCode::Key2);
        // The keyboard's repeat: a second 2 would highlight the utility menu's second item.
        for (int i = 0; i < 5; ++i) {
            // The last argument marks the event as an automatic repeat, which is how the window
            // can tell it from a new press.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"),
                             true);
            QApplication::sendEvent(&rig.window, &repeat);
            // A repeat is swallowed, not ignored; an ignored key event would travel on to a parent
            // widget.
            QVERIFY(repeat.isAccepted());
        }
        QCOMPARE(rig.highlight(), 1);
        QCOMPARE(rig.window.heldKey(), KeyCode::Key2);
        QTest::keyRelease(&rig.window, Qt::Key_2);
        // The release lets the key up without acting: the highlight is still on row 1.
        QCOMPARE(rig.window.heldKey(), KeyCode::None);
        QCOMPARE(rig.highlight(), 1);
        QVERIFY(rig.popups.isEmpty());

        // Losing the focus while a key is held lets the key up; its late release does nothing.
        QTest::keyPress(&rig.window, Qt::Key_3);
        QCOMPARE(rig.highlight(), 3);
        // Sent directly to the window, so the test does not depend on another window really taking
        // the focus.
        QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(&rig.window, &focusOut);
        QCOMPARE(rig.window.heldKey(), KeyCode::None);
        QTest::keyRelease(&rig.window, Qt::Key_3);
        // A release that arrives after the key was already let up finds nothing held and changes
        // nothing.
        QCOMPARE(rig.highlight(), 3);
    }

    void f4_is_the_power_key_and_its_release_asks_for_the_menu() {
        Rig rig;
        QTest::keyPress(&rig.window, Qt::Key_F4);
        QCOMPARE(rig.window.heldKey(), KeyCode::Power);
        // As with the mouse, the press only holds the key down; the release asks for the menu.
        QVERIFY(rig.popups.isEmpty());
        QTest::keyRelease(&rig.window, Qt::Key_F4);
        QCOMPARE(rig.popups.size(), 1);
        // No pointer is involved, so the point has to come from the key itself.
        QCOMPARE(rig.popups[0][0].toPoint(), rig.window.mapToGlobal(QPoint(129, 401)));
        QCOMPARE(rig.state(), SimulatorState::MainMenu);
        QCOMPARE(rig.highlight(), 3);
    }

    void keys_with_ctrl_or_alt_do_not_reach_the_terminal() {
        Rig rig;
        // Each of these would leave a trace without the modifier: 2 opens the utility menu, Down
        // moves the highlight, Return takes the item, and 1 raises a message box. One combination
        // that got through is therefore enough to fail the checks below.
        for (const Qt::Key key : {Qt::Key_2, Qt::Key_Down, Qt::Key_Return, Qt::Key_1}) {
            QTest::keyClick(&rig.window, key, Qt::ControlModifier);
            QTest::keyClick(&rig.window, key, Qt::AltModifier);
        }
        QCOMPARE(rig.state(), SimulatorState::MainMenu);
        QCOMPARE(rig.highlight(), 3);
        QVERIFY(rig.terminal.dialogs.messages.empty());
    }

    void assistive_technology_sees_the_lcd_and_the_twenty_named_keys() {
        Rig rig;
        // Qt's accessibility cache owns the interfaces returned here and by child(), so the test
        // must not delete them.
        QAccessibleInterface* terminal = QAccessible::queryAccessibleInterface(&rig.window);
        QVERIFY(terminal);
        QCOMPARE(terminal->text(QAccessible::Name), QStringLiteral("K451 terminal"));
        QVERIFY(!terminal->text(QAccessible::Description).isEmpty());
        // Child 0 is the LCD and children 1 to 20 are the keys, so a key's index equals its code.
        QCOMPARE(terminal->childCount(), 22);

        const QStringList names{"1 SP",      "2 ABC",  "3 DEF", "4 GHI",  "5 JKL",
                                "6 MNO",     "7 PQRS", "8 TUV", "9 WXYZ", "FN / ALPHA",
                                "0 / *",     "Power",  "- +$",  "Up",     "Down",
                                "%# \u2022", "ESC",    "BS",    "Enter",  "Enter"};
        for (int i = 0; i < 20; ++i) {
            // The names count from 0 and the keys from 1: names[11], "Power", belongs to child 12.
            QAccessibleInterface* key = terminal->child(i + 1);
            QCOMPARE(key->role(), QAccessible::Button);
            QCOMPARE(key->text(QAccessible::Name), names[i]);
            QCOMPARE(key->parent(), terminal);
            QCOMPARE(terminal->indexOfChild(key), i + 1);
            QVERIFY(key->actionInterface());
            // Press is the only action on offer; there is no separate action for letting go.
            QCOMPARE(key->actionInterface()->actionNames(),
                     QStringList{QAccessibleActionInterface::pressAction()});
            // Where the key is drawn, the key is found.
            const QPoint centre = key->rect().center();
            // rect() and childAt() both work in screen coordinates, so the centre needs no
            // conversion.
            QCOMPARE(terminal->childAt(centre.x(), centre.y()), key);
        }

        QAccessibleInterface* lcd = terminal->child(0);
        QCOMPARE(lcd->role(), QAccessible::StaticText);
        QVERIFY(lcd->state().readOnly);
        QAccessibleTextInterface* text = lcd->textInterface();
        QVERIFY(text);
        // An end of -1 means the whole text. Rows are joined by line breaks, empty rows stay as
        // empty lines, and the clock comes last without the blank that ends clockText().
        QCOMPARE(text->text(0, -1), QStringLiteral("IP:127.0.0.1\n\n1.Take data\n2.Utilities\n"
                                                   "\n\nJAN03,2027 14:05"));
        // The caret stands at the start of the highlighted row; nothing is selected.
        QCOMPARE(text->selectionCount(), 0);
        // Here 14: twelve characters of address and a line break make 13, and the empty row adds
        // one more.
        const int start = text->cursorPosition();
        QCOMPARE(text->text(start, start + 11), QStringLiteral("1.Take data"));
        // Each character where the LCD draws it: the third row of the large pitch, the clock.
        const QRect take = text->characterRect(start + 2);
        // Offset start + 2 is the T of "Take", in the third column of the third row. With cells of
        // 8 by 17 from (29, 42), that is x = 29 + 16 = 45 and y = 42 + 34 = 76.
        QCOMPARE(take, QRect(rig.window.mapToGlobal(QPoint(29 + 16, 42 + 2 * 17)), QSize(8, 17)));
        // The way back: a point inside the cell must lead to the same character.
        QCOMPARE(text->offsetAtPoint(take.center()), start + 2);
        // The search gives Qt's wider size type, while characterRect takes an int.
        const int clock = int(text->text(0, -1).indexOf(QStringLiteral("JAN03")));
        // The clock has its own place and does not follow the large rows: as seventh line at a
        // pitch of 17 it would start at 42 + 6 * 17 = 144, not at 125.
        QCOMPARE(text->characterRect(clock).topLeft(), rig.window.mapToGlobal(QPoint(29, 125)));
    }

    void an_accessible_press_is_a_click_that_changes_the_lcd_text() {
        Rig rig;
        QAccessibleInterface* terminal = QAccessible::queryAccessibleInterface(&rig.window);
        // Fetched before the press on purpose: the same interface must give the new text
        // afterwards.
        QAccessibleInterface* lcd = terminal->child(0);
        terminal->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Polled, so the press may be carried out from the event loop after doAction has returned.
        QTRY_COMPARE(rig.state(), SimulatorState::UtilityMenu);
        // The action is press and release in one; a key left down would stay pictured as held.
        QCOMPARE(rig.window.heldKey(), KeyCode::None);
        QVERIFY(lcd->textInterface()->text(0, -1).startsWith(
            QStringLiteral("1.Reader Test\n2.TCPIP Settings\n")));

        // The power key's press is its click: the menu at the key.
        terminal->child(12)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(rig.popups.size(), 1);
        QCOMPARE(rig.popups[0][0].toPoint(), rig.window.mapToGlobal(QPoint(129, 401)));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included after the
// class because Q_OBJECT stands in a source file, not in a header.
QTEST_MAIN(SimulatorWindowTest)
#include "simulator_window_test.moc"
