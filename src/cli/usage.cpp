/*
 * Turns rows of the command table into the text a user reads: help pages, the command overview and
 * the one-line complaints about bad usage. The help functions build a string through one item
 * formatter, so their columns and wrapping agree. The two problem functions read the same row
 * against what was given and return an empty string when nothing is wrong. Apart from the error
 * line written to the given stream, the functions return text and leave printing to the caller.
 */
#include "cli/usage.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "base/shown_text.h"

namespace appgen::cli {

namespace {

constexpr UsageItem ProgramOptions[] = {
    {"--help", "print this help and exit"},
    {"--version", "print the version and exit"},
};

constexpr std::size_t Indent = 2;
// Counted from 0, so descriptions have 79 - 24 = 55 characters to a line.
constexpr std::size_t NameColumn = 24;
constexpr std::size_t LineWidth = 79;

// "  NAME  DESCRIPTION", the description in its column, wrapped at word boundaries, and
// starting on the next line when the name is too long for it.
void appendItem(std::string& out, std::string_view name, std::string_view description) {
    out.append(Indent, ' ');
    out += name;
    std::size_t column = Indent + name.size();
    // At least one blank must part name and description: a name of 21 characters ends at column 23
    // and stays, one of 22 ends at 24 and moves the description down. Resetting the column also
    // keeps the unsigned subtraction below from wrapping round.
    if (column + 1 > NameColumn) {
        out += '\n';
        column = 0;
    }
    out.append(NameColumn - column, ' ');
    column = NameColumn;
    bool first = true;
    while (!description.empty()) {
        // Without a further blank, find gives npos; both min calls then clamp to the view, so the
        // last word is taken whole and the loop ends.
        const std::size_t end = std::min(description.find(' '), description.size());
        const std::string_view word = description.substr(0, end);
        description.remove_prefix(std::min(end + 1, description.size()));
        // The 1 is the blank before the word. A word longer than the 55 columns is not split; it
        // runs past the width.
        if (!first && column + 1 + word.size() > LineWidth) {
            out += '\n';
            out.append(NameColumn, ' ');
            column = NameColumn;
        } else if (!first) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        first = false;
    }
    out += '\n';
}

} // namespace

std::string flagUsageName(const Flag& flag) {
    std::string name(flag.name);
    if (flag.takesValue) name += " " + std::string(flag.value);
    return name;
}

std::string argumentCountProblem(const Command& command, std::size_t given) {
    const auto arguments = command.arguments;
    std::size_t least = 0;
    bool fixed = true;
    for (const UsageItem& argument : arguments) {
        if (argument.occurs == Occurs::Once)
            ++least;
        else
            fixed = false;
    }
    // Looking at the last argument is enough, because isComplete accepts a repeated one only
    // there. It may be absent: "IN [KEY ...]" has least 1 and no upper limit, so 0 words fail and
    // 5 pass.
    const bool unbounded = !arguments.empty() && arguments.back().occurs == Occurs::Repeated;
    if (given >= least && (unbounded || given <= arguments.size())) return {};
    if (arguments.empty()) return "takes no arguments";
    // "IN and OUT" for a fixed count, "IN [OUT]" or "IN [KEY ...]" as the synopsis has them.
    std::string names;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const UsageItem& argument = arguments[i];
        // Three fixed arguments read "A, B and C".
        if (i > 0) names += !fixed ? " " : i + 1 == arguments.size() ? " and " : ", ";
        if (argument.occurs == Occurs::Once)
            names += argument.name;
        else
            names += "[" + std::string(argument.name) +
                     (argument.occurs == Occurs::Repeated ? " ...]" : "]");
    }
    // Another overload, which takes the names as text; this is no recursion.
    return argumentCountProblem(names, given);
}

std::string sameFileProblem(const Command& command, const Options& options) {
    std::vector<std::string_view> inputs;
    std::vector<std::filesystem::path> outputs;
    // Set even for "-" and for a resaved file, since either one means the implied output is not
    // used.
    bool outputNamed = false;
    const auto add = [&](FileUse use, std::string_view name) {
        switch (use) {
        case FileUse::None:
            break;
        case FileUse::Read:
            inputs.push_back(name);
            break;
        case FileUse::Written:
        case FileUse::WrittenOrStandardOutput:
            outputNamed = true;
            if (use == FileUse::Written || name != "-") outputs.emplace_back(name);
            break;
        case FileUse::Resaved:
            outputNamed = true;
            break;
        }
    };
    const auto arguments = command.arguments;
    // The empty check also guards the size() - 1 below, which would wrap round.
    for (std::size_t i = 0; i < options.positional.size() && !arguments.empty(); ++i) {
        // Words beyond the row belong to its repeated last argument: with two arguments and four
        // words the indices are 0, 1, 1, 1.
        const UsageItem& argument = arguments[std::min(i, arguments.size() - 1)];
        if (i >= arguments.size() && argument.occurs != Occurs::Repeated) break;
        add(argument.file, options.positional[i]);
    }
    // A flag given several times has all its values checked, not just the last.
    for (const Flag& flag : command.flags)
        if (const auto given = options.values.find(flag.name); given != options.values.end())
            for (const std::string_view value : given->second)
                add(flag.file, value);
    // Has to follow both loops, as only then is it known whether an output was named.
    if (!outputNamed && command.impliedOutput) outputs.push_back(command.impliedOutput(options));
    for (const std::filesystem::path& out : outputs)
        for (const std::string_view in : inputs) {
            // With an error code, equivalent reports a missing file here instead of throwing, and
            // the pair counts as different.
            std::error_code ec;
            if (std::filesystem::equivalent(std::filesystem::path(in), out, ec) && !ec)
                return out.string() + " is the input file " + std::string(in) +
                       "; nothing was written";
        }
    return {};
}

std::span<const UsageItem> programOptions() {
    return ProgramOptions;
}

std::string formatCommandHelp(const Command& usage) {
    std::string out = "usage: appgen-cli ";
    out += usage.synopsis;
    out += "\n\n";
    out += usage.summary;
    out += "\n";
    if (!usage.arguments.empty()) {
        out += "\narguments:\n";
        for (const auto& item : usage.arguments)
            appendItem(out, item.name, item.description);
    }
    out += "\noptions:\n";
    for (const auto& flag : usage.flags)
        appendItem(out, flagUsageName(flag), flag.description);
    // Added by hand because the rows leave it out; it also means the options heading is never left
    // empty.
    appendItem(out, "--help", "print this help and exit");
    out += "\nexit status:\n";
    for (const auto& exit : usage.exitStatuses)
        appendItem(out, std::to_string(exit.status), exit.meaning);
    return out;
}

std::string formatOverview(std::span<const Command> commands) {
    std::string out = "usage: appgen-cli COMMAND [ARGUMENTS]\n"
                      "       appgen-cli --help | --version\n"
                      "\n"
                      "The application generator's core without windows.\n"
                      "\n"
                      "commands:\n";
    for (const auto& command : commands)
        appendItem(out, command.name, command.summary);
    out += "\noptions:\n";
    for (const auto& item : ProgramOptions)
        appendItem(out, item.name, item.description);
    out += "\n'appgen-cli help COMMAND' or 'appgen-cli COMMAND --help' prints the usage of one "
           "command.\n";
    return out;
}

int usageError(std::FILE* err, std::string_view command, std::string_view what) {
    // The problem quotes the words given.
    const std::string problem = shownText(what);
    // Views need not end in a zero, so lengths are passed along with the pointers.
    if (command.empty())
        std::fprintf(err, "appgen-cli: %.*s; see 'appgen-cli --help'\n", int(problem.size()),
                     problem.data());
    else
        std::fprintf(err, "appgen-cli %.*s: %.*s; see 'appgen-cli %.*s --help'\n",
                     int(command.size()), command.data(), int(problem.size()), problem.data(),
                     int(command.size()), command.data());
    // The value of ExitUsage.
    return 2;
}

} // namespace appgen::cli
