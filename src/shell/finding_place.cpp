#include "shell/finding_place.h"

#include <array>
#include <charconv>
#include <string_view>

#include "editor/barcode_page_model.h"
#include "editor/form_page_model.h"
#include "editor/lookup_page_model.h"
#include "editor/menu_page_model.h"
#include "editor/settings_page_model.h"

namespace appgen {

namespace {

// What the numbers of a where choose: the form or lookup file (its first number), and the
// row of a control repeated once for each line, menu item or field (its last number).
enum class Row { None, Line, Item, Field };

struct RulePlace {
    std::string_view rule;
    EditorTab tab;
    int control; // the first of its column for a repeated control
    Row row = Row::None;
};

using enum EditorTab;

// One row for each rule of the check; a test holds the two tables to each other.
constexpr RulePlace Places[] = {
    {"start-form-without-input", Form, FormFirstDataTypeList, Row::Line},
    {"start-menu-without-item", Menu, MenuFirstItemEdit, Row::Item},
    {"form-unreachable", Form, FormNameList},
    {"form-esc-target", Form, FormEscList},
    {"form-next-target", Form, FormNextList},
    {"form-pass-down-next", Form, FormNextList},
    {"form-pass-down-chain", Form, FormRecordList},
    {"form-pass-down-lookup", Form, FormRecordList},
    {"line-hidden-by-large-font", Form, FormFontSizeList},
    {"line-prompt-too-long", Form, FormFirstPromptEdit, Row::Line},
    {"line-link-invalid", Form, FormFirstLookupList, Row::Line},
    {"line-link-without-file", Form, FormLookupFileList},
    {"line-link-sign-on-type", Form, FormFirstLookupList, Row::Line},
    {"line-link-beyond-fields", Form, FormFirstLookupList, Row::Line},
    {"line-max-length-cut", Form, FormFirstMaxLengthEdit, Row::Line},
    {"line-max-length-zero", Form, FormFirstMaxLengthEdit, Row::Line},
    {"line-input-scrolls", Form, FormFirstMaxLengthEdit, Row::Line},
    {"line-min-above-max", Form, FormFirstMinLengthEdit, Row::Line},
    // The line's properties are behind its More button.
    {"line-initial-refused", Form, FormFirstMoreButton, Row::Line},
    {"line-initial-too-long", Form, FormFirstMoreButton, Row::Line},
    {"line-initial-too-short", Form, FormFirstMoreButton, Row::Line},
    {"line-codes-as-text", Form, FormFirstMoreButton, Row::Line},
    {"line-codes-zero", Form, FormFirstMoreButton, Row::Line},
    {"line-lead-code-empty", Form, FormFirstMoreButton, Row::Line},
    {"line-partial-beyond", Form, FormFirstMoreButton, Row::Line},
    {"menu-blank-item", Menu, MenuFirstItemEdit, Row::Item},
    {"menu-target", Menu, MenuFirstItemList, Row::Item},
    {"menu-not-offered", Menu, MenuFirstItemEdit, Row::Item},
    {"menu-no-row", Menu, MenuFontList},
    {"lookup-too-many-fields", Lookup, LookupFieldCountList},
    {"lookup-used-without-fields", Lookup, LookupFieldCountList},
    {"lookup-key-beyond-fields", Lookup, LookupFieldCountList},
    {"field-no-name", Lookup, LookupFirstNameEdit, Row::Field},
    {"field-length-zero", Lookup, LookupFirstLengthEdit, Row::Field},
    {"settings-security-several", Settings, EapCheck},
    {"settings-wpa-length", Settings, PassphraseField},
    {"settings-wpa-character", Settings, PassphraseField},
    {"settings-wep-key-empty", Settings, FirstKeyField},
    {"settings-wep-key-code", Settings, FirstActiveKeyRadio},
    {"settings-no-address", Settings, TerminalIpAddress},
    {"settings-backlight-idle", Settings, IdleEdit},
    {"barcode-read-timeout-zero", Barcode, ReadTimeoutEdit},
    {"barcode-no-symbology", Barcode, Code39Check},
};

// The numbers of a where, in order: "form 2 line 5" has 2 and 5.
struct WhereNumbers {
    std::array<int, 2> n{};
    int count = 0;
};

WhereNumbers numbersOf(std::string_view where) {
    WhereNumbers out;
    const char* p = where.data();
    const char* const end = p + where.size();
    while (p != end) {
        if (*p < '0' || *p > '9') {
            ++p;
            continue;
        }
        int value = 0;
        p = std::from_chars(p, end, value).ptr;
        if (out.count < 2) out.n[std::size_t(out.count)] = value;
        ++out.count;
    }
    return out;
}

} // namespace

std::optional<EditorPlace> findingPlace(const Finding& finding) {
    for (const RulePlace& place : Places) {
        if (place.rule != finding.rule) continue;
        const WhereNumbers numbers = numbersOf(finding.where);
        const bool numbered =
            finding.where.starts_with("form") || finding.where.starts_with("lookup");
        EditorPlace out{place.tab, numbered && numbers.count > 0 ? numbers.n[0] - 1 : -1,
                        place.control};
        // "start" is about form 1 and the menu's first item.
        if (finding.where == "start") {
            if (place.tab == Form) out.item = 0;
            return out;
        }
        if (place.row != Row::None) {
            if (numbers.count == 0) return std::nullopt;
            out.control += numbers.n[std::size_t(numbers.count > 1 ? 1 : 0)] - 1;
        }
        return out;
    }
    return std::nullopt;
}

} // namespace appgen
