// The try-it page: one HTML file that holds the pictured terminal running the design (the
// terminal's core built for WebAssembly), the PC keyboard's keys, and the design's report.
// It fetches nothing, so it opens from a mail attachment or a file:// address.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "template/application_template.h"

namespace appgen {

class StringLoader;
struct DefaultMessageTables;

// What the page is made of, installed under share/appgen/web: the core (its script and its
// WebAssembly module), the page's skeleton, script and styles, and the pictures of the
// terminal.
inline constexpr std::string_view WebCoreFile = "appgen_core.js";
inline constexpr std::string_view WebCoreModuleFile = "appgen_core.wasm";
inline constexpr std::string_view WebRuntimeFiles[] = {
    "page.html", "page.js", "page.css", "artwork.json", WebCoreFile, WebCoreModuleFile};

// The build stores the policy's hash of each fixed script beside it (NAME.sha256, the digest
// in base64), so that making a page does not hash them again.
inline constexpr std::string_view WebScriptHashSuffix = ".sha256";

// The policy's hash ('sha256-' and this) of a script as the page holds it.
[[nodiscard]] std::string webScriptHash(std::string_view script);

// The installed runtime folder for a program in `programDirectory` (empty without one).
[[nodiscard]] std::filesystem::path
webRuntimeDirectory(const std::filesystem::path& programDirectory);

struct WebPageFacts {
    std::string fileName; // the design's file, as the page names it ("count.ATF")
    std::string date;     // the day the page is made, YYYY-MM-DD
    std::string version;  // of the program that made it
};

// The page for `tmpl`, from the runtime files in `runtime`. False, with the reason in `why`
// (which files are missing, and what builds them), when the runtime is not complete.
[[nodiscard]] bool buildWebPage(const ApplicationTemplate& tmpl,
                                const DefaultMessageTables& defaults, StringLoader& strings,
                                const WebPageFacts& facts, const std::filesystem::path& runtime,
                                std::string& page, std::string& why);

// Today's local date, YYYY-MM-DD: the day a page is made.
[[nodiscard]] std::string todayText();

// The name the page shows for the application: the user menu's caption when it has one,
// else the file's name without its extension; as UTF-8, its controls as \xNN (shownText).
[[nodiscard]] std::string applicationName(const ApplicationTemplate& tmpl,
                                          std::string_view fileName);

// Helpers of the page, exposed for their tests.
[[nodiscard]] std::string base64(std::string_view bytes);
[[nodiscard]] std::string sha256Base64(std::string_view bytes);

} // namespace appgen
