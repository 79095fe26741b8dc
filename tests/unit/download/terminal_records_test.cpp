// The record a virtual terminal keeps beside its link, and how a download tells from it a link
// left by a terminal that no longer runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "download/posix/terminal_records.h"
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

} // namespace
} // namespace appgen
