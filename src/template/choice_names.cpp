/*
 * Puts English names to the numbers in a template dump and spells out a dump path's indexes as
 * places. A name lookup cuts the path down to its last key, finds that key in one table of choices
 * and calls the function stored beside it, which gives nothing for a code it does not know. The
 * listing of a field's codes goes through the same lookup, so a table of codes and a single name
 * cannot differ. Places are worked out separately, from the path's text and a small table of
 * record keys.
 */
#include "template/choice_names.h"

#include <array>
#include <charconv>

#include "base/string_table.h"
#include "template/choices.h"

namespace appgen {

namespace {

// A built-in label without the trailing spaces that some labels keep for a number behind them.
std::string label(StringId id) {
    // The trimming shortens only this view; the built-in text itself stays as it is.
    std::string_view text = builtinString(int(id));
    // The empty test comes first because back() on an empty view is undefined; a label of nothing
    // but spaces ends up empty.
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}

// The code is the position in the label table, and N comes from the table itself, so the bound
// follows when a label is added.
template <std::size_t N>
std::optional<std::string> listed(const std::array<StringId, N>& labels, unsigned code) {
    if (code >= N) return std::nullopt;
    return label(labels[code]);
}

// Esc and Next of a form, Next of a menu item: the main menu, a form, then the user menu or,
// for a menu item, nothing.
std::optional<std::string> target(unsigned code, bool menuItem) {
    // The next test has no lower bound, so the main menu has to be picked out before it, or a low
    // code for it would be named as a form.
    if (code == TargetMainMenu) return label(StringId::MainMenu);
    // The code is the form's number as people count it, so nothing is added: code 3 gives the form
    // label and "3".
    if (code <= unsigned(FormCount)) return label(StringId::Form) + " " + std::to_string(code);
    if (code == TargetUserMenu) return label(menuItem ? StringId::None : StringId::UserMenu);
    return std::nullopt;
}

std::optional<std::string> lookupLink(unsigned code) {
    if (code == LookupLinkNil) return label(StringId::Nil);
    if (code > LookupLinkLast) return std::nullopt;
    // Tested from the highest range down: a code in the plus range also passes the minus test, so
    // swapping the two would name it wrongly.
    const StringId prefix = code >= LookupLinkPlusFirst    ? StringId::PlusFieldLabel
                            : code >= LookupLinkMinusFirst ? StringId::MinusFieldLabel
                                                           : StringId::FieldLabel;
    // The field number starts again after every FieldsPerLookup codes: code 1 gives 0 %
    // FieldsPerLookup + 1 = 1, code FieldsPerLookup gives the last field, and the code after it
    // gives 1 again.
    return label(prefix) + " " + std::to_string((code - 1) % FieldsPerLookup + 1);
}

// A choice stored as its list position + 1.
template <std::size_t N>
std::optional<std::string> listedPlusOne(const std::array<StringId, N>& labels, unsigned code) {
    // Zero stands for no list position; code 1 gives labels[0]. Without this test 0 - 1 would wrap
    // round to the largest unsigned value.
    if (code == 0) return std::nullopt;
    return listed(labels, code - 1);
}

using Namer = std::optional<std::string> (*)(unsigned code);

// The namer is a plain function pointer, so the lambdas in the table must not capture anything.
struct Choice {
    ChoiceField field;
    Namer name;
};

// The counts come from the label tables, so a new label shows in every list of codes.
const std::array<Choice, 20> Choices{{
    {{"startFrom", "startFrom", 0, 2, "any other value the user menu"},
     [](unsigned c) { return listed(StartFromLabels, c == 0 ? 0u : 1u); }},
    {{"scanMode", "barcode.scanMode", 0, ScanModeLabels.size()},
     [](unsigned c) { return listed(ScanModeLabels, c); }},
    {{"readRedundancy", "barcode.readRedundancy", 0, ReadRedundancyLabels.size()},
     [](unsigned c) { return listed(ReadRedundancyLabels, c); }},
    {{"fontSize", "userMenu.fontSize, forms[].fontSize", 0, FontSizeLabels.size()},
     [](unsigned c) { return listed(FontSizeLabels, c); }},
    {{"itemTarget", "userMenu.itemTarget[]", 0, TargetUserMenu + 1u},
     [](unsigned c) { return target(c, true); }},
    {{"fieldDelimiter", "userMenu.fieldDelimiter", 0, FieldDelimiterLabels.size()},
     [](unsigned c) { return listed(FieldDelimiterLabels, c); }},
    {{"escTarget", "forms[].escTarget", 0, TargetUserMenu + 1u},
     [](unsigned c) { return target(c, false); }},
    {{"nextTarget", "forms[].nextTarget", 0, TargetUserMenu + 1u},
     [](unsigned c) { return target(c, false); }},
    {{"lookupFile", "forms[].lookupFile", 0, LookupFileChoiceLabels.size()},
     [](unsigned c) { return listed(LookupFileChoiceLabels, c); }},
    {{"lookupLink", "forms[].lines[].lookupLink", 0, LookupLinkLast + 1u}, lookupLink},
    {{"dataType", "forms[].lines[].dataType", 0, LineDataTypeLabels.size()},
     [](unsigned c) { return listed(LineDataTypeLabels, c); }},
    {{"inputSource", "forms[].lines[].inputSource", 0, InputSourceLabels.size()},
     [](unsigned c) { return listed(InputSourceLabels, c); }},
    {{"noMatchAction", "forms[].noMatchAction", 0, NoMatchActionLabels.size()},
     [](unsigned c) { return listed(NoMatchActionLabels, c); }},
    {{"dateStamp", "lookups[].dateStamp", 0, DateStampCount},
     [](unsigned c) {
         // The code is compared as unsigned before it is cast to int, so a huge value cannot turn
         // negative and reach the label function.
         return c < unsigned(DateStampCount) ? std::optional(label(dateStampLabel(int(c))))
                                             : std::nullopt;
     }},
    {{"timeStamp", "lookups[].timeStamp", 0, TimeStampCount},
     [](unsigned c) {
         return c < unsigned(TimeStampCount) ? std::optional(label(timeStampLabel(int(c))))
                                             : std::nullopt;
     }},
    {{"fieldType", "lookups[].fields[].fieldType", 0, LookupFieldTypeLabels.size()},
     [](unsigned c) { return listed(LookupFieldTypeLabels, c); }},
    {{"downloadSpeed", "terminal.a.downloadSpeed", 1, DownloadSpeedLabels.size()},
     [](unsigned c) { return listedPlusOne(DownloadSpeedLabels, c); }},
    {{"downloadInterface", "terminal.a.downloadInterface", 1, DownloadInterfaceLabels.size()},
     [](unsigned c) { return listedPlusOne(DownloadInterfaceLabels, c); }},
    // Code 0 is "update lookup" on a form with a lookup file and "save" on one without.
    {{"passDownSend", "passDown[].passDownSend", 0, std::size_t(RecordAction::Count)},
     [](unsigned c) -> std::optional<std::string> {
         if (c == unsigned(RecordAction::UpdateOrSave))
             return label(StringId::UpdateLookup) + " or " + label(StringId::Save);
         if (c == unsigned(RecordAction::PassDown)) return label(StringId::PassDown);
         return std::nullopt;
     }},
    {{"passDownTarget", "passDown[].passDownTarget", 0, FormCount + 1u},
     [](unsigned c) -> std::optional<std::string> {
         // Zero takes a code of its own, which is why the field's count is FormCount + 1: codes 0
         // to FormCount have names.
         if (c == 0) return label(StringId::None);
         if (c <= unsigned(FormCount)) return label(StringId::Form) + " " + std::to_string(c);
         return std::nullopt;
     }},
}};

// A span needs its elements side by side, and in Choices a namer sits between them, hence this
// copy. It must stay below Choices, from which it is filled.
const std::array<ChoiceField, Choices.size()> Fields = [] {
    std::array<ChoiceField, Choices.size()> fields{};
    for (std::size_t i = 0; i < Choices.size(); ++i)
        fields[i] = Choices[i].field;
    return fields;
}();

// The path's last member without a trailing index: "userMenu.itemTarget[2]" gives itemTarget.
std::string_view lastKey(std::string_view path) {
    // A bare key without a dot is left whole, so callers may pass either a full path or just the
    // key.
    if (const auto dot = path.rfind('.'); dot != std::string_view::npos)
        path.remove_prefix(dot + 1);
    // Without a bracket find gives npos, and substr then takes everything. The result points into
    // the caller's text and lives no longer than that.
    return path.substr(0, path.find('['));
}

// The records whose index a place names, and how it is named.
struct IndexedRecord {
    std::string_view key;
    std::string_view place;
};
// A passDown index counts forms, so passDown[1] reads "form 2". A key missing here adds nothing to
// the place.
constexpr std::array<IndexedRecord, 7> IndexedRecords{{
    {"forms", "form"},
    {"lines", "line"},
    {"lookups", "lookup file"},
    {"fields", "field"},
    {"passDown", "form"},
    {"itemText", "item"},
    {"itemTarget", "item"},
}};

} // namespace

// The span refers to a static table, so callers may keep it.
std::span<const ChoiceField> choiceFields() {
    return Fields;
}

std::string listedCodes(const ChoiceField& field) {
    std::string out;
    // The range is first to first + count - 1; a field that starts at 1 with four codes lists 1 to
    // 4.
    for (unsigned code = field.first; code < field.first + field.count; ++code)
        out += (out.empty() ? "" : ", ") + codeWithName(field.key, code);
    if (!field.others.empty()) out += ", " + std::string(field.others);
    return out;
}

std::optional<std::string> choiceName(std::string_view path, unsigned code) {
    const std::string_view key = lastKey(path);
    // An unknown key and a known key with an unnamed code both end in nullopt, so the caller
    // cannot tell them apart.
    for (const Choice& c : Choices)
        if (c.field.key == key) return c.name(code);
    return std::nullopt;
}

std::string codeWithName(std::string_view path, unsigned code) {
    const auto name = choiceName(path, code);
    return name ? std::to_string(code) + " " + *name : std::to_string(code);
}

std::string pathPlace(std::string_view path) {
    std::string place;
    for (std::size_t start = 0; start < path.size();) {
        std::size_t end = path.find('.', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view member = path.substr(start, end - start);
        // Moved on before any continue below, so a skipped member cannot stall the loop; after the
        // last member it lies past the end and the loop stops.
        start = end + 1;
        const std::size_t open = member.find('[');
        // An empty member, as between two dots, has no bracket and is skipped before back() is
        // called on it.
        if (open == std::string_view::npos || member.back() != ']') continue;
        const std::string_view key = member.substr(0, open);
        // Drops the key and both brackets: "forms[1]" has 8 characters with the bracket at 5, so 8
        // - 5 - 2 leaves one digit.
        const std::string_view digits = member.substr(open + 1, member.size() - open - 2);
        unsigned index = 0;
        const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // The whole text between the brackets must be a number that fits: "", "1x" or too many
        // digits skip this member, and the rest of the path still counts.
        if (ec != std::errc() || ptr != digits.data() + digits.size()) continue;
        for (const IndexedRecord& r : IndexedRecords) {
            if (r.key != key) continue;
            if (!place.empty()) place += ' ';
            place += std::string(r.place) + " " + std::to_string(index + 1);
        }
    }
    return place;
}

} // namespace appgen
