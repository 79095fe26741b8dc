// appgen-cli: the application generator's core without windows.
#include <cstdio>
#include <string_view>
#include <vector>

#include "cli/commands.h"

namespace {

constexpr const char* Usage =
    "usage: appgen-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "commands:\n"
    "  strings    print every text a language pack can set, as a language pack\n";

struct Command {
    std::string_view name;
    int (*run)(std::span<const std::string_view>, const appgen::cli::Streams&);
};

constexpr Command Commands[] = {
    {"strings", appgen::cli::runStrings},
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
