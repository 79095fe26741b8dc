// appgen-cli: the application generator's core without windows.
#include <cstdio>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/design_commands.h"
#include "cli/download_commands.h"
#include "cli/simulate_command.h"

namespace {

constexpr const char* Usage =
    "usage: appgen-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "commands:\n"
    "  build IN.json OUT          write the template file that a dump describes\n"
    "  check FILE [--json]        check the design in FILE: one finding per line,\n"
    "                             \"error: WHERE: TEXT\" or \"warning: WHERE: TEXT\" (--json:\n"
    "                             a JSON array); exit 1 when there is an error\n"
    "  diff A B                   list every field in which A and B differ, by the dump's\n"
    "                             names; exit 0 the same, 1 different, 2 trouble\n"
    "  download IN --device PATH [--device PATH ...] [--cradle] [--baud BPS] [--retries N]\n"
    "                             download IN to every device at once (a path or COMn),\n"
    "                             through the cradle or directly (IrDA), at BPS (115200,\n"
    "                             57600, 38400, 19200 or 9600; 115200 if not given),\n"
    "                             retrying a failed transfer N times (0 if not given)\n"
    "  dump [--legacy] IN         print the template file IN as JSON, every field by name\n"
    "  image [--legacy] IN OUT    write the 12000 bytes a download of IN sends\n"
    "  new OUT                    write a new template file\n"
    "  report FILE [--html OUT]   describe the application in FILE in Markdown, or as one\n"
    "                             HTML page written to OUT\n"
    "  resave [--legacy] IN OUT   read a template file as Open does and save it again\n"
    "                             (--legacy converts a file of the older terminal model)\n"
    "  simulate IN [--now YYYY-MM-DDTHH:MM:SS] [KEY ...]\n"
    "                             run the terminal on IN (- for a new template) from its\n"
    "                             main menu: KEY 1 to 20 presses that pictured key, 51 is\n"
    "                             the editor's redraw, tick or tick:N runs the 100 ms timer,\n"
    "                             scan:DATA reads DATA as one scan;\n"
    "                             then print the screen (the clock shows --now, by default\n"
    "                             2027-01-03T14:05:00)\n"
    "  strings                    print every text a language pack can set, as a pack\n"
    "  terminal --link PATH --save OUT [--cradle] [--hang-up-after N]\n"
    "                             play the terminal (behind its cradle) on a pseudo-terminal\n"
    "                             linked at PATH; save the 12000 bytes a download sends to\n"
    "                             OUT (--hang-up-after: drop the line after N blocks)\n";

struct Command {
    std::string_view name;
    int (*run)(appgen::cli::Args, const appgen::cli::Streams&);
};

constexpr Command Commands[] = {
    {"build", appgen::cli::runBuild},     {"check", appgen::cli::runCheck},
    {"diff", appgen::cli::runDiff},       {"download", appgen::cli::runDownload},
    {"dump", appgen::cli::runDump},       {"image", appgen::cli::runImage},
    {"new", appgen::cli::runNew},         {"report", appgen::cli::runReport},
    {"resave", appgen::cli::runResave},   {"simulate", appgen::cli::runSimulate},
    {"strings", appgen::cli::runStrings}, {"terminal", appgen::cli::runTerminal},
};

} // namespace

int main(int argc, char** argv) {
    const appgen::cli::Streams io{stdout, stderr};
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::fputs(Usage, args.empty() ? stderr : stdout);
        return args.empty() ? appgen::cli::ExitUsage : appgen::cli::ExitOk;
    }
    for (const auto& command : Commands)
        if (command.name == args[0]) return command.run(std::span(args).subspan(1), io);
    std::fprintf(stderr, "appgen-cli: unknown command '%.*s'\n\n%s", int(args[0].size()),
                 args[0].data(), Usage);
    return appgen::cli::ExitUsage;
}
