/*
 * Builds a design's HTML page in memory and writes it out as one file. The arguments are checked
 * first, then the template is read into a CliSession, and each stage that fails ends the run, so a
 * page that cannot be built never replaces an existing target. The path is printed only after the
 * write has succeeded.
 */
#include "cli/page_command.h"

#include <filesystem>
#include <string>

#include "base/shown_text.h"
#include "shell/web_page.h"
#include "version.h"

namespace appgen::cli {

namespace {

std::filesystem::path programDirectory() {
    std::error_code ec;
    // Linux keeps this link to the running binary; if it cannot be read, the caller gets an empty
    // path instead of an exception.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

} // namespace

std::filesystem::path pageOutput(const Options& options) {
    if (const auto named = options.single("-o")) return std::filesystem::path(*named);
    // Only the last extension goes: designs/a.b.tpl gives a.b.html.
    return std::filesystem::path(options.positional.at(0)).stem().string() + ".html";
}

int runPage(const Command& command, Args args, const Streams& io) {
    const auto parsed = parseFor(command, args, io);
    if (!parsed) return parsed.status();
    std::string problem;
    if (parsed->has("-o") && !singleValue(*parsed, "-o", problem))
        return usageError(io.err, command.name, problem);
    const std::filesystem::path file(parsed->positional[0]);
    CliSession cli(io);
    if (!cli.readTemplate(file)) return ExitFailure;
    const std::filesystem::path target = pageOutput(*parsed);
    Session& s = *cli.session;
    const WebPageFacts facts{file.filename().string(), todayText(), std::string(ProgramVersion)};
    std::string page, why;
    if (!buildWebPage(s.tmpl, s.defaults, s.strings, facts, webRuntimeDirectory(programDirectory()),
                      page, why)) {
        cli.error("cannot make the page: " + why);
        return ExitFailure;
    }
    if (!cli.writeBytes(target, page)) return ExitFailure;
    return writeOutput(io.out, shownText(target.string()) + "\n", io.err) ? ExitOk : ExitFailure;
}

} // namespace appgen::cli
