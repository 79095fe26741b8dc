// Who may use a serial device: the lock file that serial programs share, the process that has
// a device open, and why an open failed, in terms the user can act on. POSIX only.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "download/serial_ports.h"

namespace appgen {

// Where serial programs keep their lock files (on Debian a link to /run/lock).
inline const std::filesystem::path DefaultLockDirectory = "/var/lock";

// The lock file of `device` (a name under /dev, links resolved): "LCK.." and the name with '/'
// as '_' (LCK..ttyUSB0, LCK..pts_3), as serial programs and Qt's serial port name it.
[[nodiscard]] std::filesystem::path lockFilePath(const std::filesystem::path& device,
                                                 const std::filesystem::path& lockDirectory);

// The running process whose lock file holds `device`; 0 when none does (a lock file of a
// process that has ended holds nothing).
[[nodiscard]] long lockHolder(const std::filesystem::path& device,
                              const std::filesystem::path& lockDirectory);

// A process other than this one that has `device` open, as far as /proc shows this user; 0
// when none is seen.
[[nodiscard]] long deviceUser(const std::filesystem::path& device);

// "minicom (process 4242)", or "process 4242" when its name cannot be read.
[[nodiscard]] std::string describeProcess(long pid);

// The lock of one device for this process: a lock file in the shared format (the process id
// in ten columns and a newline), removed again by unlock or the destructor. What is at the
// lock's name is read without ever blocking; whatever no lock file is, is named.
class DeviceLock {
  public:
    enum class Result {
        Locked,
        Busy,       // a running process holds the lock, or its lock file is being written
        Blocked,    // something else at the lock's name, or a lock file this user may not
                    // replace: the device must not be used
        NotPossible // no lock file can be made there; the device may still be used
    };
    // How long a lock file that holds no process id yet is waited for to get one.
    static constexpr std::chrono::milliseconds DefaultContentWait{500};
    explicit DeviceLock(std::chrono::milliseconds contentWait = DefaultContentWait)
        : m_contentWait(contentWait) {}
    ~DeviceLock() { unlock(); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

    // Takes the lock of `device`, replacing the lock file of a process that has ended. For
    // Busy, `holder` is the process that holds it (0 when its lock file names none yet).
    [[nodiscard]] Result lock(const std::filesystem::path& device,
                              const std::filesystem::path& lockDirectory, long& holder);
    void unlock();
    // After a lock that did not end Locked, what the user is told, naming the lock file:
    // "/var/lock/LCK..ttyUSB0 is a FIFO, not a lock file: remove it, then try again". Empty for
    // a Busy lock whose holder is known.
    [[nodiscard]] const std::string& problem() const { return m_problem; }

  private:
    std::chrono::milliseconds m_contentWait;
    std::filesystem::path m_file;
    std::string m_problem;
};

// Why `device` did not open, from the system's error number: NotFound, PermissionDenied (with
// the device's group when joining it would help), Busy (naming the holder from the lock file
// or /proc when the system tells) or Other.
[[nodiscard]] OpenFailure diagnoseOpenFailure(int error, const std::filesystem::path& device,
                                              const std::filesystem::path& lockDirectory);

} // namespace appgen
