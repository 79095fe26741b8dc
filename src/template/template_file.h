// Application template files (".ATF"): the signature, then the template's blocks at fixed
// offsets. Older versions of the family are shorter; the older model's files hold only the
// first six blocks. Only the current format is written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "template/application_template.h"

namespace appgen {

class Dialogs;
class StringLoader;
struct Preferences;

inline constexpr std::size_t TemplateFileSize = 10338;
inline constexpr std::size_t Version100FileSize = 4573; // versions 100 and lower end here
inline constexpr std::size_t Version129FileSize = 5114; // versions 101 to 129 end here
inline constexpr std::size_t LegacyFileSize = 10 + 3686;
inline constexpr std::size_t SignatureSize = 10;
inline constexpr std::string_view LegacySignature = "K300RF100";
inline constexpr std::string_view TemplateExtension = ".ATF";
inline constexpr std::size_t MaxPathLength = 255; // what the file name fields hold

using TemplateFileBytes = std::array<char, TemplateFileSize>;

// What the file commands work on: the one template, the name of its file, the preferences
// that learn of every saved file, and the user.
struct TemplateFiles {
    ApplicationTemplate& tmpl;
    std::string& currentFile;
    Preferences* preferences;               // null: saving records no recent file
    std::filesystem::path configDirectory;  // where the preferences file lives
    Dialogs& dialogs;
    StringLoader& strings;
};

// The bytes of a current-format file holding `tmpl` exactly as it is (no normalisation).
[[nodiscard]] TemplateFileBytes templateFileBytes(const ApplicationTemplate& tmpl);

// Reads a file's bytes into a template that the caller has reset: decides the format by the
// signature (asking before it converts the older model's file), copies the blocks the file
// holds and, unless `correctStartupOptions` is false, corrects the start-up options. A file
// that ends early leaves the rest as it was. Returns 1 on success, 0 when refused.
int readTemplateBytes(ApplicationTemplate& tmpl, std::span<const char> bytes, Dialogs& dialogs,
                      StringLoader& strings, bool correctStartupOptions = true);

// Reads `currentFile` into the template; 0 without a message when it cannot be opened.
int readTemplateFile(TemplateFiles& files);

// Normalises the template and writes it to `path` without ever losing the previous file; a
// failure is shown in an "Error" box and returns 0. Success records the file as the most
// recent one and returns 1.
int writeTemplateFile(TemplateFiles& files, const std::filesystem::path& path);

// The Open, Save and Save As commands; each returns 1 on success and 0 otherwise (the user
// cancelled, the file was refused or could not be written).
int openTemplate(TemplateFiles& files);
int saveTemplate(TemplateFiles& files);
int saveTemplateAs(TemplateFiles& files);

// The name a chosen file is saved under: ".ATF" appended unless it ends so in any case.
[[nodiscard]] std::string withTemplateExtension(std::string_view path);

} // namespace appgen
