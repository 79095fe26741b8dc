// The editor's Lookup page: drafts of the three lookup-file definitions, corrected in place
// as they are typed and written back by the sheet's OK.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/language_pack.h"
#include "template/application_template.h"

namespace appgen {

class Dialogs;
class StringLoader;

// The page's controls by id; a field row's controls are the first id plus the row (0 to 7).
inline constexpr int LookupList = 451;
inline constexpr int LookupFieldCountList = 401;
inline constexpr int LookupFixedLengthRadio = 161;
inline constexpr int LookupDelimiterRadio = 162;
inline constexpr int LookupDelimiterEdit = 319;
inline constexpr int LookupDateStampList = 457;
inline constexpr int LookupTimeStampList = 458;
inline constexpr int LookupFirstTypeList = 411;
inline constexpr int LookupFirstNameEdit = 301;
inline constexpr int LookupFirstLengthEdit = 311;
inline constexpr int LookupFirstKeyRadio = 151;
inline constexpr int LookupResetButton = 201;
inline constexpr int LookupNameLabel = 901;
inline constexpr int LookupFieldCountLabel = 902;
inline constexpr int LookupPropertyGroup = 903;
inline constexpr int LookupAsciiLabel = 904;
inline constexpr int LookupDateStampLabel = 905;
inline constexpr int LookupTimeStampLabel = 906;
inline constexpr int LookupFieldHeading = 907;
inline constexpr int LookupTypeHeading = 908;
inline constexpr int LookupNameHeading = 909;
inline constexpr int LookupKeyHeading = 910;
inline constexpr int LengthHeadingControl = 501;

// The page's tab title (control 0) and the texts a language pack replaces. The length-column
// heading (501) has two texts, one per mode; the view holds the one that applies.
inline constexpr auto LookupPageLabels = std::to_array<PackLabel>({
    {CaptionControl, 251, "Lookup"},
    {LookupNameLabel, 252, "Name :"},
    {LookupFieldCountLabel, 253, "Number of fields :"},
    {LookupPropertyGroup, 254, "Field property"},
    {LookupFixedLengthRadio, 255, "Fixed length "},
    {LookupDelimiterRadio, 256, "Delimiter "},
    {LookupAsciiLabel, 257, "(ASCII)"},
    {LookupDateStampLabel, 258, "Date stamp :"},
    {LookupTimeStampLabel, 259, "Time stamp :"},
    {LookupFieldHeading, 250, "Field"},
    {LookupTypeHeading, 261, "Data type"},
    {LookupNameHeading, 262, "Field name"},
    {LengthHeadingControl, 263, "   Length"},
    {LengthHeadingControl, 264, "Max Length"},
    {LookupKeyHeading, 265, "Key field"},
    {LookupResetButton, 811, "Reset"},
});

// Message boxes of this page are captioned with its built-in title.
inline constexpr std::string_view LookupPageCaption = "Lookup";

inline constexpr std::size_t LookupNameLimit = 16;

struct LookupRowView {
    std::string name;       // the name edit's text
    std::string lengthText; // the length edit's text
    int type = 0;           // position in the data type list
    bool nameEnabled = false;
    bool typeEnabled = false;
    bool lengthEnabled = false;
    bool keyEnabled = false;
};

struct LookupPageView {
    std::vector<std::string> lookupItems;     // "1st lookup file" ... "3rd lookup file"
    std::vector<std::string> fieldCountItems; // " 0" ... " 8"
    std::vector<std::string> dateStampItems;  // 13 items, "nil" first
    std::vector<std::string> timeStampItems;  // 9 items, "nil" first
    std::vector<std::string> fieldTypeItems;  // "text", "integer", "real", "letter", "boolean"

    int currentLookup = 0;
    int fieldCount = 0;
    bool delimited = false; // "Delimiter " selected; otherwise "Fixed length "
    std::string lengthHeading;
    std::string delimiterText;
    bool delimiterEnabled = false;
    int dateStamp = 0;
    int timeStamp = 0;
    int keyField = 0; // the selected key radio, row 0 to 7
    std::array<LookupRowView, FieldsPerLookup> rows;
};

class LookupPageModel {
  public:
    // Copies the three lookup records, reads each one's mode from its delimiter and shows
    // the first. `strings` fetches the list items, `language` the heading texts.
    LookupPageModel(const ApplicationTemplate& tmpl, StringLoader& strings,
                    const LanguageState& language);

    [[nodiscard]] LookupPageView view() const;
    [[nodiscard]] const std::array<LookupRecord, LookupCount>& lookupDrafts() const {
        return m_drafts;
    }
    [[nodiscard]] bool delimitedMode(int lookup) const {
        return m_delimited[static_cast<std::size_t>(lookup)];
    }
    [[nodiscard]] int currentLookup() const { return m_current; }

    void chooseLookup(int index);
    void chooseFieldCount(int index);
    void chooseFieldType(int row, int index);
    void chooseFixedLength();
    void chooseDelimited();
    void chooseKeyField(int row);
    void chooseDateStamp(int index);
    void chooseTimeStamp(int index);
    // Each returns the text its edit must show after the correction.
    std::string editFieldName(int row, std::string_view text);
    std::string editFieldLength(int row, std::string_view text);
    std::string editDelimiter(std::string_view text);
    // Asks first; returns true when the drafts were reset.
    bool reset(Dialogs& dialogs, StringLoader& strings);

    // The sheet's OK: clears unused names, zeroes the lengths of unnamed fields, writes
    // delimiter 0 for fixed-length lookups and copies all three records.
    void applyLookupPage(ApplicationTemplate& tmpl) const;

  private:
    void showLookup();
    LookupRecord& draft() { return m_drafts[static_cast<std::size_t>(m_current)]; }
    [[nodiscard]] const LookupRecord& draft() const {
        return m_drafts[static_cast<std::size_t>(m_current)];
    }

    std::array<LookupRecord, LookupCount> m_drafts;
    std::array<bool, LookupCount> m_delimited{};
    int m_current = 0;

    // The edits' texts, which may differ from the stored values (an empty length edit, a
    // delimiter above 255 that was not taken).
    std::array<std::string, FieldsPerLookup> m_nameTexts;
    std::array<std::string, FieldsPerLookup> m_lengthTexts;
    std::string m_delimiterText;

    std::string m_fixedHeading;
    std::string m_delimitedHeading;
    std::vector<std::string> m_lookupItems;
    std::vector<std::string> m_fieldCountItems;
    std::vector<std::string> m_dateStampItems;
    std::vector<std::string> m_timeStampItems;
    std::vector<std::string> m_fieldTypeItems;
};

} // namespace appgen
