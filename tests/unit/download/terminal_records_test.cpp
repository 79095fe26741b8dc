// The record a virtual terminal keeps beside its link, and how a download tells from it a link
// left by a terminal that no longer runs.
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "download/posix/pseudo_terminal.h"
#include "download/posix/terminal_records.h"
#include "download/serial_ports.h"
#include "support/temp_dir.h"

namespace appgen {
namespace {

// The record beside a virtual terminal's link reads back as written; damaged ones do not read.
TEST(terminal_link_record, reads_back_what_was_written_and_nothing_damaged) {
    const TerminalLinkRecord record{4242, "987654", "/dev/pts/7", "/dev/ttyUSB0"};
    const std::string text = formatTerminalRecord(record);
    EXPECT_EQ(text, "appgen-cli terminal\npid=4242\nstarted=987654\npty=/dev/pts/7\n"
                    "previous=/dev/ttyUSB0\n");
    const auto back = parseTerminalRecord(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pid, 4242);
    EXPECT_EQ(back->started, "987654");
    EXPECT_EQ(back->pty, "/dev/pts/7");
    EXPECT_EQ(back->previous, "/dev/ttyUSB0");
    EXPECT_EQ(
        parseTerminalRecord("appgen-cli terminal\npid=1\nstarted=2\npty=/p\nprevious=\n")->previous,
        "");
    for (const char* damaged :
         {"", "appgen-cli terminal\n", "other\npid=1\nstarted=2\npty=/p\nprevious=\n",
          "appgen-cli terminal\npid=x\nstarted=2\npty=/p\nprevious=\n",
          "appgen-cli terminal\npid=0\nstarted=2\npty=/p\nprevious=\n",
          "appgen-cli terminal\npid=1\nstarted=2\npty=/p\nprevious="}) {
        SCOPED_TRACE(damaged);
        EXPECT_FALSE(parseTerminalRecord(damaged));
    }
    EXPECT_EQ(terminalRecordPath("/home/u/.config/appgen/COM1"),
              std::filesystem::path("/home/u/.config/appgen/.COM1.terminal"));
}

// A download refuses only a link whose record names a terminal that no longer runs and whose
// target is still the record's pseudo-terminal.
TEST(terminal_link_record, a_link_left_by_a_terminal_that_no_longer_runs_is_stale) {
    namespace fs = std::filesystem;
    const auto self = thisProcess();
    if (!self) GTEST_SKIP() << "the system does not tell which processes run";
    EXPECT_TRUE(recordedProcessRuns(*self));
    struct Case {
        const char* name;
        bool running;  // the record names this process, else one that ended
        bool sameLink; // the link still leads to the record's pseudo-terminal
        bool stale;
    };
    const Case cases[] = {
        {"a running terminal's link", true, true, false},
        {"a link left by a terminal that ended", false, true, true},
        {"a link the user changed since", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto link = dir.path() / "COM1";
        fs::create_symlink(c.sameLink ? "/dev/pts/77" : "/dev/ttyUSB0", link);
        TerminalLinkRecord record = *self;
        if (!c.running) record.started += "0"; // the same number, another process
        record.pty = "/dev/pts/77";
        dir.write(".COM1.terminal", formatTerminalRecord(record));
        const auto why = staleTerminalLink(RecordedTerminals{}, link);
        EXPECT_EQ(why.has_value(), c.stale);
        if (why) {
            EXPECT_EQ(why->find(link.string() +
                                " links to /dev/pts/77, left by a virtual terminal "
                                "(process " +
                                std::to_string(self->pid) + ") that no longer runs"),
                      0u);
        }
    }
    test::TempDir dir;
    fs::create_symlink("/dev/pts/77", dir.path() / "plain");
    EXPECT_FALSE(staleTerminalLink(RecordedTerminals{}, dir.path() / "plain"))
        << "a link without a record";
    EXPECT_FALSE(staleTerminalLink(RecordedTerminals{}, dir.path() / "missing"));
}

// A process of its own that opens a pseudo-terminal and holds it until the test ends it: a
// running virtual terminal, or a stranger (as `nobody` when the test runs as the superuser).
// `record` names the process and its pseudo-terminal.
class PtyHolder {
  public:
    explicit PtyHolder(bool stranger) {
        int toParent[2];
        int fromParent[2];
        if (::pipe(toParent) != 0 || ::pipe(fromParent) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(toParent[0]);
            ::close(fromParent[1]);
            const passwd* nobody = stranger && ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
            if (nobody) {
                (void)!::setgroups(0, nullptr);
                (void)!::setgid(nobody->pw_gid);
                (void)!::setuid(nobody->pw_uid);
            }
            std::string error;
            const auto pty = PseudoTerminal::create(error);
            auto self = thisProcess();
            std::string text;
            if (pty && self) {
                self->pty = pty->slavePath();
                text = formatTerminalRecord(*self);
            }
            (void)!::write(toParent[1], text.data(), text.size());
            ::close(toParent[1]);
            char byte = 0;
            while (::read(fromParent[0], &byte, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(toParent[1]);
        ::close(fromParent[0]);
        m_release = fromParent[1];
        std::string text;
        char buffer[512];
        for (ssize_t n; (n = ::read(toParent[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, std::size_t(n));
        ::close(toParent[0]);
        record = parseTerminalRecord(text);
    }
    ~PtyHolder() { end(); }
    PtyHolder(const PtyHolder&) = delete;
    PtyHolder& operator=(const PtyHolder&) = delete;

    // The process ends, and its pseudo-terminal with it.
    void end() {
        if (m_release >= 0) ::close(m_release);
        m_release = -1;
        if (m_pid > 0) ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    std::optional<TerminalLinkRecord> record;

  private:
    pid_t m_pid = -1;
    int m_release = -1;
};

// A download writes to a pseudo-terminal only when it can tie it to a virtual terminal that
// runs and holds its master: through every link on the way, and also when the record is gone
// or the terminal was killed and the system gave its number to someone else.
TEST(recorded_terminals, a_pseudo_terminal_is_written_to_only_when_a_running_terminal_holds_it) {
    namespace fs = std::filesystem;
    if (!thisProcess()) GTEST_SKIP() << "the system does not tell which processes run";
    // The test's own processes play the virtual terminals.
    const std::string program = fs::read_symlink("/proc/self/exe").filename().string();
    PtyHolder terminal(false);
    PtyHolder stranger(true);
    PtyHolder killed(false);
    ASSERT_TRUE(terminal.record && stranger.record && killed.record);
    killed.end();
    std::string error;
    const auto own = PseudoTerminal::create(error);
    ASSERT_TRUE(own) << error;

    enum class Record { None, Terminal, Killed, Stranger };
    struct Case {
        const char* name;
        std::string pty;        // where the links end
        std::string device;     // the name downloaded to: "link", "second" or "COM1"
        Record record;          // the record beside "link", naming this pty
        bool ourProgram;        // the record's process runs the program the terminals run
        const char* refusedFor; // in the refusal after the device and the pty; null: opened
    };
    const Case cases[] = {
        {"a direct link to a running terminal", terminal.record->pty, "link", Record::Terminal,
         true, nullptr},
        {"a link to a link to a running terminal", terminal.record->pty, "second", Record::Terminal,
         true, nullptr},
        {"a running terminal whose record was removed", terminal.record->pty, "link", Record::None,
         true, ", which no running virtual terminal holds"},
        {"a killed terminal's link, its number now a stranger's", stranger.record->pty, "link",
         Record::Killed, true, ", left by a virtual terminal"},
        {"a link to the killed terminal's link", stranger.record->pty, "second", Record::Killed,
         true, " through "},
        {"a COM link to a stranger's pseudo-terminal", stranger.record->pty, "COM1", Record::None,
         true, ", which no running virtual terminal holds"},
        {"a record naming a running terminal that holds another", stranger.record->pty, "second",
         Record::Terminal, true, ", which the virtual terminal recorded for it (process "},
        {"a record naming the stranger, which runs another program", stranger.record->pty, "second",
         Record::Stranger, false, ", which the virtual terminal recorded for it"},
        {"a pseudo-terminal this process holds", own->slavePath(), "link", Record::None, true,
         nullptr},
        {"a device that is no pseudo-terminal", "/dev/null", "second", Record::None, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path link = dir.path() / "link";
        fs::create_symlink(c.pty, link);
        fs::create_symlink(link, dir.path() / "second");
        fs::create_symlink(link, dir.path() / "COM1");
        std::optional<TerminalLinkRecord> record;
        if (c.record == Record::Terminal) record = terminal.record;
        if (c.record == Record::Killed) record = killed.record;
        if (c.record == Record::Stranger) record = stranger.record;
        if (record) {
            record->pty = c.pty;
            dir.write(".link.terminal", formatTerminalRecord(*record));
        }
        const std::string device = c.device == std::string("COM1")
                                       ? comPortDevice(1, dir.path())
                                       : (dir.path() / c.device).string();
        const RecordedTerminals terminals(c.ourProgram ? program : "appgen-cli");
        const DeviceToOpen open = deviceToOpen(terminals, device);
        if (!c.refusedFor) {
            EXPECT_FALSE(open.refusal) << *open.refusal;
            // A pseudo-terminal found is opened by its own name, where no link can be changed.
            EXPECT_EQ(open.device, c.pty == "/dev/null" ? device : c.pty);
            continue;
        }
        ASSERT_TRUE(open.refusal);
        EXPECT_EQ(open.refusal->find(device), 0u) << *open.refusal;
        EXPECT_NE(open.refusal->find(c.pty + c.refusedFor), std::string::npos) << *open.refusal;
    }
}

} // namespace
} // namespace appgen
