/*
 * Runs the commands that create, convert or print template files, with the parsing and output
 * steps that other commands use too. A handler first calls parseFor and returns its status at once
 * when there are no options; one that needs a template then has a CliSession hold it, and the
 * result goes out through writeOutput, writeBytes or writeTemplate. Where there is an input, it is
 * read and accepted before the output is touched.
 */
#include "cli/commands.h"

#include <cerrno>
#include <cstring>

#include "base/shown_text.h"
#include "base/translatable_texts.h"
#include "cli/usage.h"
#include "download/download_image.h"
#include "shell/label_tables.h"
#include "template/template_json.h"

namespace appgen::cli {

// The stream may be buffered, so a full disk can show up as late as the flush; testing fwrite
// alone could report success for short output. Empty bytes succeed, as 0 written equals 0 asked.
bool writeOutput(std::FILE* stream, std::string_view bytes, std::FILE* err) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() &&
        std::fflush(stream) == 0)
        return true;
    std::fprintf(err, "appgen-cli: cannot write the output: %s\n", std::strerror(errno));
    return false;
}

Parsed parseFor(const Command& command, Args args, const Streams& io) {
    std::string problem;
    auto parsed = parseOptions(args, command.flags, problem);
    if (parsed) problem = argumentCountProblem(command, parsed->positional.size());
    // Tests problem, not parsed, so parseOptions must give a reason whenever it gives no options:
    // *parsed is read right after this.
    if (!problem.empty()) return Parsed(usageError(io.err, command.name, problem));
    problem = sameFileProblem(command, *parsed);
    if (problem.empty()) return std::move(*parsed);
    std::fprintf(io.err, "appgen-cli: %s\n", shownText(problem).c_str());
    // The line itself was well formed, so this is a failure (1) and not bad usage (2).
    return Parsed(ExitFailure);
}

int runStrings(const Command& command, Args args, const Streams& io) {
    if (const auto parsed = parseFor(command, args, io); !parsed) return parsed.status();
    return writeOutput(io.out, formatLanguagePack("English", everyTranslatableText()), io.err)
               ? ExitOk
               : ExitFailure;
}

int runNew(const Command& command, Args args, const Streams& io) {
    const auto parsed = parseFor(command, args, io);
    if (!parsed) return parsed.status();
    CliSession cli(io);
    return cli.writeTemplate(parsed->positional[0]) ? ExitOk : ExitFailure;
}

namespace {

// The commands that read IN as resave does, then write OUT from the template.
int readThenWrite(const Command& command, Args args, const Streams& io,
                  bool (*write)(CliSession&, const std::filesystem::path&)) {
    const auto parsed = parseFor(command, args, io);
    if (!parsed) return parsed.status();
    CliSession cli(io);
    // Set before the read, because readTemplate passes these dialogs on for its questions; without
    // --legacy they answer No or Cancel.
    cli.dialogs.answerYes = parsed->has("--legacy");
    const std::filesystem::path in(parsed->positional[0]), out(parsed->positional[1]);
    if (!cli.readTemplate(in)) return ExitFailure;
    return write(cli, out) ? ExitOk : ExitFailure;
}

} // namespace

int runResave(const Command& command, Args args, const Streams& io) {
    return readThenWrite(command, args, io, [](CliSession& cli, const std::filesystem::path& out) {
        return cli.writeTemplate(out);
    });
}

int runImage(const Command& command, Args args, const Streams& io) {
    return readThenWrite(command, args, io, [](CliSession& cli, const std::filesystem::path& out) {
        // Must outlive bytes, which is a view of its storage.
        const DownloadImage image = makeDownloadImage(cli.session->tmpl);
        const std::span<const char> bytes(reinterpret_cast<const char*>(image.bytes.data()),
                                          image.bytes.size());
        // "-" is standard output, a pipe included.
        if (out == "-")
            return writeOutput(cli.io.out, std::string_view(bytes.data(), bytes.size()),
                               cli.io.err);
        return cli.writeBytes(out, bytes);
    });
}

} // namespace appgen::cli

namespace appgen::cli {

int runDump(const Command& command, Args args, const Streams& io) {
    const auto parsed = parseFor(command, args, io);
    if (!parsed) return parsed.status();
    CliSession cli(io);
    cli.dialogs.answerYes = parsed->has("--legacy");
    // The file's own bytes, uncorrected, so that build gives the same file back.
    // git's textconv and scripts may hand the file over on a pipe.
    if (!cli.readTemplate(parsed->positional[0], ReadMode::AsStored, InputFrom::FileOrStream))
        return ExitFailure;
    const ApplicationTemplate& tmpl = cli.session->tmpl;
    const std::string json =
        parsed->has("--state-apart") ? templateToJsonStateApart(tmpl) : templateToJson(tmpl);
    return writeOutput(io.out, json, io.err) ? ExitOk : ExitFailure;
}

int runBuild(const Command& command, Args args, const Streams& io) {
    const auto parsed = parseFor(command, args, io);
    if (!parsed) return parsed.status();
    const std::filesystem::path in(parsed->positional[0]);
    CliSession cli(io);
    std::string json;
    // One byte beyond the maximum tells a file that fits from one cut off. If the maximum were
    // 100, a file of 100 bytes would give 100 and pass, while one of 5000 would give 101 and be
    // refused below.
    if (!cli.readInput(in, MaxTemplateJsonSize + 1, json)) return ExitFailure;
    if (json.size() > MaxTemplateJsonSize) {
        cli.error(in.string() + ": too large for a template");
        return ExitFailure;
    }
    std::string error;
    if (!templateFromJson(json, cli.session->tmpl, error)) {
        cli.error(in.string() + ": " + error);
        return ExitFailure;
    }
    // Not writeTemplate, which normalises first: the template goes out as the JSON set it, so that
    // a dump builds back into the same file.
    const TemplateFileBytes bytes = templateFileBytes(cli.session->tmpl);
    return cli.writeBytes(parsed->positional[1], bytes) ? ExitOk : ExitFailure;
}

} // namespace appgen::cli
