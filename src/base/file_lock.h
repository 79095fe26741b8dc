// A lock that processes sharing a folder take around a short read-modify-write of a file in it,
// so that one's changes are not lost under another's.
#pragma once

#include <chrono>
#include <filesystem>

namespace appgen {

class Clock;

// Holds the lock file at `path` from construction to destruction. The file is made when
// missing, opened without following a symbolic link (one at `path` is refused) and locked
// exclusively; while another process holds it, the lock is tried again until `patience` has
// passed on `clock`, and then given up. It is removed when the lock is let go, and a waiter
// that locked a file removed meanwhile tries again, so no file is left behind. A lock that
// was not taken holds nothing: the caller decides whether to go ahead without it.
class FileLock {
  public:
    FileLock(std::filesystem::path path, Clock& clock, std::chrono::milliseconds patience);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    [[nodiscard]] bool held() const { return m_fd >= 0; }

    // How long a holder waits between two tries.
    static constexpr std::chrono::milliseconds RetryInterval{20};

  private:
    std::filesystem::path m_path;
    int m_fd = -1;
};

} // namespace appgen
