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

// The bytes of a current-format file holding `tmpl` exactly as it is (no normalisation).
[[nodiscard]] TemplateFileBytes templateFileBytes(const ApplicationTemplate& tmpl);

// Reads a file's bytes into a template that the caller has reset: decides the format by the
// signature (asking before it converts the older model's file), copies the blocks the file
// holds and, unless `correctStartupOptions` is false, corrects the start-up options. A file
// that ends early leaves the rest as it was. Returns false when refused.
bool readTemplateBytes(ApplicationTemplate& tmpl, std::span<const char> bytes, Dialogs& dialogs,
                       StringLoader& strings, bool correctStartupOptions = true);

// The name a chosen file is saved under: ".ATF" appended unless it ends so in any case.
[[nodiscard]] std::string withTemplateExtension(std::string_view path);

} // namespace appgen
