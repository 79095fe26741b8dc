#include "shell/web_page.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <ctime>
#include <map>

#include "base/file_io.h"
#include "base/json.h"
#include "base/shown_text.h"
#include "shell/design_report.h"
#include "template/template_file.h"

namespace appgen {

namespace {

// A runtime file is small; anything far larger is not one of ours.
constexpr std::size_t MaxRuntimeFileSize = 8 * 1024 * 1024;

// Text inside a <script> element ends at the first "</script": no script or JSON of ours may
// hold one, whatever the design's texts are.
std::string scriptSafe(std::string text) {
    // Inside a script string or JSON string "<\/" reads the same as "</", so "</script" becomes
    // "<\/script" without a change of meaning. The step of 3 passes over the three characters just
    // written.
    for (std::size_t at = 0; (at = text.find("</", at)) != std::string::npos; at += 3)
        text.replace(at, 2, "<\\/");
    return text;
}

// JSON whose '<' are escapes, so that it can stand inside a <script> element.
std::string jsonForScript(const JsonValue& value) {
    // In JSON a '<' can stand only inside a string, where the escape is allowed. A raw line break
    // can stand only outside strings, so dropping it loses nothing but layout.
    std::string out;
    for (const char c : printJson(value)) {
        if (c == '<')
            out += "\\u003c";
        else if (c != '\n')
            out += c;
    }
    return out;
}

// The data block with the core's WebAssembly module as its last member "core", in base64,
// which the page's script compiles as soon as it starts. The module is large and base64 needs
// no escapes, so it goes in as it is rather than through the JSON printer.
std::string withCoreModule(std::string json, std::string_view module) {
    json.pop_back(); // the object's closing brace
    json += ", \"core\": \"";
    json += base64(module);
    json += "\"}";
    return json;
}

// Replaces each @NAME@ of the skeleton once, in one pass, so that nothing inserted is read
// again as a placeholder.
bool fillSkeleton(std::string_view skeleton, const std::map<std::string, std::string>& values,
                  std::string& page, std::string& why) {
    page.clear();
    std::size_t at = 0;
    while (at < skeleton.size()) {
        const std::size_t open = skeleton.find('@', at);
        if (open == std::string_view::npos) break;
        const std::size_t close = skeleton.find('@', open + 1);
        if (close == std::string_view::npos) break;
        const std::string name(skeleton.substr(open + 1, close - open - 1));
        const auto value = values.find(name);
        // In "a@b@DATE@" the first pair encloses "b", which is no known name: "a@b" is copied and
        // the search goes on from the second '@', which then opens @DATE@. Skipping past both
        // would lose that placeholder.
        if (value == values.end()) {
            // Not a placeholder: keep the first '@' and look again from the second.
            page.append(skeleton.substr(at, close - at));
            at = close;
            continue;
        }
        page.append(skeleton.substr(at, open - at));
        page.append(value->second);
        at = close + 1;
    }
    // After a placeholder at the very end, `at` equals the skeleton's size, which substr accepts
    // and answers with nothing.
    page.append(skeleton.substr(at));
    // A value without a place would be left out silently, so this counts as a failure. The
    // skeleton is searched rather than the page, because inserted text might hold the same
    // characters. On failure `page` is already filled and must not be used.
    for (const auto& [name, value] : values)
        if (skeleton.find("@" + name + "@") == std::string_view::npos) {
            why = "page.html lacks @" + name + "@";
            return false;
        }
    return true;
}

// A stored hash is the 44 characters of a SHA-256 digest in base64, and a line end at most.
bool isStoredHash(std::string_view text) {
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (text.size() != 44 || text.back() != '=') return false;
    return std::all_of(text.begin(), text.end() - 1, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/';
    });
}

// The hash the build stored beside a fixed script, else the script's hash now.
std::string fixedScriptHash(const std::filesystem::path& runtime, std::string_view name,
                            const std::string& script) {
    std::string stored, reason;
    if (readRegularFile(runtime / (std::string(name) + std::string(WebScriptHashSuffix)), 64,
                        stored, reason) &&
        isStoredHash(stored))
        return stored.substr(0, 44);
    return sha256Base64(script);
}

} // namespace

std::string webScriptHash(std::string_view script) {
    return sha256Base64(scriptSafe(std::string(script)));
}

// Only the path's text is joined and tidied; the disk is not looked at, so the folder need not
// exist. An empty result makes buildWebPage report the runtime as missing.
std::filesystem::path webRuntimeDirectory(const std::filesystem::path& programDirectory) {
    if (programDirectory.empty()) return {};
    return (programDirectory / APPGEN_WEB_FROM_PROGRAM).lexically_normal();
}

std::string todayText() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    // Ten characters and the closing zero fit. The text stays empty if the local time cannot be
    // had.
    char text[16] = "";
    if (local) std::strftime(text, sizeof text, "%Y-%m-%d", local);
    return text;
}

std::string applicationName(const ApplicationTemplate& tmpl, std::string_view fileName) {
    const UserMenu& menu = tmpl.userMenu;
    if (menu.hasCaption) {
        std::string caption(menu.caption.view());
        const auto first = caption.find_first_not_of(' ');
        if (first != std::string::npos) {
            caption.erase(0, first);
            caption.erase(caption.find_last_not_of(' ') + 1);
            return shownText(caption, TextBytes::Latin1);
        }
    }
    return shownText(std::filesystem::path(std::string(fileName)).stem().string());
}

std::string base64(std::string_view bytes) {
    static constexpr char Digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Written in place, four digits for every three bytes: a page's large parts go through
    // here each time one is made.
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    char* digit = out.data();
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3, digit += 4) {
        const std::uint32_t v =
            std::uint32_t(in[i]) << 16 | std::uint32_t(in[i + 1]) << 8 | in[i + 2];
        digit[0] = Digits[v >> 18];
        digit[1] = Digits[(v >> 12) & 0x3F];
        digit[2] = Digits[(v >> 6) & 0x3F];
        digit[3] = Digits[v & 0x3F];
    }
    if (i < size) { // one or two bytes left, padded with '='
        const std::uint32_t v =
            std::uint32_t(in[i]) << 16 | (i + 1 < size ? std::uint32_t(in[i + 1]) << 8 : 0u);
        digit[0] = Digits[v >> 18];
        digit[1] = Digits[(v >> 12) & 0x3F];
        if (i + 1 < size) digit[2] = Digits[(v >> 6) & 0x3F];
    }
    return out;
}

// Standard SHA-256, returned as base64 of the 32 raw digest bytes, which makes 44 characters. This
// is the form a content policy expects after "sha256-".
std::string sha256Base64(std::string_view bytes) {
    static constexpr std::array<std::uint32_t, 64> K{
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
        0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
        0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
        0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
        0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
        0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
        0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
        0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
        0xc67178f2};
    std::array<std::uint32_t, 8> h{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::string message(bytes);
    const std::uint64_t bits = std::uint64_t(bytes.size()) * 8;
    message += char(0x80);
    // Padding stops at 56 of 64 to leave eight bytes for the length. A 3-byte text gets 0x80 and
    // 52 zeros and fills one block; a 56-byte text has no room left and runs to 120, hence two
    // blocks.
    while (message.size() % 64 != 56)
        message += char(0);
    // The length counts the bits of the text before padding, highest byte first: 24 for three
    // bytes.
    for (int i = 7; i >= 0; --i)
        message += char((bits >> (8 * i)) & 0xFF);
    // `n` must be 1 to 31, as a shift by 32 would be undefined; the amounts used below lie between
    // 2 and 25.
    const auto rotr = [](std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };
    for (std::size_t block = 0; block < message.size(); block += 64) {
        std::array<std::uint32_t, 64> w{};
        for (std::size_t i = 0; i < 16; ++i)
            for (std::size_t k = 0; k < 4; ++k)
                w[i] = w[i] << 8 | static_cast<unsigned char>(message[block + 4 * i + k]);
        // Each word needs the one two places before it, so they are made in rising order. The sums
        // wrap at 32 bits, as the algorithm requires.
        for (std::size_t i = 16; i < 64; ++i) {
            const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        // This binds to a copy: `h` must keep the values from before the block, which are added
        // back after the 64 rounds.
        auto [a, b, c, d, e, f, g, hh] = h;
        for (std::size_t i = 0; i < 64; ++i) {
            const std::uint32_t s1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
            const std::uint32_t ch = (e & f) ^ (~e & g);
            const std::uint32_t t1 = hh + s1 + ch + K[i] + w[i];
            const std::uint32_t s0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
            const std::uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
            const std::uint32_t t2 = s0 + maj;
            // Moved from the last to the first, so that each takes its neighbour's value before
            // that is overwritten; t1 and t2 were computed from the old values.
            hh = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        const std::array<std::uint32_t, 8> add{a, b, c, d, e, f, g, hh};
        for (std::size_t i = 0; i < 8; ++i)
            h[i] += add[i];
    }
    std::string digest;
    for (const std::uint32_t v : h)
        for (int i = 3; i >= 0; --i)
            digest += char((v >> (8 * i)) & 0xFF);
    return base64(digest);
}

bool buildWebPage(const ApplicationTemplate& tmpl, const DefaultMessageTables& defaults,
                  StringLoader& strings, const WebPageFacts& facts,
                  const std::filesystem::path& runtime, std::string& page, std::string& why) {
    std::map<std::string, std::string, std::less<>> files;
    std::vector<std::string> missing;
    for (const std::string_view name : WebRuntimeFiles) {
        std::string bytes, reason;
        if (runtime.empty() || !readRegularFile(runtime / name, MaxRuntimeFileSize, bytes, reason))
            missing.emplace_back(name);
        else
            files.emplace(std::string(name), std::move(bytes));
    }
    if (!missing.empty()) {
        std::string list;
        for (const std::string& name : missing)
            list += (list.empty() ? "" : ", ") + name;
        const std::string where = runtime.empty() ? "the web runtime" : runtime.string();
        why = "the web page's runtime is missing (" + list + " in " + where + ")";
        if (files.find(WebCoreFile) == files.end() || files.find(WebCoreModuleFile) == files.end())
            why += ": the terminal's core for the browser is built by a build with "
                   "Emscripten (em++, the Debian package emscripten)";
        return false;
    }

    const std::string name = applicationName(tmpl, facts.fileName);
    const TemplateFileBytes bytes = templateFileBytes(tmpl);
    JsonValue data = JsonValue::object();
    data.add("template", JsonValue::string(base64({bytes.data(), bytes.size()})));
    data.add("name", JsonValue::string(name));
    data.add("file", JsonValue::string(facts.fileName));
    data.add("date", JsonValue::string(facts.date));

    const std::string core = scriptSafe(files.at(std::string(WebCoreFile)));
    const std::string script = scriptSafe(files.at("page.js"));
    // Only the page's own two scripts run, and nothing is loaded but its data: pictures: a text
    // of the design that slipped through as markup still could not run or load anything.
    const std::string policy = "default-src 'none'; script-src 'sha256-" +
                               fixedScriptHash(runtime, WebCoreFile, core) + "' 'sha256-" +
                               fixedScriptHash(runtime, "page.js", script) +
                               "' 'wasm-unsafe-eval'; style-src 'unsafe-inline'; "
                               "img-src data:; frame-src 'self'; form-action 'none'; "
                               "base-uri 'none'";
    const std::string report = designReportHtml(tmpl, defaults, strings, facts.fileName);

    const std::map<std::string, std::string> values{
        {"POLICY", policy},
        {"VERSION", htmlEscape(facts.version)},
        {"TITLE", htmlEscape("Application " + name)},
        {"FILE", htmlEscape(shownText(facts.fileName))},
        {"DATE", htmlEscape(facts.date)},
        {"STYLE", files.at("page.css")},
        {"REPORT", htmlEscape(report)},
        {"DATA", withCoreModule(jsonForScript(data), files.at(std::string(WebCoreModuleFile)))},
        {"ARTWORK", scriptSafe(files.at("artwork.json"))},
        {"CORE", core},
        {"SCRIPT", script},
    };
    return fillSkeleton(files.at("page.html"), values, page, why);
}

} // namespace appgen
