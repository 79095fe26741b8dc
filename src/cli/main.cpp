// appgen-cli: the application generator's core without windows.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/design_commands.h"
#include "cli/download_commands.h"
#include "cli/page_command.h"
#include "cli/simulate_command.h"
#include "cli/usage.h"
#include "version.h"

namespace {

using appgen::cli::ExitOk;
using appgen::cli::ExitUsage;

struct Command {
    std::string_view name;
    int (*run)(appgen::cli::Args, const appgen::cli::Streams&);
};

constexpr Command Commands[] = {
    {"build", appgen::cli::runBuild},     {"check", appgen::cli::runCheck},
    {"diff", appgen::cli::runDiff},       {"download", appgen::cli::runDownload},
    {"dump", appgen::cli::runDump},       {"image", appgen::cli::runImage},
    {"new", appgen::cli::runNew},         {"page", appgen::cli::runPage},
    {"ports", appgen::cli::runPorts},     {"report", appgen::cli::runReport},
    {"resave", appgen::cli::runResave},   {"simulate", appgen::cli::runSimulate},
    {"strings", appgen::cli::runStrings}, {"terminal", appgen::cli::runTerminal},
};

int printHelp(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return ExitOk;
}

int runHelp(appgen::cli::Args args) {
    if (args.empty()) return printHelp(appgen::cli::formatOverview());
    if (args.size() > 1) return appgen::cli::usageError(stderr, "help", "takes one COMMAND");
    if (const auto* usage = appgen::cli::findCommandUsage(args[0]))
        return printHelp(appgen::cli::formatCommandHelp(*usage));
    return appgen::cli::usageError(stderr, "help", "no command '" + std::string(args[0]) + "'");
}

} // namespace

int main(int argc, char** argv) {
    const appgen::cli::Streams io{stdout, stderr};
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) return appgen::cli::usageError(stderr, {}, "no command given");
    const std::string_view first = args[0];
    if (first == "--help" || first == "-h") return printHelp(appgen::cli::formatOverview());
    if (first == "--version") {
        std::printf("appgen-cli %.*s\n", int(appgen::ProgramVersion.size()),
                    appgen::ProgramVersion.data());
        return ExitOk;
    }
    const auto rest = std::span(args).subspan(1);
    if (first == "help") return runHelp(rest);
    for (const auto& command : Commands) {
        if (command.name != first) continue;
        if (std::find(rest.begin(), rest.end(), "--help") != rest.end())
            return printHelp(
                appgen::cli::formatCommandHelp(*appgen::cli::findCommandUsage(command.name)));
        return command.run(rest, io);
    }
    if (first.substr(0, 1) == "-")
        return appgen::cli::usageError(stderr, {}, "unknown option '" + std::string(first) + "'");
    return appgen::cli::usageError(stderr, {}, "unknown command '" + std::string(first) + "'");
}
