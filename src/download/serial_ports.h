// The serial ports of this machine as the user knows them: the COM number that the
// preferences store, the device it names, and what a port is (description, maker, serial
// number). A COM number names a device through a symbolic link "COMn" in the configuration
// folder, as Wine's dosdevices do; without one it names /dev/ttyS<n-1>.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace appgen {

inline constexpr int MaxComPort = 255;

struct SerialPortDescription {
    std::string device; // "/dev/ttyUSB0"
    std::string description;
    std::string manufacturer;
    std::string serialNumber;
};

// The device that COM port `number` names: "\\.\COMn" on Windows; elsewhere the link
// "COMn" in `configurationDirectory` when there is one, else /dev/ttyS<n-1>. Empty for a
// number below 1.
[[nodiscard]] std::string comPortDevice(int number,
                                        const std::filesystem::path& configurationDirectory);

struct PortEntry {
    SerialPortDescription port;
    std::vector<int> comNumbers; // the COM numbers that name this port, lowest first
    bool present = true;         // false: a COMn link to a device that is not there
};

// The ports found, each with the COM numbers that name it, then the COMn links of the
// configuration folder to devices that are not among them (a pseudo-terminal, a device
// unplugged).
[[nodiscard]] std::vector<PortEntry> listPorts(std::span<const SerialPortDescription> found,
                                               const std::filesystem::path& configurationDirectory);

// Makes COM port `number` name `device`: the link "COMn" in the configuration folder,
// replacing an older link (but no other file). The link goes to the device's stable name
// under /dev/serial/by-id when it has one, so it survives replugging. False with the reason.
bool mapComPort(int number, const std::string& device,
                const std::filesystem::path& configurationDirectory, std::string& error);

// The device COM port `number` ends at, for showing: where its link points (or
// /dev/ttyS<n-1>), with " (not present)" when that device is not there.
[[nodiscard]] std::string describeComPort(int number,
                                          const std::filesystem::path& configurationDirectory);

// Why a serial device did not open, as the link learnt it from the system.
struct OpenFailure {
    // Busy: another program holds the device (its lock file, or the device opened exclusively).
    // Unlockable: what is at the name of the device's lock file is no lock file this user may
    // replace (a FIFO, a folder, another user's stale lock); `reason` names it.
    enum class Kind { NotFound, PermissionDenied, Busy, Unlockable, Other };
    Kind kind = Kind::Other;
    std::string reason; // the system's words
    // For a refused permission: the device's group, when joining it would give read and write
    // access (never the superuser's group); empty otherwise.
    std::string group;
    std::string holder; // for a busy device: the program holding it, when the system tells
};

// The line under "Can't open the COM port!": the device, the system's reason and what to do
// about it: close the program that holds a busy device, join the device's group for a refused
// permission when that group may use it, clear what keeps the device from being locked. `portName`
// ("COM3") may be empty.
[[nodiscard]] std::string describeOpenFailure(std::string_view portName, std::string_view device,
                                              const OpenFailure& failure);

} // namespace appgen
