// The usage of every appgen-cli command, as data: its synopsis, a one-line summary, its
// arguments and options with their descriptions, and its exit statuses. --help, help COMMAND
// and the usage errors print from it, and the manual page is made or checked against it.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace appgen::cli {

// An argument or an option (with its value's name, "--baud BPS") and what it means.
struct UsageItem {
    std::string_view name;
    std::string_view description;
};

struct ExitStatus {
    int status;
    std::string_view meaning;
};

struct CommandUsage {
    std::string_view name;
    std::string_view synopsis; // what follows "appgen-cli "
    std::string_view summary;  // one line
    std::span<const UsageItem> arguments;
    std::span<const UsageItem> options; // --help, which every command takes, is not listed
    std::span<const ExitStatus> exitStatuses;
};

// The commands in alphabetical order.
[[nodiscard]] std::span<const CommandUsage> commandUsages();
// The usage of `name`, or null when there is no such command.
[[nodiscard]] const CommandUsage* findCommandUsage(std::string_view name);

// The options of the program itself, before any command.
[[nodiscard]] std::span<const UsageItem> programOptions();

// The whole help of one command, and the overview of all of them.
[[nodiscard]] std::string formatCommandHelp(const CommandUsage& usage);
[[nodiscard]] std::string formatOverview();

// A usage error: one line naming the problem and where the usage is, on `err`. Returns the
// exit status of bad usage. `command` is empty for a problem before any command.
int usageError(std::FILE* err, std::string_view command, std::string_view problem);

} // namespace appgen::cli
