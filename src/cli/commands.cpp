#include "cli/commands.h"

#include <cerrno>
#include <cstring>

#include "base/translatable_texts.h"
#include "cli/usage.h"
#include "download/download_image.h"
#include "download/download_progress.h"
#include "editor/barcode_page_model.h"
#include "editor/editor_sheet_model.h"
#include "editor/form_page_model.h"
#include "editor/line_properties_model.h"
#include "editor/lookup_page_model.h"
#include "editor/menu_page_model.h"
#include "editor/parameter_dialog_tables.h"
#include "editor/settings_page_model.h"
#include "editor/startup_page_model.h"
#include "shell/shell_texts.h"
#include "simulator/scan_dialog_model.h"
#include "template/template_json.h"

namespace appgen::cli {

bool writeOutput(std::FILE* stream, std::string_view bytes, std::FILE* err) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() &&
        std::fflush(stream) == 0)
        return true;
    std::fprintf(err, "appgen-cli: cannot write the output: %s\n", std::strerror(errno));
    return false;
}

std::optional<Options> parseFor(const Streams& io, std::string_view command, Args args,
                                std::span<const Flag> flags, std::size_t count,
                                std::string_view names) {
    std::string problem;
    auto parsed = parseOptions(args, flags, problem);
    if (parsed && parsed->positional.size() != count)
        problem = argumentCountProblem(names, parsed->positional.size());
    else if (parsed)
        return parsed;
    usageError(io.err, command, problem);
    return std::nullopt;
}

// Every window's table of the control texts a language pack replaces.
const std::span<const PackLabel> WindowLabels[] = {
    ShellLabels,
    PopupMenuLabels,
    CheckDesignLabels,
    PreferencesDialogLabels,
    PortListLabels,
    AboutBoxLabels,
    ProgressWindowLabels,
    EditorSheetLabels,
    FormPageLabels,
    LinePropertiesLabels,
    MenuPageLabels,
    LookupPageLabels,
    BarcodePageLabels,
    Code39DialogLabels,
    ItalianPharmacodeDialogLabels,
    FrenchPharmacodeDialogLabels,
    Industrial25DialogLabels,
    Interleaved25DialogLabels,
    Matrix25DialogLabels,
    CodabarDialogLabels,
    MsiDialogLabels,
    PlesseyDialogLabels,
    UpceDialogLabels,
    Ean8DialogLabels,
    Ean13DialogLabels,
    TelepenDialogLabels,
    Databar14DialogLabels,
    DatabarLimitedDialogLabels,
    DatabarExpandedDialogLabels,
    Gs1128DialogLabels,
    Gs1FormattingDialogLabels,
    SettingsPageLabels,
    StartupPageLabels,
    DownloadPhaseLabels,
    ScanDialogLabels,
};

int runStrings(Args args, const Streams& io) {
    if (!args.empty()) return usageError(io.err, "strings", "takes no arguments");
    const auto texts = translatableTexts(WindowLabels);
    return writeOutput(io.out, formatLanguagePack("English", texts), io.err) ? ExitOk : ExitFailure;
}

int runNew(Args args, const Streams& io) {
    const auto parsed = parseFor(io, "new", args, {}, 1, "OUT");
    if (!parsed) return ExitUsage;
    CliSession cli(io);
    return cli.writeTemplate(parsed->positional[0]) ? ExitOk : ExitFailure;
}

namespace {

// The commands that read IN as resave does, then write OUT from the template.
int readThenWrite(Args args, const Streams& io, std::string_view command, bool warnShort,
                  bool (*write)(CliSession&, const std::filesystem::path&)) {
    constexpr Flag known[] = {{"--legacy", false}};
    const auto parsed = parseFor(io, command, args, known, 2, "IN and OUT");
    if (!parsed) return ExitUsage;
    CliSession cli(io);
    cli.dialogs.answerYes = parsed->has("--legacy");
    if (!cli.readTemplate(parsed->positional[0], ReadMode::Open, warnShort)) return ExitFailure;
    return write(cli, parsed->positional[1]) ? ExitOk : ExitFailure;
}

} // namespace

int runResave(Args args, const Streams& io) {
    return readThenWrite(
        args, io, "resave", true,
        [](CliSession& cli, const std::filesystem::path& out) { return cli.writeTemplate(out); });
}

int runImage(Args args, const Streams& io) {
    return readThenWrite(
        args, io, "image", false, [](CliSession& cli, const std::filesystem::path& out) {
            const DownloadImage image = makeDownloadImage(cli.session->tmpl);
            const std::span<const char> bytes(reinterpret_cast<const char*>(image.bytes.data()),
                                              image.bytes.size());
            return cli.writeBytes(out, bytes);
        });
}

} // namespace appgen::cli

namespace appgen::cli {

int runDump(Args args, const Streams& io) {
    constexpr Flag known[] = {{"--legacy", false}, {"--state-apart", false}};
    const auto parsed = parseFor(io, "dump", args, known, 1, "IN");
    if (!parsed) return ExitUsage;
    CliSession cli(io);
    cli.dialogs.answerYes = parsed->has("--legacy");
    // The file's own bytes, uncorrected, so that build gives the same file back.
    if (!cli.readTemplate(parsed->positional[0], ReadMode::AsStored, true)) return ExitFailure;
    const ApplicationTemplate& tmpl = cli.session->tmpl;
    const std::string json =
        parsed->has("--state-apart") ? templateToJsonStateApart(tmpl) : templateToJson(tmpl);
    return writeOutput(io.out, json, io.err) ? ExitOk : ExitFailure;
}

int runBuild(Args args, const Streams& io) {
    const auto parsed = parseFor(io, "build", args, {}, 2, "IN.json and OUT");
    if (!parsed) return ExitUsage;
    const std::filesystem::path in(parsed->positional[0]);
    CliSession cli(io);
    std::string json;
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
    const TemplateFileBytes bytes = templateFileBytes(cli.session->tmpl);
    return cli.writeBytes(parsed->positional[1], bytes) ? ExitOk : ExitFailure;
}

} // namespace appgen::cli
