#include "cli/page_command.h"

#include <filesystem>
#include <string>

#include "cli/usage.h"
#include "shell/web_page.h"
#include "version.h"

namespace appgen::cli {

namespace {

std::filesystem::path programDirectory() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

} // namespace

int runPage(Args args, const Streams& io) {
    std::optional<std::string_view> in, out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "-o") {
            if (i + 1 == args.size()) return usageError(io.err, "page", "-o needs a file name");
            out = args[++i];
        } else if (arg.size() > 1 && arg.front() == '-') {
            return usageError(io.err, "page", "unknown option '" + std::string(arg) + "'");
        } else if (!in) {
            in = arg;
        } else {
            return usageError(io.err, "page", "takes one FILE");
        }
    }
    if (!in) return usageError(io.err, "page", "missing FILE");

    CliSession cli(io);
    if (!cli.readTemplate(*in)) return ExitFailure;
    const std::filesystem::path file(*in);
    const std::filesystem::path target =
        out ? std::filesystem::path(*out) : std::filesystem::path(file.stem().string() + ".html");
    Session& s = *cli.session;
    const WebPageFacts facts{file.filename().string(), todayText(), std::string(ProgramVersion)};
    std::string page, why;
    if (!buildWebPage(s.tmpl, s.defaults, s.strings, facts, webRuntimeDirectory(programDirectory()),
                      page, why)) {
        cli.error("cannot make the page: " + why);
        return ExitFailure;
    }
    if (!cli.writeBytes(target, page)) return ExitFailure;
    return writeOutput(io.out, target.string() + "\n", io.err) ? ExitOk : ExitFailure;
}

} // namespace appgen::cli
