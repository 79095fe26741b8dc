// The Download command in the desktop program: a transfer to a terminal on a pseudo-terminal
// with its messages shown from the window's thread, a port that does not open, a link left by
// a virtual terminal that ended, a lock file that is none, the phases, and the progress window's
// Cancel, Escape and close during a transfer to a slow terminal.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

#include "base/file_io.h"
#include "base/ui/qt_dialogs.h"
#include "download/posix/device_access.h"
#include "download/posix/pseudo_terminal.h"
#include "download/posix/terminal_records.h"
#include "download/serial_ports.h"
#include "download/terminal_peer.h"
#include "download/ui/download_window.h"
#include "download/ui/serial_port_link.h"
#include "shell/session.h"
#include "support/fake_dialogs.h"

namespace appgen {

namespace {

using namespace std::chrono_literals;

// The real message boxes, each also recorded as "CAPTION: TEXT".
class RecordingQtDialogs final : public QtDialogs {
  public:
    using Dialogs::message;
    using QtDialogs::QtDialogs;
    Answer message(std::string_view caption, std::string_view text, MessageIcon icon,
                   MessageButtons buttons) override {
        messages.push_back(std::string(caption) + ": " + std::string(text));
        return QtDialogs::message(caption, text, icon, buttons);
    }
    std::vector<std::string> messages;
};

// A terminal on a pseudo-terminal that takes its time over every frame; hangs up when told.
class SlowTerminal {
  public:
    explicit SlowTerminal(std::chrono::milliseconds perFrame) {
        std::string error;
        m_pty = PseudoTerminal::create(error);
        if (!m_pty) return;
        m_thread = std::thread([this, perFrame] {
            std::vector<std::uint8_t> buffer(512), replies;
            while (!m_hangUp && m_peer.stage() != TerminalPeer::Stage::Done) {
                const auto got = m_pty->read(buffer, std::chrono::steady_clock::now() + 20ms);
                if (got.status != PseudoTerminal::Status::Data) continue;
                replies.clear();
                const bool frames = m_peer.stage() == TerminalPeer::Stage::Frames;
                m_peer.receive(std::span(buffer).first(got.count), 0, replies);
                if (replies.empty()) continue;
                if (frames) std::this_thread::sleep_for(perFrame);
                m_blocks = m_peer.blocksTaken();
                if (m_hangUp || !m_pty->write(replies)) break;
            }
            // A terminal that took everything keeps the line until the PC has read the last
            // reply; one told to hang up drops it now.
            if (m_hangUp) m_pty.reset();
        });
    }
    ~SlowTerminal() {
        m_hangUp = true;
        if (m_thread.joinable()) m_thread.join();
    }
    [[nodiscard]] std::string device() const { return m_pty ? m_pty->slavePath() : ""; }
    [[nodiscard]] std::size_t blocks() const { return m_blocks; }
    void hangUp() { m_hangUp = true; }

  private:
    std::unique_ptr<PseudoTerminal> m_pty;
    TerminalPeer m_peer{TerminalPeer::Approach::Direct};
    std::atomic<bool> m_hangUp{false};
    std::atomic<std::size_t> m_blocks{0};
    std::thread m_thread;
};

QDialog* shownProgressWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w);
            dialog && dialog->isVisible() && dialog->findChild<QProgressBar*>())
            return dialog;
    return nullptr;
}

QMessageBox* shownMessageBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

} // namespace

class DownloadWindowTest : public QObject {
    Q_OBJECT

    static void startSession(Session& session, const QTemporaryDir& dir) {
        session.configDirectory = dir.path().toStdString();
        appgen::startSession(session);
    }

    // A started session whose COM port `number` is a pseudo-terminal (none, with `error`,
    // when the system has no pseudo-terminal to give).
    struct PtyPort {
        explicit PtyPort(int number) : pty(PseudoTerminal::create(error)) {
            startSession(*session, dir);
            if (!pty) return;
            const QString name = QStringLiteral("COM%1").arg(number);
            std::filesystem::create_symlink(pty->slavePath(), dir.filePath(name).toStdString());
            session->preferences.comPort = number;
        }
        QTemporaryDir dir;
        std::unique_ptr<Session> session = std::make_unique<Session>();
        std::string error;
        std::unique_ptr<PseudoTerminal> pty;
    };

    // What the main window's Download command passes for the session's COM port.
    static DownloadResult download(Session& session, LinkState& state, Dialogs& dialogs,
                                   bool throughCradle) {
        const DownloadRequest request{
            comPortDevice(session.preferences.comPort, session.configDirectory), throughCradle,
            session.preferences.baudIndex, "COM" + std::to_string(session.preferences.comPort)};
        return runDownload(session.tmpl, session.language, request, state, dialogs, nullptr);
    }

  private slots:
    void downloads_to_the_terminal_on_the_port_of_the_preferences() {
        PtyPort port(7);
        QVERIFY2(port.pty, port.error.c_str());
        Session* session = port.session.get();
        PseudoTerminal* pty = port.pty.get();

        std::atomic<bool> stop{false};
        TerminalPeer peer(TerminalPeer::Approach::Direct);
        std::thread terminal([&] {
            std::vector<std::uint8_t> buffer(512), replies;
            while (!stop && peer.stage() != TerminalPeer::Stage::Done) {
                const auto got = pty->read(buffer, std::chrono::steady_clock::now() +
                                                       std::chrono::milliseconds(50));
                if (got.status != PseudoTerminal::Status::Data) continue;
                replies.clear();
                peer.receive(std::span(buffer).first(got.count), 0, replies);
                if (!replies.empty() && !pty->write(replies)) break;
            }
        });
        test::FakeDialogs dialogs;
        LinkState state;
        const DownloadResult result = download(*session, state, dialogs, false);
        stop = true;
        terminal.join();
        QCOMPARE(int(result), int(DownloadResult::Transferred));
        QCOMPARE(peer.blocksTaken(), std::size_t{120});
        QCOMPARE(dialogs.messages, std::vector<std::string>{"Download: Downloaded completely!"});
        const DownloadImage sent = makeDownloadImage(session->tmpl);
        QVERIFY(peer.image().bytes == sent.bytes);
    }

    void stopping_ends_the_attempt_and_the_retry_question_follows_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel clicked") << "cancel";
        QTest::newRow("Escape pressed") << "escape";
        QTest::newRow("window closed") << "close";
    }

    // The owner is a real window, disabled while the port is in use as the main window is.
    void stopping_ends_the_attempt_and_the_retry_question_follows() {
        QFETCH(QString, how);
        QTemporaryDir dir;
        auto session = std::make_unique<Session>();
        startSession(*session, dir);
        SlowTerminal terminal(400ms);
        QVERIFY(!terminal.device().empty());
        QWidget owner;
        owner.resize(210, 464);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        RecordingQtDialogs dialogs(&owner);

        QElapsedTimer sinceStop;
        qint64 questionAfter = -1;
        std::size_t blocksAtStop = 0;
        QTimer driver;
        driver.setInterval(10);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (QMessageBox* box = shownMessageBox()) {
                if (sinceStop.isValid() && questionAfter < 0) questionAfter = sinceStop.elapsed();
                QTest::mouseClick(
                    box->button(box->buttons().size() > 1 ? QMessageBox::No : QMessageBox::Ok),
                    Qt::LeftButton);
                return;
            }
            if (sinceStop.isValid()) {
                // A stop that does nothing: end the transfer rather than wait for 120 frames.
                if (sinceStop.elapsed() > 3000) terminal.hangUp();
                return;
            }
            QDialog* progress = shownProgressWindow();
            if (!progress || terminal.blocks() < 2) return;
            QVERIFY(QTest::qWaitForWindowExposed(progress));
            blocksAtStop = terminal.blocks();
            sinceStop.start();
            if (how == "cancel")
                QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
            else if (how == "escape")
                QTest::keyClick(progress, Qt::Key_Escape);
            else
                progress->windowHandle()->close();
        });
        driver.start();
        LinkState state;
        const DownloadResult result =
            runDownload(session->tmpl, session->language, {terminal.device(), false, 0}, state,
                        dialogs, &owner);
        driver.stop();

        QCOMPARE(int(result), int(DownloadResult::NotTransferred));
        QCOMPARE(dialogs.messages,
                 std::vector<std::string>{"Error: Failed to download, would you like to retry?"});
        QVERIFY(terminal.blocks() <= blocksAtStop + 1);
        QVERIFY(owner.isEnabled());
        qInfo("the retry question came %lld ms after the stop", questionAfter);
    }

    // The window follows a fast transfer at most 20 times a second, and still ends at 100 %
    // with the blocks counted on the way. (The handshake with this terminal is too quick for
    // the poll to see.)
    void the_progress_is_shown_at_most_twenty_times_a_second_and_ends_at_100() {
        QTemporaryDir dir;
        auto session = std::make_unique<Session>();
        startSession(*session, dir);
        SlowTerminal terminal(8ms);
        QVERIFY(!terminal.device().empty());

        QElapsedTimer clock;
        clock.start();
        QList<std::pair<qint64, int>> values; // when the bar changed, and to what
        QStringList phases;
        QPointer<QProgressBar> bar;
        QTimer poll;
        poll.setInterval(2);
        connect(&poll, &QTimer::timeout, [&] {
            QDialog* progress = shownProgressWindow();
            if (!progress) return;
            if (!bar) {
                bar = progress->findChild<QProgressBar*>();
                connect(bar, &QProgressBar::valueChanged, [&](int value) {
                    values.append({clock.elapsed(), value});
                });
            }
            const QString phase = progress->findChild<QLabel*>(QStringLiteral("phase"))->text();
            if (phases.isEmpty() || phases.back() != phase) phases << phase;
        });
        poll.start();
        test::FakeDialogs dialogs;
        LinkState state;
        const DownloadResult result =
            runDownload(session->tmpl, session->language, {terminal.device(), false, 0}, state,
                        dialogs, nullptr);
        poll.stop();
        QCOMPARE(dialogs.messages, std::vector<std::string>{"Download: Downloaded completely!"});
        QCOMPARE(int(result), int(DownloadResult::Transferred));
        QCOMPARE(terminal.blocks(), std::size_t{120});
        QVERIFY2(!values.isEmpty(), "the progress window showed");
        QCOMPARE(values.back().second, 100);
        QVERIFY2(values.size() < 40, qPrintable(QString::number(values.size())));
        // Every change but the last, which the closing shows at once, waits its turn.
        for (qsizetype i = 1; i + 1 < values.size(); ++i)
            QVERIFY2(values[i].first - values[i - 1].first >= 40,
                     qPrintable(QStringLiteral("%1 ms after the one before")
                                    .arg(values[i].first - values[i - 1].first)));
        QVERIFY2(std::any_of(phases.begin(), phases.end(),
                             [](const QString& p) { return p.startsWith("Sending block "); }),
                 qPrintable(phases.join(QStringLiteral(" | "))));
    }

    void a_port_that_does_not_open_is_reported() {
        QTemporaryDir dir;
        auto session = std::make_unique<Session>();
        startSession(*session, dir);
        session->preferences.comPort = 250; // no such device, and no COM250 link
        test::FakeDialogs dialogs;
        LinkState state;
        QCOMPARE(int(download(*session, state, dialogs, true)), int(DownloadResult::PortNotOpened));
        QCOMPARE(dialogs.messages,
                 std::vector<std::string>{"Error: Can't open the COM port!\n"
                                          "COM250 names /dev/ttyS249, which does not exist."});
    }

    // The program's download takes the same lock as appgen-cli's: a FIFO at the lock's name is
    // named in the message, at once, and the device is not opened.
    void a_lock_file_that_is_no_lock_file_is_reported() {
        PtyPort port(4);
        QVERIFY2(port.pty, port.error.c_str());
        const auto lock = lockFilePath(port.pty->slavePath(), DefaultLockDirectory);
        if (::mkfifo(lock.c_str(), 0644) != 0) QSKIP("the shared lock folder is not writable here");
        const std::unique_ptr<const char, void (*)(const char*)> removeLock(
            lock.c_str(), [](const char* file) { ::unlink(file); });
        test::FakeDialogs dialogs;
        LinkState state;
        QElapsedTimer took;
        took.start();
        QCOMPARE(int(download(*port.session, state, dialogs, false)),
                 int(DownloadResult::PortNotOpened));
        QVERIFY2(took.elapsed() < 3000, qPrintable(QString::number(took.elapsed())));
        const std::string device = port.dir.filePath(QStringLiteral("COM4")).toStdString();
        QCOMPARE(dialogs.messages,
                 std::vector<std::string>{"Error: Can't open the COM port!\nCOM4 (" + device +
                                          ") cannot be locked: " + lock.string() +
                                          " is a FIFO, not a lock file: remove it, then try "
                                          "again."});
    }

    // The program asks the system's virtual terminals: a COM link whose record names a terminal
    // that has ended (this process's number with another start time) is not opened.
    void a_link_left_by_a_virtual_terminal_that_ended_is_refused() {
        const auto self = thisProcess();
        if (!self) QSKIP("the system does not tell which processes run");
        PtyPort port(3);
        QVERIFY2(port.pty, port.error.c_str());
        TerminalLinkRecord record = *self;
        record.started += "0";
        record.pty = port.pty->slavePath();
        const std::filesystem::path link = port.dir.filePath(QStringLiteral("COM3")).toStdString();
        std::string error;
        QVERIFY2(writeFileAtomically(terminalRecordPath(link), formatTerminalRecord(record), error),
                 error.c_str());
        test::FakeDialogs dialogs;
        LinkState state;
        QCOMPARE(int(download(*port.session, state, dialogs, true)),
                 int(DownloadResult::PortNotOpened));
        QCOMPARE(dialogs.messages.size(), std::size_t{1});
        const std::string expected = "Error: Can't open the COM port!\n" + link.string() +
                                     " links to " + record.pty +
                                     ", left by a virtual terminal (process " +
                                     std::to_string(record.pid) + ") that no longer runs";
        QVERIFY2(dialogs.messages.front().starts_with(expected), dialogs.messages.front().c_str());
    }

    // A cradle that never answers: the progress window is there from the start and says what
    // the download waits for, speed by speed.
    void the_progress_window_names_the_phase_at_once() {
        PtyPort port(2);
        QVERIFY2(port.pty, port.error.c_str());
        Session* session = port.session.get();
        QStringList seen; // the phases shown, each once, in order
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* phase = top->findChild<QLabel*>(QStringLiteral("phase"));
                if (!phase || !top->isVisible() || phase->text().isEmpty()) continue;
                if (seen.isEmpty() || seen.back() != phase->text()) seen << phase->text();
            }
        });
        poll.start();
        test::FakeDialogs dialogs;
        LinkState state;
        QCOMPARE(int(download(*session, state, dialogs, true)),
                 int(DownloadResult::CradleNotAnswering));
        poll.stop();
        // The text as it was, then the device and the cause, as the port errors have.
        QCOMPARE(dialogs.messages,
                 std::vector<std::string>{"Error: Failed to configure IR device!\nCOM2 (" +
                                          port.dir.filePath("COM2").toStdString() +
                                          "): no cradle answered at 9600, 115200, 57600, 38400 "
                                          "or 19200 bps."});
        QVERIFY2(!seen.isEmpty(), "the progress window showed while the cradle was probed");
        QCOMPARE(seen.front(), QStringLiteral("Configuring the cradle at 9600 bps..."));
        QVERIFY2(seen.contains(QStringLiteral("Configuring the cradle at 19200 bps...")),
                 qPrintable(seen.join(QStringLiteral(" | "))));
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY2(!top->isVisible() || !top->findChild<QLabel*>(QStringLiteral("phase")),
                     "the progress window is gone before the message");
    }

    // A terminal that hangs up after some blocks: the message box names the device and the
    // blocks it took under "Error on downloading!".
    void a_device_that_goes_away_is_named_with_the_blocks_it_took() {
        QTemporaryDir dir;
        auto session = std::make_unique<Session>();
        startSession(*session, dir);
        SlowTerminal terminal(20ms);
        const std::string device = terminal.device();
        QVERIFY(!device.empty());
        QWidget owner;
        owner.resize(210, 464);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        RecordingQtDialogs dialogs(&owner);
        QStringList shown; // the texts of the message boxes, as they showed
        QTimer driver;
        driver.setInterval(10);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (QMessageBox* box = shownMessageBox()) {
                shown << box->text();
                QTest::mouseClick(
                    box->button(box->buttons().size() > 1 ? QMessageBox::No : QMessageBox::Ok),
                    Qt::LeftButton);
                return;
            }
            if (terminal.blocks() >= 3) terminal.hangUp();
        });
        driver.start();
        LinkState state;
        const DownloadResult result = runDownload(session->tmpl, session->language,
                                                  {device, false, 0}, state, dialogs, &owner);
        driver.stop();

        QCOMPARE(int(result), int(DownloadResult::NotTransferred));
        QCOMPARE(shown.size(), 2);
        const QRegularExpression lost(
            QStringLiteral("^Error on downloading!\\nThe device %1 went away after block (\\d+) "
                           "of 120\\.$")
                .arg(QRegularExpression::escape(QString::fromStdString(device))));
        const auto match = lost.match(shown.front());
        QVERIFY2(match.hasMatch(), qPrintable(shown.front()));
        const int taken = match.captured(1).toInt();
        QVERIFY2(taken >= 2 && std::size_t(taken) <= terminal.blocks(), qPrintable(shown.front()));
        QCOMPARE(shown.back(), QStringLiteral("Failed to download, would you like to retry?"));
    }
};

} // namespace appgen

QTEST_MAIN(appgen::DownloadWindowTest)
#include "download_window_test.moc"
