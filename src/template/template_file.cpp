#include "template/template_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>

#include "shell/file_io.h"
#include "shell/dialogs.h"
#include "shell/preferences.h"
#include "shell/string_loader.h"
#include "shell/string_table.h"
#include "template/defaults.h"

namespace appgen {

namespace {

constexpr int CurrentVersion = 132;
constexpr int FirstVersionWithTerminal = 101;
constexpr int FirstVersionWithWireless = 130;
constexpr std::size_t FirstMessageOffset = 3696; // the older model's files end here

// Every block after the signature in file order: its offset, the member it fills and the
// first format version that holds it.
template <class T, class F>
void forEachFileBlock(T& t, F&& block) {
    auto& m = t.messages;
    block(std::size_t{10}, t.reservedWord, 0);
    block(std::size_t{12}, t.startFrom, 0);
    block(std::size_t{13}, t.barcode, 0);
    block(std::size_t{37}, t.userMenu, 0);
    block(std::size_t{258}, t.forms, 0);
    block(std::size_t{3093}, t.lookups, 0);
    block(std::size_t{3696}, m.mainMenu, 0);
    block(std::size_t{3728}, m.utilityMenu, 0);
    block(std::size_t{3896}, m.tcpipMenuFirst, 0);
    block(std::size_t{3960}, m.backlightMenu, 0);
    block(std::size_t{4044}, m.batteryInfo, 0);
    block(std::size_t{4108}, m.downloadSpeedMenu, 0);
    block(std::size_t{4213}, m.connectingMessages, 0);
    block(std::size_t{4277}, m.errorMessages, 0);
    block(std::size_t{4445}, m.miscMessages, 0);
    block(std::size_t{4573}, m.downloadPortMenu, FirstVersionWithTerminal);
    block(std::size_t{4741}, t.terminal.a, FirstVersionWithTerminal);
    block(std::size_t{4794}, t.terminal.b, FirstVersionWithTerminal);
    block(std::size_t{5114}, m.tcpipMenuLast, FirstVersionWithWireless);
    block(std::size_t{5178}, t.passDown, FirstVersionWithWireless);
    block(std::size_t{5338}, m.wireless, FirstVersionWithWireless);
}

// The download-port texts that files of version 100 and lower are given.
constexpr std::string_view OldDownloadPortTexts[8] = {
    "Download Program", "via:            ", "                ", "1.Cradle-IR     ",
    "2.IrDA          ", "                ", "[Enter]: select ", "[ ESC ]: cancel "};

// Copies the blocks a file of `version` holds, below `end`, as far as the bytes reach.
void copyBlocks(ApplicationTemplate& tmpl, std::span<const char> bytes, int version,
                std::size_t end) {
    forEachFileBlock(tmpl, [&](std::size_t offset, auto& member, int since) {
        if (version < since || offset >= end || offset >= bytes.size()) return;
        const std::size_t n = std::min(sizeof member, bytes.size() - offset);
        std::memcpy(&member, bytes.data() + offset, n);
    });
}

void correctStartupOptions(UserMenu& menu) {
    if (static_cast<unsigned>(menu.fieldDelimiter) > 4) menu.fieldDelimiter = FieldDelimiter::Comma;
    if (menu.commTimeout == 0 || menu.commTimeout > 99) menu.commTimeout = 10;
}

bool endsWithTemplateExtension(std::string_view path) {
    if (path.size() < TemplateExtension.size()) return false;
    const auto tail = path.substr(path.size() - TemplateExtension.size());
    return std::equal(tail.begin(), tail.end(), TemplateExtension.begin(), [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == b;
    });
}

FileFilter templateFilter() {
    // The filter texts are the built-in ones even while a language pack is active.
    return {std::string(builtinString(int(StringId::TemplateFilesFilter))),
            std::string(builtinString(int(StringId::TemplateFilesPattern)))};
}

void showError(TemplateFiles& files, std::string_view text) {
    const std::string caption(files.strings.loadString(StringId::Error, 1));
    files.dialogs.message(caption, text, MessageIcon::Exclamation, MessageButtons::Ok);
}

bool acceptPathLength(TemplateFiles& files, std::string_view path) {
    if (path.size() <= MaxPathLength) return true;
    showError(files, "The file name is too long: a path may have at most 255 characters.");
    return false;
}

} // namespace

TemplateFileBytes templateFileBytes(const ApplicationTemplate& tmpl) {
    TemplateFileBytes bytes{};
    std::memcpy(bytes.data(), tmpl.signature.bytes, SignatureSize);
    forEachFileBlock(tmpl, [&](std::size_t offset, const auto& member, int) {
        std::memcpy(bytes.data() + offset, &member, sizeof member);
    });
    return bytes;
}

int readTemplateBytes(ApplicationTemplate& tmpl, std::span<const char> bytes, Dialogs& dialogs,
                      StringLoader& strings, bool correctOptions) {
    char signature[SignatureSize] = {};
    std::copy_n(bytes.begin(), std::min(bytes.size(), SignatureSize - 1), signature);
    const std::string_view nine(signature, SignatureSize - 1);

    int version = 0;
    if (nine == tmpl.signature.view()) {
        version = CurrentVersion;
    } else if (nine == LegacySignature) {
        if (dialogs.message(strings, StringId::Error, StringId::OpenLegacyQuestion,
                            MessageIcon::Exclamation, MessageButtons::YesNo) != Answer::Yes)
            return 0;
        copyBlocks(tmpl, bytes, CurrentVersion, FirstMessageOffset);
        return 1;
    } else if (nine.substr(0, 6) == "K4xxRF") {
        version = formatVersion(nine);
        if (version <= 100) {
            for (std::size_t e = 0; e < 8; ++e)
                copyText(tmpl.messages.downloadPortMenu.entries[e].span(), OldDownloadPortTexts[e]);
            resetTerminalSettings(tmpl.terminal);
        }
    } else {
        dialogs.message(strings, StringId::Error, StringId::FormatMismatch,
                        MessageIcon::Exclamation, MessageButtons::Ok);
        return 0;
    }
    copyBlocks(tmpl, bytes, version, TemplateFileSize);
    if (correctOptions) correctStartupOptions(tmpl.userMenu);
    return 1;
}

int readTemplateFile(TemplateFiles& files) {
    std::error_code ec;
    const std::filesystem::path path(files.currentFile);
    if (!std::filesystem::is_regular_file(path, ec)) return 0;
    if (!std::ifstream(path, std::ios::binary)) return 0;
    const std::string bytes = readFilePrefix(path, TemplateFileSize);
    return readTemplateBytes(files.tmpl, bytes, files.dialogs, files.strings);
}

int writeTemplateFile(TemplateFiles& files, const std::filesystem::path& path) {
    normaliseTemplate(files.tmpl);
    const TemplateFileBytes bytes = templateFileBytes(files.tmpl);
    std::string reason;
    if (!writeFileAtomically(path, bytes, reason)) {
        showError(files, "Cannot save " + path.string() + ": " + reason +
                             ". Any file of that name is unchanged.");
        return 0;
    }
    if (files.preferences)
        addRecentFile(*files.preferences, files.currentFile, files.configDirectory);
    return 1;
}

int openTemplate(TemplateFiles& files) {
    FileQuestion question;
    question.filters = {templateFilter(),
                        {std::string(builtinString(int(StringId::AllFilesFilter))),
                         std::string(builtinString(int(StringId::AllFilesPattern)))}};
    if (files.preferences && files.preferences->autoPreload &&
        files.preferences->lastFile.view() != UnknownFile)
        question.initialName = files.preferences->lastFile.view();
    files.currentFile.clear();
    const auto chosen = files.dialogs.askOpenFile(question);
    if (!chosen) return 0;
    const std::string path = chosen->string();
    if (!acceptPathLength(files, path)) return 0;
    files.currentFile = path;
    return readTemplateFile(files);
}

int saveTemplate(TemplateFiles& files) {
    if (files.currentFile.empty()) return saveTemplateAs(files);
    return writeTemplateFile(files, files.currentFile);
}

int saveTemplateAs(TemplateFiles& files) {
    FileQuestion question;
    question.filters = {templateFilter()};
    question.defaultExtension = "ATF";
    const auto chosen = files.dialogs.askSaveFile(question);
    if (!chosen) return 0;
    const std::string path = withTemplateExtension(chosen->string());
    if (!acceptPathLength(files, path)) return 0;
    // A failed save leaves the template with the file it belonged to before.
    const std::string previous = files.currentFile;
    files.currentFile = path;
    if (saveTemplate(files) == 1) return 1;
    files.currentFile = previous;
    return 0;
}

std::string withTemplateExtension(std::string_view path) {
    std::string name(path);
    if (!endsWithTemplateExtension(name)) name += TemplateExtension;
    return name;
}

} // namespace appgen
