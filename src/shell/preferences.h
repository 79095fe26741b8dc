// The user's preferences and the recently saved files, kept between runs in a small text file
// of carriage-return separated fields in the configuration directory.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/string_ids.h"
#include "download/serial_ports.h"
#include "template/template_file.h"

namespace appgen {

class Clock;

inline constexpr std::string_view PreferencesFileName = "DIZ4ezAR.ini";
// Held beside the preferences file while one instance reads, merges and writes it.
inline constexpr std::string_view PreferencesLockName = "DIZ4ezAR.ini.lock";
// How long a write waits for another instance's before it goes ahead without the lock.
inline constexpr std::chrono::milliseconds PreferencesLockPatience{2000};
inline constexpr std::size_t PreferencesBufferSize = 1300;
inline constexpr int MaxRecentFiles = 4;

// How a download reaches the terminal; the code is the position in the Preferences list.
enum class DownloadVia : std::uint8_t { CradleIr = 0, IrDa = 1, Count };
inline constexpr std::array<StringId, 2> DownloadViaLabels{StringId::CradleIr, StringId::IrDA};
static_assert(DownloadViaLabels.size() == std::size_t(DownloadVia::Count));

inline constexpr std::uint8_t BaudIndexCount = 5;

struct Preferences {
    Text<256> lastFile{};
    DownloadVia downloadVia = DownloadVia::CradleIr;
    int comPort = 1;            // 1 to 255
    std::uint8_t baudIndex = 0; // 0 115200 ... 4 9600 bps
    std::uint8_t autoPreload = 0;
    std::uint8_t alwaysOnTop = 0;
    Text<41> languageName{}; // "0" for the built-in texts; empty until read
    std::array<Text<256>, MaxRecentFiles> recentFiles{};
    int recentCount = 0; // most recent first

    Preferences() { lastFile.assign(UnknownFile); }
};

// Splits the file's text into its fields and takes them in order; missing fields keep their
// defaults (the language name is then left as it was). A value outside its range (a download
// via other than 0 or 1, a COM port outside 1 to 255, a speed above 4, a switch other than 0
// or 1) also takes its default, so a damaged file never leaves a choice that nothing offers.
// Only the first 1300 bytes count, and a zero byte ends the text; texts are cut to their
// capacity.
void parsePreferences(Preferences& prefs, std::string_view content);

// The file's text: seven fields and the recent files, each ending with a carriage return,
// cut to fit the 1300-byte buffer by leaving out the oldest recent files that do not fit whole.
// An empty last file or language name is written as "Unknow" or "0", which mean the same and,
// unlike an empty field, are read back in their place. A path holding a carriage return, which
// would split into two fields, is never written: such a last file is written as "Unknow" and
// such a recent file is left out.
[[nodiscard]] std::string formatPreferences(const Preferences& prefs);

// Reads the preferences file of `directory`; true when it had content (at least one byte),
// else false with the defaults in force.
bool readPreferences(Preferences& prefs, const std::filesystem::path& directory);

// The recent files after other instances may have written theirs: `newest` first (unless
// empty), then the entries of `onDisk` in their order, then those of `prefs` that are left,
// each once and at most MaxRecentFiles. Every other field of `prefs` stays.
void mergeRecentFiles(Preferences& prefs, const Preferences& onDisk, std::string_view newest);

// Writes the file whole, replacing the old one; false when it cannot be written. Under the
// lock file (waiting at most PreferencesLockPatience on `clock`, the system's when null, then
// writing anyway), the file is read again and the recent files it holds now are merged in, so
// that no other instance's saves are lost; every other field is written as `prefs` has it.
bool writePreferences(const Preferences& prefs, const std::filesystem::path& directory,
                      Clock* clock = nullptr);

// After a template file was saved: it becomes the last file and the most recent entry, ahead
// of the recent files in the preferences file now and then this instance's own (an entry
// equal to it moves to the front; when the list is full the oldest drops out); `prefs` takes
// that list, and the preferences are written as writePreferences does. Returns whether they
// were written.
bool addRecentFile(Preferences& prefs, std::string_view currentFile,
                   const std::filesystem::path& directory, Clock* clock = nullptr);

// The popup-menu text of recent entry `number` (1 to 4): "&n:  " and the path, a path of more
// than 40 characters shown as its first 15, "..." and its last 22.
[[nodiscard]] std::string recentFileItemText(int number, std::string_view path);

// Whether a path can be kept in the preferences file and read back exactly: it holds no line
// break (a carriage return ends a field; a line feed would break the menu's one-line item).
[[nodiscard]] bool storablePath(std::string_view path);

// An empty file of this name beside the program makes it portable: its configuration stays
// there.
inline constexpr std::string_view PortableMarkerName = "appgen.portable";

// Where the preferences file and COMn links live: the program directory in portable mode (a
// preferences file or the empty portable marker, both regular files, is already there), else the
// per-user configuration location `userConfigBase`/appgen, which is made when missing (on Linux
// $XDG_CONFIG_HOME, else ~/.config; the caller passes it in).
[[nodiscard]] bool isPortable(const std::filesystem::path& programDirectory);
[[nodiscard]] std::filesystem::path
configurationDirectory(const std::filesystem::path& programDirectory,
                       const std::filesystem::path& userConfigBase);

} // namespace appgen
