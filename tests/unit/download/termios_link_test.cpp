// The termios link keeps the serial link's contract (with the fake beside it), and refuses a
// device it may not use for the right reason.
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "download/posix/termios_link.h"
#include "download/serial_link_contract.h"
#include "support/temp_dir.h"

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

namespace fs = std::filesystem;

// A process id that no running process has: a child that has ended and been waited for.
long endedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return long(child);
}

// What opening a device came to in a child process, which is ended when it takes too long.
struct ChildOpen {
    bool ended = false;  // within the time allowed
    bool opened = false; // and this process's lock file holds the device
    std::string text;    // why it did not open, as the user is told
};

ChildOpen openInChild(const std::string& device, const fs::path& lockDirectory, bool asNobody) {
    constexpr auto Allowed = 5s;
    const passwd* nobody = ::getpwnam("nobody");
    int out[2];
    if ((asNobody && !nobody) || ::pipe(out) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        std::string message = "-";
        if (!asNobody || (::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 &&
                          ::setuid(nobody->pw_uid) == 0)) {
            TermiosLink link(lockDirectory);
            if (link.open(device))
                message = lockHolder(device, lockDirectory) == long(::getpid()) ? "1" : "0";
            else
                message = "0" + (link.openFailure()
                                     ? describeOpenFailure("COM1", device, *link.openFailure())
                                     : std::string());
        }
        (void)!::write(out[1], message.data(), message.size());
        ::_exit(0);
    }
    ::close(out[1]);
    ChildOpen seen;
    std::string message;
    const auto deadline = std::chrono::steady_clock::now() + Allowed;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{out[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0) break;
        char buffer[512];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) {
            seen.ended = true;
            break;
        }
        message.append(buffer, std::size_t(n));
    }
    ::close(out[0]);
    if (!seen.ended) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    seen.opened = message == "1";
    if (message.size() > 1) seen.text = message.substr(1);
    if (message == "-") seen.text = "the child could not become nobody";
    return seen;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Things planted at a device's lock file's name in a shared lock folder (world-writable,
// sticky, as /var/lock), and what opening the device then comes to: each in bounded time,
// opened only over a lock file that was left behind, else with what is in the way.
struct PlantedLock {
    const char* name;
    std::function<void(const fs::path& lock)> plant;
    // "opened", or the message with {dev}, {lock} and {running} for the device, the lock file
    // and the running process that holds it.
    std::string expected;
};

void writeFile(const fs::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
}

void checkPlantedLocks(const std::vector<PlantedLock>& cases, bool asNobody) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pty p;
        ASSERT_TRUE(p.pty);
        const auto& device = p.pty->slavePath();
        ASSERT_EQ(::chmod(device.c_str(), 0666), 0);
        test::TempDir locks;
        ASSERT_EQ(::chmod(locks.path().c_str(), 01777), 0);
        const fs::path lock = lockFilePath(device, locks.path());
        c.plant(lock);
        const auto seen = openInChild(device, locks.path(), asNobody);
        ASSERT_TRUE(seen.ended) << "the open did not end within 5 s";
        if (c.expected == "opened") {
            EXPECT_TRUE(seen.opened) << seen.text;
            continue;
        }
        EXPECT_FALSE(seen.opened);
        std::string expected = replaced(c.expected, "{dev}", device);
        expected = replaced(expected, "{lock}", lock.string());
        expected = replaced(expected, "{running}", describeProcess(long(::getpid())));
        EXPECT_EQ(seen.text, expected);
    }
}

const auto aFifo = [](const fs::path& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); };

TEST(termios_link, what_is_at_the_lock_files_name_is_read_without_waiting_and_named) {
    const std::string ended = std::to_string(endedProcess());
    const std::string inUse = "COM1 ({dev}) is in use by another program: ";
    const std::string cannot = "COM1 ({dev}) cannot be locked: {lock} is ";
    const std::string removeIt = ", not a lock file: remove it, then try again.";
    const std::vector<PlantedLock> cases = {
        {"a FIFO", aFifo, cannot + "a FIFO" + removeIt},
        {"a link to a FIFO",
         [](const fs::path& lock) {
             ASSERT_EQ(::mkfifo((lock.string() + ".fifo").c_str(), 0644), 0);
             fs::create_symlink(lock.string() + ".fifo", lock);
         },
         cannot + "a symbolic link" + removeIt},
        {"a folder", [](const fs::path& lock) { fs::create_directory(lock); },
         cannot + "a folder" + removeIt},
        {"an empty file just made", [](const fs::path& lock) { writeFile(lock, ""); },
         inUse + "its lock file {lock} holds no process id yet. Close it, then try again."},
        {"an empty file a minute old",
         [](const fs::path& lock) {
             writeFile(lock, "");
             fs::last_write_time(lock, fs::file_time_type::clock::now() - 60s);
         },
         "opened"},
        {"garbage", [](const fs::path& lock) { writeFile(lock, "locked!\n"); }, "opened"},
        {"the lock of a process that has ended",
         [&](const fs::path& lock) { writeFile(lock, "      " + ended + "\n"); }, "opened"},
        {"the lock of a running process",
         [](const fs::path& lock) { writeFile(lock, std::to_string(::getpid()) + "\n"); },
         inUse + "{running}. Close it, then try again."},
    };
    checkPlantedLocks(cases, false);
}

// The same things planted by another user: what this user may not remove is named with its
// owner, and nothing is taken over.
TEST(termios_link, another_users_lock_file_is_named_with_its_owner) {
    if (::geteuid() != 0 || !::getpwnam("nobody"))
        GTEST_SKIP() << "needs the superuser, to plant as one user and open as nobody";
    const std::string ended = std::to_string(endedProcess());
    const std::string cannot = "COM1 ({dev}) cannot be locked: ";
    const std::string askRoot = "ask its owner, user root, or the administrator to remove it.";
    const std::vector<PlantedLock> cases = {
        {"a FIFO", aFifo, cannot + "{lock} is a FIFO, not a lock file: " + askRoot},
        {"the lock of a process that has ended",
         [&](const fs::path& lock) { writeFile(lock, "      " + ended + "\n"); },
         cannot + "the lock file {lock} is left over from process " + ended +
             ", which has ended, and this user may not remove it: " + askRoot},
        {"an empty file a minute old",
         [](const fs::path& lock) {
             writeFile(lock, "");
             fs::last_write_time(lock, fs::file_time_type::clock::now() - 60s);
         },
         cannot +
             "the lock file {lock} is left over from a program that wrote no process id "
             "in it, and this user may not remove it: " +
             askRoot},
        {"a lock file only its owner may read",
         [](const fs::path& lock) {
             writeFile(lock, std::to_string(::getpid()) + "\n");
             ::chmod(lock.c_str(), 0600);
         },
         cannot + "the lock file {lock} cannot be read (Permission denied): " + askRoot},
        {"the lock of a running process",
         [](const fs::path& lock) { writeFile(lock, std::to_string(::getpid()) + "\n"); },
         "COM1 ({dev}) is in use by another program: {running}. Close it, then try again."},
    };
    checkPlantedLocks(cases, true);
}

// Where no lock file can be made at all, the device is used, and the user is told so once.
TEST(termios_link, a_device_that_cannot_be_locked_is_used_with_a_warning) {
    Pty p;
    ASSERT_TRUE(p.pty);
    test::TempDir dir;
    TermiosLink link(dir.path() / "missing");
    std::vector<std::string> warnings;
    link.onWarning([&](const std::string& text) { warnings.push_back(text); });
    const auto& device = p.pty->slavePath();
    ASSERT_TRUE(link.open(device)) << reasonOf(link);
    link.close();
    ASSERT_TRUE(link.open(device)) << reasonOf(link);
    EXPECT_EQ(warnings, std::vector<std::string>{
                            device + " is used without a lock: no lock file can be made in " +
                            (dir.path() / "missing").string() +
                            " (No such file or directory), so another program may open it at "
                            "the same time."});
}

} // namespace
} // namespace appgen::contract
