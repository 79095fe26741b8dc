#include "base/file_lock.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "base/clock.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace appgen {

namespace {

enum class Attempt { Taken, Busy, Failed };

#if defined(_WIN32)

// An open that shares neither reading nor writing is the lock: a second one fails while it
// stays open.
Attempt tryLock(const std::filesystem::path& path, int& fd) {
    const int code = ::_wsopen_s(&fd, path.c_str(), _O_RDWR | _O_CREAT | _O_BINARY | _O_NOINHERIT,
                                 _SH_DENYRW, _S_IREAD | _S_IWRITE);
    if (code == 0) return Attempt::Taken;
    fd = -1;
    return code == EACCES ? Attempt::Busy : Attempt::Failed;
}

void unlock(const std::filesystem::path& path, int fd) {
    ::_close(fd);
    std::error_code ec; // a waiter that opened it meanwhile keeps it, and removes it later
    std::filesystem::remove(path, ec);
}

#else

Attempt tryLock(const std::filesystem::path& path, int& fd) {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                0600);
    if (fd < 0) return Attempt::Failed;
    struct stat opened {};
    Attempt attempt = Attempt::Failed;
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before removes the file as it lets go: a lock on a file that no
            // longer has the name locks out nobody, so it is tried again on the new one.
            struct stat named {};
            const bool current = ::lstat(path.c_str(), &named) == 0 &&
                                 named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
            attempt = current ? Attempt::Taken : Attempt::Busy;
        } else if (errno == EWOULDBLOCK || errno == EINTR) {
            attempt = Attempt::Busy;
        }
    }
    if (attempt != Attempt::Taken) {
        ::close(fd);
        fd = -1;
    }
    return attempt;
}

void unlock(const std::filesystem::path& path, int fd) {
    // Removed while still locked, so that no one locks the old file and takes it for the lock.
    ::unlink(path.c_str());
    ::close(fd);
}

#endif

} // namespace

FileLock::FileLock(std::filesystem::path path, Clock& clock, std::chrono::milliseconds patience)
    : m_path(std::move(path)) {
    const auto deadline = clock.now() + patience;
    for (;;) {
        const Attempt attempt = tryLock(m_path, m_fd);
        if (attempt != Attempt::Busy) return;
        const auto now = clock.now();
        if (now >= deadline) return;
        clock.sleepUntil(std::min(now + RetryInterval, deadline));
    }
}

FileLock::~FileLock() {
    if (held()) unlock(m_path, m_fd);
}

} // namespace appgen
