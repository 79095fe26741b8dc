#include "download/posix/terminal_records.h"

#include <sys/stat.h>
#include <sys/types.h>
#ifdef __linux__
#include <sys/sysmacros.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <exception>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "base/file_io.h"

namespace appgen {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view RecordHeading = "appgen-cli terminal";
constexpr std::size_t MaxRecordSize = 4096;

// The process's start time, in clock ticks since boot: field 22 of /proc/PID/stat, counted
// after the command name, which is in parentheses and may hold anything.
std::optional<std::string> startTimeOf(const std::string& pid) {
    std::string stat;
    std::string error;
    if (!readRegularFile(fs::path("/proc") / pid / "stat", 4096, stat, error)) return std::nullopt;
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        if (!(fields >> field)) return std::nullopt;
    return field;
}

// Whether `file` (a resolved name) is either end of a pseudo-terminal pair, or the
// multiplexer that makes new ones.
bool isPseudoTerminal(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
#ifdef __linux__
    // Unix98 slaves, the old BSD masters and slaves, /dev/ptmx.
    const unsigned kind = major(st.st_rdev);
    if ((kind >= 136 && kind <= 143) || kind == 2 || kind == 3 ||
        (kind == 5 && minor(st.st_rdev) == 2))
        return true;
#endif
    const std::string name = file.string();
    return name.starts_with("/dev/pts/") || name.starts_with("/dev/pty") || name == "/dev/ptmx";
}

// N of /dev/pts/N, the only pseudo-terminals whose master a process can be seen to hold.
std::optional<std::string> slaveIndex(const fs::path& pty) {
    const std::string n = pty.filename().string();
    if (pty.parent_path() != "/dev/pts" || n.empty() ||
        !std::all_of(n.begin(), n.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    return n;
}

// Whether process `pid` ("self" or a number) holds the master of /dev/pts/`index`: one of its
// descriptors is the multiplexer, and the system names that index for it. A slave among its
// descriptors does not count: a program's own terminal is a slave it did not make.
bool holdsMaster(const std::string& pid, const std::string& index) {
    const fs::path proc = fs::path("/proc") / pid;
    std::error_code ec;
    for (fs::directory_iterator it(proc / "fd", ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code linkError;
        if (fs::read_symlink(it->path(), linkError).filename() != "ptmx" || linkError) continue;
        std::string info;
        std::string error;
        if (!readRegularFile(proc / "fdinfo" / it->path().filename(), 4096, info, error)) continue;
        std::istringstream lines(info);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            std::string key;
            std::string value;
            if (fields >> key >> value && key == "tty-index:" && value == index) return true;
        }
    }
    return false;
}

// Whether process `pid` runs the program named `program` (its executable's file name).
bool runsProgram(long pid, const std::string& program) {
    std::error_code ec;
    std::string exe =
        fs::read_symlink(fs::path("/proc") / std::to_string(pid) / "exe", ec).filename().string();
    if (ec) return false;
    constexpr std::string_view Replaced = " (deleted)"; // updated while it runs
    if (exe.ends_with(Replaced)) exe.resize(exe.size() - Replaced.size());
    return exe == program;
}

} // namespace

fs::path terminalRecordPath(const fs::path& link) {
    return link.parent_path() / ("." + link.filename().string() + ".terminal");
}

std::string formatTerminalRecord(const TerminalLinkRecord& record) {
    return std::string(RecordHeading) + "\npid=" + std::to_string(record.pid) +
           "\nstarted=" + record.started + "\npty=" + record.pty + "\nprevious=" + record.previous +
           "\n";
}

std::optional<TerminalLinkRecord> parseTerminalRecord(std::string_view text) {
    TerminalLinkRecord record;
    std::size_t at = 0;
    const auto line = [&]() -> std::optional<std::string_view> {
        const auto end = text.find('\n', at);
        if (end == std::string_view::npos) return std::nullopt;
        const auto l = text.substr(at, end - at);
        at = end + 1;
        return l;
    };
    const auto value = [&](std::string_view key) -> std::optional<std::string> {
        const auto l = line();
        if (!l || !l->starts_with(key) || l->size() <= key.size() || (*l)[key.size()] != '=')
            return std::nullopt;
        return std::string(l->substr(key.size() + 1));
    };
    if (line() != RecordHeading) return std::nullopt;
    const auto pid = value("pid");
    const auto started = value("started");
    const auto pty = value("pty");
    const auto l = line(); // "previous=" may be empty
    if (!pid || !started || !pty || !l || !l->starts_with("previous=")) return std::nullopt;
    try {
        std::size_t used = 0;
        record.pid = std::stol(*pid, &used);
        if (used != pid->size() || record.pid <= 0) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    record.started = *started;
    record.pty = *pty;
    record.previous = std::string(l->substr(9));
    return record;
}

std::optional<TerminalLinkRecord> readTerminalRecord(const fs::path& link) {
    std::string text;
    std::string error;
    // Made by the terminal for itself: a link in its place was planted, not followed.
    if (!readOwnFile(terminalRecordPath(link), MaxRecordSize, text, error)) return std::nullopt;
    return parseTerminalRecord(text);
}

std::optional<TerminalLinkRecord> thisProcess() {
    std::error_code ec;
    const std::string pid = fs::read_symlink("/proc/self", ec).string();
    if (ec) return std::nullopt;
    const auto started = startTimeOf(pid);
    if (!started) return std::nullopt;
    TerminalLinkRecord record;
    try {
        record.pid = std::stol(pid);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    record.started = *started;
    return record;
}

bool recordedProcessRuns(const TerminalLinkRecord& record) {
    std::error_code ec;
    if (!fs::exists("/proc/self/stat", ec)) return true; // no way to tell
    const auto started = startTimeOf(std::to_string(record.pid));
    return started && *started == record.started;
}

RecordedTerminals::RecordedTerminals(std::string program) : m_program(std::move(program)) {}

std::optional<TerminalLink> RecordedTerminals::terminalBehind(const fs::path& device) const {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(device, ec))) return std::nullopt;
    const fs::path target = fs::read_symlink(device, ec);
    if (ec) return std::nullopt;
    const auto record = readTerminalRecord(device);
    // A link changed since the record was written is the user's again.
    if (!record || record->pty != target.string()) return std::nullopt;
    return TerminalLink{device.string(), record->pty, record->pid, recordedProcessRuns(*record)};
}

std::optional<PseudoTerminalPath>
RecordedTerminals::pseudoTerminalAt(const fs::path& device) const {
    // Every link on the way, with the name it points to; a record may sit beside any of them.
    std::vector<std::pair<fs::path, std::string>> links;
    fs::path at = device;
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(at, ec)); ++hops) {
        const fs::path target = fs::read_symlink(at, ec);
        if (ec) break;
        links.emplace_back(at, target.string());
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    const fs::path end = fs::canonical(at, ec);
    if (ec || !isPseudoTerminal(end)) return std::nullopt;

    PseudoTerminalPath path;
    for (const auto& link : links)
        path.links.push_back(link.first.string());
    path.pty = end.string();
    const auto index = slaveIndex(end);
    if (index && holdsMaster("self", *index)) {
        path.held = true;
        return path;
    }
    for (const auto& [link, target] : links) {
        const auto record = readTerminalRecord(link);
        if (!record || record->pty != target || fs::canonical(record->pty, ec) != end) continue;
        const bool runs = recordedProcessRuns(*record);
        // Its number checked again after its descriptors were read: they were that process's.
        const bool held = runs && index && runsProgram(record->pid, m_program) &&
                          holdsMaster(std::to_string(record->pid), *index) &&
                          recordedProcessRuns(*record);
        if (held || !path.recorded)
            path.recorded = TerminalLink{link.string(), record->pty, record->pid, runs};
        if (held) {
            path.held = true;
            break;
        }
    }
    return path;
}

} // namespace appgen
