/*
 * Holds the editing state behind the lookup page: the constructor copies the template's records
 * into drafts, and the choose and edit methods change the draft of the lookup on display straight
 * away. view() builds a full snapshot for the controls from that draft, the edits' texts and the
 * prepared list items. Whether a lookup is delimited is kept beside the drafts and is not derived
 * from the delimiter again after construction. Nothing reaches the template until
 * applyLookupPage(), which tidies copies and leaves the drafts alone.
 */
#include "editor/lookup_page_model.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/dialogs.h"
#include "base/string_loader.h"
#include "editor/edit_number.h"

namespace appgen {

namespace {

constexpr int FixedHeadingPackId = 263;
constexpr int DelimitedHeadingPackId = 264;
constexpr unsigned LengthClampFrom = 250;
constexpr unsigned LongLength = 255;
constexpr std::size_t TypeCount = std::size_t(LookupFieldType::Count);

// Searches by pack id because the two length headings share one control id. The packId passed in
// must be present in LookupPageLabels.
std::string headingText(const LanguageState& language, int packId) {
    const auto it = std::find_if(LookupPageLabels.begin(), LookupPageLabels.end(),
                                 [packId](const PackLabel& l) { return l.packId == packId; });
    return std::string(packTextOr(language, packId, it->builtin));
}

bool isBoolean(LookupFieldType type) {
    return type == LookupFieldType::Boolean;
}
// Boolean fields have neither a length nor a key; unknown codes are treated alike.
bool hasLength(LookupFieldType type) {
    // Relies on the order of the enumeration: a type with a length must stand before Boolean, and
    // one added behind it would count as having none.
    return std::size_t(type) < std::size_t(LookupFieldType::Boolean);
}

bool validRow(int row) {
    return row >= 0 && row < FieldsPerLookup;
}

} // namespace

LookupPageModel::LookupPageModel(const ApplicationTemplate& tmpl, StringLoader& strings,
                                 const LanguageState& language)
    : m_fixedHeading(headingText(language, FixedHeadingPackId)),
      m_delimitedHeading(headingText(language, DelimitedHeadingPackId)) {
    for (const StringId id :
         {StringId::FirstLookupFile, StringId::SecondLookupFile, StringId::ThirdLookupFile})
        m_lookupItems.emplace_back(strings.loadString(id, 3));
    // Runs up to and including FieldsPerLookup, so a position in this list is the field count
    // itself.
    for (int n = 0; n <= FieldsPerLookup; ++n)
        m_fieldCountItems.push_back(" " + std::to_string(n));
    for (int code = 0; code < DateStampCount; ++code)
        m_dateStampItems.emplace_back(strings.loadString(dateStampLabel(code), 3));
    for (int code = 0; code < TimeStampCount; ++code)
        m_timeStampItems.emplace_back(strings.loadString(timeStampLabel(code), 3));
    for (const StringId id : LookupFieldTypeLabels)
        m_fieldTypeItems.emplace_back(strings.loadString(id, 3));

    std::copy(std::begin(tmpl.lookups), std::end(tmpl.lookups), m_drafts.begin());
    // A stored delimiter of 44 gives delimited mode, 0 gives fixed length. Later edits of the
    // delimiter do not change the mode.
    for (std::size_t k = 0; k < m_drafts.size(); ++k)
        m_delimited[k] = m_drafts[k].delimiter != 0;
    m_current = 0;
    // Only the first lookup goes through the edit handlers here; the other two drafts stay as
    // loaded until chooseLookup() shows them.
    showLookup();
}

// Filling the edits runs their handlers, as typing would: names are cut to 16 characters
// and every boolean field, shown or not, gets length 1.
void LookupPageModel::showLookup() {
    const LookupRecord& d = draft();
    editDelimiter(std::to_string(d.delimiter));
    for (int i = 0; i < FieldsPerLookup; ++i) {
        editFieldName(i, std::string(d.fieldName[i].view()));
        // A stored length of 251 to 254 meets the clamp in the handler and becomes 255 just by
        // being shown.
        editFieldLength(i, std::to_string(d.fieldLength[i]));
    }
}

LookupPageView LookupPageModel::view() const {
    const LookupRecord& d = draft();
    const bool delimited = m_delimited[static_cast<std::size_t>(m_current)];
    LookupPageView v;
    v.lookupItems = m_lookupItems;
    v.fieldCountItems = m_fieldCountItems;
    v.dateStampItems = m_dateStampItems;
    v.timeStampItems = m_timeStampItems;
    v.fieldTypeItems = m_fieldTypeItems;
    v.currentLookup = m_current;
    v.fieldCount = d.fieldCount;
    v.delimited = delimited;
    v.lengthHeading = delimited ? m_delimitedHeading : m_fixedHeading;
    v.delimiterText = m_delimiterText;
    v.delimiterEnabled = delimited;
    v.dateStamp = d.dateStamp;
    v.timeStamp = d.timeStamp;
    v.keyField = d.keyField;
    for (int i = 0; i < FieldsPerLookup; ++i) {
        const auto r = static_cast<std::size_t>(i);
        LookupRowView& row = v.rows[r];
        // Rows past the field count keep their texts and are only disabled, so raising the count
        // again brings them back into use.
        const bool inUse = i < d.fieldCount;
        row.name = m_nameTexts[r];
        row.lengthText = m_lengthTexts[r];
        row.type = static_cast<int>(d.fieldType[i]);
        row.nameEnabled = inUse;
        row.typeEnabled = inUse;
        row.lengthEnabled = inUse && hasLength(d.fieldType[i]);
        row.keyEnabled = row.lengthEnabled;
    }
    return v;
}

void LookupPageModel::chooseLookup(int index) {
    // Choosing the lookup already shown leaves its texts alone. A real switch needs no saving
    // step, since edits are already in the draft, but it rebuilds the texts: a refused delimiter
    // of 300 gives way to the stored one.
    if (index < 0 || index >= LookupCount || index == m_current) return;
    m_current = index;
    showLookup();
}

void LookupPageModel::chooseFieldCount(int index) {
    if (index < 0 || index > FieldsPerLookup) return;
    draft().fieldCount = static_cast<std::uint8_t>(index);
}

// The stored length is not touched: a field turned boolean keeps its length until shown.
void LookupPageModel::chooseFieldType(int row, int index) {
    if (!validRow(row) || index < 0 || static_cast<std::size_t>(index) >= TypeCount) return;
    draft().fieldType[row] = static_cast<LookupFieldType>(index);
}

void LookupPageModel::chooseFixedLength() {
    // Only the flag changes. The draft keeps its delimiter, so going back to delimited mode finds
    // it again.
    m_delimited[static_cast<std::size_t>(m_current)] = false;
}

void LookupPageModel::chooseDelimited() {
    m_delimited[static_cast<std::size_t>(m_current)] = true;
}

void LookupPageModel::chooseKeyField(int row) {
    if (!validRow(row)) return;
    draft().keyField = static_cast<std::uint8_t>(row);
}

void LookupPageModel::chooseDateStamp(int index) {
    if (index < 0 || index >= DateStampCount) return;
    draft().dateStamp = static_cast<std::uint8_t>(index);
}

void LookupPageModel::chooseTimeStamp(int index) {
    if (index < 0 || index >= TimeStampCount) return;
    draft().timeStamp = static_cast<std::uint8_t>(index);
}

std::string LookupPageModel::editFieldName(int row, std::string_view text) {
    std::string shown(text.substr(0, LookupNameLimit));
    if (!validRow(row)) return shown;
    draft().fieldName[row].assign(shown);
    m_nameTexts[static_cast<std::size_t>(row)] = shown;
    return shown;
}

std::string LookupPageModel::editFieldLength(int row, std::string_view text) {
    if (!validRow(row)) return std::string(text);
    std::string shown(text);
    unsigned value = 0;
    if (const auto number = editNumber(text)) {
        value = *number;
        // 250 is stored as it is, while 251 becomes 255 in both the draft and the edit.
        if (value > LengthClampFrom) {
            value = LongLength; // 255, not 250: the terminal's "long" length
            shown = std::to_string(LongLength);
        }
    } else if (!text.empty()) {
        shown = "0";
    }
    // Comes after the clamp so that it overrides whatever was typed: 20 in a boolean row stores 1,
    // while the edit still shows 20.
    if (isBoolean(draft().fieldType[row])) value = 1;
    draft().fieldLength[row] = static_cast<std::uint8_t>(value & 0xFF);
    m_lengthTexts[static_cast<std::size_t>(row)] = shown;
    return shown;
}

std::string LookupPageModel::editDelimiter(std::string_view text) {
    std::string shown(text);
    const auto number = editNumber(text);
    if (!number && !text.empty()) shown = "0";
    const std::uint32_t value = number.value_or(0);
    // A number above 255 leaves the previous delimiter in the draft. Text without a number stores
    // 0, and a lookup applied with delimiter 0 is read as fixed length when a model is next built
    // from that template.
    if (value <= 0xFF) draft().delimiter = static_cast<std::uint8_t>(value);
    m_delimiterText = shown;
    return shown;
}

bool LookupPageModel::reset(Dialogs& dialogs, StringLoader& strings) {
    const std::string question(strings.loadString(StringId::ResetLookupsQuestion, 2));
    if (dialogs.message(LookupPageCaption, question, MessageIcon::Question,
                        MessageButtons::OkCancel) != Answer::Ok)
        return false;
    // The modes stay: a fixed-length lookup shows the default delimiter in its disabled edit.
    for (LookupRecord& d : m_drafts) {
        d.fieldCount = 0;
        d.keyField = 0;
        // The edit shows the numeric code, so this comma appears there as 44.
        d.delimiter = ',';
        d.dateStamp = 0;
        d.timeStamp = 0;
        std::fill(std::begin(d.fieldLength), std::end(d.fieldLength), std::uint8_t{0});
        // Types must be back to Text before showLookup() runs, because its length handler would
        // store 1 for a field still marked boolean.
        std::fill(std::begin(d.fieldType), std::end(d.fieldType), LookupFieldType::Text);
        for (auto& name : d.fieldName)
            name.clear();
    }
    m_current = 0;
    showLookup();
    return true;
}

void LookupPageModel::applyLookupPage(ApplicationTemplate& tmpl) const {
    for (std::size_t k = 0; k < m_drafts.size(); ++k) {
        // Tidying a copy keeps the names of unused rows in the drafts, where a higher field count
        // can still bring them back.
        LookupRecord d = m_drafts[k];
        for (int i = 0; i < FieldsPerLookup; ++i) {
            Text<20>& name = d.fieldName[i];
            if (i >= d.fieldCount)
                name.clear();
            else
                name.assign(name.view());
            // Tested after the clearing above, so rows past the field count lose their length too.
            // With a count of 2, a third row named X with length 5 is written with no name and
            // length 0.
            if (name.empty()) d.fieldLength[i] = 0;
        }
        if (!m_delimited[k]) d.delimiter = 0;
        tmpl.lookups[k] = d;
    }
}

} // namespace appgen
