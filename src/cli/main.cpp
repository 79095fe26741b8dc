// appgen-cli: the application generator's core without windows.
#include <cstdio>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/download_commands.h"
#include "cli/simulate_command.h"

namespace {

constexpr const char* Usage =
    "usage: appgen-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "commands:\n"
    "  image [--legacy] IN OUT    write the 12000 bytes a download of IN sends\n"
    "  new OUT                    write a new template file\n"
    "  resave [--legacy] IN OUT   read a template file as Open does and save it again\n"
    "                             (--legacy converts a file of the older terminal model)\n"
    "  strings                    print every text a language pack can set, as a pack\n";

struct Command {
    std::string_view name;
    int (*run)(appgen::cli::Args, const appgen::cli::Streams&);
};

constexpr Command Commands[] = {
    {"download", appgen::cli::runDownload},
    {"image", appgen::cli::runImage},
    {"new", appgen::cli::runNew},
    {"resave", appgen::cli::runResave},
    {"simulate", appgen::cli::runSimulate},
    {"strings", appgen::cli::runStrings},
    {"terminal", appgen::cli::runTerminal},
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
        if (command.name == args[0])
            return command.run(std::span(args).subspan(1), io);
    std::fprintf(stderr, "appgen-cli: unknown command '%.*s'\n\n%s", int(args[0].size()),
                 args[0].data(), Usage);
    return appgen::cli::ExitUsage;
}
