#include "base/language_pack.h"

#include "base/file_io.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

namespace appgen {

namespace {

// The content as the text it is read as: it ends at its first zero byte.
std::string_view asText(std::string_view bytes) {
    // Without a zero byte, find gives npos, the largest size, so the minimum falls back to the
    // whole length.
    return bytes.substr(0, std::min(bytes.find('\0'), bytes.size()));
}

bool isLanguagePackFile(const std::filesystem::directory_entry& entry) {
    std::error_code ec;
    // The error code overload makes an entry that cannot be examined count as no pack instead of
    // throwing.
    if (!entry.is_regular_file(ec)) return false;
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".lng";
}

// A decimal id as the C library reads one: leading white space, an optional sign, digits up
// to the first other character. Values beyond the table come back as -1.
int parseId(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Checked after every digit, so value is at most 2199 before the next step and 21999 after
        // it; a long run of digits cannot overflow.
        if (value >= LanguageTableSize) return -1;
    }
    return negative && value != 0 ? -1 : static_cast<int>(value);
}

void storeEntry(LanguageTable& table, int id, std::string_view text) {
    if (id < 0 || id >= LanguageTableSize) return;
    // A line is cut at its line feed, so one from a CR LF file still ends in the carriage return.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    table.entries[static_cast<std::size_t>(id)].assign(text);
}

} // namespace

std::string_view packNameOf(std::string_view head) {
    const std::string_view text = asText(head.substr(0, std::min(head.size(), PackNameProbe)));
    return text.substr(0, std::min({text.find('\r'), text.size(), PackNameLimit}));
}

int recordLanguagePacks(LanguagePackList& list, std::span<const std::filesystem::path> files) {
    // Clearing first keeps packs of an earlier search out of the result, even when there are no
    // files.
    list = LanguagePackList{};
    if (files.empty()) return -1;
    for (const auto& file : files) {
        // This check keeps the index below within the array, since count is used as the next free
        // slot and then raised.
        if (list.count == static_cast<int>(MaxLanguagePacks)) break;
        const std::string head = readFilePrefix(file, PackNameProbe);
        const std::string_view name = packNameOf(head);
        if (name.empty()) break;
        auto& pack = list.packs[static_cast<std::size_t>(list.count++)];
        pack.name.assign(name);
        pack.path = file;
    }
    return list.count == 0 ? -1 : list.count;
}

int enumerateLanguagePacks(LanguagePackList& list,
                           std::span<const std::filesystem::path> directories) {
    std::vector<std::filesystem::path> files;
    std::vector<std::filesystem::path> searched;
    for (const auto& dir : directories) {
        std::error_code ec;
        const auto canonical = std::filesystem::weakly_canonical(dir, ec);
        // Comparing canonical paths keeps a directory given twice, perhaps in two spellings, from
        // listing its packs twice.
        if (std::find(searched.begin(), searched.end(), canonical) != searched.end()) continue;
        searched.push_back(canonical);
        // A directory that cannot be opened, or fails midway, ends its own loop only: files found
        // so far stay and the next directory is still searched.
        for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (isLanguagePackFile(*it)) files.push_back(it->path());
        }
    }
    return recordLanguagePacks(list, files);
}

// Walks the text with pos at the start of an id. For "English\r\n5=Open\r\n", pos starts at 9, the
// equals sign is at 10, and the text from 11 to the line feed at 16 is stored under 5 as "Open";
// pos becomes 17, the end.
void parseLanguagePack(LanguageTable& table, std::string_view content) {
    const std::string_view text =
        asText(content.substr(0, std::min(content.size(), PackFileLimit)));
    std::size_t pos = text.find('\n');
    if (pos == std::string_view::npos) return;
    ++pos;
    while (true) {
        while (pos < text.size() && text[pos] == '=')
            ++pos;
        if (pos >= text.size()) return;
        const std::size_t equals = text.find('=', pos);
        // With no equals sign left the length is huge, and substr cuts it to the rest of the text.
        const int id = parseId(text.substr(pos, equals - pos));
        if (equals == std::string_view::npos || equals + 1 >= text.size()) {
            storeEntry(table, id, {}); // the content ends after the id
            return;
        }
        pos = equals + 1;
        const std::size_t lineEnd = text.find('\n', pos);
        storeEntry(table, id, text.substr(pos, lineEnd - pos));
        if (lineEnd == std::string_view::npos) return;
        pos = lineEnd + 1;
    }
}

bool loadLanguagePack(LanguageState& state, std::string_view languageName, int count) {
    // The smaller count bounds the loop to recorded packs; a count of -1 skips it.
    const int known = std::min(count, state.packList.count);
    for (int i = 0; i < known; ++i) {
        const auto& pack = state.packList.packs[static_cast<std::size_t>(i)];
        if (pack.name.view() != languageName) continue;
        const std::string content = readFilePrefix(pack.path, PackFileLimit);
        // A match that yields no content ends the search and leaves the table as it was; a later
        // pack of the same name is not tried.
        if (content.empty()) return false;
        parseLanguagePack(state.table, content);
        return true;
    }
    return false;
}

void selectLanguage(LanguageState& state, std::span<const std::filesystem::path> directories,
                    std::string_view languageName) {
    state.languagePackCount = enumerateLanguagePacks(state.packList, directories);
    state.languageActive = state.languagePackCount > 0 &&
                           loadLanguagePack(state, languageName, state.languagePackCount);
}

// No value means that no pack is active, whereas an empty text means that the active pack has none
// for the id.
std::optional<std::string_view> packText(const LanguageState& state, int id) {
    if (!state.languageActive) return std::nullopt;
    if (id < 0 || id >= LanguageTableSize) return std::string_view{};
    return state.table.entries[static_cast<std::size_t>(id)].view();
}

std::string_view packTextOr(const LanguageState& state, int id, std::string_view builtin) {
    const auto text = packText(state, id);
    // With an active pack, an empty entry 150 stays empty but an empty entry 2005 gives builtin.
    // So does id 2200, which is beyond the table and comes back empty from packText.
    if (!text || (id >= FirstOwnTextId && text->empty())) return builtin;
    return *text;
}

std::string_view labelText(std::span<const PackLabel> labels, int control,
                           const LanguageState& language) {
    const auto it = std::find_if(labels.begin(), labels.end(),
                                 [control](const PackLabel& l) { return l.control == control; });
    if (it == labels.end()) return {};
    return packTextOr(language, it->packId, it->builtin);
}

std::string fillIn(std::string_view pattern, std::span<const std::string> values) {
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
            // A value is appended without being scanned, so a "%1" inside it stays as it is. "%1
            // of %2%" with "3" and "7" gives "3 of 7%"; with just those two values, "%3" is copied
            // unchanged.
            if (n < values.size()) {
                text += values[n];
                ++i;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}

namespace {

struct PackLanguage {
    std::string_view name; // lower case, as UTF-8
    std::string_view locale;
};

// The languages Qt has its own translations of, by the names a pack gives itself, in UTF-8
// and without their accents.
constexpr PackLanguage PackLanguages[] = {
    {"deutsch", "de"},
    {"german", "de"},
    {"fran\xc3\xa7"
     "ais",
     "fr"},
    {"francais", "fr"},
    {"french", "fr"},
    {"italiano", "it"},
    {"italian", "it"},
    {"espa\xc3\xb1"
     "ol",
     "es"},
    {"espanol", "es"},
    {"spanish", "es"},
    {"nederlands", "nl"},
    {"dutch", "nl"},
    {"portugu\xc3\xaas", "pt_PT"},
    {"portugues", "pt_PT"},
    {"portuguese", "pt_PT"},
    {"portugu\xc3\xaas (brasil)", "pt_BR"},
    {"polski", "pl"},
    {"polish", "pl"},
    {"dansk", "da"},
    {"danish", "da"},
    {"svenska", "sv"},
    {"swedish", "sv"},
    {"norsk", "nn"},
    {"suomi", "fi"},
    {"finnish", "fi"},
    {"\xc4\x8d"
     "e\xc5\xa1tina",
     "cs"},
    {"cestina", "cs"},
    {"czech", "cs"},
    {"magyar", "hu"},
    {"hungarian", "hu"},
    {"t\xc3\xbcrk\xc3\xa7"
     "e",
     "tr"},
    {"turkce", "tr"},
    {"turkish", "tr"},
    {"english", "en"},
    // A pack's name is bytes: the same names in Latin-1.
    {"fran\xe7"
     "ais",
     "fr"},
    {"espa\xf1"
     "ol",
     "es"},
    {"portugu\xea"
     "s",
     "pt_PT"},
    {"t\xfcrk\xe7"
     "e",
     "tr"},
};

} // namespace

std::string_view packLocale(std::string_view languageName) {
    std::string name;
    for (const char c : languageName)
        name += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    for (const PackLanguage& language : PackLanguages)
        if (language.name == name) return language.locale;
    return {};
}

} // namespace appgen
