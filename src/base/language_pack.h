// Language packs: plain text files ("*.lng") whose first line is the language name and whose
// further lines are "id=text". A loaded pack replaces every text fetched by id.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"

namespace appgen {

inline constexpr int LanguageTableSize = 2200;      // ids 0 to 2199
inline constexpr std::size_t PackTextCapacity = 81; // 80 characters and the zero
inline constexpr std::size_t PackFileLimit = 12000; // bytes of a pack that are read
inline constexpr std::size_t PackNameProbe = 100;   // bytes read to find the name
inline constexpr std::size_t PackNameLimit = 40;    // characters of a language name
inline constexpr std::size_t MaxLanguagePacks = 20;

// Texts by id; empty at start-up. Loading a pack overwrites the ids it contains and leaves
// the others as an earlier pack left them.
struct LanguageTable {
    std::vector<Text<PackTextCapacity>> entries =
        std::vector<Text<PackTextCapacity>>(LanguageTableSize, Text<PackTextCapacity>{});
};

struct LanguagePackInfo {
    Text<41> name;
    std::filesystem::path path;
};

struct LanguagePackList {
    std::array<LanguagePackInfo, MaxLanguagePacks> packs{};
    int count = 0;
};

struct LanguageState {
    bool languageActive = false;
    int languagePackCount = -1; // -1 when no pack was found
    LanguagePackList packList;
    LanguageTable table;
};

// A pack's language name from the first bytes of its file: the text before the first
// carriage return (and before any zero byte), cut to 40 characters.
[[nodiscard]] std::string_view packNameOf(std::string_view head);

// Records the packs among `files`, in that order: at most 20, stopping at the first file
// whose name (its text before the first carriage return) is empty. Returns their number, or
// -1 when there are no files or the first name is empty.
[[nodiscard]] int recordLanguagePacks(LanguagePackList& list,
                                      std::span<const std::filesystem::path> files);

// Finds the "*.lng" files of the directories, each directory in the order the file system
// lists it, and records them as recordLanguagePacks does.
[[nodiscard]] int enumerateLanguagePacks(LanguagePackList& list,
                                         std::span<const std::filesystem::path> directories);

// The locale ("de", "pt_BR") of the language a pack names itself by, in its own language or
// in English and without regard to case ("Deutsch", "german", "Français", "Francais"), so
// that the standard buttons and dialogs can speak it too; empty for a name it does not know.
[[nodiscard]] std::string_view packLocale(std::string_view languageName);

// Stores the "id=text" lines of a pack's content into the table. The first line (the
// language name) is skipped; only the first 12000 bytes count, and the content ends at its
// first zero byte. Ids outside the table are ignored and texts are cut to 80 characters.
void parseLanguagePack(LanguageTable& table, std::string_view content);

// Loads the first of the first `count` packs whose name equals `languageName` exactly.
// True when a pack was loaded; false when none matches or its file is missing or empty.
[[nodiscard]] bool loadLanguagePack(LanguageState& state, std::string_view languageName, int count);

// The start-up choice: enumerate the packs, then load the preferred one if any was found.
void selectLanguage(LanguageState& state, std::span<const std::filesystem::path> directories,
                    std::string_view languageName);

// The pack's text for `id` while a pack is active; windows relabel their controls with it.
[[nodiscard]] std::optional<std::string_view> packText(const LanguageState& state, int id);

// Ids from 2000 up are appgen's own texts, which packs written before them do not hold: an
// active pack that leaves one empty keeps its built-in text, so an older pack never blanks it.
inline constexpr int FirstOwnTextId = 2000;

// The text for `id`: the active pack's (unless it leaves an own text empty), else `builtin`.
[[nodiscard]] std::string_view packTextOr(const LanguageState& state, int id,
                                          std::string_view builtin);

// One control text that a language pack can replace: the window's control, the pack id that
// replaces its text and the built-in text it has otherwise.
struct PackLabel {
    int control;
    int packId;
    std::string_view builtin;
};

// Control 0 stands for a window's caption; 1 and 2 are its OK and Cancel buttons.
inline constexpr int CaptionControl = 0;
inline constexpr int OkButton = 1;
inline constexpr int CancelButton = 2;

// A window's text for `control`, as packTextOr gives it; empty when the table has no such
// control.
// A text with %1 to %9 filled in by `values` (the first for %1); a mark without its value and
// every other character stay as they are.
[[nodiscard]] std::string fillIn(std::string_view pattern, std::span<const std::string> values);

[[nodiscard]] std::string_view labelText(std::span<const PackLabel> labels, int control,
                                         const LanguageState& language);

} // namespace appgen
