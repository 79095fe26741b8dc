#include "cli/design_commands.h"

#include <filesystem>
#include <optional>
#include <string>

#include "cli/usage.h"
#include "shell/design_check.h"
#include "shell/design_report.h"
#include "template/template_diff.h"

namespace appgen::cli {

int runCheck(const Command& command, Args args, const Streams& io) {
    const auto parsed = parseFor(command, args, io);
    if (!parsed) return parsed.status();
    CliSession cli(io);
    if (!cli.readTemplate(parsed->positional[0])) return ExitFailure;
    const auto findings = checkDesign(cli.session->tmpl);
    std::string out;
    if (parsed->has("--json")) {
        out = findingsToJson(findings);
    } else {
        for (const Finding& f : findings)
            out += formatFinding(f) + "\n";
    }
    if (!writeOutput(io.out, out, io.err)) return ExitFailure;
    return hasErrors(findings) ? ExitFailure : ExitOk;
}

int runReport(const Command& command, Args args, const Streams& io) {
    const auto parsed = parseFor(command, args, io);
    if (!parsed) return parsed.status();
    const std::string_view in = parsed->positional[0];
    CliSession cli(io);
    // The last --html given counts.
    const std::optional<std::filesystem::path> html =
        parsed->has("--html")
            ? std::optional(std::filesystem::path(parsed->values.at("--html").back()))
            : std::nullopt;
    if (!cli.readTemplate(in)) return ExitFailure;
    const std::string title = std::filesystem::path(in).filename().string();
    Session& s = *cli.session;
    if (!html) {
        const std::string md = designReportMarkdown(s.tmpl, s.defaults, s.strings, title);
        return writeOutput(io.out, md, io.err) ? ExitOk : ExitFailure;
    }
    const std::string page = designReportHtml(s.tmpl, s.defaults, s.strings, title);
    if (*html == "-") return writeOutput(io.out, page, io.err) ? ExitOk : ExitFailure;
    return cli.writeBytes(*html, page) ? ExitOk : ExitFailure;
}

// Exit statuses as diff(1) has them: 0 the same, 1 different, 2 trouble. The simulator state
// (each form's current line, the menu's current item) changes whenever the design is tried,
// so it is listed apart and, without --all, does not make the files differ.
int runDiff(const Command& command, Args args, const Streams& io) {
    const auto parsed = parseFor(command, args, io);
    if (!parsed) return parsed.status();
    CliSession cli(io);
    // The files' own bytes, as dump shows them.
    // Either may be a pipe, as `<(git show HEAD:x.ATF)` gives.
    if (!cli.readTemplate(parsed->positional[0], ReadMode::AsStored, InputFrom::FileOrStream))
        return ExitUsage;
    const ApplicationTemplate before = cli.session->tmpl;
    if (!cli.readTemplate(parsed->positional[1], ReadMode::AsStored, InputFrom::FileOrStream))
        return ExitUsage;
    std::string design;
    std::string state;
    for (const std::string& line : templateDifferences(before, cli.session->tmpl)) {
        if (isSimulatorStateDifference(line))
            state += "  " + line + "\n";
        else
            design += line + "\n";
    }
    const std::string out = state.empty() ? design : design + "simulator state:\n" + state;
    if (!writeOutput(io.out, out, io.err)) return ExitUsage;
    const bool differ = !design.empty() || (parsed->has("--all") && !state.empty());
    return differ ? ExitFailure : ExitOk;
}

} // namespace appgen::cli
