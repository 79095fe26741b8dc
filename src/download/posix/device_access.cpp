#include "download/posix/device_access.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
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
#include <string>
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

// What is at a lock file's name, as seen without waiting: nothing, a regular file with what it
// holds, or something else that no lock file is.
struct LockSeen {
    // Unreachable: the name cannot be looked at (the folder is not searchable); Unreadable:
    // a file that cannot be opened.
    enum class What {
        Absent,
        File,
        Fifo,
        Folder,
        Link,
        Device,
        Socket,
        Other,
        Unreachable,
        Unreadable
    };
    What what = What::Absent;
    int error = 0; // for Unreadable
    dev_t device = 0;
    ino_t inode = 0;
    uid_t owner = 0;
    std::time_t modified = 0;
    std::string content; // its first bytes
};

LockSeen::What whatIs(mode_t mode) {
    if (S_ISREG(mode)) return LockSeen::What::File;
    if (S_ISFIFO(mode)) return LockSeen::What::Fifo;
    if (S_ISDIR(mode)) return LockSeen::What::Folder;
    if (S_ISLNK(mode)) return LockSeen::What::Link;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return LockSeen::What::Device;
    if (S_ISSOCK(mode)) return LockSeen::What::Socket;
    return LockSeen::What::Other;
}

// Reads the first bytes of the open lock file `fd` into `seen`, after checking on the
// descriptor that it is a regular file.
void readLock(int fd, LockSeen& seen) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        seen.what = LockSeen::What::Unreadable;
        seen.error = errno;
        return;
    }
    seen.what = whatIs(info.st_mode);
    seen.device = info.st_dev;
    seen.inode = info.st_ino;
    seen.owner = info.st_uid;
    seen.modified = info.st_mtime;
    if (seen.what != LockSeen::What::File) return;
    char bytes[128];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::pread(fd, bytes + got, sizeof bytes - got, off_t(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += std::size_t(n);
    }
    seen.content.assign(bytes, got);
}

// Opens a lock file for reading without ever blocking: not through a symbolic link, not
// waiting for a FIFO's writer, not taking a terminal as the controlling one.
int openLock(const fs::path& file) {
    return ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
}

// What is at the lock file's name now. Only a regular file is opened; what else is there is
// named from its status (checked again on the descriptor, in case it was swapped meanwhile).
LockSeen lookAtLock(const fs::path& file) {
    LockSeen seen;
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            seen.what = LockSeen::What::Unreachable;
            seen.error = errno;
        }
        return seen;
    }
    seen.what = whatIs(info.st_mode);
    seen.owner = info.st_uid;
    if (seen.what != LockSeen::What::File) return seen;
    const int fd = openLock(file);
    if (fd < 0) {
        seen.what = errno == ENOENT  ? LockSeen::What::Absent
                    : errno == ELOOP ? LockSeen::What::Link
                                     : LockSeen::What::Unreadable;
        seen.error = errno;
        return seen;
    }
    readLock(fd, seen);
    ::close(fd);
    return seen;
}

// The process id a lock file holds: the first number in it, as both the ten-column form and
// Qt's lock files begin with it; 0 when there is none.
long lockPid(const std::string& content) {
    std::size_t i = content.find_first_not_of(" \t");
    long pid = 0;
    for (; i < content.size() && content[i] >= '0' && content[i] <= '9'; ++i) {
        if (pid > 99'999'999) return 0; // no process has such an id
        pid = pid * 10 + (content[i] - '0');
    }
    return pid;
}

long lockFilePid(const fs::path& file) {
    const LockSeen seen = lookAtLock(file);
    return seen.what == LockSeen::What::File ? lockPid(seen.content) : 0;
}

// A lock file that may still be being written: empty, or blanks and digits with no end of
// line yet.
bool partlyWritten(const std::string& content) {
    return content.find_first_not_of(" 0123456789") == std::string::npos;
}

// How old a lock file holding no process id must be before it counts as left behind; a
// younger one may be another program's that is writing it.
constexpr std::time_t UnfinishedLockAge = 10;

// The holder of the lock it holds has ended: no running process, and when it holds no
// process id at all, old enough not to be in the making.
bool stale(const LockSeen& seen) {
    const long pid = lockPid(seen.content);
    if (pid > 0) return !running(pid);
    return !partlyWritten(seen.content) || std::time(nullptr) - seen.modified >= UnfinishedLockAge;
}

std::string userName(uid_t uid) {
    const passwd* user = ::getpwuid(uid);
    return user ? "user " + std::string(user->pw_name) : "user " + std::to_string(uid);
}

// What the user can do about a file in the way at the lock's name: remove it when it is the
// user's own (or the user is the superuser), else ask who may.
std::string removalAdvice(uid_t owner) {
    if (owner == ::geteuid() || ::geteuid() == 0) return "remove it, then try again";
    return "ask its owner, " + userName(owner) + ", or the administrator to remove it";
}

// Why what is at the lock file's name keeps the device from being locked, and what to do.
std::string describeObstacle(const fs::path& file, const LockSeen& seen) {
    const std::string where = file.string();
    const char* thing = nullptr;
    switch (seen.what) {
    case LockSeen::What::Fifo:
        thing = "a FIFO";
        break;
    case LockSeen::What::Folder:
        thing = "a folder";
        break;
    case LockSeen::What::Link:
        thing = "a symbolic link";
        break;
    case LockSeen::What::Device:
        thing = "a device";
        break;
    case LockSeen::What::Socket:
        thing = "a socket";
        break;
    case LockSeen::What::Unreadable:
        return "the lock file " + where + " cannot be read (" + std::strerror(seen.error) +
               "): " + removalAdvice(seen.owner);
    default:
        thing = "no regular file";
        break;
    }
    return where + " is " + thing + ", not a lock file: " + removalAdvice(seen.owner);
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
// How often a lock file still being written is looked at again.
constexpr std::chrono::milliseconds ContentPause{10};

void sleepFor(std::chrono::milliseconds time) {
    timespec wait{0, long(std::chrono::nanoseconds(time).count())};
    while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

enum class TakeOver {
    Done,    // `own` is the lock file now
    Again,   // another download took it over, or is doing so: look again
    Refused, // the lock file cannot be replaced (the system's reason in errno)
};

// Replaces the lock file `file` that `seen` found stale with `own`. Downloads that found the
// same stale lock at once take turns under a lock of the stale file itself (flock, which ends
// with its process), and each replaces it only while the name still leads to that file and
// it is still stale: exactly one does, the others then find its lock.
TakeOver takeOver(const fs::path& file, const LockSeen& seen, const fs::path& own) {
    const int fd = openLock(file);
    if (fd < 0) return TakeOver::Again;
    TakeOver result = TakeOver::Again;
    LockSeen held;
    struct stat named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        readLock(fd, held);
        if (held.what == LockSeen::What::File && held.inode == seen.inode &&
            held.device == seen.device && ::lstat(file.c_str(), &named) == 0 &&
            named.st_dev == held.device && named.st_ino == held.inode && stale(held))
            result = ::rename(own.c_str(), file.c_str()) == 0 ? TakeOver::Done : TakeOver::Refused;
    }
    const int error = errno;
    ::close(fd);
    errno = error;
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
    m_problem.clear();
    const fs::path file = lockFilePath(device, lockDirectory);
    // The lock file appears whole: the process id goes into a file of this process's own
    // first, which is then linked to the lock's name (refused when that exists), so another
    // program, or another download of this one, never reads a lock without its holder.
    const fs::path own = file.string() + "." + std::to_string(::getpid()) + "." +
                         std::to_string(ownLockCounter.fetch_add(1));
    bool ownMade = false;
    const auto result = [&](Result r) {
        if (ownMade) ::unlink(own.c_str());
        return r;
    };
    const auto notPossible = [&](int error) {
        m_problem = "no lock file can be made in " + lockDirectory.string() + " (" +
                    std::strerror(error) + ")";
        return result(Result::NotPossible);
    };
    const auto makeOwn = [&] {
        if (!ownMade) ownMade = writeOwnLock(own);
        return ownMade;
    };
    // Each look ends in the lock, its holder, what is in the way, or another look: after
    // another download's take-over, or while a lock file is still being written.
    const auto contentDeadline = std::chrono::steady_clock::now() + m_contentWait;
    for (int tries = 0; tries < TakeOverTries;) {
        const LockSeen seen = lookAtLock(file);
        if (seen.what == LockSeen::What::Absent) {
            ++tries;
            if (!makeOwn()) return notPossible(errno);
            if (::link(own.c_str(), file.c_str()) == 0) {
                m_file = file;
                return result(Result::Locked);
            }
            if (errno == EEXIST) continue;
            return notPossible(errno);
        }
        if (seen.what == LockSeen::What::Unreachable) return notPossible(seen.error);
        if (seen.what != LockSeen::What::File) {
            m_problem = describeObstacle(file, seen);
            return result(Result::Blocked);
        }
        const long pid = lockPid(seen.content);
        if (running(pid)) {
            holder = pid;
            return result(Result::Busy);
        }
        // Another program may be writing its lock file just now: its content comes soon.
        if (!stale(seen) && std::chrono::steady_clock::now() < contentDeadline) {
            sleepFor(ContentPause);
            continue;
        }
        if (!stale(seen)) {
            m_problem = "its lock file " + file.string() + " holds no process id yet";
            return result(Result::Busy);
        }
        ++tries;
        if (!makeOwn()) return notPossible(errno);
        switch (takeOver(file, seen, own)) {
        case TakeOver::Done:
            ownMade = false;
            // Replaced at once by a program that keeps to no take-over: look again.
            if (lockFilePid(file) == long(::getpid())) {
                m_file = file;
                return result(Result::Locked);
            }
            break;
        case TakeOver::Again:
            sleepFor(TakeOverPause);
            break;
        case TakeOver::Refused:
            if (errno != EPERM && errno != EACCES) return notPossible(errno);
            m_problem = "the lock file " + file.string() + " is left over from " +
                        (pid > 0 ? "process " + std::to_string(pid) + ", which has ended,"
                                 : std::string("a program that wrote no process id in it,")) +
                        " and this user may not remove it: " + removalAdvice(seen.owner);
            return result(Result::Blocked);
        }
    }
    m_problem = "other programs keep taking over its lock file " + file.string();
    return result(Result::Busy);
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
