// The codes stored for the template's choices, with the string ids of their labels.
// A code is the position of its label in the editor's drop-down list, so the order of each
// label table is part of the file format.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/string_ids.h"

namespace appgen {

enum class FontSize : std::uint8_t { Small = 0, Large = 1, Count };
inline constexpr std::array<StringId, 2> FontSizeLabels{StringId::Small, StringId::Large};
static_assert(FontSizeLabels.size() == std::size_t(FontSize::Count));

// Esc and Next of a form, Next of a user-menu item: 0 the main menu, 1 to 5 a form, 6 the
// user menu (a form's target) or nothing (a menu item's target).
inline constexpr std::uint8_t TargetMainMenu = 0;
inline constexpr std::uint8_t TargetUserMenu = 6;
inline constexpr std::uint8_t MenuTargetNone = 6;
inline constexpr int FormCount = 5;
inline constexpr int LinesPerForm = 8;
inline constexpr int LookupCount = 3;
inline constexpr int FieldsPerLookup = 8;
inline constexpr int MenuItemCount = 8;

enum class LookupFileChoice : std::uint8_t { First = 0, Second = 1, Third = 2, None = 3, Count };
inline constexpr std::array<StringId, 4> LookupFileChoiceLabels{
    StringId::FirstLookupFile, StringId::SecondLookupFile, StringId::ThirdLookupFile,
    StringId::None};
static_assert(LookupFileChoiceLabels.size() == std::size_t(LookupFileChoice::Count));

enum class LineDataType : std::uint8_t {
    Nil = 0,
    Text = 1,
    AutoPlusMinus = 2,
    Real = 3,
    Letter = 4,
    Boolean = 5,
    Lookup = 6,
    Prompt = 7,
    Extension = 8,
    Pause = 9,
    PassDown = 10,
    Integer = 11,
    Count
};
inline constexpr std::array<StringId, 12> LineDataTypeLabels{
    StringId::Nil,           StringId::TypeText,    StringId::TypeAuto,     StringId::TypeReal,
    StringId::TypeLetter,    StringId::TypeBoolean, StringId::TypeLookup,   StringId::TypePrompt,
    StringId::TypeExtension, StringId::TypePause,   StringId::TypePassDown, StringId::TypeInteger};
static_assert(LineDataTypeLabels.size() == std::size_t(LineDataType::Count));

enum class InputSource : std::uint8_t { Reader = 0, Keypad = 1, Both = 2, Count };
inline constexpr std::array<StringId, 3> InputSourceLabels{StringId::Reader, StringId::Keypad,
                                                           StringId::Both};
static_assert(InputSourceLabels.size() == std::size_t(InputSource::Count));

// A form line's link to a field of the form's lookup file: 0 none, 1 to 8 "field n";
// auto(+/-) and integer lines also 9 to 16 "-field n" and 17 to 24 "+field n".
inline constexpr std::uint8_t LookupLinkNil = 0;
inline constexpr std::uint8_t LookupLinkMinusFirst = 9;
inline constexpr std::uint8_t LookupLinkPlusFirst = 17;
inline constexpr std::uint8_t LookupLinkLast = 24;

enum class NoMatchAction : std::uint8_t { Insert = 0, Warn = 1, InsertAndWarn = 2, Count };
inline constexpr std::array<StringId, 3> NoMatchActionLabels{
    StringId::InsertToLookup, StringId::ShowWarning, StringId::InsertAndWarn};
static_assert(NoMatchActionLabels.size() == std::size_t(NoMatchAction::Count));

// A form's record action, stored as passDownSend; the label of code 0 depends on whether the
// form has a lookup file.
enum class RecordAction : std::uint8_t { UpdateOrSave = 0, PassDown = 1, Count };

enum class LookupFieldType : std::uint8_t {
    Text = 0,
    Integer = 1,
    Real = 2,
    Letter = 3,
    Boolean = 4,
    Count
};
inline constexpr std::array<StringId, 5> LookupFieldTypeLabels{
    StringId::TypeText, StringId::TypeInteger, StringId::TypeReal, StringId::TypeLetter,
    StringId::TypeBoolean};
static_assert(LookupFieldTypeLabels.size() == std::size_t(LookupFieldType::Count));

// Date stamps 1 to 12 and time stamps 1 to 8 follow "nil" with consecutive string ids.
inline constexpr int DateStampCount = 13;
inline constexpr int TimeStampCount = 9;
[[nodiscard]] constexpr StringId dateStampLabel(int code) {
    return code == 0 ? StringId::Nil : StringId(int(StringId::DateStampFirst) + code - 1);
}
[[nodiscard]] constexpr StringId timeStampLabel(int code) {
    return code == 0 ? StringId::Nil : StringId(int(StringId::TimeStampFirst) + code - 1);
}

// Where the terminal program starts: 0 form 1, any other value the user menu.
inline constexpr std::array<StringId, 2> StartFromLabels{StringId::StartForm1,
                                                         StringId::StartUserMenu};

enum class FieldDelimiter : std::uint8_t {
    Comma = 0,
    Colon = 1,
    SemiColon = 2,
    Slash = 3,
    BackSlash = 4,
    Count
};
inline constexpr std::array<StringId, 5> FieldDelimiterLabels{
    StringId::DelimiterComma, StringId::DelimiterColon, StringId::DelimiterSemiColon,
    StringId::DelimiterSlash, StringId::DelimiterBackSlash};
static_assert(FieldDelimiterLabels.size() == std::size_t(FieldDelimiter::Count));

enum class ScanMode : std::uint8_t {
    AutoOff = 0,
    Continuous = 1,
    AutoPowerOff = 2,
    Alternate = 3,
    Momentary = 4,
    Repeat = 5,
    Laser = 6,
    Test = 7,
    Aiming = 8,
    Count
};
inline constexpr std::array<StringId, 9> ScanModeLabels{
    StringId::ScanAutoOff,   StringId::ScanContinuous, StringId::ScanAutoPowerOff,
    StringId::ScanAlternate, StringId::ScanMomentary,  StringId::ScanRepeat,
    StringId::ScanLaser,     StringId::ScanTest,       StringId::ScanAiming};
static_assert(ScanModeLabels.size() == std::size_t(ScanMode::Count));

enum class ReadRedundancy : std::uint8_t { None = 0, Once = 1, Twice = 2, Thrice = 3, Count };
inline constexpr std::array<StringId, 4> ReadRedundancyLabels{
    StringId::None, StringId::RedundancyOnce, StringId::RedundancyTwice,
    StringId::RedundancyThrice};
static_assert(ReadRedundancyLabels.size() == std::size_t(ReadRedundancy::Count));

// The terminal's own download settings are stored as list position + 1.
enum class TerminalDownloadInterface : std::uint8_t { CradleIr = 1, IrDA = 2 };
inline constexpr std::array<StringId, 2> DownloadInterfaceLabels{StringId::CradleIr,
                                                                 StringId::IrDA};
enum class TerminalDownloadSpeed : std::uint8_t {
    Bps115200 = 1,
    Bps57600 = 2,
    Bps38400 = 3,
    Bps19200 = 4,
    Bps9600 = 5
};
inline constexpr std::array<StringId, 5> DownloadSpeedLabels{
    StringId::Speed115200, StringId::Speed57600, StringId::Speed38400, StringId::Speed19200,
    StringId::Speed9600};

} // namespace appgen
