// Who may use a serial device: the lock file that serial programs share, the process that has
// a device open, and why an open failed, in terms the user can act on. POSIX only.
#pragma once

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
// in ten columns and a newline), removed again by unlock or the destructor.
class DeviceLock {
  public:
    enum class Result {
        Locked,
        Busy,       // a running process holds the lock
        NotPossible // no lock file can be made there; the device may still be used
    };
    DeviceLock() = default;
    ~DeviceLock() { unlock(); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

    // Takes the lock of `device`, replacing the lock file of a process that has ended. For
    // Busy, `holder` is the process that holds it.
    [[nodiscard]] Result lock(const std::filesystem::path& device,
                              const std::filesystem::path& lockDirectory, long& holder);
    void unlock();

  private:
    std::filesystem::path m_file;
};

// Why `device` did not open, from the system's error number: NotFound, PermissionDenied (with
// the device's group when joining it would help), Busy (naming the holder from the lock file
// or /proc when the system tells) or Other.
[[nodiscard]] OpenFailure diagnoseOpenFailure(int error, const std::filesystem::path& device,
                                              const std::filesystem::path& lockDirectory);

} // namespace appgen
