// The lock files that serial programs share, and the port list read from sysfs.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "download/posix/device_access.h"
#include "download/posix/system_ports.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace appgen {
namespace {

namespace fs = std::filesystem;

// A process id that no running process has: a child that has ended and been waited for.
long endedProcess() {
    const pid_t child = ::fork();
    // _exit ends the child at once, without running the exit handlers or flushing the output
    // buffers that fork copied from the test program.
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return long(child);
}

using test::contentOf;

TEST(device_lock, is_named_after_the_device_as_serial_programs_name_it) {
    test::TempDir locks;
    struct Case {
        fs::path device;
        std::string file;
    };
    // /dev/ is dropped, and a slash left in the name becomes an underscore, as in pts_3. The path
    // is normalised first, so /dev/serial/../ttyS1 gets the same lock as /dev/ttyS1.
    const Case cases[] = {
        {"/dev/ttyUSB0", "LCK..ttyUSB0"},
        {"/dev/pts/3", "LCK..pts_3"},
        {"/dev/serial/../ttyS1", "LCK..ttyS1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device.string());
        EXPECT_EQ(lockFilePath(c.device, locks.path()), locks.path() / c.file);
    }
}

TEST(device_lock, holds_the_device_for_this_process_until_unlocked) {
    test::TempDir locks;
    const fs::path device = "/dev/ttyUSB7";
    const auto file = lockFilePath(device, locks.path());
    long holder = -1;
    {
        // The inner block ends the life of both locks, so the checks behind it see what the
        // destructors leave.
        DeviceLock lock;
        ASSERT_EQ(lock.lock(device, locks.path(), holder), DeviceLock::Result::Locked);
        char expected[16];
        // The process id is right-aligned in ten columns and followed by a line break: 1234
        // becomes six blanks, 1234 and the break.
        std::snprintf(expected, sizeof expected, "%10ld\n", long(::getpid()));
        EXPECT_EQ(contentOf(file), expected);
        EXPECT_EQ(lockHolder(device, locks.path()), long(::getpid()));
        // A second lock object in the same process is refused too, and the holder it reports is
        // this process itself.
        DeviceLock second;
        EXPECT_EQ(second.lock(device, locks.path(), holder), DeviceLock::Result::Busy);
        EXPECT_EQ(holder, long(::getpid()));
    }
    EXPECT_FALSE(fs::exists(file)) << "removed by the destructor";
    // 0 means that nobody holds the device.
    EXPECT_EQ(lockHolder(device, locks.path()), 0);
}

TEST(device_lock, reads_the_lock_files_of_other_programs) {
    // The parent process plays the other program that is still running.
    const long running = long(::getppid());
    const long ended = endedProcess();
    struct Case {
        const char* name;
        std::string content;
        DeviceLock::Result result;
        long holder;
    };
    // Only the process id at the start decides. Blanks before it and further lines behind it do no
    // harm. If that process has ended, or no number can be read, the lock is taken over and the
    // holder is 0.
    const Case cases[] = {
        {"ten columns, running", std::string(4, ' ') + std::to_string(running) + "\n",
         DeviceLock::Result::Busy, running},
        {"Qt's lock file, running", std::to_string(running) + "\nminicom\nhost\n",
         DeviceLock::Result::Busy, running},
        {"ten columns, ended: taken over", std::to_string(ended) + "\n", DeviceLock::Result::Locked,
         0},
        {"garbage: taken over", "not a number\n", DeviceLock::Result::Locked, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir locks;
        const auto file = lockFilePath("/dev/ttyACM0", locks.path());
        locks.write(file.filename().string(), c.content);
        DeviceLock lock;
        // Starts at -1, which no row expects, so lock() must set the holder even when it takes the
        // lock.
        long holder = -1;
        EXPECT_EQ(lock.lock("/dev/ttyACM0", locks.path(), holder), c.result);
        EXPECT_EQ(holder, c.holder);
        if (c.result == DeviceLock::Result::Busy) {
            // This object never got the lock, so unlocking must leave the file alone.
            lock.unlock();
            EXPECT_EQ(contentOf(file), c.content) << "another program's lock stays as it was";
        }
    }
}

// What one of several processes racing for a lock got.
struct RaceOutcome {
    pid_t pid;
    DeviceLock::Result result;
    long holder;
};

// Processes started at one moment, each taking the lock of `device` and holding what it got
// until all have answered: what each got.
std::vector<RaceOutcome> raceForLock(const fs::path& device, const fs::path& lockDirectory,
                                     int racers) {
    int start[2], answers[2], release[2];
    if (::pipe(start) != 0 || ::pipe(answers) != 0 || ::pipe(release) != 0) return {};
    std::vector<pid_t> children;
    for (int i = 0; i < racers; ++i) {
        const pid_t child = ::fork();
        if (child != 0) {
            children.push_back(child);
            continue;
        }
        ::close(start[1]);
        ::close(answers[0]);
        ::close(release[1]);
        char ignored;
        (void)!::read(start[0], &ignored, 1); // ends when the parent closes its end
        DeviceLock lock;
        RaceOutcome outcome{::getpid(), DeviceLock::Result::NotPossible, -1};
        outcome.result = lock.lock(device, lockDirectory, outcome.holder);
        (void)!::write(answers[1], &outcome, sizeof outcome); // whole: below PIPE_BUF
        (void)!::read(release[0], &ignored, 1);
        lock.unlock();
        ::_exit(0);
    }
    ::close(start[0]);
    ::close(answers[1]);
    ::close(release[0]);
    ::close(start[1]); // all start now
    std::vector<RaceOutcome> outcomes;
    RaceOutcome outcome{};
    while (outcomes.size() < children.size() &&
           ::read(answers[0], &outcome, sizeof outcome) == ssize_t(sizeof outcome))
        outcomes.push_back(outcome);
    ::close(answers[0]);
    ::close(release[1]);
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    return outcomes;
}

// A lock file left by a process that has ended, and several downloads at once: exactly one
// takes the device over, every other finds it held by that one.
TEST(device_lock, of_processes_racing_for_a_stale_lock_exactly_one_takes_it) {
    constexpr int Racers = 8;
    constexpr int Rounds = 50;
    test::TempDir locks;
    const fs::path device = "/dev/ttyUSB3";
    const auto file = lockFilePath(device, locks.path());
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        locks.write(file.filename().string(), std::to_string(endedProcess()) + "\n");
        const auto outcomes = raceForLock(device, locks.path(), Racers);
        ASSERT_EQ(outcomes.size(), std::size_t(Racers));
        const auto winners = std::count_if(outcomes.begin(), outcomes.end(), [](const auto& o) {
            return o.result == DeviceLock::Result::Locked;
        });
        ASSERT_EQ(winners, 1);
        const auto winner = std::find_if(outcomes.begin(), outcomes.end(), [](const auto& o) {
            return o.result == DeviceLock::Result::Locked;
        });
        for (const auto& o : outcomes) {
            if (o.pid == winner->pid) continue;
            EXPECT_EQ(o.result, DeviceLock::Result::Busy);
            EXPECT_EQ(o.holder, long(winner->pid));
        }
        EXPECT_FALSE(fs::exists(file)) << "the winner removed its lock";
        fs::remove(file);
    }
}

TEST(device_lock, without_a_lock_folder_the_device_is_not_locked_but_usable) {
    test::TempDir dir;
    DeviceLock lock;
    long holder = -1;
    // The result differs from Busy, so a caller can tell a missing lock folder from a device in
    // use.
    EXPECT_EQ(lock.lock("/dev/ttyUSB0", dir.path() / "missing", holder),
              DeviceLock::Result::NotPossible);
}

TEST(device_lock, a_process_is_described_by_its_name) {
    // Linux keeps at most 15 characters of a process name, so a longer program name is cut before
    // comparing.
    EXPECT_EQ(describeProcess(long(::getpid())),
              std::string(::program_invocation_short_name).substr(0, 15) + " (process " +
                  std::to_string(::getpid()) + ")");
    // An ended process has no name left to read, so only its number is given.
    const long ended = endedProcess();
    EXPECT_EQ(describeProcess(ended), "process " + std::to_string(ended));
}

// A sysfs tree made up in a folder: class/tty's entries link to devices, a USB adapter's
// descriptions sit in the USB device's folder above its tty.
class system_ports : public ::testing::Test {
  protected:
    // root must stay the first member: the paths below are initialised from it in the order of
    // declaration.
    test::TempDir root;
    fs::path tty = root.path() / "class/tty";
    fs::path dev = root.path() / "dev";
    fs::path byId = root.path() / "dev/serial/by-id";

    void SetUp() override {
        fs::create_directories(tty);
        // This also creates dev, the parent of serial/by-id.
        fs::create_directories(byId);
    }
    // Creates missing folders on the way and ends the text with a line break, as sysfs does. The
    // listing has to strip that break again.
    void file(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text << '\n';
    }
    // A tty entry; `device` (under devices/) is what its device link points at, none for a
    // virtual console.
    void entry(const std::string& name, const std::string& device, const char* type = nullptr) {
        fs::create_directories(tty / name);
        // An empty device leaves the link out, which is what makes the entry a virtual console.
        if (!device.empty()) {
            fs::create_directories(root.path() / "devices" / device);
            fs::create_directory_symlink(root.path() / "devices" / device, tty / name / "device");
        }
        if (type) file(tty / name / "type", type);
        // Every entry gets its node in dev, because a device without one is not listed. A test for
        // that case removes the node again.
        file(dev / name, "");
    }
};

TEST_F(system_ports, lists_the_devices_with_what_sysfs_tells_of_them) {
    entry("tty0", "");                                 // a virtual console
    entry("ttyS0", "pnp0/00:01", "4");                 // a UART that is there
    entry("ttyS1", "platform/serial8250", "0");        // a UART the driver reserves, no chip
    entry("ttyUSB0", "pci0/usb1/1-2/1-2:1.0/ttyUSB0"); // a USB adapter
    // The descriptions lie two folders above the one that the device link leads to, so the search
    // has to climb from ttyUSB0 through 1-2:1.0 to 1-2.
    const fs::path usb = root.path() / "devices/pci0/usb1/1-2";
    file(usb / "idVendor", "0403");
    file(usb / "product", "FT232R USB UART");
    file(usb / "manufacturer", "FTDI");
    file(usb / "serial", "A600XYZ");
    // This stable name leads to a port that class/tty lists already, and the port must not appear
    // twice.
    fs::create_symlink(dev / "ttyUSB0", byId / "usb-FTDI_FT232R_USB_UART_A600XYZ-if00-port0");
    // A device with a stable name and no entry of its own.
    file(dev / "ttyACM3", "");
    // This port is found only through its stable name. Its description stays empty: nothing is
    // taken from the name of the link.
    fs::create_symlink(dev / "ttyACM3", byId / "usb-Maker_Cradle-if00");

    const auto ports = systemSerialPorts(tty, dev, byId);
    std::vector<std::string> lines;
    // Paths are made relative to the temporary folder, whose name changes from run to run.
    for (const auto& p : ports)
        lines.push_back(fs::path(p.device).lexically_relative(root.path()).string() + "|" +
                        p.description + "|" + p.manufacturer + "|" + p.serialNumber);
    // The ports from class/tty come first, then those known only by a stable name. tty0 is left
    // out because it has no device link, and ttyS1 because its type is 0.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"dev/ttyS0|||", "dev/ttyUSB0|FT232R USB UART|FTDI|A600XYZ",
                                        "dev/ttyACM3|||"}));
}

TEST_F(system_ports, a_device_without_its_node_is_not_listed) {
    entry("ttyS0", "pnp0/00:01", "4");
    fs::remove(dev / "ttyS0");
    EXPECT_TRUE(systemSerialPorts(tty, dev, byId).empty());
    // Missing folders give an empty list instead of an error.
    EXPECT_TRUE(systemSerialPorts(root.path() / "none", dev, root.path() / "none").empty());
}

} // namespace
} // namespace appgen
