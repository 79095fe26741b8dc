#include "cli/usage.h"

#include <algorithm>

namespace appgen::cli {

namespace {

constexpr ExitStatus FileExits[] = {
    {0, "success"},
    {1, "a file could not be read, was refused or could not be written (the reason on "
        "standard error)"},
    {2, "bad usage"},
};

constexpr UsageItem LegacyOption[] = {
    {"--legacy", "convert a file of the older terminal model instead of refusing it"},
};

constexpr UsageItem BuildArguments[] = {
    {"IN.json", "a template as dump prints it"},
    {"OUT", "the template file to write"},
};

constexpr UsageItem CheckArguments[] = {
    {"FILE", "the template file to check, as Open reads it"},
};
constexpr UsageItem CheckOptions[] = {
    {"--json", "print the findings as a JSON array of objects with severity, where and text"},
};
constexpr ExitStatus CheckExits[] = {
    {0, "no error (warnings are allowed)"},
    {1, "an error in the design, or the file could not be read (the reason on standard "
        "error)"},
    {2, "bad usage"},
};

constexpr UsageItem DiffArguments[] = {
    {"A", "the template file to compare from"},
    {"B", "the template file to compare to"},
};
constexpr UsageItem DiffOptions[] = {
    {"--all", "count the simulator state too: the current line of each form and the user "
              "menu's current item, which trying the application on the pictured terminal "
              "changes (without it they are listed apart and do not change the exit status)"},
};
constexpr ExitStatus DiffExits[] = {
    {0, "the files hold the same design (their simulator state may differ, unless --all)"},
    {1, "they differ: one line per field, PATH: OLD -> NEW, secrets as (changed); the "
        "simulator state after a line \"simulator state:\""},
    {2, "bad usage, or a file could not be read or was refused"},
};

constexpr UsageItem DownloadArguments[] = {
    {"IN", "the template file to download"},
};
constexpr UsageItem DownloadOptions[] = {
    {"--device PATH", "a device to download to: a path or COMn; repeat it to download to "
                      "several devices at once"},
    {"--cradle", "go through the infrared cradle, telling it the speed first (without it: "
                 "directly, as to an IrDA adapter)"},
    {"--baud BPS", "the speed: 115200 (the default), 57600, 38400, 19200 or 9600"},
    {"--retries N", "retry a failed transfer N times (0 by default)"},
};
constexpr ExitStatus DownloadExits[] = {
    {0, "every device took the template"},
    {1, "the template could not be read, or a device was not downloaded (each named on "
        "standard error)"},
    {2, "bad usage"},
};

constexpr UsageItem DumpOptions[] = {
    {"--legacy", "convert a file of the older terminal model instead of refusing it"},
    {"--state-apart", "list the simulator state (each form's currentLine, the user menu's "
                      "currentItem) apart at the end, in \"simulatorState\", for reading "
                      "and git's textconv; build does not read this form"},
};
constexpr UsageItem DumpArguments[] = {
    {"IN", "the template file to print"},
};

constexpr UsageItem HelpArguments[] = {
    {"COMMAND", "the command whose usage to print; without it, the list of commands"},
};
constexpr ExitStatus HelpExits[] = {
    {0, "success"},
    {2, "no such command"},
};

constexpr UsageItem InOutArguments[] = {
    {"IN", "the template file to read, as Open reads it"},
    {"OUT", "the file to write"},
};

constexpr UsageItem NewArguments[] = {
    {"OUT", "the template file to write"},
};

constexpr ExitStatus PortsExits[] = {
    {0, "success, also when there is no port"},
    {2, "bad usage"},
};

constexpr UsageItem ReportArguments[] = {
    {"FILE", "the template file to describe, as Open reads it"},
};
constexpr UsageItem ReportOptions[] = {
    {"--html OUT", "write one self-contained HTML page to OUT instead of Markdown to standard "
                   "output"},
};

constexpr UsageItem SimulateArguments[] = {
    {"IN", "the template file to run, or - for a new template"},
    {"KEY", "1 to 20 presses that pictured key, 51 is the editor's redraw, tick or tick:N "
            "runs the 100 ms timer once or N times, scan:DATA reads DATA as one scan of the "
            "scan key"},
};
constexpr UsageItem SimulateOptions[] = {
    {"--now YYYY-MM-DDTHH:MM:SS", "the time the terminal's clock shows (by default "
                                  "2027-01-03T14:05:00)"},
};

constexpr ExitStatus StringsExits[] = {
    {0, "success"},
    {1, "the output could not be written"},
    {2, "bad usage"},
};

constexpr UsageItem TerminalOptions[] = {
    {"--link PATH", "the symbolic link to make to the pseudo-terminal: the device to download "
                    "to (a COMn link in the configuration folder serves the desktop program)"},
    {"--save OUT", "where to save the 12000 bytes the download sent"},
    {"--cradle", "expect the cradle's set-up first (by default the first bytes tell whether "
                 "the download comes through the cradle or directly)"},
    {"--fast", "answer at once instead of at the pace of a real line at the speed set"},
    {"--hang-up-after N", "drop the line after N blocks"},
};
constexpr ExitStatus TerminalExits[] = {
    {0, "the download was taken and saved, or the line was dropped as asked"},
    {1, "the download failed, hung up or sent nothing for 30 seconds (why on standard error)"},
    {2, "bad usage"},
};

constexpr CommandUsage Commands[] = {
    {"build",
     "build IN.json OUT",
     "write the template file that a dump describes",
     BuildArguments,
     {},
     FileExits},
    {"check", "check FILE [--json]",
     "check a design: one finding per line, error: WHERE: TEXT or warning: WHERE: TEXT",
     CheckArguments, CheckOptions, CheckExits},
    {"diff", "diff [--all] A B",
     "list every field in which two template files differ, by the dump's names", DiffArguments,
     DiffOptions, DiffExits},
    {"download",
     "download IN --device PATH [--device PATH ...] [--cradle] [--baud BPS] "
     "[--retries N]",
     "download a template to one or more terminals at once", DownloadArguments, DownloadOptions,
     DownloadExits},
    {"dump", "dump [--legacy] [--state-apart] IN",
     "print a template file as JSON, every field by name", DumpArguments, DumpOptions, FileExits},
    {"help", "help [COMMAND]", "print the usage of a command", HelpArguments, {}, HelpExits},
    {"image", "image [--legacy] IN OUT", "write the 12000 bytes a download of a template sends",
     InOutArguments, LegacyOption, FileExits},
    {"new", "new OUT", "write a new template file", NewArguments, {}, FileExits},
    {"ports",
     "ports",
     "list the serial ports and the COM numbers that name them",
     {},
     {},
     PortsExits},
    {"report", "report FILE [--html OUT]",
     "describe a designed application in Markdown, or as one HTML page", ReportArguments,
     ReportOptions, FileExits},
    {"resave", "resave [--legacy] IN OUT",
     "read a template file as Open does and save it in the current format", InOutArguments,
     LegacyOption, FileExits},
    {"simulate", "simulate IN [--now YYYY-MM-DDTHH:MM:SS] [KEY ...]",
     "run the emulated terminal on a template from its main menu and print its screen",
     SimulateArguments, SimulateOptions, FileExits},
    {"strings",
     "strings",
     "print every text a language pack can set, as a language pack",
     {},
     {},
     StringsExits},
    {"terminal",
     "terminal --link PATH --save OUT [--cradle] [--fast] [--hang-up-after N]",
     "play a terminal on a pseudo-terminal and save what a download sends",
     {},
     TerminalOptions,
     TerminalExits},
};

constexpr UsageItem ProgramOptions[] = {
    {"--help", "print this help and exit"},
    {"--version", "print the version and exit"},
};

constexpr std::size_t Indent = 2;
constexpr std::size_t NameColumn = 24;
constexpr std::size_t LineWidth = 79;

// "  NAME  DESCRIPTION", the description in its column, wrapped at word boundaries, and
// starting on the next line when the name is too long for it.
void appendItem(std::string& out, std::string_view name, std::string_view description) {
    out.append(Indent, ' ');
    out += name;
    std::size_t column = Indent + name.size();
    if (column + 1 > NameColumn) {
        out += '\n';
        column = 0;
    }
    out.append(NameColumn - column, ' ');
    column = NameColumn;
    bool first = true;
    while (!description.empty()) {
        const std::size_t end = std::min(description.find(' '), description.size());
        const std::string_view word = description.substr(0, end);
        description.remove_prefix(std::min(end + 1, description.size()));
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

std::span<const CommandUsage> commandUsages() {
    return Commands;
}

const CommandUsage* findCommandUsage(std::string_view name) {
    const auto found = std::find_if(std::begin(Commands), std::end(Commands),
                                    [&](const CommandUsage& c) { return c.name == name; });
    return found == std::end(Commands) ? nullptr : found;
}

std::span<const UsageItem> programOptions() {
    return ProgramOptions;
}

std::string formatCommandHelp(const CommandUsage& usage) {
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
    for (const auto& item : usage.options)
        appendItem(out, item.name, item.description);
    appendItem(out, "--help", "print this help and exit");
    out += "\nexit status:\n";
    for (const auto& exit : usage.exitStatuses)
        appendItem(out, std::to_string(exit.status), exit.meaning);
    return out;
}

std::string formatOverview() {
    std::string out = "usage: appgen-cli COMMAND [ARGUMENTS]\n"
                      "       appgen-cli --help | --version\n"
                      "\n"
                      "The application generator's core without windows.\n"
                      "\n"
                      "commands:\n";
    for (const auto& command : Commands)
        appendItem(out, command.name, command.summary);
    out += "\noptions:\n";
    for (const auto& item : ProgramOptions)
        appendItem(out, item.name, item.description);
    out += "\n'appgen-cli help COMMAND' or 'appgen-cli COMMAND --help' prints the usage of one "
           "command.\n";
    return out;
}

int usageError(std::FILE* err, std::string_view command, std::string_view problem) {
    if (command.empty())
        std::fprintf(err, "appgen-cli: %.*s; see 'appgen-cli --help'\n", int(problem.size()),
                     problem.data());
    else
        std::fprintf(err, "appgen-cli %.*s: %.*s; see 'appgen-cli %.*s --help'\n",
                     int(command.size()), command.data(), int(problem.size()), problem.data(),
                     int(command.size()), command.data());
    return 2;
}

} // namespace appgen::cli
