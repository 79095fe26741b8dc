#include "cli/design_commands.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cli/usage.h"
#include "shell/design_check.h"
#include "shell/design_report.h"
#include "template/template_diff.h"

namespace appgen::cli {

namespace {

bool writeText(std::FILE* stream, const std::string& text, std::FILE* err) {
    if (std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0)
        return true;
    std::fprintf(err, "appgen-cli: cannot write the output: %s\n", std::strerror(errno));
    return false;
}

} // namespace

int runCheck(Args args, const Streams& io) {
    constexpr std::string_view known[] = {"--json"};
    const auto parsed = parseFor(io, "check", args, known, 1, "FILE");
    if (!parsed) return ExitUsage;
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
    if (!writeText(io.out, out, io.err)) return ExitFailure;
    return hasErrors(findings) ? ExitFailure : ExitOk;
}

int runReport(Args args, const Streams& io) {
    std::vector<std::string_view> positional;
    std::optional<std::string_view> html;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--html") {
            if (i + 1 == args.size()) return usageError(io.err, "report", "--html needs a value");
            html = args[++i];
        } else if (args[i].size() > 2 && args[i].substr(0, 2) == "--") {
            return usageError(io.err, "report", "unknown option '" + std::string(args[i]) + "'");
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 1)
        return usageError(io.err, "report", argumentCountProblem("FILE", positional.size()));
    const std::string_view in = positional[0];
    CliSession cli(io);
    if (!cli.readTemplate(in)) return ExitFailure;
    const std::string title = std::filesystem::path(in).filename().string();
    Session& s = *cli.session;
    if (!html) {
        const std::string md = designReportMarkdown(s.tmpl, s.defaults, s.strings, title);
        return writeText(io.out, md, io.err) ? ExitOk : ExitFailure;
    }
    const std::string page = designReportHtml(s.tmpl, s.defaults, s.strings, title);
    return cli.writeBytes(std::filesystem::path(*html), page) ? ExitOk : ExitFailure;
}

// Exit statuses as diff(1) has them: 0 the same, 1 different, 2 trouble.
int runDiff(Args args, const Streams& io) {
    const auto parsed = parseFor(io, "diff", args, {}, 2, "A and B");
    if (!parsed) return ExitUsage;
    CliSession cli(io);
    // The files' own bytes, as dump shows them.
    if (!cli.readTemplate(parsed->positional[0], ReadMode::AsStored, true)) return ExitUsage;
    const ApplicationTemplate before = cli.session->tmpl;
    if (!cli.readTemplate(parsed->positional[1], ReadMode::AsStored, true)) return ExitUsage;
    const auto lines = templateDifferences(before, cli.session->tmpl);
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    if (!writeText(io.out, out, io.err)) return ExitUsage;
    return lines.empty() ? ExitOk : ExitFailure;
}

} // namespace appgen::cli
