// How appgen-cli reads its command lines: flags, numbers, device names and the options of the
// download commands. Plain functions of the words given, so that they can be tested and
// fuzzed without running a command.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace appgen::cli {

using Args = std::span<const std::string_view>;

// "expects NAMES, got N arguments": the problem when the count of positional arguments is wrong.
[[nodiscard]] std::string argumentCountProblem(std::string_view names, std::size_t given);

// What a command does with the file that an argument or a flag's value names. The rule that no
// command writes over its own input (sameFileProblem in usage.h) reads it from the row.
enum class FileUse {
    None,
    Read,                    // an input
    Written,                 // an output, which may not be an input
    WrittenOrStandardOutput, // the same, or "-" for standard output
    Resaved,                 // an output that may be an input: a template saved over itself
};

// Flags ("--legacy"), flags with values ("--baud 9600"), repeatable ones collected in order,
// and positional arguments. A word of one dash ("-o") is a flag where the command has it, else
// positional ("-" names a new template). A command's flags are its row of the command table:
// the usage prints them from the same entries the parser reads.
struct Flag {
    std::string_view name;
    bool takesValue;
    std::string_view value = {};       // what the usage calls the value: "BPS"
    std::string_view description = {}; // what the flag does, for the usage
    FileUse file = FileUse::None;      // what the command does with the file its value names
};
struct Options {
    std::vector<std::string_view> positional;
    std::map<std::string_view, std::vector<std::string_view>> values;
    [[nodiscard]] bool has(std::string_view flag) const { return values.count(flag) != 0; }
    // The value of a flag given exactly once.
    [[nodiscard]] std::optional<std::string_view> single(std::string_view flag) const;
};
// Nothing when a flag is unknown or lacks its value, and then the problem in `problem`.
[[nodiscard]] std::optional<Options> parseOptions(Args args, std::span<const Flag> flags,
                                                  std::string& problem);
// The single value of `flag`, or the problem with it (missing, or given more than once).
[[nodiscard]] std::optional<std::string_view>
singleValue(const Options& options, std::string_view flag, std::string& problem);

// A whole decimal number from `min` to `max`, nothing else.
[[nodiscard]] std::optional<long> parseNumber(std::string_view text, long min, long max);

// "COMn" (any case, n from 1 to 255) names a COM port by number; anything else is a path.
[[nodiscard]] std::optional<int> comPortNumber(std::string_view device);

// download IN --device PATH [--device PATH ...] [--cradle] [--baud BPS] [--retries N]
inline constexpr Flag DownloadFlags[] = {
    {"--device", true, "PATH",
     "a device to download to: a path or COMn; repeat it to download to several devices at "
     "once"},
    {"--cradle",
     false,
     {},
     "go through the infrared cradle, telling it the speed first (without it: directly, as to "
     "an IrDA adapter)"},
    {"--baud", true, "BPS", "the speed: 115200 (the default), 57600, 38400, 19200 or 9600"},
    {"--retries", true, "N", "retry a failed transfer N times (0 by default)"},
};
struct DownloadArguments {
    std::string_view in;
    std::vector<std::string_view> devices;
    bool throughCradle = false;
    int speedIndex = 0; // into DownloadSpeeds
    long retries = 0;
};
// The values of options parsed by DownloadFlags with IN as their one positional argument;
// nothing, with the problem in a few words, for bad usage.
[[nodiscard]] std::optional<DownloadArguments> downloadArguments(const Options& options,
                                                                 std::string& problem);
// The same from the words of a command line: their flags and count checked first.
[[nodiscard]] std::optional<DownloadArguments> parseDownloadArguments(Args args,
                                                                      std::string& problem);

// terminal --link PATH --save OUT [--cradle] [--fast] [--hang-up-after N] [--wait SECONDS]
inline constexpr long MaxWaitSeconds = 86400; // a day
inline constexpr Flag TerminalFlags[] = {
    {"--link", true, "PATH",
     "the symbolic link to make to the pseudo-terminal: the device to download to (a COMn link "
     "in the configuration folder serves the desktop program)"},
    {"--save", true, "OUT", "where to save the 12000 bytes the download sent", FileUse::Written},
    {"--cradle",
     false,
     {},
     "expect the cradle's set-up first (by default the first bytes tell whether the download "
     "comes through the cradle or directly)"},
    {"--fast", false, {}, "answer at once instead of at the pace of a real line at the speed set"},
    {"--hang-up-after", true, "N", "drop the line after N blocks"},
    {"--wait", true, "SECONDS",
     "give up after SECONDS without a byte from the PC (by default the terminal waits until "
     "it is stopped by Ctrl+C or SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2 or "
     "SIGALRM, which restore the link)"},
};
struct TerminalArguments {
    std::string_view link;
    std::string_view save;
    bool behindCradle = false;
    bool paced = true;               // false with --fast
    std::optional<long> hangUpAfter; // blocks, below the image's 120
    std::optional<long> waitSeconds; // give up after this long without a byte; else wait on
};
// The values of options parsed by TerminalFlags, without positional arguments.
[[nodiscard]] std::optional<TerminalArguments> terminalArguments(const Options& options,
                                                                 std::string& problem);
// The same from the words of a command line: their flags checked first, and no positional
// argument.
[[nodiscard]] std::optional<TerminalArguments> parseTerminalArguments(Args args,
                                                                      std::string& problem);

} // namespace appgen::cli
