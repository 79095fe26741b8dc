/*
 * Examines an application template and turns each mistake it recognises into a finding with a
 * severity, a place and a text. The table Rules holds the wording, Checker holds the conditions,
 * and report joins the two through a row index that is computed from the rule's name while
 * compiling. Checker::run goes through the start, the forms with their lines, the menu, the lookup
 * files, the settings and the barcode page. All these steps append to one vector, which is sorted
 * by place at the end. The functions after the class only read or format the resulting list.
 */
#include "shell/design_check.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "base/json.h"
#include "base/string_table.h"
#include "download/download_image.h"
#include "simulator/line_rules.h"
#include "template/wireless_secrets.h"

namespace appgen {

// Never defined: a rule table's mistake calls one of these in a constant expression, so the
// build stops there and names it.
void noRuleOfThisName();
void holeInsideAHole();
void holeClosedThatWasNotOpened();
void holeLeftOpen();

namespace {

// The 25 symbologies the Barcode page enables.
constexpr bool (BarcodeSettings::*Symbologies[])() const = {
    &BarcodeSettings::code39,
    &BarcodeSettings::italianPharmacode,
    &BarcodeSettings::frenchPharmacode,
    &BarcodeSettings::industrial25,
    &BarcodeSettings::interleaved25,
    &BarcodeSettings::matrix25,
    &BarcodeSettings::codabar,
    &BarcodeSettings::msi,
    &BarcodeSettings::plessey,
    &BarcodeSettings::upce,
    &BarcodeSettings::upceAddon2,
    &BarcodeSettings::upceAddon5,
    &BarcodeSettings::ean8,
    &BarcodeSettings::ean8Addon2,
    &BarcodeSettings::ean8Addon5,
    &BarcodeSettings::ean13Upca,
    &BarcodeSettings::ean13Addon2,
    &BarcodeSettings::ean13Addon5,
    &BarcodeSettings::telepen,
    &BarcodeSettings::gs1Databar14,
    &BarcodeSettings::gs1DatabarLimited,
    &BarcodeSettings::gs1DatabarExpanded,
    &BarcodeSettings::code93,
    &BarcodeSettings::code128,
    &BarcodeSettings::gs1128,
};
// checkBarcode asks these accessors one by one. A dropped entry would make it report a design that
// enables just that symbology, so the count is pinned while compiling.
static_assert(std::size(Symbologies) == 25);

// Limit for the Esc, Next and menu item targets. The checks compare with >, so 6 itself still
// passes and 7 is reported.
constexpr int HighestTarget = 6;
// The text of settings-wpa-length spells out 8 to 63 itself, so it has to change together with
// these two constants.
constexpr int MinPassphrase = 8; // IEEE 802.11i: 8 to 63 printable ASCII characters
constexpr int MaxPassphrase = 63;

using enum Severity;

// The README's table of findings lists these rows in this order; a test holds it to them.
constexpr CheckRule Rules[] = {
    {"start-form-without-input", "start", Error,
     "Take data would show \"Please define your program!\": form 1 has no input line"},
    {"start-menu-without-item", "start", Error,
     "Take data would show \"Please define your program!\": the user menu has no item"},
    {"form-unreachable", "form N", Warning, "no path of targets leads to this form from the start"},
    {"form-esc-target", "form N", Error, "Esc target {target} is not a valid target"},
    {"form-next-target", "form N", Error, "Next target {target} is not a valid target"},
    {"form-pass-down-next", "form N", Error,
     "passes its record down, but its Next target is not the other form that receives it"},
    {"form-pass-down-chain", "form N", Error,
     "passes its record down to form {form}, which passes its record down too"},
    {"form-pass-down-lookup", "form N", Error,
     "passes its record down to form {form}, which uses another lookup file"},
    {"line-hidden-by-large-font", "form N line L", Warning,
     "a large-font form shows lines 1 to 4 only"},
    {"line-prompt-too-long", "form N line L", Warning,
     "prompt {prompt} is longer than the {columns} columns of the form"},
    {"line-link-invalid", "form N line L", Error, "lookup link {link} is not a valid link"},
    {"line-link-without-file", "form N line L", Error,
     "links to field {field}, but the form has no lookup file"},
    {"line-link-sign-on-type", "form N line L", Error,
     "a \"{sign}field\" link needs an auto(+/-) or integer line"},
    {"line-link-beyond-fields", "form N line L", Error,
     "links to field {field} of the {lookup file}, which defines {count} field{s}"},
    {"line-max-length-cut", "form N line L", Warning, "maximum length {maximum} is cut to 50"},
    {"line-max-length-zero", "form N line L", Warning, "maximum length 0: the line takes no input"},
    {"line-input-scrolls", "form N line L", Warning,
     "input of up to {maximum} characters from column {column} needs {needed} of the form's "
     "{columns} columns: the input scrolls; the first characters are hidden while typing"},
    {"line-min-above-max", "form N line L", Error,
     "minimum length {minimum} is above the maximum length {maximum}"},
    {"line-initial-refused", "form N line L", Error,
     "initial value {value} holds a character that {a or an} {type} line refuses"},
    {"line-initial-too-long", "form N line L", Error,
     "initial value {value} is longer than the maximum length {maximum}"},
    {"line-initial-too-short", "form N line L", Warning,
     "initial value {value} is shorter than the minimum length {minimum}: Enter refuses it"},
    {"line-codes-as-text", "form N line L", Warning,
     "{prefix or suffix} codes {codes} go out as text: only numbers up to 255 separated by "
     "blanks become bytes"},
    {"line-codes-zero", "form N line L", Warning,
     "{prefix or suffix} codes {codes} hold a 0, which is dropped"},
    {"line-lead-code-empty", "form N line L", Warning,
     "\"Check leading code\" with an empty code lets every scan pass"},
    {"line-partial-beyond", "form N line L", Warning,
     "the partial read starts at {start}, beyond the 50 characters a line holds"},
    {"menu-blank-item", "menu item I", Warning,
     "blank item between items: it still counts and shows as an empty row"},
    {"menu-target", "menu item I", Error, "target {target} is not a valid target"},
    {"menu-not-offered", "menu item I", Warning,
     "not offered: the menu offers its first {count} items, as many as are not blank"},
    {"menu-no-row", "menu item I", Warning,
     "has no row on the screen: the menu shows {rows} items"},
    {"lookup-too-many-fields", "lookup file K", Error, "number of fields {count} is above 8"},
    {"lookup-used-without-fields", "lookup file K", Error,
     "used by form {form}, but defines no fields"},
    {"lookup-key-beyond-fields", "lookup file K", Error,
     "key field {key} lies beyond the {count} field{s}"},
    {"field-no-name", "lookup file K field F", Warning, "has no name"},
    {"field-length-zero", "lookup file K field F", Warning,
     "has length 0 in a file of fixed-length fields"},
    {"settings-security-several", "settings", Error, "more than one of EAP, WEP and WPA is on"},
    {"settings-wpa-length", "settings", Error,
     "the WPA passphrase has {length} characters; WPA takes 8 to 63"},
    {"settings-wpa-character", "settings", Error,
     "the WPA passphrase holds a character outside printable ASCII"},
    {"settings-wep-key-empty", "settings", Error,
     "WEP is on and its active key, key {key}, is empty"},
    {"settings-wep-key-code", "settings", Error,
     "WEP is on and its active key is code {code}, which names none of the keys 1 to 4"},
    {"settings-no-address", "settings", Error,
     "DHCP is off and the terminal IP address is 0.0.0.0"},
    {"settings-backlight-idle", "settings", Error, "the backlight idle time is not a digit 1 to 9"},
    {"barcode-read-timeout-zero", "barcode", Error, "read time-out 0: the reader takes 1 to 255"},
    {"barcode-no-symbology", "barcode", Error,
     "form {form} line {line} reads from the reader only, but no symbology is enabled"},
};

// The holes of a rule's text; an unclosed or nested hole does not build.
consteval std::size_t holeCount(std::string_view text) {
    // Counted at the opening brace: "links to field {field} of the {lookup file}, which defines
    // {count} field{s}" gives 4, and checkLink passes four values for it.
    std::size_t count = 0;
    bool open = false;
    for (const char c : text) {
        if (c == '{') {
            if (open) holeInsideAHole();
            open = true;
            ++count;
        } else if (c == '}') {
            if (!open) holeClosedThatWasNotOpened();
            open = false;
        }
    }
    // fill depends on this. For a hole without an end its find would return npos, the loop's ++i
    // would wrap to 0, and the text would start over.
    if (open) holeLeftOpen();
    return count;
}

// Each name once, each hole closed.
consteval bool wellFormed() {
    // The result of holeCount is dropped here. The call matters because it stops the build on a
    // badly braced row, even one that no report call uses.
    for (std::size_t i = 0; i < std::size(Rules); ++i) {
        (void)holeCount(Rules[i].text);
        // Comparing with the earlier rows covers each pair once. Names must differ because rule
        // returns the first match, so a second row of the same name could not be reached.
        for (std::size_t j = 0; j < i; ++j)
            if (Rules[j].name == Rules[i].name) return false;
    }
    return true;
}
static_assert(wellFormed());

// The row of a rule by its name; a name that no row has does not build.
consteval std::size_t rule(std::string_view name) {
    // Returns the index instead of the row because report takes it as a template argument and
    // reads the row from Rules itself.
    for (std::size_t i = 0; i < std::size(Rules); ++i)
        if (Rules[i].name == name) return i;
    noRuleOfThisName();
    return 0;
}

// The rule's text with its holes filled in turn; what fills them is not looked into.
[[nodiscard]] std::string fill(std::string_view text, std::span<const std::string_view> holes) {
    // With the text "Esc target {target} is not a valid target" and the value "9" the result is
    // "Esc target 9 is not a valid target".
    std::string out;
    auto hole = holes.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            // The iterator is not compared with the end. There must be at least one value for each
            // hole, which the static_assert in report secures.
            out += *hole++;
            // Leaves i on the closing brace, and the loop's ++i then steps past it, so the hole's
            // name is not copied.
            i = text.find('}', i);
        } else {
            out += text[i];
        }
    }
    return out;
}

[[nodiscard]] std::string number(int n) {
    return std::to_string(n);
}

// A template text in double quotes; bytes outside printable ASCII as \xNN.
[[nodiscard]] std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a byte such as 0xE9 would be negative, fail the range test for the
        // wrong reason and print as FFFFFFE9. The unsigned value prints as E9.
        const auto u = static_cast<unsigned char>(c);
        // The quote and the backslash are escaped as well, as \x22 and \x5C, so neither can be
        // mistaken for the end of the quoted text or the start of an escape.
        if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\') {
            out += c;
        } else {
            // The longest output is four characters, such as \xFF, plus the terminating zero.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        }
    }
    return out + '"';
}

// The names the editor's lists show, in the built-in English, for the texts of the findings.
[[nodiscard]] std::string_view typeName(LineDataType t) {
    const auto i = static_cast<std::size_t>(t);
    // The type comes from a stored code, so it is compared with the number of labels before it is
    // used as an index.
    return i < LineDataTypeLabels.size() ? builtinString(int(LineDataTypeLabels[i])) : "unknown";
}

// Lines whose lookup link survives the form rules: the input lines and the lookup lines.
[[nodiscard]] bool keepsLookupLink(LineDataType t) {
    // checkLine and usesLookup both ask this, so a link left on a line of another type is neither
    // checked nor counted as use of a lookup file.
    return isInputLine(t) || t == LineDataType::Lookup;
}

// Prefix and suffix codes survive the form rules on text and letter lines only.
[[nodiscard]] bool keepsCodes(LineDataType t) {
    return t == LineDataType::Text || t == LineDataType::Letter;
}

// Fills the {s} hole: 1 gives "1 field", while 0 and 2 give "0 fields" and "2 fields".
[[nodiscard]] std::string_view plural(int count) {
    return count == 1 ? "" : "s";
}

// Keeps checkLine from measuring a prompt text that is still stored on a line of these two types.
[[nodiscard]] bool hasPrompt(LineDataType t) {
    return t != LineDataType::Nil && t != LineDataType::Extension;
}

// Collects the findings for one template. It holds a reference, so the template must outlive it,
// and run moves the list out, so an object serves for a single run. The check methods share
// nothing but m_findings and only append to it, which makes the order of the report calls the
// order of the findings at one place.
class Checker {
  public:
    explicit Checker(const ApplicationTemplate& tmpl) : m_tmpl(tmpl) {}

    std::vector<Finding> run() {
        checkStart();
        // Found once before the loop, because whether a form is reached depends on the targets of
        // the other forms and of the menu.
        const auto reached = reachableForms();
        for (int f = 0; f < FormCount; ++f) {
            checkForm(f, reached[static_cast<std::size_t>(f)]);
            for (int l = 0; l < LinesPerForm; ++l)
                checkLine(f, l);
        }
        checkMenu();
        for (int k = 0; k < LookupCount; ++k)
            checkLookup(k);
        checkSettings();
        checkBarcode();
        std::stable_sort(m_findings.begin(), m_findings.end(),
                         [](const Finding& a, const Finding& b) { return a.where < b.where; });
        // Returning a member by name would copy it, hence the explicit move.
        return std::move(m_findings);
    }

  private:
    // A finding of rule R at `where`, its holes filled with `holes` in turn.
    template <std::size_t R, class... Hole>
    void report(std::string where, const Hole&... holes) {
        constexpr CheckRule row = Rules[R];
        // Only the number of values is compared. Their order has to follow the text:
        // line-input-scrolls takes the maximum, the column, the needed columns and the form's
        // columns, and two swapped numbers would still build.
        static_assert(holeCount(row.text) == sizeof...(Hole), "one value for each hole");
        // These views may point into temporaries such as the result of number(). Those live until
        // the end of the caller's report statement, and fill copies the characters before that.
        const std::array<std::string_view, sizeof...(Hole)> filling{std::string_view(holes)...};
        // row.name is a view of a string literal, so the finding's rule stays valid after the
        // Checker is gone.
        m_findings.push_back({row.severity, std::move(where), fill(row.text, filling), row.name});
    }

    static std::string formWhere(int f) { return "form " + number(f + 1); }
    static std::string lineWhere(int f, int l) { return formWhere(f) + " line " + number(l + 1); }

    void checkStart() {
        // hasProgramToRun alone decides whether there is a finding. startFrom then only selects
        // which of the two wordings fits.
        if (hasProgramToRun(m_tmpl)) return;
        if (m_tmpl.startFrom == 0)
            report<rule("start-form-without-input")>("start");
        else
            report<rule("start-menu-without-item")>("start");
    }

    // The forms that targets lead to from the main menu: Take data, the user menu's
    // offered items, and every reached form's Esc and Next.
    std::array<bool, FormCount> reachableForms() const {
        // Index 0 stands for form 1, while the numbers in pending are targets and count from 1.
        std::array<bool, FormCount> form{};
        bool userMenu = false;
        std::vector<int> pending;
        const auto reach = [&](int target) {
            // The walk set out from the main menu, so a target back to it adds nothing new.
            if (target == TargetMainMenu) return;
            if (target <= FormCount) {
                if (!form[static_cast<std::size_t>(target - 1)]) {
                    form[static_cast<std::size_t>(target - 1)] = true;
                    pending.push_back(target);
                }
            } else if (!userMenu) {
                // Each number above FormCount is followed as the user menu, also one above
                // HighestTarget, for which the target rules have findings of their own.
                userMenu = true;
                pending.push_back(TargetUserMenu);
            }
        };
        reach(m_tmpl.startFrom == 0 ? 1 : TargetUserMenu);
        // Ends even when forms lead to each other in a circle, since a form and the user menu are
        // put into pending only when first reached.
        while (!pending.empty()) {
            const int at = pending.back();
            pending.pop_back();
            if (at == TargetUserMenu) {
                // Only offered items lead anywhere. An item behind that count is not followed, so
                // a form that it alone names stays unreached.
                const int offered = visibleItemCount(m_tmpl.userMenu);
                for (int i = 0; i < offered; ++i)
                    reach(m_tmpl.userMenu.itemTarget[i]);
            } else {
                const FormRecord& f = m_tmpl.forms[at - 1];
                reach(f.escTarget);
                reach(f.nextTarget);
            }
        }
        return form;
    }

    // Takes the form's index from 0 and its entry from reachableForms. The target rules come
    // first, then the pass-down rules, which apply only to a form that passes its record down.
    void checkForm(int n, bool reached) {
        const FormRecord& f = m_tmpl.forms[n];
        const std::string where = formWhere(n);
        // A form without an input line is taken as unused, so it is no matter that nothing leads
        // there.
        if (!reached && hasInputLine(f)) report<rule("form-unreachable")>(where);
        if (f.escTarget > HighestTarget)
            report<rule("form-esc-target")>(where, number(f.escTarget));
        if (f.nextTarget > HighestTarget)
            report<rule("form-next-target")>(where, number(f.nextTarget));

        const PassDownRecord& pass = m_tmpl.passDown[n];
        if (pass.passDownSend != RecordAction::PassDown) return;
        const int target = pass.passDownTarget;
        // The receiving form must be another form and the one that Next opens: form 2 with Next 3
        // has to name 3, and naming 2 or 4 is reported. The range tests also guard the two lookups
        // with target - 1 below, so the return must stay.
        if (target < 1 || target > FormCount || target == n + 1 || target != f.nextTarget) {
            report<rule("form-pass-down-next")>(where);
            return;
        }
        // A record may be handed on once: if form 1 passes to form 2, form 2 must not pass its
        // record down as well.
        if (m_tmpl.passDown[target - 1].passDownSend == RecordAction::PassDown)
            report<rule("form-pass-down-chain")>(where, number(target));
        if (m_tmpl.forms[target - 1].lookupFile != f.lookupFile)
            report<rule("form-pass-down-lookup")>(where, number(target));
    }

    // The first rules concern what a line shows and links to and apply to several types. After the
    // isInputLine test the rules are about typed or scanned input.
    void checkLine(int n, int l) {
        const FormRecord& f = m_tmpl.forms[n];
        const LineDataType type = f.dataType[l];
        const std::string where = lineWhere(n, l);
        const int columns = columnsFor(f.fontSize);

        // l counts from 0, so 4 is the fifth line, the first one that the large font leaves out.
        if (type != LineDataType::Nil && f.fontSize == FontSize::Large && l >= 4)
            report<rule("line-hidden-by-large-font")>(where);
        // Kept in a variable because it also silences line-input-scrolls below, which would
        // otherwise report the same long prompt a second time.
        const bool promptTooLong =
            hasPrompt(type) && static_cast<int>(f.prompt[l].length()) > columns;
        if (promptTooLong)
            report<rule("line-prompt-too-long")>(where, quoted(f.prompt[l].view()),
                                                 number(columns));
        // Has to stand before the isInputLine return, since keepsLookupLink admits lookup lines
        // too.
        if (keepsLookupLink(type) && f.lookupLink[l] != LookupLinkNil) checkLink(n, l);
        if (!isInputLine(type)) return;

        // maxLength is the number in the template and stored is the limit that inputLimit derives
        // for the line. The cut, zero and minimum rules look at the first, the scroll and initial
        // value rules at the second.
        const int maxLength = f.maxLength[l];
        const int stored = inputLimit(f, l);
        // The row's text names the 50 itself, as does that of line-partial-beyond, so both must
        // change along with MaxInputLength.
        if (maxLength > MaxInputLength)
            report<rule("line-max-length-cut")>(where, number(maxLength));
        if (maxLength == 0) report<rule("line-max-length-zero")>(where);
        // Input that does not fit behind the prompt shifts left while it is typed, unless an
        // extension line below takes it on.
        const int start = inputStartColumn(f, l);
        // The bound is tested first, because the last line of a form has no line below it to read.
        const bool continues = l + 1 < LinesPerForm && f.dataType[l + 1] == LineDataType::Extension;
        // start counts from 0. In a form of 16 columns, input that starts at 10 with a limit of 8
        // needs 18 columns and is reported as starting in column 11; a limit of 6 ends exactly at
        // 16 and passes.
        if (!promptTooLong && !continues && start + stored > columns)
            report<rule("line-input-scrolls")>(where, number(stored), number(start + 1),
                                               number(start + stored), number(columns));
        // Compared with the stored maximum, so a minimum of 5 with a maximum of 0 gets this error
        // in addition to the warning about the zero.
        if (f.minLength[l] > maxLength)
            report<rule("line-min-above-max")>(where, number(f.minLength[l]), number(maxLength));

        // The flag decides, not the text: a value still stored while the flag is off is ignored.
        if (f.hasInitialValue[l] != 0) {
            const std::string_view value = f.initialValue[l].view();
            // An empty value passes here, since all_of holds for an empty range, but it can still
            // fall under the minimum length below.
            if (!std::all_of(value.begin(), value.end(),
                             [&](char c) { return acceptsCharacter(type, c); }))
                report<rule("line-initial-refused")>(where, quoted(value), article(type),
                                                     typeName(type));
            // Gives at most one finding about the length. If the minimum lies above the limit, a
            // value may be both too long and too short, and then only the first is named.
            if (static_cast<int>(value.size()) > stored)
                report<rule("line-initial-too-long")>(where, quoted(value), number(stored));
            else if (static_cast<int>(value.size()) < f.minLength[l])
                report<rule("line-initial-too-short")>(where, quoted(value),
                                                       number(f.minLength[l]));
        }

        if (keepsCodes(type)) {
            if (f.hasPrefix[l] != 0) checkCodes(where, "prefix", f.prefixCodes[l].view());
            if (f.hasSuffix[l] != 0) checkCodes(where, "suffix", f.suffixCodes[l].view());
        }
        if (f.checkLeadCode[l] != 0 && f.leadCode[l][0] == 0)
            report<rule("line-lead-code-empty")>(where);
        if (f.readPartial[l] != 0 && f.partialStart[l] > MaxInputLength)
            report<rule("line-partial-beyond")>(where, number(f.partialStart[l]));
    }

    // Fills the {a or an} hole from the first letter of the type's label, so the label must not be
    // empty.
    static std::string_view article(LineDataType t) {
        const std::string_view name = typeName(t);
        const bool vowel = name[0] == 'a' || name[0] == 'i';
        return vowel ? "an" : "a";
    }

    // Expects a link other than LookupLinkNil. The tests build on each other, so the first that
    // fails reports and returns, and a link gets at most one finding.
    void checkLink(int n, int l) {
        const FormRecord& f = m_tmpl.forms[n];
        const std::string where = lineWhere(n, l);
        const int link = f.lookupLink[l];
        if (link > LookupLinkLast) {
            report<rule("line-link-invalid")>(where, number(link));
            return;
        }
        // Link codes come in runs of FieldsPerLookup. With 8 fields, code 11 gives 10 % 8 + 1 =
        // field 3, and code 8 gives 7 % 8 + 1 = 8, where a bare 8 % 8 would give 0.
        const int field = (link - 1) % FieldsPerLookup + 1;
        // A stored choice above Third counts as no file too. This keeps the index into lookups
        // below within its range.
        if (f.lookupFile == LookupFileChoice::None || f.lookupFile > LookupFileChoice::Third) {
            report<rule("line-link-without-file")>(where, number(field));
            return;
        }
        const LineDataType type = f.dataType[l];
        if (link >= LookupLinkMinusFirst && type != LineDataType::AutoPlusMinus &&
            type != LineDataType::Integer) {
            // The minus codes lie below the plus codes, so once plain links are excluded one
            // comparison tells the sign.
            report<rule("line-link-sign-on-type")>(where, link < LookupLinkPlusFirst ? "-" : "+");
            return;
        }
        const auto file = static_cast<std::size_t>(f.lookupFile);
        const int count = m_tmpl.lookups[file].fieldCount;
        // A file without fields is caught here too: count is 0 and each field number is at least
        // 1. checkLookup reports the file itself separately.
        if (field > count)
            report<rule("line-link-beyond-fields")>(
                where, number(field), builtinString(int(LookupFileChoiceLabels[file])),
                number(count), plural(count));
    }

    // decodeCodeString returns nothing when the codes are not plain byte numbers. Thus "13 10" is
    // accepted, "13,10" or "256" is reported as going out as text, and "13 0" is reported for its
    // zero.
    void checkCodes(const std::string& where, std::string_view which, std::string_view codes) {
        const auto bytes = decodeCodeString(codes);
        if (!bytes)
            report<rule("line-codes-as-text")>(where, which, quoted(codes));
        else if (bytes->zeroDropped)
            report<rule("line-codes-zero")>(where, which, quoted(codes));
    }

    void checkMenu() {
        const UserMenu& menu = m_tmpl.userMenu;
        // Blank items behind the last filled one are merely the end of the menu and are not
        // reported. With no filled item this stays -1 and the loop below does not run.
        int lastVisible = -1;
        for (int i = 0; i < MenuItemCount; ++i)
            if (isVisibleItem(menu, std::size_t(i))) lastVisible = i;
        const int offered = visibleItemCount(menu);
        // A caption takes one row from the items: 4 rows in large font become 3, and 8 become 7.
        const int rows = (menu.fontSize == FontSize::Large ? 4 : 8) - (menu.hasCaption ? 1 : 0);
        for (int i = 0; i <= lastVisible; ++i) {
            const std::string where = "menu item " + number(i + 1);
            if (!isVisibleItem(menu, std::size_t(i))) {
                report<rule("menu-blank-item")>(where);
                continue;
            }
            if (menu.itemTarget[i] > HighestTarget)
                report<rule("menu-target")>(where, number(menu.itemTarget[i]));
            // With items 1, 2 and 4 filled, three are offered, namely 1 to 3. Item 3 is reported
            // as blank and item 4 as not offered. An item that is not offered gets no second
            // finding about its missing row.
            if (i >= offered)
                report<rule("menu-not-offered")>(where, number(offered));
            else if (i >= rows)
                report<rule("menu-no-row")>(where, number(rows));
        }
    }

    void checkLookup(int k) {
        const LookupRecord& file = m_tmpl.lookups[k];
        const std::string where = "lookup file " + number(k + 1);
        // The return matters: the loop at the end would run beyond the field arrays with such a
        // count.
        if (file.fieldCount > FieldsPerLookup) {
            report<rule("lookup-too-many-fields")>(where, number(file.fieldCount));
            return;
        }
        // An empty file is a mistake only when a form uses it. The search stops at the first such
        // form, so a file gets one finding however many forms use it.
        if (file.fieldCount == 0) {
            for (int n = 0; n < FormCount; ++n) {
                if (usesLookup(n, k)) {
                    report<rule("lookup-used-without-fields")>(where, number(n + 1));
                    break;
                }
            }
            return;
        }
        // keyField counts from 0. In a file of 3 fields the value 3 is the first one out of range
        // and is reported as key field 4.
        if (file.keyField >= file.fieldCount)
            report<rule("lookup-key-beyond-fields")>(
                where, number(file.keyField + 1), number(file.fieldCount), plural(file.fieldCount));
        for (int i = 0; i < file.fieldCount; ++i) {
            const std::string fieldWhere = where + " field " + number(i + 1);
            if (file.fieldName[i].empty()) report<rule("field-no-name")>(fieldWhere);
            // Delimiter 0 marks fixed-length fields. With a delimiter a length of 0 is not
            // reported.
            if (file.delimiter == 0 && file.fieldLength[i] == 0)
                report<rule("field-length-zero")>(fieldWhere);
        }
    }

    // A form uses its lookup file when one of its lines links to a field or is a lookup line.
    bool usesLookup(int n, int k) const {
        const FormRecord& f = m_tmpl.forms[n];
        if (static_cast<int>(f.lookupFile) != k) return false;
        for (int l = 0; l < LinesPerForm; ++l) {
            // A lookup line counts as use even when it has no link of its own.
            if (f.dataType[l] == LineDataType::Lookup) return true;
            if (keepsLookupLink(f.dataType[l]) && f.lookupLink[l] != LookupLinkNil) return true;
        }
        return false;
    }

    void checkSettings() {
        const TerminalSettingsB& b = m_tmpl.terminal.b;
        const std::string where = "settings";
        // Each switch adds 0 or 1, so two or three of them give a single finding.
        const int securityOn = int(b.wpaEnabled()) + int(b.eapEnabled()) + int(b.wepEnabled());
        if (securityOn > 1) report<rule("settings-security-several")>(where);
        if (b.wpaEnabled()) {
            // The passphrase ends at its first zero byte. Without one, find returns the end of the
            // array and its full size counts as the length.
            const auto end = std::find(b.wpaPassphrase.begin(), b.wpaPassphrase.end(), 0);
            const auto length = static_cast<int>(end - b.wpaPassphrase.begin());
            // Characters are examined only when the length is right, so a passphrase gets at most
            // one finding. An empty one has length 0 and falls under the length rule.
            if (length < MinPassphrase || length > MaxPassphrase)
                report<rule("settings-wpa-length")>(where, number(length));
            else if (!std::all_of(b.wpaPassphrase.begin(), end,
                                  [](std::uint8_t c) { return c >= 0x20 && c < 0x7F; }))
                report<rule("settings-wpa-character")>(where);
        }
        if (b.wepEnabled()) {
            if (const auto active = wepActiveKey(b)) {
                // wepActiveKey yields an index from 0, hence the + 1 in the text. Only
                // SecretState::Set passes, so a key with nothing but leftover bytes counts as
                // empty.
                if (wepKeyState(b, *active) != SecretState::Set)
                    report<rule("settings-wep-key-empty")>(where, number(*active + 1));
            } else {
                report<rule("settings-wep-key-code")>(where, number(b.wepActiveKey));
            }
        }
        if (b.dhcpEnabled == 0 && b.terminalIp.get() == 0)
            report<rule("settings-no-address")>(where);
        const std::uint8_t idle = m_tmpl.terminal.a.backlightIdle;
        // The time is stored as a character: '3' passes, while the byte value 3 is reported.
        if (idle < '1' || idle > '9') report<rule("settings-backlight-idle")>(where);
    }

    void checkBarcode() {
        const BarcodeSettings& s = m_tmpl.barcode;
        if (s.readTimeout() == 0) report<rule("barcode-read-timeout-zero")>("barcode");
        const bool anySymbology = std::any_of(std::begin(Symbologies), std::end(Symbologies),
                                              [&](auto flag) { return (s.*flag)(); });
        // One enabled symbology settles the matter. Otherwise each input line that reads from the
        // reader only gets its own finding, all at the place "barcode" and in the order of forms
        // and lines.
        if (anySymbology) return;
        for (int n = 0; n < FormCount; ++n)
            for (int l = 0; l < LinesPerForm; ++l)
                if (isInputLine(m_tmpl.forms[n].dataType[l]) &&
                    m_tmpl.forms[n].inputSource[l] == InputSource::Reader)
                    report<rule("barcode-no-symbology")>("barcode", number(n + 1), number(l + 1));
    }

    const ApplicationTemplate& m_tmpl;
    std::vector<Finding> m_findings;
};

[[nodiscard]] const char* severityName(Severity s) {
    return s == Severity::Error ? "error" : "warning";
}

} // namespace

// The span refers to a constant table with static storage, so callers may keep it.
std::span<const CheckRule> checkRules() {
    return Rules;
}

std::vector<Finding> checkDesign(const ApplicationTemplate& tmpl) {
    return Checker(tmpl).run();
}

// False for an empty list and for one that holds warnings only.
bool hasErrors(std::span<const Finding> findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity == Severity::Error; });
}

std::string formatFinding(const Finding& finding) {
    return std::string(severityName(finding.severity)) + ": " + finding.where + ": " + finding.text;
}

std::string findingsToJson(std::span<const Finding> findings) {
    if (findings.empty()) return "[]\n";
    std::string out = "[\n";
    for (std::size_t i = 0; i < findings.size(); ++i) {
        // Finding texts are printable ASCII (quoted() escapes the template's bytes).
        out += "  {\"severity\": " + quoteJson(severityName(findings[i].severity)) +
               ", \"where\": " + quoteJson(findings[i].where) +
               ", \"text\": " + quoteJson(findings[i].text);
        // JSON allows no comma after the last element, so the last object closes without one.
        out += i + 1 < findings.size() ? "},\n" : "}\n";
    }
    return out + "]\n";
}

} // namespace appgen
