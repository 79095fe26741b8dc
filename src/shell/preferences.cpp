#include "shell/preferences.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <system_error>

#include "base/file_io.h"
#include "base/file_lock.h"
#include "base/system_clock.h"

namespace appgen {

namespace {

constexpr char FieldEnd = '\r';
constexpr std::string_view BuiltinLanguage = "0";

// The longest the seven fixed fields can get, each with its carriage return: "%d" of a u8 is
// at most 3 characters, of an int at most 11.
constexpr std::size_t MaxFixedFieldsSize =
    (Text<256>::Capacity + 1) + 4 * (3 + 1) + (11 + 1) + (Text<41>::Capacity + 1);
static_assert(MaxFixedFieldsSize <= PreferencesBufferSize,
              "only recent files may have to make room in the buffer");

// Hands out the fields between carriage returns; a run of them is one separator, so no field
// is ever empty.
class FieldReader {
  public:
    explicit FieldReader(std::string_view text) : m_text(text) {}

    [[nodiscard]] bool next(std::string_view& field) {
        const std::size_t start = m_text.find_first_not_of(FieldEnd, m_pos);
        if (start == std::string_view::npos) return false;
        const std::size_t end = std::min(m_text.find(FieldEnd, start), m_text.size());
        field = m_text.substr(start, end - start);
        m_pos = end;
        return true;
    }

  private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// The digit value of a field's first character, when it is a digit below `count`; otherwise
// the default.
std::uint8_t digitValue(std::string_view field, unsigned count, std::uint8_t fallback = 0) {
    const unsigned value = static_cast<unsigned char>(field.front()) - 48u;
    return value < count ? static_cast<std::uint8_t>(value) : fallback;
}

// The decimal number at the start of a field, read the way atoi does: leading white space, an
// optional sign, the digits up to the first other character; no digits give 0. A number beyond
// the range of int saturates instead of overflowing.
int leadingNumber(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i])))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    constexpr long long Limit = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        value = std::min(value * 10 + (field[i] - '0'), Limit);
    if (negative) return static_cast<int>(-value);
    return static_cast<int>(std::min<long long>(value, INT_MAX));
}

// An empty text would vanish when read back, because empty fields do not exist, and shift
// every later field by one; each is written as the value that means the same.
std::string_view nonEmpty(std::string_view text, std::string_view meaningTheSame) {
    return text.empty() ? meaningTheSame : text;
}

void appendField(std::string& out, std::string_view text) {
    out += text;
    out += FieldEnd;
}

} // namespace

void parsePreferences(Preferences& prefs, std::string_view content) {
    // The buffer holds 1300 bytes of the file; its text ends at the first zero byte.
    std::string_view text = content.substr(0, std::min(content.size(), PreferencesBufferSize));
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    FieldReader fields(text);
    std::string_view field;

    prefs.lastFile.assign(fields.next(field) ? field : UnknownFile);
    prefs.downloadVia =
        DownloadVia(fields.next(field) ? digitValue(field, unsigned(DownloadVia::Count)) : 0);
    prefs.comPort = fields.next(field) ? leadingNumber(field) : 1;
    if (prefs.comPort < 1 || prefs.comPort > MaxComPort) prefs.comPort = 1;
    prefs.baudIndex = fields.next(field) ? digitValue(field, BaudIndexCount) : 0;
    prefs.autoPreload = fields.next(field) ? digitValue(field, 2) : 0;
    prefs.alwaysOnTop = fields.next(field) ? digitValue(field, 2) : 0;
    if (fields.next(field)) prefs.languageName.assign(field);

    prefs.recentCount = 0;
    for (auto& recent : prefs.recentFiles)
        recent.clear();
    while (prefs.recentCount < MaxRecentFiles && fields.next(field))
        prefs.recentFiles[static_cast<std::size_t>(prefs.recentCount++)].assign(field);
}

std::string formatPreferences(const Preferences& prefs) {
    std::string out;
    out.reserve(PreferencesBufferSize);
    const std::string_view last = prefs.lastFile.view();
    appendField(out, last.find(FieldEnd) == std::string_view::npos ? nonEmpty(last, UnknownFile)
                                                                   : UnknownFile);
    for (const int number : {int(prefs.downloadVia), prefs.comPort, int{prefs.baudIndex},
                             int{prefs.autoPreload}, int{prefs.alwaysOnTop}})
        appendField(out, std::to_string(number));
    appendField(out, nonEmpty(prefs.languageName.view(), BuiltinLanguage));

    // Only very long paths overflow the buffer: the oldest entries that do not fit whole are
    // dropped, so every field read back is one that was written.
    const int count = std::clamp(prefs.recentCount, 0, MaxRecentFiles);
    for (int i = 0; i < count; ++i) {
        const std::string_view path = prefs.recentFiles[static_cast<std::size_t>(i)].view();
        if (path.empty() || path.find(FieldEnd) != std::string_view::npos) continue;
        if (out.size() + path.size() + 1 > PreferencesBufferSize) break;
        appendField(out, path);
    }
    return out;
}

bool readPreferences(Preferences& prefs, const std::filesystem::path& directory) {
    const std::string content =
        readFilePrefix(directory / PreferencesFileName, PreferencesBufferSize);
    parsePreferences(prefs, content);
    return !content.empty();
}

void mergeRecentFiles(Preferences& prefs, const Preferences& onDisk, std::string_view newest) {
    std::array<Text<256>, MaxRecentFiles> merged{};
    int count = 0;
    const auto add = [&](std::string_view path) {
        const auto end = merged.begin() + count;
        if (count == MaxRecentFiles || path.empty() ||
            std::any_of(merged.begin(), end, [&](const Text<256>& t) { return t.view() == path; }))
            return;
        merged[static_cast<std::size_t>(count++)].assign(path);
    };
    add(newest);
    const Preferences* const sources[] = {&onDisk, &prefs};
    for (const Preferences* source : sources) {
        const int n = std::clamp(source->recentCount, 0, MaxRecentFiles);
        for (int i = 0; i < n; ++i)
            add(source->recentFiles[static_cast<std::size_t>(i)].view());
    }
    prefs.recentFiles = merged;
    prefs.recentCount = count;
}

namespace {

// Reads the file again under the lock, merges its recent files into `prefs` and writes them.
bool writeMerged(Preferences& prefs, const std::filesystem::path& directory,
                 std::string_view newest, Clock* clock) {
    SystemClock systemClock;
    // Not taking the lock (another instance stuck, or a folder that allows no lock file)
    // must not cost the user the preferences: the write goes ahead as it would without it.
    const FileLock lock(directory / PreferencesLockName, clock ? *clock : systemClock,
                        PreferencesLockPatience);
    Preferences onDisk;
    readPreferences(onDisk, directory);
    mergeRecentFiles(prefs, onDisk, newest);
    const std::string text = formatPreferences(prefs);
    std::string reason;
    return writeFileAtomically(directory / PreferencesFileName, text, reason);
}

} // namespace

bool writePreferences(const Preferences& prefs, const std::filesystem::path& directory,
                      Clock* clock) {
    Preferences merged = prefs;
    return writeMerged(merged, directory, {}, clock);
}

bool addRecentFile(Preferences& prefs, std::string_view currentFile,
                   const std::filesystem::path& directory, Clock* clock) {
    prefs.lastFile.assign(currentFile);
    // Compare with the path as it is stored, so a path cut to the capacity finds itself.
    const std::string path(prefs.lastFile.view());
    return writeMerged(prefs, directory, path, clock);
}

std::string recentFileItemText(int number, std::string_view path) {
    std::string text = "&" + std::to_string(number) + ":  ";
    if (path.size() > 40) {
        text += path.substr(0, 15);
        text += "...";
        text += path.substr(path.size() - 22);
    } else {
        text += path;
    }
    return text;
}

bool storablePath(std::string_view path) {
    return path.find_first_of("\r\n") == std::string_view::npos;
}

bool isPortable(const std::filesystem::path& programDirectory) {
    namespace fs = std::filesystem;
    if (programDirectory.empty()) return false;
    std::error_code ec;
    if (fs::is_regular_file(programDirectory / PreferencesFileName, ec)) return true;
    const auto marker = programDirectory / PortableMarkerName;
    return fs::is_regular_file(marker, ec) && fs::file_size(marker, ec) == 0 && !ec;
}

std::filesystem::path configurationDirectory(const std::filesystem::path& programDirectory,
                                             const std::filesystem::path& userConfigBase) {
    if (isPortable(programDirectory) || userConfigBase.empty()) return programDirectory;
    const auto dir = userConfigBase / "appgen";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec); // a failure shows when the file is written
    return dir;
}

} // namespace appgen
