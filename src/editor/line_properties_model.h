// The line properties dialog: the less common settings of one form line (initial value,
// prefix and suffix codes, partial barcode read, leading-code check, Auto ENTER). It edits the
// Form page's working copy of the form directly; Cancel puts the whole form back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/language_pack.h"
#include "template/application_template.h"

namespace appgen {

// What a digits-only edit holds. A pasted text can hold anything, so it is read leniently:
// blanks around the digits are allowed, anything else makes it text.
struct EditNumber {
    enum class Kind { Empty, Number, Text };
    Kind kind = Kind::Empty;
    std::uint32_t value = 0;  // the number, saturated at the largest 32-bit value
    std::uint8_t lowByte = 0; // the number modulo 256, what a one-byte field keeps
};
[[nodiscard]] EditNumber readEditNumber(std::string_view text);

// The check boxes by control id.
enum class PropertyCheck {
    InitialValue = 101,
    Prefix = 102,
    Suffix = 103,
    ReadPartial = 104,
    LeadingCode = 105,
    AutoEnter = 106,
};

inline constexpr std::size_t PropertyTextLimit = 9; // initial value, prefix and suffix codes
inline constexpr std::size_t LeadCodeLimit = 6;
inline constexpr std::uint8_t PartialLengthMax = 50;

struct LinePropertiesView {
    std::string formNumber; // "1" to "5", shown after "Form #"
    std::string lineNumber; // "1" to "8", shown after "Line #"

    bool initialValueChecked = false;
    bool initialValueEnabled = false; // edit 301
    std::string initialValue;

    bool prefixChecked = false;
    bool prefixBoxEnabled = false;   // box 102: text and letter lines only
    bool prefixCodesEnabled = false; // edit 302
    std::string prefixCodes;

    bool suffixChecked = false;
    bool suffixBoxEnabled = false;   // box 103
    bool suffixCodesEnabled = false; // edit 303
    std::string suffixCodes;

    bool readPartialChecked = false;
    bool partialEnabled = false; // edits 304 and 305
    std::string partialStart;
    std::string partialLength;

    bool leadCodeChecked = false;
    bool leadCodeEnabled = false; // edit 306
    std::string leadCode;

    bool autoEnterChecked = false;
};

class LinePropertiesModel {
  public:
    // Opening: backs up the whole form, then corrects the line's partial-read numbers (a start
    // of 0 becomes 1, a length of 0 or above 50 becomes 50) in the working copy.
    LinePropertiesModel(FormRecord& form, int formIndex, int line);

    [[nodiscard]] LinePropertiesView view() const;
    [[nodiscard]] int formIndex() const { return m_formIndex; }
    [[nodiscard]] int line() const { return m_line; }

    // A click on a check box: its flag flips between 0 and 1 (any value other than 0 counts
    // as set and becomes 0).
    void toggle(PropertyCheck box);

    // Text edits return what the edit must show: the text cut to 9 (or 6) characters.
    std::string editInitialValue(std::string_view text);
    std::string editPrefixCodes(std::string_view text);
    std::string editSuffixCodes(std::string_view text);
    // Six characters fill the field without a terminating zero.
    std::string editLeadCode(std::string_view text);

    // Number edits return what the edit must show. A number is stored as its low byte, an
    // empty edit stores 0, other text is replaced by "1" (start) or "0" (length).
    std::string editPartialStart(std::string_view text);
    std::string editPartialLength(std::string_view text);

    // OK corrects the partial-read numbers once more and keeps the changes.
    void pressOk();
    // Cancel (or the close box) restores the whole form as it was when the dialog opened.
    void pressCancel();

  private:
    FormRecord& m_form;
    FormRecord m_backup;
    int m_formIndex;
    int m_line;
    std::string m_startText;
    std::string m_lengthText;

    void correctPartialRead();
};

// The dialog's controls by id.
inline constexpr int LineFormNumberText = 501;
inline constexpr int LineLineNumberText = 502;
inline constexpr int LineInitialValueCheck = 101;
inline constexpr int LineInitialValueEdit = 301;
inline constexpr int LinePrefixCheck = 102;
inline constexpr int LinePrefixEdit = 302;
inline constexpr int LineSuffixCheck = 103;
inline constexpr int LineSuffixEdit = 303;
inline constexpr int LineReadPartialCheck = 104;
inline constexpr int LinePartialStartEdit = 304;
inline constexpr int LinePartialLengthEdit = 305;
inline constexpr int LineLeadCodeCheck = 105;
inline constexpr int LineLeadCodeEdit = 306;
inline constexpr int LineAutoEnterCheck = 106;
inline constexpr int LineFormNumberLabel = 901;
inline constexpr int LineLineNumberLabel = 902;
inline constexpr int LineFieldDataGroup = 903;
inline constexpr int LineBarcodeInputGroup = 904;
inline constexpr int LinePartialStartLabel = 905;
inline constexpr int LinePartialLengthLabel = 906;
// The title's second part, naming the line: %1 is the form's number, %2 the line's.
inline constexpr int LineTitleText = 907;

inline constexpr auto LinePropertiesLabels = std::to_array<PackLabel>({
    {CaptionControl, 81, "Properties"},
    {LineFormNumberLabel, 82, "Form #"},
    {LineLineNumberLabel, 83, "Line #"},
    {LineFieldDataGroup, 84, "Field data"},
    {LineInitialValueCheck, 85, "Initial value or text"},
    {LinePrefixCheck, 86, "Add prefix code"},
    {LineSuffixCheck, 87, "Add suffix code"},
    {LineBarcodeInputGroup, 88, "Barcode input"},
    {LineReadPartialCheck, 89, "Read partial barcode"},
    {LinePartialStartLabel, 90, "Start position :"},
    {LinePartialLengthLabel, 91, "Maximum length :"},
    {LineLeadCodeCheck, 92, "Check leading code"},
    {LineAutoEnterCheck, 93, "Auto ENTER"},
    {OkButton, 809, "OK"},
    {CancelButton, 810, "Cancel"},
    {LineTitleText, 2019, "Form %1, line %2"},
});

} // namespace appgen
