// The simulator window as glue: clicks on the pictured keys reach the terminal with the right
// codes, everything else presses nothing, and the popup menu is asked for where it belongs.
#include <memory>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <QLineEdit>
#include <QListWidget>

#include "simulator/ui/scan_dialog.h"
#include "simulator/ui/simulator_window.h"
#include "simulator_fixture.h"

using namespace appgen;

namespace {

// A terminal on its main menu, shown in its own window.
struct Rig {
    Rig() { window.show(); }
    test::SimulatorFixture terminal;
    SimulatorWindow window{terminal.simulator, nullptr};
    QSignalSpy popups{&window, &SimulatorWindow::popupMenuRequested};
    QSignalSpy commands{&window, &SimulatorWindow::commandRequested};

    [[nodiscard]] SimulatorState state() const { return terminal.simulator.state(); }
    [[nodiscard]] int highlight() const { return terminal.simulator.screen().highlightRow; }
};

QPoint keyCentre(int code) {
    const KeyInfo& key = keyInfo(static_cast<KeyCode>(code));
    return {(key.hitLeft + key.hitRight) / 2, (key.hitTop + key.hitBottom) / 2};
}

void click(Rig& rig, int code) {
    QTest::mouseClick(&rig.window, Qt::LeftButton, Qt::NoModifier, keyCentre(code));
}

// Points of the picture that are no key: the LCD, the gap between the arrows, the body's
// corner and foot, the gaps beside the digit keys, the body above the scan key.
const QPoint OffKeyPoints[] = {{100, 90}, {100, 278}, {5, 5},    {105, 452},
                               {80, 323}, {130, 354}, {105, 190}};

// The large scan key between the side keys.
constexpr QPoint ScanKeyPoint{105, 218};

ScanDialog* scanInput(const Rig& rig) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto open = rig.window.findChildren<ScanDialog*>();
    return open.size() == 1 && open[0]->isVisible() ? open[0] : nullptr;
}

} // namespace

class SimulatorWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void clicks_reach_the_terminal_with_the_keys_codes() {
        struct Case {
            std::vector<int> keys;
            SimulatorState state;
            int highlight;
        };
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
            Rig rig;
            for (const int key : c.keys)
                click(rig, key);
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
        QCOMPARE(rig.terminal.dialogs.messages.size(), std::size_t(1));
        QVERIFY(rig.terminal.dialogs.messages[0].find("Please define your program!") !=
                std::string::npos);
        // The command is posted: it runs after the click has been handled.
        QVERIFY(rig.commands.isEmpty());
        QTRY_COMPARE(rig.commands.size(), 1);
        QCOMPARE(rig.commands[0][0].toInt(), CommandNew);
        QCOMPARE(rig.state(), SimulatorState::MainMenu);
    }

    void a_held_key_acts_once_on_the_press() {
        Rig rig;
        QTest::mousePress(&rig.window, Qt::LeftButton, Qt::NoModifier, keyCentre(2));
        QCOMPARE(rig.state(), SimulatorState::UtilityMenu);
        // A second 2 would highlight the utility menu's second item.
        QTest::qWait(3 * SimulatorWindow::TickIntervalMs);
        QTest::mouseRelease(&rig.window, Qt::LeftButton, Qt::NoModifier, keyCentre(2));
        QCOMPARE(rig.state(), SimulatorState::UtilityMenu);
        QCOMPARE(rig.highlight(), 1);
    }

    void a_right_click_asks_for_the_menu_and_presses_no_key() {
        for (const int key : {2, 15, 12}) {
            Rig rig;
            const QPoint at = keyCentre(key);
            QTest::mouseClick(&rig.window, Qt::RightButton, Qt::NoModifier, at);
            QCOMPARE(rig.popups.size(), 1);
            QCOMPARE(rig.popups[0][0].toPoint(), rig.window.mapToGlobal(at));
            QCOMPARE(rig.state(), SimulatorState::MainMenu);
            QCOMPARE(rig.highlight(), 3);
        }
    }

    void releasing_the_power_key_asks_for_the_menu_at_the_key() {
        Rig rig;
        QTest::mousePress(&rig.window, Qt::LeftButton, Qt::NoModifier, keyCentre(12));
        QVERIFY(rig.popups.isEmpty());
        QTest::mouseRelease(&rig.window, Qt::LeftButton, Qt::NoModifier,
                            keyCentre(12) + QPoint(3, 2));
        QCOMPARE(rig.popups.size(), 1);
        QCOMPARE(rig.popups[0][0].toPoint(), rig.window.mapToGlobal(QPoint(129, 401)));
        QCOMPARE(rig.state(), SimulatorState::MainMenu);
        QCOMPARE(rig.highlight(), 3);
        QVERIFY(rig.terminal.dialogs.messages.empty());
    }

    void a_release_without_a_press_does_nothing() {
        Rig rig;
        click(rig, 12);
        QCOMPARE(rig.popups.size(), 1);
        const QPoint window0 = rig.window.pos();
        QMouseEvent release(QEvent::MouseButtonRelease, keyCentre(12),
                            rig.window.mapToGlobal(keyCentre(12)), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&rig.window, &release);
        QCOMPARE(rig.popups.size(), 1);
        QCOMPARE(rig.window.pos(), window0);
    }

    void clicks_off_the_keys_press_nothing() {
        Rig rig;
        click(rig, 2); // the utility menu, where most keys change something
        const QPoint window0 = rig.window.pos();
        for (const QPoint at : OffKeyPoints) {
            QTest::mouseClick(&rig.window, Qt::LeftButton, Qt::NoModifier, at);
            const QByteArray trace = QByteArray::number(at.x()) + "," + QByteArray::number(at.y());
            QVERIFY2(rig.state() == SimulatorState::UtilityMenu, trace.constData());
            QVERIFY2(rig.highlight() == 1, trace.constData());
            QVERIFY2(rig.window.pos() == window0, trace.constData());
        }
        QTest::qWait(2 * SimulatorWindow::TickIntervalMs);
        QVERIFY(rig.popups.isEmpty());
        QVERIFY(rig.commands.isEmpty());
        QVERIFY(rig.terminal.dialogs.messages.empty());
    }

    void dragging_off_the_keys_moves_the_window_and_a_held_key_does_not() {
        Rig rig;
        rig.window.move(300, 50);
        QTest::mousePress(&rig.window, Qt::LeftButton, Qt::NoModifier, keyCentre(2));
        QTest::mouseMove(&rig.window, keyCentre(2) + QPoint(40, 30));
        QTest::mouseRelease(&rig.window, Qt::LeftButton, Qt::NoModifier,
                            keyCentre(2) + QPoint(40, 30));
        QCOMPARE(rig.window.pos(), QPoint(300, 50));

        // Where the platform has no window move of its own, the window follows the pointer.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QSKIP("the platform moves windows itself");
        QTest::mousePress(&rig.window, Qt::LeftButton, Qt::NoModifier, QPoint(100, 90));
        QTest::mouseMove(&rig.window, QPoint(130, 110));
        QTest::mouseRelease(&rig.window, Qt::LeftButton, Qt::NoModifier, QPoint(130, 110));
        QCOMPARE(rig.window.pos(), QPoint(330, 70));
        QCOMPARE(rig.state(), SimulatorState::UtilityMenu);
    }

    void the_scan_key_and_f3_open_the_scan_input_whose_ok_feeds_one_scan() {
        Rig rig;
        FormRecord& form = rig.terminal.session.tmpl.forms[0];
        form.dataType[0] = LineDataType::Text;
        form.prompt[0].assign("Code:");
        form.maxLength[0] = 8;
        form.autoEnter[0] = 0;
        rig.window.activateWindow(); // F3 is a shortcut of the active window
        QVERIFY(QTest::qWaitForWindowActive(&rig.window));
        click(rig, 1);
        const auto row0 = [&] { return rig.terminal.simulator.screen().rows[0]; };

        QTest::mouseClick(&rig.window, Qt::LeftButton, Qt::NoModifier, ScanKeyPoint);
        ScanDialog* input = scanInput(rig);
        QVERIFY(input);
        QCOMPARE(input->windowTitle(), QStringLiteral("Scan"));
        QCOMPARE(input->recentList()->count(), 0);
        QTest::keyClicks(input->dataEdit(), "AB12");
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
        QCOMPARE(row0(), "Code:AB129");

        QTest::keyClick(&rig.window, Qt::Key_F3);
        input = scanInput(rig);
        QVERIFY(input);
        QCOMPARE(input->recentList()->count(), 1);
        QCOMPARE(input->recentList()->item(0)->text(), QStringLiteral("AB12"));
        QTest::keyClick(input->recentList(), Qt::Key_Down);
        QCOMPARE(input->dataEdit()->text(), QStringLiteral("AB12"));
        QTest::keyClick(input->recentList(), Qt::Key_Return);
        QCOMPARE(row0(), "Code:AB12");
        QCOMPARE(rig.state(), SimulatorState::FormEntry);
        QVERIFY(rig.terminal.dialogs.messages.empty());
    }

    void the_keyboard_does_not_reach_the_terminal() {
        Rig rig;
        for (const Qt::Key key : {Qt::Key_2, Qt::Key_Down, Qt::Key_Return, Qt::Key_1})
            QTest::keyClick(&rig.window, key);
        QCOMPARE(rig.state(), SimulatorState::MainMenu);
        QCOMPARE(rig.highlight(), 3);
        QVERIFY(rig.terminal.dialogs.messages.empty());
    }
};

QTEST_MAIN(SimulatorWindowTest)
#include "simulator_window_test.moc"
