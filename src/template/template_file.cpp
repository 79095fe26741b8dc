/*
 * Translates between an ApplicationTemplate in memory and the bytes of a template file. One list
 * of offsets, forEachFileBlock, drives both directions, so writing and reading cannot disagree
 * about where a block lies. Reading first sorts the file by its signature, then copies the blocks
 * its version holds and last applies the read mode. The signature is not in that list, and both
 * directions handle it separately.
 */
#include "template/template_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/dialogs.h"
#include "base/string_loader.h"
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
    // T is deduced as const for writing and as non-const for reading, which lets one list serve
    // both.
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
    // 4573 is also Version100FileSize: a file of version 100 ends exactly where this block starts.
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
        // `end` is compared with a block's start only. With end 3696 the lookups at 3093 are still
        // copied and the main menu at 3696 is not. The test against bytes.size() also keeps the
        // subtraction below from wrapping round.
        if (version < since || offset >= end || offset >= bytes.size()) return;
        // A block cut off by the end of the file is filled in part: of 4000 bytes, the block at
        // 3960 gets the last 40.
        const std::size_t n = std::min(sizeof member, bytes.size() - offset);
        std::memcpy(&member, bytes.data() + offset, n);
    });
}

void correctStartupOptions(UserMenu& menu) {
    // Delimiter codes 0 to 4 pass unchanged.
    if (static_cast<unsigned>(menu.fieldDelimiter) > 4) menu.fieldDelimiter = FieldDelimiter::Comma;
    // The accepted range is 1 to 99, so both 0 and 100 become 10.
    if (menu.commTimeout == 0 || menu.commTimeout > 99) menu.commTimeout = 10;
}

bool endsWithTemplateExtension(std::string_view path) {
    // Without this test the subtraction below would wrap round for a path of fewer than four
    // characters.
    if (path.size() < TemplateExtension.size()) return false;
    const auto tail = path.substr(path.size() - TemplateExtension.size());
    return std::equal(tail.begin(), tail.end(), TemplateExtension.begin(), [](char a, char b) {
        // Only the path's character is raised, since TemplateExtension is already in capitals. The
        // cast matters because toupper is undefined for negative char values.
        return std::toupper(static_cast<unsigned char>(a)) == b;
    });
}

} // namespace

FileFormat fileFormat(std::span<const char> bytes) {
    // The zero fill pads a file of fewer than nine bytes, so the view below can take nine
    // characters of any input, even an empty one.
    char signature[SignatureSize] = {};
    std::copy_n(bytes.begin(), std::min(bytes.size(), SignatureSize - 1), signature);
    const std::string_view nine(signature, SignatureSize - 1);
    if (nine == CurrentSignature) return {FileFormat::Kind::Family, CurrentVersion};
    if (nine == LegacySignature) return {FileFormat::Kind::OlderModel, 0};
    if (nine.substr(0, 6) == "K4xxRF") return {FileFormat::Kind::Family, formatVersion(nine)};
    return {};
}

bool readsAsCurrentFormat(std::span<const char> bytes) {
    const FileFormat format = fileFormat(bytes);
    return format.kind == FileFormat::Kind::Family && format.version >= FirstVersionWithWireless;
}

TemplateFileBytes templateFileBytes(const ApplicationTemplate& tmpl) {
    // Zeroed first, so that a byte no block covers has a fixed value in the file.
    TemplateFileBytes bytes{};
    std::memcpy(bytes.data(), tmpl.signature.bytes, SignatureSize);
    // The version argument is ignored because a written file holds every block.
    forEachFileBlock(tmpl, [&](std::size_t offset, const auto& member, int) {
        std::memcpy(bytes.data() + offset, &member, sizeof member);
    });
    return bytes;
}

bool readTemplateBytes(ApplicationTemplate& tmpl, std::span<const char> bytes, Dialogs& dialogs,
                       StringLoader& strings, ReadMode mode) {
    // The format is settled before the template is touched, so a refused file leaves it unchanged.
    const FileFormat format = fileFormat(bytes);
    switch (format.kind) {
    case FileFormat::Kind::Mismatch:
        dialogs.message(strings, StringId::Error, StringId::FormatMismatch,
                        MessageIcon::Exclamation, MessageButtons::Ok);
        return false;
    case FileFormat::Kind::OlderModel:
        if (dialogs.message(strings, StringId::Error, StringId::OpenLegacyQuestion,
                            MessageIcon::Exclamation, MessageButtons::YesNo) != Answer::Yes)
            return false;
        // Stopping at FirstMessageOffset leaves the messages and everything after them as the
        // caller set them.
        copyBlocks(tmpl, bytes, CurrentVersion, FirstMessageOffset);
        return true;
    case FileFormat::Kind::Family:
        break;
    }
    // copyBlocks skips the download-port menu and the terminal blocks for these versions, so their
    // values have to come from here.
    if (format.version <= 100) {
        for (std::size_t e = 0; e < 8; ++e)
            copyText(tmpl.messages.downloadPortMenu.entries[e].span(), OldDownloadPortTexts[e]);
        resetTerminalSettings(tmpl.terminal);
    }
    copyBlocks(tmpl, bytes, format.version, TemplateFileSize);
    if (mode == ReadMode::Open) {
        correctStartupOptions(tmpl.userMenu);
    } else if (readsAsCurrentFormat(bytes)) {
        // Cleared first so that nothing of the earlier signature stays behind if fewer than ten
        // bytes arrive. The tenth byte is copied too, although fileFormat looks at nine only.
        tmpl.signature.clear();
        std::copy_n(bytes.begin(), std::min(bytes.size(), SignatureSize), tmpl.signature.bytes);
    }
    return true;
}

std::string withTemplateExtension(std::string_view path) {
    std::string name(path);
    // "a.atf" stays as it is, while "a.txt" becomes "a.txt.ATF".
    if (!endsWithTemplateExtension(name)) name += TemplateExtension;
    return name;
}

} // namespace appgen
