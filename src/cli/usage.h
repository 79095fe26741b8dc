// What an appgen-cli command is: one row of the command table with its name, the function
// that runs it, its synopsis, a one-line summary, its arguments, its flags with their
// descriptions, its exit statuses and which files it reads and writes. Dispatch, --help, help
// COMMAND, the usage errors, the argument parser, the same-file rule and the manual page all
// read that row.
#pragma once

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "cli/arguments.h"

namespace appgen::cli {

inline constexpr int ExitOk = 0;
inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;

struct Streams {
    std::FILE* out;
    std::FILE* err;
};

// How often a command's argument is given: once, perhaps (the synopsis shows "[NAME]"), or
// any number of times (a last one, "[NAME ...]").
enum class Occurs { Once, Optional, Repeated };

// An argument or a program option and what it means.
struct UsageItem {
    std::string_view name;
    std::string_view description;
    Occurs occurs = Occurs::Once; // for an argument
    FileUse file = FileUse::None; // what the command does with the file the argument names
};

struct ExitStatus {
    int status;
    std::string_view meaning;
};

struct Command;
// Runs a command on its arguments (without the command's name) and returns the exit status.
// It gets its own row, so that it parses by the row's flags and arguments and names itself
// in its usage errors.
using Handler = int (*)(const Command& command, Args args, const Streams& io);
// The file a command writes when none of its arguments or flags names one.
using ImpliedOutput = std::filesystem::path (*)(const Options& options);

struct Command {
    std::string_view name;
    Handler run;
    std::string_view synopsis; // what follows "appgen-cli "
    std::string_view summary;  // one line
    std::span<const UsageItem> arguments;
    std::span<const Flag> flags; // --help, which every command takes, is not listed
    std::span<const ExitStatus> exitStatuses;
    ImpliedOutput impliedOutput = nullptr;
};

// Whether `synopsis` shows `name` between "[" and `close` ("]" or " ...]").
[[nodiscard]] constexpr bool showsBracketed(std::string_view synopsis, std::string_view name,
                                            std::string_view close) {
    for (std::size_t at = synopsis.find(name); at != std::string_view::npos;
         at = synopsis.find(name, at + 1))
        if (at > 0 && synopsis[at - 1] == '[' &&
            synopsis.substr(at + name.size(), close.size()) == close)
            return true;
    return false;
}

// A row the usage can be printed from: a synopsis that begins with the name, a summary, exit
// statuses, and flags whose value names are given exactly when they take one. Its arguments
// can be told apart by position: those given once come first, a repeated one is last, and the
// synopsis brackets the optional and repeated ones as the count problem names them. (The
// handler is not compared here: GCC's sanitizers make a function's address no constant; the
// table test runs every row's handler.)
[[nodiscard]] constexpr bool isComplete(const Command& c) {
    if (c.name.empty() || c.summary.empty() || c.exitStatuses.empty() ||
        c.synopsis.substr(0, c.name.size()) != c.name)
        return false;
    for (const Flag& flag : c.flags)
        if (flag.description.empty() || flag.takesValue == flag.value.empty()) return false;
    bool optionalSeen = false;
    for (std::size_t i = 0; i < c.arguments.size(); ++i) {
        const UsageItem& argument = c.arguments[i];
        switch (argument.occurs) {
        case Occurs::Once:
            if (optionalSeen) return false;
            break;
        case Occurs::Optional:
            if (!showsBracketed(c.synopsis, argument.name, "]")) return false;
            optionalSeen = true;
            break;
        case Occurs::Repeated:
            if (i + 1 != c.arguments.size() || !showsBracketed(c.synopsis, argument.name, " ...]"))
                return false;
            break;
        }
    }
    return true;
}

// What a command says when it is given `given` positional arguments and its row takes another
// count: "takes no arguments", "expects IN and OUT, got 3 arguments", or, with optional or
// repeated ones, the arguments as the synopsis shows them: "expects IN [KEY ...], got 0
// arguments". Empty when the row takes that count.
[[nodiscard]] std::string argumentCountProblem(const Command& command, std::size_t given);

// One rule for every command that writes: none writes over one of its inputs. The problem, in
// the words "OUT is the input file IN; nothing was written", when a file that the row of
// `command` says it writes (an argument, a flag's value, its implied output; not a Resaved one,
// nor "-" where that is standard output) is the file of an argument it reads: the same by
// device and inode, after following links, so a symbolic or hard link to it counts and a file
// that does not exist yet never does. Empty when there is none.
[[nodiscard]] std::string sameFileProblem(const Command& command, const Options& options);

// "--baud BPS": a flag as its usage names it.
[[nodiscard]] std::string flagUsageName(const Flag& flag);

// The options of the program itself, before any command.
[[nodiscard]] std::span<const UsageItem> programOptions();

// The whole help of one command, and the overview of all of them.
[[nodiscard]] std::string formatCommandHelp(const Command& command);
[[nodiscard]] std::string formatOverview(std::span<const Command> commands);

// A usage error: one line naming the problem (its control characters shown as \xNN) and where
// the usage is, on `err`. Returns the exit status of bad usage. `command` is empty for a
// problem before any command.
int usageError(std::FILE* err, std::string_view command, std::string_view problem);

} // namespace appgen::cli
