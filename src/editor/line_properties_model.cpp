/*
 * Edits one line's properties directly in the caller's form record, while a copy taken at opening
 * allows Cancel. Text edits are cut to their limit, stored and handed back for display; the two
 * partial-read numbers also keep their typed text, because the stored byte can differ from it.
 * These numbers are corrected at opening and again at OK, so in between the form may hold a 0 or a
 * length above the limit.
 */
#include "editor/line_properties_model.h"

#include <algorithm>
#include <limits>

namespace appgen {

namespace {

std::uint8_t flipped(std::uint8_t flag) {
    return flag == 0 ? 1 : 0;
}

std::string cut(std::string_view text, std::size_t limit) {
    return std::string(text.substr(0, limit));
}

// Plain comparisons hold for any char value, whereas std::isdigit is undefined for negative ones.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Prefix and suffix codes are only sent with text and letter lines.
bool takesCodeStrings(LineDataType t) {
    return t == LineDataType::Text || t == LineDataType::Letter;
}

} // namespace

// Only an empty text is Empty. Blanks alone, a sign or an inner blank, as in "-5" or "1 2", give
// Text with both numbers left at 0.
EditNumber readEditNumber(std::string_view text) {
    EditNumber n;
    if (text.empty()) return n;
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    n.kind = EditNumber::Kind::Text;
    if (first == std::string_view::npos) return n;
    const auto digits = text.substr(first, last - first + 1);
    if (!std::all_of(digits.begin(), digits.end(), isDigit)) return n;

    constexpr std::uint64_t Saturated = std::numeric_limits<std::uint32_t>::max();
    std::uint64_t value = 0;
    unsigned low = 0;
    // The low byte is built separately because saturation loses it: "4294967296" gives value
    // 4294967295 but low byte 0. For "300" it runs 3, 30, then 300 % 256 = 44. Capping at each
    // digit keeps the 64-bit product from overflowing, however long the text.
    for (const char c : digits) {
        const auto digit = static_cast<unsigned>(c - '0');
        value = std::min(value * 10 + digit, Saturated);
        low = (low * 10 + digit) % 256;
    }
    n.kind = EditNumber::Kind::Number;
    n.value = static_cast<std::uint32_t>(value);
    n.lowByte = static_cast<std::uint8_t>(low);
    return n;
}

// The backup is copied before correctPartialRead runs, so Cancel also takes back the opening
// corrections. The form is held by reference and must outlive this model. The line is clamped
// because it indexes the form's arrays; the form index is only kept for display.
LinePropertiesModel::LinePropertiesModel(FormRecord& form, int formIndex, int line)
    : m_form(form), m_backup(form), m_formIndex(formIndex),
      m_line(std::clamp(line, 0, LinesPerForm - 1)) {
    correctPartialRead();
    m_startText = std::to_string(m_form.partialStart[m_line]);
    m_lengthText = std::to_string(m_form.partialLength[m_line]);
}

// The start has no upper limit here: 200 stays 200, while a length of 200 becomes 50.
void LinePropertiesModel::correctPartialRead() {
    const int i = m_line;
    if (m_form.partialStart[i] == 0) m_form.partialStart[i] = 1;
    if (m_form.partialLength[i] == 0 || m_form.partialLength[i] > PartialLengthMax)
        m_form.partialLength[i] = PartialLengthMax;
}

LinePropertiesView LinePropertiesModel::view() const {
    const FormRecord& f = m_form;
    const int i = m_line;
    LinePropertiesView v;
    v.formNumber = std::to_string(m_formIndex + 1);
    v.lineNumber = std::to_string(i + 1);

    v.initialValueChecked = f.hasInitialValue[i] == 1;
    v.initialValueEnabled = v.initialValueChecked;
    v.initialValue = std::string(f.initialValue[i].view());

    const bool codes = takesCodeStrings(f.dataType[i]);
    v.prefixChecked = f.hasPrefix[i] == 1;
    v.prefixBoxEnabled = codes;
    v.prefixCodesEnabled = v.prefixChecked;
    v.prefixCodes = std::string(f.prefixCodes[i].view());

    v.suffixChecked = f.hasSuffix[i] == 1;
    v.suffixBoxEnabled = codes;
    v.suffixCodesEnabled = v.suffixChecked;
    v.suffixCodes = std::string(f.suffixCodes[i].view());

    v.readPartialChecked = f.readPartial[i] == 1;
    v.partialEnabled = v.readPartialChecked;
    // Shows the typed text, not the stored byte: after "300" the edit still reads 300 while the
    // form holds 44.
    v.partialStart = m_startText;
    v.partialLength = m_lengthText;

    v.leadCodeChecked = f.checkLeadCode[i] == 1;
    v.leadCodeEnabled = v.leadCodeChecked;
    v.leadCode = leadCodeText(f.leadCode[i]);

    v.autoEnterChecked = f.autoEnter[i] == 1;
    return v;
}

// Only the flag changes. The text or numbers behind it stay, so checking the box again brings them
// back.
void LinePropertiesModel::toggle(PropertyCheck box) {
    const int i = m_line;
    switch (box) {
    case PropertyCheck::InitialValue:
        m_form.hasInitialValue[i] = flipped(m_form.hasInitialValue[i]);
        break;
    case PropertyCheck::Prefix:
        m_form.hasPrefix[i] = flipped(m_form.hasPrefix[i]);
        break;
    case PropertyCheck::Suffix:
        m_form.hasSuffix[i] = flipped(m_form.hasSuffix[i]);
        break;
    case PropertyCheck::ReadPartial:
        m_form.readPartial[i] = flipped(m_form.readPartial[i]);
        break;
    case PropertyCheck::LeadingCode:
        m_form.checkLeadCode[i] = flipped(m_form.checkLeadCode[i]);
        break;
    case PropertyCheck::AutoEnter:
        m_form.autoEnter[i] = flipped(m_form.autoEnter[i]);
        break;
    }
}

std::string LinePropertiesModel::editInitialValue(std::string_view text) {
    std::string shown = cut(text, PropertyTextLimit);
    m_form.initialValue[m_line].assign(shown);
    return shown;
}

std::string LinePropertiesModel::editPrefixCodes(std::string_view text) {
    std::string shown = cut(text, PropertyTextLimit);
    m_form.prefixCodes[m_line].assign(shown);
    return shown;
}

std::string LinePropertiesModel::editSuffixCodes(std::string_view text) {
    std::string shown = cut(text, PropertyTextLimit);
    m_form.suffixCodes[m_line].assign(shown);
    return shown;
}

std::string LinePropertiesModel::editLeadCode(std::string_view text) {
    std::string shown = cut(text, LeadCodeLimit);
    LeadCode& code = m_form.leadCode[m_line];
    // Clearing first keeps codes of a longer, earlier text from surviving behind a shorter one:
    // "12" after "ABCDEF" leaves two codes and zeros.
    code.fill(0);
    std::copy(shown.begin(), shown.end(), code.begin());
    return shown;
}

namespace {

// A number keeps its text and stores its low byte; other text is replaced by `replacement`,
// which is then stored as the edit's new number.
std::string storePartialNumber(std::uint8_t& field, std::string_view text, char replacement) {
    const EditNumber n = readEditNumber(text);
    switch (n.kind) {
    // The edit may stay empty, so the user can delete the old number before typing a new one.
    case EditNumber::Kind::Empty:
        field = 0;
        return {};
    case EditNumber::Kind::Number:
        field = n.lowByte;
        return std::string(text);
    case EditNumber::Kind::Text:
        break;
    }
    // Derives the number from the character shown, so both agree: "12a" as a start shows "1" and
    // stores 1.
    field = static_cast<std::uint8_t>(replacement - '0');
    return std::string(1, replacement);
}

} // namespace

std::string LinePropertiesModel::editPartialStart(std::string_view text) {
    m_startText = storePartialNumber(m_form.partialStart[m_line], text, '1');
    return m_startText;
}

std::string LinePropertiesModel::editPartialLength(std::string_view text) {
    m_lengthText = storePartialNumber(m_form.partialLength[m_line], text, '0');
    return m_lengthText;
}

// The edits have already written to the form, so nothing is copied here. A length edit left empty
// has stored 0, which now becomes 50.
void LinePropertiesModel::pressOk() {
    correctPartialRead();
}

// Writes through the reference, so anything else changed in this form since opening is lost as
// well.
void LinePropertiesModel::pressCancel() {
    m_form = m_backup;
}

} // namespace appgen
