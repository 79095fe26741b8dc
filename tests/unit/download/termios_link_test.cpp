// The termios link keeps the serial link's contract (with the fake beside it), and refuses a
// device it may not use for the right reason.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>

#include "download/posix/termios_link.h"
#include "download/serial_link_contract.h"

namespace appgen::contract {
namespace {

class RigNames {
  public:
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, FakeRig> ? "fake" : "pseudo_terminal";
    }
};
using Rigs = ::testing::Types<FakeRig, PtyRig<TermiosLink>>;
INSTANTIATE_TYPED_TEST_SUITE_P(termios, serial_link_contract, Rigs, RigNames);
INSTANTIATE_TYPED_TEST_SUITE_P(termios, real_serial_link, TermiosLink);

// Bytes coming in do not hold up bytes going out: the cradle's commands go, and the flood
// meets the handshake instead, which fails as with any garbled reply.
TEST(termios_link, a_flood_does_not_hold_up_the_cradle_commands) {
    const auto run = downloadThroughAFloodingCradle<TermiosLink>();
    EXPECT_EQ(run.result, DownloadResult::NotTransferred);
    EXPECT_EQ(run.messages,
              (std::vector<std::string>{"Error: Terminal is not ready!",
                                        "Error: Failed to download, would you like to retry?"}));
}

// What a link opened by another user learnt: the kind of failure and its description, from a
// child process that has become `nobody`. Nothing when the test cannot change users.
struct OtherUsersView {
    OpenFailure::Kind kind;
    std::string text;
};
std::optional<OtherUsersView> openAsNobody(const std::string& device,
                                           const std::filesystem::path& lockDirectory) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody) return std::nullopt;
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        int kind = -1;
        std::string text;
        if (::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 &&
            ::setuid(nobody->pw_uid) == 0) {
            TermiosLink link(lockDirectory);
            if (!link.open(device) && link.openFailure()) {
                kind = int(link.openFailure()->kind);
                text = describeOpenFailure("COM1", device, *link.openFailure());
            }
        }
        const std::string message = std::to_string(kind) + "\n" + text;
        (void)!::write(out[1], message.data(), message.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string message;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, std::size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    const auto newline = message.find('\n');
    if (newline == std::string::npos || message.front() == '-') return std::nullopt;
    return OtherUsersView{OpenFailure::Kind(std::stoi(message.substr(0, newline))),
                          message.substr(newline + 1)};
}

// Another user on a device of this one: the advice follows the device's own mode and group.
TEST(termios_link, a_refused_permission_names_only_a_group_that_would_help) {
    const group* dialout = ::getgrnam("dialout");
    constexpr gid_t Unchanged = gid_t(-1);
    struct Case {
        const char* name;
        mode_t mode;
        gid_t group;
        std::string advice; // empty: no group is named
    };
    const Case cases[] = {
        {"a pseudo-terminal's own mode: its group may only write", 0620, Unchanged, ""},
        {"the superuser's group is never suggested", 0660, 0, ""},
        {"a group that may read and write", 0660, dialout ? dialout->gr_gid : Unchanged,
         dialout ? "sudo usermod -aG dialout $USER" : ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pty p;
        ASSERT_TRUE(p.pty);
        const auto& device = p.pty->slavePath();
        if (c.group == Unchanged && c.mode == 0660) continue; // no dialout group here
        ASSERT_EQ(::chown(device.c_str(), uid_t(-1), c.group), 0);
        ASSERT_EQ(::chmod(device.c_str(), c.mode), 0);
        test::TempDir locks;
        const auto seen = openAsNobody(device, locks.path());
        if (!seen) {
            GTEST_SKIP() << "needs the superuser, to open the device as nobody";
        }
        EXPECT_EQ(seen->kind, OpenFailure::Kind::PermissionDenied) << seen->text;
        EXPECT_EQ(seen->text.find("root"), std::string::npos) << seen->text;
        if (c.advice.empty()) {
            EXPECT_EQ(seen->text, "COM1 (" + device + "): Permission denied.");
        } else {
            EXPECT_NE(seen->text.find(c.advice), std::string::npos) << seen->text;
        }
    }
}

// Without a lock file to tell it (the other program keeps none), the exclusive open still
// says busy, not a lack of permission.
TEST(termios_link, a_device_opened_exclusively_elsewhere_is_busy) {
    Pty p;
    ASSERT_TRUE(p.pty);
    const auto& device = p.pty->slavePath();
    ASSERT_EQ(::chmod(device.c_str(), 0666), 0);
    test::TempDir ownLocks, otherLocks;
    TermiosLink holder(ownLocks.path());
    ASSERT_TRUE(holder.open(device)) << reasonOf(holder);
    const auto seen = openAsNobody(device, otherLocks.path());
    if (!seen) {
        GTEST_SKIP() << "needs the superuser, to open the device as nobody";
    }
    EXPECT_EQ(seen->kind, OpenFailure::Kind::Busy) << seen->text;
    // Whether /proc shows the other user's process depends on the system.
    const std::string where = "COM1 (" + device + ") is in use by another program";
    const std::string close = ". Close it, then try again.";
    EXPECT_TRUE(seen->text == where + close ||
                seen->text == where + ": " + describeProcess(long(::getpid())) + close)
        << seen->text;
}

TEST(termios_link, a_lock_file_of_a_running_program_keeps_the_device_closed) {
    Pty p;
    ASSERT_TRUE(p.pty);
    test::TempDir locks;
    const auto file = lockFilePath(p.pty->slavePath(), locks.path());
    // Another program's lock, in the ten-column form: the parent of this test is running.
    char text[16];
    std::snprintf(text, sizeof text, "%10ld\n", long(::getppid()));
    locks.write(file.filename().string(), text);
    TermiosLink link(locks.path());
    EXPECT_FALSE(link.open(p.pty->slavePath()));
    ASSERT_TRUE(link.openFailure());
    EXPECT_EQ(link.openFailure()->kind, OpenFailure::Kind::Busy);
    EXPECT_EQ(link.openFailure()->holder, describeProcess(long(::getppid())));
    EXPECT_TRUE(std::filesystem::exists(file)) << "another program's lock stays";
}

} // namespace
} // namespace appgen::contract
