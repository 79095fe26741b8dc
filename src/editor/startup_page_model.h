// The editor's Startup page: where the terminal program starts, the data field delimiter,
// the communication time-out, and the texts of the terminal's 24 menu and message tables,
// typed in, reset to the defaults or imported from another template file.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/dialogs.h"
#include "base/language_pack.h"
#include "template/application_template.h"
#include "template/defaults.h"

namespace appgen {

class StringLoader;

// The page's controls by id; a row's controls are the first id plus the row (0 to 7).
inline constexpr int StartupStartFromList = 451;
inline constexpr int StartupDelimiterList = 402;
inline constexpr int StartupTimeoutEdit = 311;
inline constexpr int StartupUpDownControl = 850;
inline constexpr int StartupImportButton = 201;
inline constexpr int StartupGroupList = 401;
inline constexpr int StartupFirstRowLabel = 501;
inline constexpr int StartupFirstRowEdit = 301;
inline constexpr int StartupResetButton = 202;
inline constexpr int StartupStartFromLabel = 901;
inline constexpr int StartupDelimiterLabel = 902;
inline constexpr int StartupTimeoutLabel = 903;
inline constexpr int StartupTimeoutRangeLabel = 904;
inline constexpr int StartupGroupLabel = 905;

// The page's tab title (control 0) and the texts a language pack replaces.
inline constexpr auto StartupPageLabels = std::to_array<PackLabel>({
    {CaptionControl, 601, "Startup"},
    {StartupStartFromLabel, 602, "Program start from :"},
    {StartupDelimiterLabel, 603, "Data field delimier :"},
    {StartupTimeoutLabel, 604, "Communication Time-out :"},
    {StartupTimeoutRangeLabel, 605, "(1~99 sec)"},
    {StartupImportButton, 606, "Import menus and messages ..."},
    {StartupGroupLabel, 607, "Redefine menus and messages :"},
    {StartupResetButton, 811, "Reset"},
});

inline constexpr int TimeoutMin = 1;
inline constexpr int TimeoutMax = 99;
inline constexpr int StartupRows = 8;
inline constexpr std::size_t SlotTextLimit = 20; // a slot holds a text of up to 20 characters

// How each of the 24 tables is edited: the rows the page shows and the characters per row.
struct MessageGroupLayout {
    std::uint8_t rowsShown;
    std::uint8_t characters;
};
inline constexpr std::array<MessageGroupLayout, MessageTableCount> MessageGroupLayouts{{
    {2, 12}, {8, 16}, {8, 15}, {4, 16}, {4, 12}, {5, 16}, {4, 12}, {8, 16},
    {4, 12}, {8, 16}, {3, 16}, {4, 16}, {3, 16}, {3, 16}, {3, 16}, {4, 16},
    {5, 16}, {3, 16}, {5, 16}, {4, 16}, {2, 16}, {2, 16}, {4, 16}, {3, 16},
}};

// The group list's size text, "(2x12)": rows shown by characters.
[[nodiscard]] std::string groupSizeText(const MessageGroupLayout& layout);

struct StartupRowView {
    std::string label; // the entry's default text, or blanks
    std::string text;  // the entry's current text
    bool enabled = false;
};

struct StartupPageView {
    std::vector<std::string> startFromItems; // "form 1", "user menu"
    std::vector<std::string> delimiterItems; // the five FieldDelimiter labels
    std::vector<std::string> groupItems;     // label and size text, "Main menu(2x12)"

    int startFrom = 0; // 0 "form 1", 1 "user menu"
    int delimiter = 0;
    std::string timeoutText;
    int currentGroup = 0;
    int textLimit = 12; // characters allowed in each of the eight row edits
    std::array<StartupRowView, StartupRows> rows;
};

enum class ImportResult {
    NotOpened,      // cancelled, or the file could not be opened: nothing changed
    FormatMismatch, // not a current-format file: refused with a message, nothing changed
    Imported,
};

class StartupPageModel {
  public:
    using GroupTexts = std::array<std::string, StartupRows>;

    // Loads the start-up options and every table's texts from the template and shows the
    // first group. `defaults` gives the row labels and what Reset puts back; `strings`
    // fetches the list items.
    StartupPageModel(const ApplicationTemplate& tmpl, const DefaultMessageTables& defaults,
                     StringLoader& strings);

    [[nodiscard]] StartupPageView view() const;
    [[nodiscard]] std::uint8_t startFromChoice() const { return m_startFromChoice; }
    [[nodiscard]] std::uint8_t delimiterChoice() const { return m_delimiterChoice; }
    [[nodiscard]] std::uint8_t timeoutValue() const { return m_timeoutValue; }
    [[nodiscard]] int currentGroup() const { return m_currentGroup; }
    [[nodiscard]] const std::array<GroupTexts, MessageTableCount>& workingTexts() const {
        return m_texts;
    }
    [[nodiscard]] bool textsChanged() const { return m_textsChanged; }

    void chooseStartFrom(int index);
    void chooseDelimiter(int index);
    // Returns the text the time-out edit must show after the correction.
    std::string editTimeout(std::string_view text);
    // The up-down control: moves the time-out by `steps` within 1 to 99.
    std::string stepTimeout(int steps);
    void chooseGroup(int index);
    void editText(int row, std::string_view text);
    // Puts back the default options and texts without asking.
    void reset();

    // The open-file question of "Import menus and messages ...": the built-in filter texts,
    // whatever the language.
    [[nodiscard]] static FileQuestion importFileQuestion();
    // Asks for the file, then imports it.
    ImportResult importMessages(Dialogs& dialogs, StringLoader& strings);
    // Reads the 24 tables' texts of a current-format template file into the page.
    ImportResult importMessagesFrom(const std::filesystem::path& path, Dialogs& dialogs,
                                    StringLoader& strings);

    // The sheet's OK: the three options, and every table's texts once any text changed.
    void commitStartupPage(ApplicationTemplate& tmpl) const;

  private:
    void showGroup();
    void showPage();

    DefaultMessageTables m_defaults;
    std::uint8_t m_startFromChoice = 0;
    std::uint8_t m_delimiterChoice = 0;
    std::uint8_t m_timeoutValue = 10;
    std::string m_timeoutText;
    int m_currentGroup = 0;
    std::array<GroupTexts, MessageTableCount> m_texts;
    bool m_textsChanged = false;
    std::array<std::string, StartupRows> m_labels;

    std::vector<std::string> m_startFromItems;
    std::vector<std::string> m_delimiterItems;
    std::vector<std::string> m_groupItems;
};

} // namespace appgen
