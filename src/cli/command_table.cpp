/*
 * Drives the whole command line from one static table: each row joins a name and a handler with
 * the flags, arguments and exit statuses that parsing and help both read. dispatch looks up the
 * first word and hands the handler its own row, so parseFor checks arguments against the same data
 * that help prints. The small arrays stand above the table because its rows refer to them. The
 * exit texts are help alone: the handlers choose their statuses themselves, so the two must be
 * changed together.
 */
#include "cli/command_table.h"

#include <algorithm>
#include <string>

#include "cli/commands.h"
#include "cli/design_commands.h"
#include "cli/download_commands.h"
#include "cli/page_command.h"
#include "cli/simulate_command.h"
#include "cli/simulate_script.h"
#include "version.h"

namespace appgen::cli {

namespace {

int printHelp(const Streams& io, const std::string& text) {
    std::fputs(text.c_str(), io.out);
    return ExitOk;
}

// Reaches the table through commands() and findCommand because its own address stands in a row of
// Commands, which is defined further down. "help dump" and "dump --help" print the same text.
int runHelp(const Command& command, Args args, const Streams& io) {
    const auto parsed = parseFor(command, args, io);
    if (!parsed) return parsed.status();
    if (parsed->positional.empty()) return printHelp(io, formatOverview(commands()));
    const std::string_view name = parsed->positional[0];
    if (const Command* asked = findCommand(name)) return printHelp(io, formatCommandHelp(*asked));
    return usageError(io.err, command.name, "no command '" + std::string(name) + "'");
}

// Shared by the commands for which status 1 is plainly a failed read or write. Check, diff,
// download and page need other words for it and have their own lists; a change here shows in the
// help of every row that names this one.
constexpr ExitStatus FileExits[] = {
    {0, "success"},
    {1, "a file could not be read, was refused or could not be written (the reason on "
        "standard error)"},
    {2, "bad usage"},
};

// Used by both image and resave, whose common reader readThenWrite looks the flag up by this exact
// spelling. The false says that no value follows it, as the true of -o and --html says that one
// does.
constexpr Flag LegacyFlags[] = {
    {"--legacy", false, {}, "convert a file of the older terminal model instead of refusing it"},
};

// Order matters: runBuild takes positional[0] as the input and positional[1] as the output. The
// FileUse marks let parseFor refuse a line such as "build a.json a.json" before anything is read.
constexpr UsageItem BuildArguments[] = {
    {"IN.json", "a template as dump prints it", Occurs::Once, FileUse::Read},
    {"OUT", "the template file to write, not IN.json", Occurs::Once, FileUse::Written},
};

constexpr UsageItem CheckArguments[] = {
    {"FILE", "the template file to check, as Open reads it", Occurs::Once, FileUse::Read},
};
constexpr Flag CheckFlags[] = {
    {"--json",
     false,
     {},
     "print the findings as a JSON array of objects with severity, where and text"},
};
// Status 1 covers a bad design and an unreadable file alike, so a script tells them apart by the
// output: findings go to standard output, a read failure to standard error.
constexpr ExitStatus CheckExits[] = {
    {0, "no error (warnings are allowed)"},
    {1, "an error in the design, or the file could not be read (the reason on standard "
        "error)"},
    {2, "bad usage"},
};

constexpr UsageItem DiffArguments[] = {
    {"A", "the template file to compare from, or - or /dev/fd/N", Occurs::Once, FileUse::Read},
    {"B", "the template file to compare to, or - or /dev/fd/N", Occurs::Once, FileUse::Read},
};
constexpr Flag DiffFlags[] = {
    {"--all",
     false,
     {},
     "count the simulator state too: the current line of each form and the user menu's "
     "current item, which trying the application on the pictured terminal changes (without "
     "it they are listed apart and do not change the exit status)"},
};
// Status 1 is taken by a difference, so runDiff turns a failed read or write into 2; 1 then means
// that both files were read and compared.
constexpr ExitStatus DiffExits[] = {
    {0, "the files hold the same design (their simulator state may differ, unless --all)"},
    {1, "they differ: one line per field, PATH: OLD -> NEW, secrets as (changed); the "
        "simulator state after a line \"simulator state:\""},
    {2, "bad usage, or a file could not be read or was refused"},
};

constexpr UsageItem DownloadArguments[] = {
    {"IN", "the template file to download", Occurs::Once, FileUse::Read},
};
constexpr ExitStatus DownloadExits[] = {
    {0, "every device took the template"},
    {1, "the template could not be read, or a device was not downloaded (each named on "
        "standard error)"},
    {2, "bad usage"},
};

constexpr Flag DumpFlags[] = {
    {"--legacy", false, {}, "convert a file of the older terminal model instead of refusing it"},
    {"--state-apart",
     false,
     {},
     "list the simulator state (each form's currentLine, the user menu's currentItem) apart "
     "at the end, in \"simulatorState\", for reading and git's textconv; build does not read "
     "this form"},
};
constexpr UsageItem DumpArguments[] = {
    {"IN", "the template file to print, or - or /dev/fd/N", Occurs::Once, FileUse::Read},
};

constexpr UsageItem HelpArguments[] = {
    {"COMMAND", "the command whose usage to print; without it, the list of commands",
     Occurs::Optional},
};
constexpr ExitStatus HelpExits[] = {
    {0, "success"},
    {2, "no such command"},
};

// Unlike the texts of build and image, this one does not forbid IN as OUT: the output has a mark
// of its own, FileUse::Resaved, and readThenWrite holds all of IN in memory before it writes.
constexpr UsageItem ResaveArguments[] = {
    {"IN", "the template file to read, as Open reads it", Occurs::Once, FileUse::Read},
    {"OUT", "the file to write", Occurs::Once, FileUse::Resaved},
};

constexpr UsageItem ImageArguments[] = {
    {"IN", "the template file to read, as Open reads it", Occurs::Once, FileUse::Read},
    {"OUT", "the file to write, not IN; - for standard output", Occurs::Once,
     FileUse::WrittenOrStandardOutput},
};

constexpr UsageItem NewArguments[] = {
    {"OUT", "the template file to write", Occurs::Once, FileUse::Written},
};

constexpr UsageItem PageArguments[] = {
    {"FILE", "the template file to try, as Open reads it", Occurs::Once, FileUse::Read},
};
// The true makes the parser expect a value, shown as OUT.html in the help. The file mark stands on
// the flag because this output is named by an option, not by a positional argument.
constexpr Flag PageFlags[] = {
    {"-o", true, "OUT.html",
     "write the page to OUT.html instead of FILE's name with .html, in the current folder; "
     "neither may be FILE",
     FileUse::Written},
};
constexpr ExitStatus PageExits[] = {
    {0, "success; the page's file name on standard output"},
    {1, "the file could not be read or the page could not be written, or the web runtime is "
        "missing (the reason on standard error)"},
    {2, "bad usage"},
};

constexpr ExitStatus PortsExits[] = {
    {0, "success, also when there is no port"},
    {2, "bad usage"},
};

constexpr UsageItem ReportArguments[] = {
    {"FILE", "the template file to describe, as Open reads it", Occurs::Once, FileUse::Read},
};
constexpr Flag ReportFlags[] = {
    {"--html", true, "OUT",
     "write one self-contained HTML page to OUT (not FILE; - for standard output) instead of "
     "Markdown to standard output",
     FileUse::WrittenOrStandardOutput},
};

constexpr UsageItem SimulateArguments[] = {
    {"IN", "the template file to run, or - for a new template", Occurs::Once, FileUse::Read},
    {"KEY",
     "1 to 20 presses that pictured key, 51 is the editor's redraw, tick or tick:N "
     "runs the 100 ms timer once or N times, scan:DATA reads DATA as one scan of the "
     "scan key",
     Occurs::Repeated},
};

constexpr ExitStatus StringsExits[] = {
    {0, "success"},
    {1, "the output could not be written"},
    {2, "bad usage"},
};

constexpr ExitStatus TerminalExits[] = {
    {0, "the download was taken and saved, or the line was dropped as asked"},
    {1, "the download failed or hung up, OUT cannot be written, the link cannot be made, or "
        "nothing came for the --wait time (why on standard error)"},
    {2, "bad usage"},
};

// The table, in the order the overview lists it.
constexpr Command Commands[] = {
    {"build",
     runBuild,
     "build IN.json OUT",
     "write the template file that a dump describes",
     BuildArguments,
     {},
     FileExits},
    {"check", runCheck, "check FILE [--json]",
     "check a design: one finding per line, error: WHERE: TEXT or warning: WHERE: TEXT",
     CheckArguments, CheckFlags, CheckExits},
    {"diff", runDiff, "diff [--all] A B",
     "list every field in which two template files differ, by the dump's names", DiffArguments,
     DiffFlags, DiffExits},
    {"download", runDownload,
     "download IN --device PATH [--device PATH ...] [--cradle] [--baud BPS] [--retries N]",
     "download a template to one or more terminals at once", DownloadArguments, DownloadFlags,
     DownloadExits},
    {"dump", runDump, "dump [--legacy] [--state-apart] IN",
     "print a template file as JSON, every field by name", DumpArguments, DumpFlags, FileExits},
    {"help",
     runHelp,
     "help [COMMAND]",
     "print the usage of a command",
     HelpArguments,
     {},
     HelpExits},
    {"image", runImage, "image [--legacy] IN OUT",
     "write the 12000 bytes a download of a template sends", ImageArguments, LegacyFlags,
     FileExits},
    {"new", runNew, "new OUT", "write a new template file", NewArguments, {}, FileExits},
    {"page", runPage, "page FILE [-o OUT.html]",
     "write one self-contained web page that runs the design on the pictured terminal",
     PageArguments, PageFlags, PageExits, pageOutput},
    {"ports",
     runPorts,
     "ports",
     "list the serial ports and the COM numbers that name them",
     {},
     {},
     PortsExits},
    {"report", runReport, "report FILE [--html OUT]",
     "describe a designed application in Markdown, or as one HTML page", ReportArguments,
     ReportFlags, FileExits},
    {"resave", runResave, "resave [--legacy] IN OUT",
     "read a template file as Open does and save it in the current format", ResaveArguments,
     LegacyFlags, FileExits},
    {"simulate", runSimulate, "simulate IN [--now YYYY-MM-DDTHH:MM:SS] [KEY ...]",
     "run the emulated terminal on a template from its main menu and print its screen",
     SimulateArguments, SimulateFlags, FileExits},
    {"strings",
     runStrings,
     "strings",
     "print every text a language pack can set, as a language pack",
     {},
     {},
     StringsExits},
    {"terminal",
     runTerminal,
     "terminal --link PATH --save OUT [--cradle] [--fast] [--hang-up-after N] [--wait SECONDS]",
     "play a terminal on a pseudo-terminal and save what a download sends",
     {},
     TerminalFlags,
     TerminalExits},
};

// A row without its usage does not build, nor does a table out of order or with a name twice.
static_assert(std::ranges::all_of(Commands, isComplete),
              "every command needs its synopsis, summary, exit statuses, flags' usage and "
              "arguments as its synopsis shows them");
// adjacent_find looks for neighbours whose first name is greater than or equal to the second;
// finding none proves strictly ascending names. Putting dump before download would stop the build,
// since "dump" >= "download", and so would two rows named new, since equal names match as well.
static_assert(std::ranges::adjacent_find(Commands, std::ranges::greater_equal{}, &Command::name) ==
                  std::ranges::end(Commands),
              "the commands are in alphabetical order, each once");

} // namespace

std::span<const Command> commands() {
    return Commands;
}

// Matches the whole name exactly: "dum" or "Dump" finds nothing. The search is linear and does not
// rely on the table's order. The end iterator becomes null, so callers can test the pointer before
// they use it.
const Command* findCommand(std::string_view name) {
    const auto found = std::ranges::find(Commands, name, &Command::name);
    return found == std::ranges::end(Commands) ? nullptr : found;
}

int dispatch(Args args, const Streams& io) {
    // Must come before args[0], which an empty span does not have.
    if (args.empty()) return usageError(io.err, {}, "no command given");
    const std::string_view first = args[0];
    if (first == "--help" || first == "-h") return printHelp(io, formatOverview(Commands));
    if (first == "--version") {
        // ProgramVersion is printed by its length, so it needs no terminating null; %.*s takes
        // that length as an int, hence the cast.
        std::fprintf(io.out, "appgen-cli %.*s\n", int(ProgramVersion.size()),
                     ProgramVersion.data());
        return ExitOk;
    }
    const Args rest = args.subspan(1);
    if (const Command* command = findCommand(first)) {
        // Looked for among all the words before any parsing, so "build --help" works without IN
        // and OUT, and "--help" wins even where a flag's value was expected. "-h" is not caught
        // here; it reaches the command's own parser like any other word.
        if (std::ranges::find(rest, "--help") != rest.end())
            return printHelp(io, formatCommandHelp(*command));
        return command->run(*command, rest, io);
    }
    // substr stays within bounds on an empty word, where first[0] would not: an empty argument is
    // then reported as an unknown command. A lone "-" counts as an option.
    if (first.substr(0, 1) == "-")
        return usageError(io.err, {}, "unknown option '" + std::string(first) + "'");
    return usageError(io.err, {}, "unknown command '" + std::string(first) + "'");
}

} // namespace appgen::cli
