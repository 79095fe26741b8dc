#include "download/posix/device_access.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>
#include <vector>

namespace appgen {

namespace fs = std::filesystem;

namespace {

// The device a name ends at, links followed; the name itself when it cannot be resolved.
fs::path realDevice(const fs::path& device) {
    std::error_code ec;
    const auto real = fs::canonical(device, ec);
    return ec ? device : real;
}

// Tells apart the lock files this process makes at once (one per download thread).
std::atomic<unsigned> ownLockCounter{0};

bool running(long pid) {
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// The process id a lock file names: the first number in it, as both the ten-column form and
// Qt's lock files begin with it; 0 when there is none.
long lockFilePid(const fs::path& file) {
    std::ifstream in(file);
    long pid = 0;
    if (!(in >> pid)) return 0;
    return pid;
}

// The group that would give read and write access to the device if the user joined it: not
// the superuser's, not one this process is in already (then the group is not the cause).
std::string helpfulGroup(const fs::path& device) {
    struct stat info {};
    if (::stat(device.c_str(), &info) != 0 || info.st_gid == 0) return {};
    if ((info.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP)) return {};
    if (::getegid() == info.st_gid) return {};
    std::vector<gid_t> groups(std::size_t(std::max(::getgroups(0, nullptr), 0)));
    if (!groups.empty() && ::getgroups(int(groups.size()), groups.data()) >= 0 &&
        std::find(groups.begin(), groups.end(), info.st_gid) != groups.end())
        return {};
    const group* owner = ::getgrgid(info.st_gid);
    return owner ? owner->gr_name : std::string();
}

// A new file `own` holding this process's id in the shared form (ten columns, a newline).
bool writeOwnLock(const fs::path& own) {
    const int fd = ::open(own.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%10ld\n", long(::getpid()));
    const bool written = ::write(fd, text, std::size_t(n)) == n;
    ::close(fd);
    if (!written) ::unlink(own.c_str());
    return written;
}

// How often a lock is looked at anew while other downloads take it over, and how long each
// waits for them.
constexpr int TakeOverTries = 200;
constexpr std::chrono::milliseconds TakeOverPause{2};

void sleepFor(std::chrono::milliseconds time) {
    timespec wait{0, long(std::chrono::nanoseconds(time).count())};
    while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

enum class TakeOver {
    Done,   // `own` is the lock file now
    Again,  // another download took it over, or is doing so: look again
    Refused // the lock file cannot be replaced
};

// Replaces the lock file `file`, whose holder has ended, with `own`. Downloads that found the
// same stale lock at once take turns under a lock of the stale file itself (flock, which ends
// with its process), and each replaces it only while the name still leads to that file:
// exactly one does, the others then find its lock.
TakeOver takeOver(const fs::path& file, const fs::path& own) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? TakeOver::Again : TakeOver::Refused;
    TakeOver result = TakeOver::Again;
    struct stat held {
    }, named{};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
        ::lstat(file.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino && !running(lockFilePid(file)))
        result = ::rename(own.c_str(), file.c_str()) == 0 ? TakeOver::Done : TakeOver::Refused;
    ::close(fd);
    return result;
}

} // namespace

fs::path lockFilePath(const fs::path& device, const fs::path& lockDirectory) {
    std::string name = realDevice(device).lexically_normal().string();
    if (name.rfind("/dev/", 0) == 0) name.erase(0, 5);
    name.erase(0, name.find_first_not_of('/'));
    std::replace(name.begin(), name.end(), '/', '_');
    return lockDirectory / ("LCK.." + name);
}

long lockHolder(const fs::path& device, const fs::path& lockDirectory) {
    const long pid = lockFilePid(lockFilePath(device, lockDirectory));
    return running(pid) ? pid : 0;
}

long deviceUser(const fs::path& device) {
    const auto real = realDevice(device);
    const std::string self = std::to_string(::getpid());
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos ||
            name == self)
            continue;
        std::error_code fdError;
        for (fs::directory_iterator fd(it->path() / "fd", fdError), fdEnd; !fdError && fd != fdEnd;
             fd.increment(fdError)) {
            std::error_code linkError;
            if (fs::read_symlink(fd->path(), linkError) == real) return std::atol(name.c_str());
        }
    }
    return 0;
}

std::string describeProcess(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    const std::string process = "process " + std::to_string(pid);
    return name.empty() ? process : name + " (" + process + ")";
}

DeviceLock::Result DeviceLock::lock(const fs::path& device, const fs::path& lockDirectory,
                                    long& holder) {
    unlock();
    holder = 0;
    const fs::path file = lockFilePath(device, lockDirectory);
    // The lock file appears whole: the process id goes into a file of this process's own
    // first, which is then linked to the lock's name (refused when that exists), so another
    // program, or another download of this one, never reads a lock without its holder.
    const fs::path own = file.string() + "." + std::to_string(::getpid()) + "." +
                         std::to_string(ownLockCounter.fetch_add(1));
    if (!writeOwnLock(own)) return Result::NotPossible;
    // A few tries: each ends in the lock, its holder, or another download's take-over of a
    // lock file left by a process that has ended, after which the lock is looked at anew.
    for (int attempt = 0; attempt < TakeOverTries; ++attempt) {
        if (::link(own.c_str(), file.c_str()) == 0) {
            ::unlink(own.c_str());
            m_file = file;
            return Result::Locked;
        }
        if (errno != EEXIST) {
            ::unlink(own.c_str());
            return Result::NotPossible;
        }
        const long pid = lockFilePid(file);
        if (running(pid)) {
            ::unlink(own.c_str());
            holder = pid;
            return Result::Busy;
        }
        // An empty or half-written lock file may be another program writing it just now.
        if (pid == 0) {
            struct stat info {};
            if (::stat(file.c_str(), &info) == 0 && info.st_size == 0 &&
                ::time(nullptr) - info.st_mtime < 2) {
                ::unlink(own.c_str());
                return Result::Busy;
            }
        }
        switch (takeOver(file, own)) {
        case TakeOver::Done:
            if (lockFilePid(file) == long(::getpid())) {
                m_file = file;
                return Result::Locked;
            }
            break; // replaced at once by a program that keeps to no take-over
        case TakeOver::Again:
            sleepFor(TakeOverPause);
            break;
        case TakeOver::Refused:
            ::unlink(own.c_str());
            return Result::NotPossible;
        }
        if (!fs::exists(own) && !writeOwnLock(own)) return Result::NotPossible;
    }
    ::unlink(own.c_str());
    return Result::NotPossible;
}

void DeviceLock::unlock() {
    if (m_file.empty()) return;
    // Only a lock file that is still this process's own is removed.
    if (lockFilePid(m_file) == long(::getpid())) ::unlink(m_file.c_str());
    m_file.clear();
}

OpenFailure diagnoseOpenFailure(int error, const fs::path& device, const fs::path& lockDirectory) {
    OpenFailure failure;
    failure.reason = std::strerror(error);
    std::error_code ec;
    if (error == ENOENT || !fs::exists(device, ec)) {
        failure.kind = OpenFailure::Kind::NotFound;
    } else if (error == EACCES || error == EPERM) {
        failure.kind = OpenFailure::Kind::PermissionDenied;
        failure.group = helpfulGroup(realDevice(device));
    } else if (error == EBUSY) {
        failure.kind = OpenFailure::Kind::Busy;
        long pid = lockHolder(device, lockDirectory);
        if (pid == 0) pid = deviceUser(device);
        if (pid != 0) failure.holder = describeProcess(pid);
    }
    return failure;
}

} // namespace appgen
