#include "download/posix/terminal_records.h"

#include <cstddef>
#include <exception>
#include <sstream>
#include <system_error>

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

} // namespace appgen
