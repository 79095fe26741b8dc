// The serial ports the system has, read from sysfs: no Qt. POSIX (Linux) only.
#pragma once

#include <filesystem>
#include <vector>

#include "download/serial_ports.h"

namespace appgen {

// The serial ports of this machine: each entry of `sysClassTty` that is a device (a UART that
// is there, a USB adapter, ...) with its node in `dev`, described from sysfs (a USB adapter's
// product, maker and serial number), then devices named only under `byId`.
[[nodiscard]] std::vector<SerialPortDescription>
systemSerialPorts(const std::filesystem::path& sysClassTty = "/sys/class/tty",
                  const std::filesystem::path& dev = "/dev",
                  const std::filesystem::path& byId = "/dev/serial/by-id");

} // namespace appgen
