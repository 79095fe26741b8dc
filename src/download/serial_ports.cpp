/*
 * Turns COM numbers into device names and back, and words the messages about ports that did not
 * open. Outside Windows the mapping lives in the file system alone: mapComPort makes a symbolic
 * link and comPortDevice looks for it again on each call, so nothing is cached here. Devices are
 * compared by the file their names resolve to, which lets listPorts gather several COM numbers
 * under one port. The lookups use the error_code forms of the filesystem calls, so a missing
 * folder or a dangling link leads to a fallback instead of a filesystem exception.
 */
#include "download/serial_ports.h"

#include <algorithm>
#include <system_error>

#include "base/file_io.h"

namespace appgen {

namespace fs = std::filesystem;

namespace {

// The file a name ends at once links are followed, also when the last link dangles.
fs::path resolved(fs::path path) {
    std::error_code ec;
    // Sixteen hops bound the walk, so links that form a circle cannot hold it forever.
    for (int hops = 0; hops < 16 && fs::is_symlink(path, ec); ++hops) {
        const auto target = fs::read_symlink(path, ec);
        if (ec) break;
        // A relative target counts from the link's own folder: /dev/serial/by-id/X pointing to
        // ../../ttyUSB0 becomes /dev/serial/by-id/../../ttyUSB0, which weakly_canonical then folds
        // to /dev/ttyUSB0.
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    const auto canonical = fs::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : canonical;
}

// Two names of one device.
bool sameDevice(const fs::path& a, const fs::path& b) {
    return resolved(a) == resolved(b);
}

// Follows links, so a link whose target is gone counts as absent; so does a path that cannot be
// examined.
bool deviceExists(const fs::path& device) {
    std::error_code ec;
    return fs::exists(device, ec);
}

fs::path linkPath(int number, const fs::path& configurationDirectory) {
    return configurationDirectory / ("COM" + std::to_string(number));
}

// The /dev/serial/by-id name of `device`, or the device itself when it has none.
fs::path stableName(const fs::path& device) {
    std::error_code ec;
    // Where the folder is missing the iterator starts at its end, and the device keeps its own
    // name. The increment with ec is used because ++ would throw on a read error.
    for (fs::directory_iterator it("/dev/serial/by-id", ec), end; !ec && it != end;
         it.increment(ec))
        if (sameDevice(it->path(), device)) return it->path();
    return device;
}

} // namespace

std::string comPortDevice(int number, const fs::path& configurationDirectory) {
    if (number < 1) return {};
#ifdef _WIN32
    (void)configurationDirectory;
    // Unescaped this is \\.\COM12 for 12; Windows needs the prefix for numbers above 9.
    return "\\\\.\\COM" + std::to_string(number);
#else
    if (!configurationDirectory.empty()) {
        const auto link = linkPath(number, configurationDirectory);
        std::error_code ec;
        // Tests for the link itself, not its target: a COMn whose device is unplugged must keep
        // naming that device and not fall back to a ttyS port.
        if (fs::is_symlink(link, ec)) return link.string();
    }
    return "/dev/ttyS" + std::to_string(number - 1);
#endif
}

std::vector<PortEntry> listPorts(std::span<const SerialPortDescription> found,
                                 const fs::path& configurationDirectory) {
    std::vector<PortEntry> entries;
    // Runs parallel to `entries`: each push to one needs a push to the other, since an index found
    // here is used there.
    std::vector<fs::path> files; // what each entry's device resolves to
    for (const auto& port : found) {
        entries.push_back({port, {}, true});
        files.push_back(resolved(port.device));
    }
    // Counting upwards keeps every comNumbers list sorted.
    for (int n = 1; n <= MaxComPort; ++n) {
        const auto file = resolved(comPortDevice(n, configurationDirectory));
        const auto named = std::find(files.begin(), files.end(), file);
        if (named != files.end()) {
            entries[std::size_t(named - files.begin())].comNumbers.push_back(n);
            continue;
        }
        // A link of its own to a device not listed: the user made it, so it is shown.
        const auto link = linkPath(n, configurationDirectory);
        std::error_code ec;
        // Without a link the number only fell back to a ttyS name that was not found, so it is
        // left out. An empty folder would make the link path relative to the working directory.
        if (configurationDirectory.empty() || !fs::is_symlink(link, ec)) continue;
        const auto target = fs::read_symlink(link, ec);
        const auto absolute = target.is_absolute() ? target : link.parent_path() / target;
        entries.push_back(
            {{absolute.lexically_normal().string(), {}, {}, {}}, {n}, deviceExists(absolute)});
        // Lets a later COMn link to the same unlisted device join this entry instead of adding a
        // second one.
        files.push_back(file);
    }
    return entries;
}

std::string describeComPort(int number, const fs::path& configurationDirectory) {
    const fs::path device = comPortDevice(number, configurationDirectory);
    if (device.empty()) return {};
    fs::path shown = device;
    std::error_code ec;
    if (fs::is_symlink(device, ec)) {
        const auto target = fs::read_symlink(device, ec);
        // Shows one hop only, while the presence check below follows the whole chain.
        if (!ec) shown = target.is_absolute() ? target : device.parent_path() / target;
    }
    std::string text = shown.lexically_normal().string();
    if (!deviceExists(device)) text += " (not present)";
    return text;
}

bool mapComPort(int number, const std::string& device, const fs::path& configurationDirectory,
                std::string& error) {
    // Checked before anything is created, so a refused number leaves no folder behind.
    if (number < 1 || number > MaxComPort) {
        error = "no COM port " + std::to_string(number);
        return false;
    }
    const auto link = linkPath(number, configurationDirectory);
    std::error_code ec;
    fs::create_directories(configurationDirectory, ec);
    return replaceSymlink(link, stableName(device), error);
}

std::string describeOpenFailure(std::string_view portName, std::string_view device,
                                const OpenFailure& failure) {
    std::string where(device);
    if (!portName.empty()) where = std::string(portName) + " (" + where + ")";
    switch (failure.kind) {
    case OpenFailure::Kind::NotFound: {
        // A link that is there but leads nowhere is named with where it leads.
        std::error_code ec;
        const fs::path path(device);
        if (fs::is_symlink(path, ec)) {
            const fs::path target = fs::read_symlink(path, ec);
            // If the link can no longer be read, the plain "does not exist" sentence below serves.
            if (!ec) {
                const std::string leads =
                    (target.is_absolute() ? target : path.parent_path() / target)
                        .lexically_normal()
                        .string();
                if (!portName.empty())
                    return std::string(portName) + " names " + std::string(device) +
                           ", a link to " + leads + ", which does not exist.";
                return std::string(device) + " is a link to " + leads + ", which does not exist.";
            }
        }
        if (!portName.empty())
            return std::string(portName) + " names " + std::string(device) +
                   ", which does not exist.";
        return std::string(device) + " does not exist.";
    }
    case OpenFailure::Kind::PermissionDenied:
        // Only a group that may read and write the device helps; the superuser's never does.
        if (failure.group.empty() || failure.group == "root") break;
        return where + ": " + failure.reason + ". Only members of the group '" + failure.group +
               "' may use it: add yourself with 'sudo usermod -aG " + failure.group +
               " $USER', then log out and in again.";
    case OpenFailure::Kind::Busy:
        return where + " is in use by another program" +
               (failure.holder.empty() ? std::string() : ": " + failure.holder) +
               ". Close it, then try again.";
    case OpenFailure::Kind::Unlockable:
        return where + " cannot be locked: " + failure.reason + ".";
    case OpenFailure::Kind::Other:
        break;
    }
    // Also reached by a refused permission with no group worth joining: the system's reason,
    // without advice.
    return where + ": " + failure.reason + ".";
}

} // namespace appgen
