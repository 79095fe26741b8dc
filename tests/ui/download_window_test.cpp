// The Download command in the desktop program: a transfer to a terminal on a pseudo-terminal
// with its messages shown from the window's thread, and a port that does not open.
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <filesystem>
#include <thread>

#include "download/posix/pseudo_terminal.h"
#include "download/terminal_peer.h"
#include "download/ui/download_window.h"
#include "download/ui/serial_port_link.h"
#include "shell/session.h"
#include "support/fake_dialogs.h"

namespace appgen {

class DownloadWindowTest : public QObject {
    Q_OBJECT

    static void startSession(Session& session, const QTemporaryDir& dir) {
        session.configDirectory = dir.path().toStdString();
        appgen::startSession(session);
    }

    // What the main window's Download command passes for the session's COM port.
    static DownloadResult download(Session& session, LinkState& state, Dialogs& dialogs,
                                   bool throughCradle) {
        const DownloadRequest request{
            resolveComPort(session.preferences.comPort, session.configDirectory), throughCradle,
            session.preferences.baudIndex, "COM" + std::to_string(session.preferences.comPort)};
        return runDownload(session.tmpl, session.language, request, state, dialogs, nullptr);
    }

  private slots:
    void downloads_to_the_terminal_on_the_port_of_the_preferences() {
        QTemporaryDir dir;
        auto session = std::make_unique<Session>();
        startSession(*session, dir);
        std::string error;
        auto pty = PseudoTerminal::create(error);
        QVERIFY2(pty, error.c_str());
        std::filesystem::create_symlink(pty->slavePath(), dir.filePath("COM7").toStdString());
        session->preferences.comPort = 7;

        std::atomic<bool> stop{false};
        TerminalPeer peer(false);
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

    // A cradle that never answers: the progress window is there from the start and says what
    // the download waits for, speed by speed.
    void the_progress_window_names_the_phase_at_once() {
        QTemporaryDir dir;
        auto session = std::make_unique<Session>();
        startSession(*session, dir);
        std::string error;
        auto pty = PseudoTerminal::create(error);
        QVERIFY2(pty, error.c_str());
        std::filesystem::create_symlink(pty->slavePath(), dir.filePath("COM2").toStdString());
        session->preferences.comPort = 2;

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
        QCOMPARE(dialogs.messages,
                 std::vector<std::string>{"Error: Failed to configure IR device!"});
        QVERIFY2(!seen.isEmpty(), "the progress window showed while the cradle was probed");
        QCOMPARE(seen.front(), QStringLiteral("Configuring the cradle at 9600 bps..."));
        QVERIFY2(seen.contains(QStringLiteral("Configuring the cradle at 19200 bps...")),
                 qPrintable(seen.join(QStringLiteral(" | "))));
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY2(!top->isVisible() || !top->findChild<QLabel*>(QStringLiteral("phase")),
                     "the progress window is gone before the message");
    }
};

} // namespace appgen

QTEST_MAIN(appgen::DownloadWindowTest)
#include "download_window_test.moc"
