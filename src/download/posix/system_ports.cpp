#include "download/posix/system_ports.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <system_error>

namespace appgen {

namespace fs = std::filesystem;

namespace {

// The first line of a sysfs attribute, without its newline; empty when there is none.
std::string attribute(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == ' '))
        line.pop_back();
    return line;
}

// A tty of sysfs that stands for a serial port: it has a device behind it, and a UART's
// type is not "unknown" (0: a port the driver reserves though no chip answers there).
bool isSerialPort(const fs::path& entry) {
    std::error_code ec;
    if (!fs::exists(entry / "device", ec)) return false;
    return !fs::exists(entry / "type", ec) || attribute(entry / "type") != "0";
}

// What sysfs tells of the device behind a tty: a USB adapter's product, maker and serial
// number, from the first folder above it that is a USB device.
void describe(const fs::path& entry, SerialPortDescription& port) {
    std::error_code ec;
    fs::path dir = fs::canonical(entry / "device", ec);
    for (int up = 0; !ec && up < 8 && dir.has_relative_path(); ++up, dir = dir.parent_path()) {
        if (dir.filename() == "devices") return;
        if (!fs::exists(dir / "idVendor", ec)) continue;
        port.description = attribute(dir / "product");
        port.manufacturer = attribute(dir / "manufacturer");
        port.serialNumber = attribute(dir / "serial");
        return;
    }
}

} // namespace

std::vector<SerialPortDescription> systemSerialPorts(const fs::path& sysClassTty,
                                                     const fs::path& dev, const fs::path& byId) {
    std::vector<fs::path> entries;
    std::error_code ec;
    for (fs::directory_iterator it(sysClassTty, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());

    std::vector<SerialPortDescription> ports;
    std::vector<fs::path> files; // each port's node, links resolved
    const auto add = [&](const fs::path& node, SerialPortDescription port) {
        std::error_code e;
        const auto file = fs::canonical(node, e);
        if (e || std::find(files.begin(), files.end(), file) != files.end()) return;
        files.push_back(file);
        port.device = node.string();
        ports.push_back(std::move(port));
    };
    for (const auto& entry : entries) {
        if (!isSerialPort(entry)) continue;
        SerialPortDescription port;
        describe(entry, port);
        add(dev / entry.filename(), std::move(port));
    }
    // A device with a stable name but no sysfs entry of its own (sysfs not mounted whole).
    std::vector<fs::path> stable;
    for (fs::directory_iterator it(byId, ec), end; !ec && it != end; it.increment(ec))
        stable.push_back(it->path());
    std::sort(stable.begin(), stable.end());
    for (const auto& name : stable) {
        std::error_code e;
        const auto file = fs::canonical(name, e);
        if (!e) add(file, {});
    }
    return ports;
}

} // namespace appgen
