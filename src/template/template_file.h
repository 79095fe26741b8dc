// Application template files (".ATF"): the signature, then the template's blocks at fixed
// offsets. Older versions of the family are shorter; the older model's files hold only the
// first six blocks. Only the current format is written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "template/application_template.h"

namespace appgen {

class Dialogs;
class StringLoader;

inline constexpr std::size_t TemplateFileSize = 10338;
inline constexpr std::size_t Version100FileSize = 4573; // versions 100 and lower end here
inline constexpr std::size_t Version129FileSize = 5114; // versions 101 to 129 end here
inline constexpr std::size_t LegacyFileSize = 10 + 3686;
inline constexpr std::size_t SignatureSize = 10;
inline constexpr std::string_view LegacySignature = "K300RF100";
inline constexpr std::string_view TemplateExtension = ".ATF";
inline constexpr std::size_t MaxPathLength = 255;         // what the file name fields hold
inline constexpr std::string_view UnknownFile = "Unknow"; // a file name field naming no file

using TemplateFileBytes = std::array<char, TemplateFileSize>;

// What the reader takes a file for, by the nine characters of its signature.
struct FileFormat {
    enum class Kind : std::uint8_t {
        Family,     // the template's own signature, or "K4xxRF" and a version
        OlderModel, // the older terminal model's file, converted on request
        Mismatch,   // refused
    };
    Kind kind = Kind::Mismatch;
    int version = 0; // of a Family file: the version whose blocks are read
};
[[nodiscard]] FileFormat fileFormat(std::span<const char> bytes);

// A file of this signature is read with all its blocks, as the current format is (version
// 130 and later hold every block).
[[nodiscard]] bool readsAsCurrentFormat(std::span<const char> bytes);

// How a file's bytes are taken. Open: the start-up options corrected and the template's own
// signature kept, so that a save writes the current format. AsStored: no corrections, and
// the file's ten signature bytes kept when it reads as the current format, so that the
// template gives back the same bytes.
enum class ReadMode : std::uint8_t { Open, AsStored };

// The bytes of a current-format file holding `tmpl` exactly as it is (no normalisation).
[[nodiscard]] TemplateFileBytes templateFileBytes(const ApplicationTemplate& tmpl);

// Reads a file's bytes into a template that the caller has reset: decides the format by the
// signature (asking before it converts the older model's file) and copies the blocks the
// file holds, as `mode` says. A file that ends early leaves the rest as it was. Returns
// false when refused.
bool readTemplateBytes(ApplicationTemplate& tmpl, std::span<const char> bytes, Dialogs& dialogs,
                       StringLoader& strings, ReadMode mode = ReadMode::Open);

// The name a chosen file is saved under: ".ATF" appended unless it ends so in any case.
[[nodiscard]] std::string withTemplateExtension(std::string_view path);

} // namespace appgen
