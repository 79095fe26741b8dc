/*
 * Checks an application template for settings that would fail or surprise on the terminal and
 * returns the problems as a sorted list of findings. A Checker walks the start, forms, lines, user
 * menu, lookup files, terminal settings and barcode settings, and each check appends to one shared
 * list. Which forms can be reached is worked out before the forms are checked, because that check
 * needs the answer. Errors and warnings differ only in their severity; no check stops the others
 * from running. The free functions at the end turn a finished list into a yes or no, a text line
 * or JSON.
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
// Stops the build when the list and the expected count drift apart. A missing entry would make
// checkBarcode() report that nothing is enabled although that symbology is on.
static_assert(std::size(Symbologies) == 25);

// The highest number accepted for a form's Esc and Next targets and for a menu item's target.
constexpr int HighestTarget = 6;
constexpr int MinPassphrase = 8; // IEEE 802.11i: 8 to 63 printable ASCII characters
constexpr int MaxPassphrase = 63;

[[nodiscard]] std::string number(int n) {
    return std::to_string(n);
}

// A template text in double quotes; bytes outside printable ASCII as \xNN.
[[nodiscard]] std::string quoted(std::string_view text) {
    // The quote and the backslash are escaped as well, so the closing quote is unambiguous: the
    // text a"b becomes "a\x22b".
    std::string out = "\"";
    for (const char c : text) {
        // The cast keeps bytes from 0x80 up from turning negative where char is signed. Such a
        // value would print with leading F digits instead of two.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\') {
            out += c;
        } else {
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
    // A type value read from a damaged template may lie past the table, so it gets a fixed word
    // instead of an index out of range.
    return i < LineDataTypeLabels.size() ? builtinString(int(LineDataTypeLabels[i])) : "unknown";
}

// Lines whose lookup link survives the form rules: the input lines and the lookup lines.
[[nodiscard]] bool keepsLookupLink(LineDataType t) {
    return isInputLine(t) || t == LineDataType::Lookup;
}

// Prefix and suffix codes survive the form rules on text and letter lines only.
[[nodiscard]] bool keepsCodes(LineDataType t) {
    return t == LineDataType::Text || t == LineDataType::Letter;
}

// Nil and extension lines are left out, so text left in their prompt field is not measured against
// the form's width.
[[nodiscard]] bool hasPrompt(LineDataType t) {
    return t != LineDataType::Nil && t != LineDataType::Extension;
}

// Serves a single run: run() moves the collected list out of the object. The template is only read
// and is held by reference.
class Checker {
  public:
    explicit Checker(const ApplicationTemplate& tmpl) : m_tmpl(tmpl) {}

    std::vector<Finding> run() {
        checkStart();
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
        // A member is not moved by a plain return, so the move is written out to avoid copying the
        // list.
        return std::move(m_findings);
    }

  private:
    void error(std::string where, std::string text) {
        m_findings.push_back({Severity::Error, std::move(where), std::move(text)});
    }
    void warning(std::string where, std::string text) {
        m_findings.push_back({Severity::Warning, std::move(where), std::move(text)});
    }

    static std::string formWhere(int f) { return "form " + number(f + 1); }
    static std::string lineWhere(int f, int l) { return formWhere(f) + " line " + number(l + 1); }

    void checkStart() {
        if (hasProgramToRun(m_tmpl)) return;
        // The reason follows the chosen start: 0 means form 1, any other value the user menu.
        const std::string why =
            m_tmpl.startFrom == 0 ? "form 1 has no input line" : "the user menu has no item";
        error("start", "Take data would show \"Please define your program!\": " + why);
    }

    // The forms that targets lead to from the main menu: Take data, the user menu's
    // offered items, and every reached form's Esc and Next.
    std::array<bool, FormCount> reachableForms() const {
        // A work list of targets still to be followed. Each form and the user menu enter it at
        // most once, so the walk ends even when targets form a circle.
        std::array<bool, FormCount> form{};
        bool userMenu = false;
        std::vector<int> pending;
        const auto reach = [&](int target) {
            if (target == TargetMainMenu) return;
            // Form targets count from 1, so target 1 marks index 0. Any number above FormCount is
            // followed as the user menu; checkForm() and checkMenu() report the ones above
            // HighestTarget.
            if (target <= FormCount) {
                if (!form[static_cast<std::size_t>(target - 1)]) {
                    // Marking before pushing is what breaks circles: if form 1 leads to form 2 and
                    // form 2 back to form 1, the second visit to form 1 finds the mark and adds
                    // nothing.
                    form[static_cast<std::size_t>(target - 1)] = true;
                    pending.push_back(target);
                }
            } else if (!userMenu) {
                userMenu = true;
                pending.push_back(TargetUserMenu);
            }
        };
        reach(m_tmpl.startFrom == 0 ? 1 : TargetUserMenu);
        while (!pending.empty()) {
            const int at = pending.back();
            pending.pop_back();
            if (at == TargetUserMenu) {
                // Only the first items, as many as the menu offers, are followed. A target behind
                // an item that is not offered does not make its form reachable.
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

    void checkForm(int n, bool reached) {
        const FormRecord& f = m_tmpl.forms[n];
        const std::string where = formWhere(n);
        // A form without an input line is passed over in silence, so unused forms cause no
        // warnings.
        if (!reached && hasInputLine(f))
            warning(where, "no path of targets leads to this form from the start");
        if (f.escTarget > HighestTarget)
            error(where, "Esc target " + number(f.escTarget) + " is not a valid target");
        if (f.nextTarget > HighestTarget)
            error(where, "Next target " + number(f.nextTarget) + " is not a valid target");

        const PassDownRecord& pass = m_tmpl.passDown[n];
        if (pass.passDownSend != RecordAction::PassDown) return;
        const int target = pass.passDownTarget;
        // The receiver has to be an existing form, another form, and the same one Next leads to.
        // For form 2 (n = 1) a target of 2 fails as it names the form itself. The return also
        // protects the lookups below, which use target - 1 as an index.
        if (target < 1 || target > FormCount || target == n + 1 || target != f.nextTarget) {
            error(where, "passes its record down, but its Next target is not the other form "
                         "that receives it");
            return;
        }
        const std::string to = "passes its record down to form " + number(target);
        // The receiver must end the chain and share the lookup file. Both conditions are tested
        // separately, so one form can get both errors.
        if (m_tmpl.passDown[target - 1].passDownSend == RecordAction::PassDown)
            error(where, to + ", which passes its record down too");
        if (m_tmpl.forms[target - 1].lookupFile != f.lookupFile)
            error(where, to + ", which uses another lookup file");
    }

    // The prompt and the lookup link are checked for lines that take no input too; everything
    // after the isInputLine() test concerns input lines alone.
    void checkLine(int n, int l) {
        const FormRecord& f = m_tmpl.forms[n];
        const LineDataType type = f.dataType[l];
        const std::string where = lineWhere(n, l);
        const int columns = columnsFor(f.fontSize);

        // Indexes 4 and up are the fifth line and those below it.
        if (type != LineDataType::Nil && f.fontSize == FontSize::Large && l >= 4)
            warning(where, "a large-font form shows lines 1 to 4 only");
        // Remembered because it also silences the scrolling warning further down: when the prompt
        // alone overflows the form, one finding is enough.
        const bool promptTooLong =
            hasPrompt(type) && static_cast<int>(f.prompt[l].length()) > columns;
        if (promptTooLong)
            warning(where, "prompt " + quoted(f.prompt[l].view()) + " is longer than the " +
                               number(columns) + " columns of the form");
        if (keepsLookupLink(type) && f.lookupLink[l] != LookupLinkNil) checkLink(n, l);
        if (!isInputLine(type)) return;

        // Two lengths are in use: maxLength is the number in the template, stored the limit that
        // inputLimit() gives. Width and initial value are measured against stored, the minimum
        // length against maxLength.
        const int maxLength = f.maxLength[l];
        const int stored = inputLimit(f, l);
        if (maxLength > MaxInputLength)
            warning(where, "maximum length " + number(maxLength) + " is cut to 50");
        if (maxLength == 0) warning(where, "maximum length 0: the line takes no input");
        // Input that does not fit behind the prompt shifts left while it is typed, unless an
        // extension line below takes it on.
        const int start = inputStartColumn(f, l);
        // The bound is tested first, because the last line has no line below it to look at.
        const bool continues = l + 1 < LinesPerForm && f.dataType[l + 1] == LineDataType::Extension;
        // Suppose a form of 16 columns, a start column index of 10 and 8 characters: 10 + 8 = 18
        // is more than 16, so the text reads from column 11, needs 18 of 16. An input that ends
        // exactly in the last column passes.
        if (!promptTooLong && !continues && start + stored > columns)
            warning(where, "input of up to " + number(stored) + " characters from column " +
                               number(start + 1) + " needs " + number(start + stored) +
                               " of the form's " + number(columns) +
                               " columns: the input scrolls; the first characters are hidden "
                               "while typing");
        if (f.minLength[l] > maxLength)
            error(where, "minimum length " + number(f.minLength[l]) +
                             " is above the maximum length " + number(maxLength));

        // Characters and length are judged independently, so a value can earn two findings. An
        // empty value passes the character test but is still too short when the minimum length is
        // above 0.
        if (f.hasInitialValue[l] != 0) {
            const std::string_view value = f.initialValue[l].view();
            if (!std::all_of(value.begin(), value.end(),
                             [&](char c) { return acceptsCharacter(type, c); }))
                error(where, "initial value " + quoted(value) + " holds a character that " +
                                 article(type) + " line refuses");
            // Too long is an error and too short a warning; the second is tested only when the
            // first does not apply.
            if (static_cast<int>(value.size()) > stored)
                error(where, "initial value " + quoted(value) +
                                 " is longer than the maximum length " + number(stored));
            else if (static_cast<int>(value.size()) < f.minLength[l])
                warning(where, "initial value " + quoted(value) +
                                   " is shorter than the minimum length " + number(f.minLength[l]) +
                                   ": Enter refuses it");
        }

        // Codes stored on other line types are ignored here, as the form rules drop them anyway.
        if (keepsCodes(type)) {
            if (f.hasPrefix[l] != 0) checkCodes(where, "prefix", f.prefixCodes[l].view());
            if (f.hasSuffix[l] != 0) checkCodes(where, "suffix", f.suffixCodes[l].view());
        }
        // A first byte of 0 means that the leading code is empty.
        if (f.checkLeadCode[l] != 0 && f.leadCode[l][0] == 0)
            warning(where, "\"Check leading code\" with an empty code lets every scan pass");
        if (f.readPartial[l] != 0 && f.partialStart[l] > MaxInputLength)
            warning(where, "the partial read starts at " + number(f.partialStart[l]) +
                               ", beyond the 50 characters a line holds");
    }

    static std::string article(LineDataType t) {
        const std::string name(typeName(t));
        // Only the first letter of the lower-case name decides: one that starts with a or i gets
        // "an".
        const bool vowel = name[0] == 'a' || name[0] == 'i';
        return (vowel ? "an " : "a ") + name;
    }

    // Expects a link other than LookupLinkNil; checkLine() tests that first. The returns after the
    // first three checks matter, since each later step relies on the values they have passed.
    void checkLink(int n, int l) {
        const FormRecord& f = m_tmpl.forms[n];
        const std::string where = lineWhere(n, l);
        const int link = f.lookupLink[l];
        if (link > LookupLinkLast) {
            error(where, "lookup link " + number(link) + " is not a valid link");
            return;
        }
        // Links come in runs of FieldsPerLookup, one run for each kind, and the remainder gives
        // the field within its run. With 8 fields per file, link 11 gives 10 % 8 + 1, which is
        // field 3.
        const int field = (link - 1) % FieldsPerLookup + 1;
        // The enumeration value serves as an index into the lookup files and their labels further
        // down, so None and values past Third have to leave here.
        if (f.lookupFile == LookupFileChoice::None || f.lookupFile > LookupFileChoice::Third) {
            error(where, "links to field " + number(field) + ", but the form has no lookup file");
            return;
        }
        const LineDataType type = f.dataType[l];
        // Links from LookupLinkMinusFirst up are the signed kinds, split at LookupLinkPlusFirst,
        // which picks the sign shown in the text.
        if (link >= LookupLinkMinusFirst && type != LineDataType::AutoPlusMinus &&
            type != LineDataType::Integer) {
            error(where, std::string("a \"") + (link < LookupLinkPlusFirst ? '-' : '+') +
                             "field\" link needs an auto(+/-) or integer line");
            return;
        }
        const auto file = static_cast<std::size_t>(f.lookupFile);
        const int count = m_tmpl.lookups[file].fieldCount;
        if (field > count)
            error(where, "links to field " + number(field) + " of the " +
                             std::string(builtinString(int(LookupFileChoiceLabels[file]))) +
                             ", which defines " + number(count) +
                             (count == 1 ? " field" : " fields"));
    }

    void checkCodes(const std::string& where, const char* which, std::string_view codes) {
        // No result means the string does not decode to bytes and goes out as plain text. When it
        // does decode, the only remark left is about a dropped 0.
        const auto bytes = decodeCodeString(codes);
        if (!bytes)
            warning(where, std::string(which) + " codes " + quoted(codes) +
                               " go out as text: only numbers up to 255 separated by blanks "
                               "become bytes");
        else if (bytes->zeroDropped)
            warning(where,
                    std::string(which) + " codes " + quoted(codes) + " hold a 0, which is dropped");
    }

    void checkMenu() {
        const UserMenu& menu = m_tmpl.userMenu;
        // Blank items after the last filled one are normal and stay unreported. With all items
        // blank this remains -1 and the loop below does not run.
        int lastVisible = -1;
        for (int i = 0; i < MenuItemCount; ++i)
            if (isVisibleItem(menu, std::size_t(i))) lastVisible = i;
        // The number offered is a count of filled items, yet it is applied from the top, so a gap
        // pushes items out. With items 1, 3 and 4 filled, 3 are offered: item 2 is reported as
        // blank and item 4 as not offered.
        const int offered = visibleItemCount(menu);
        // A caption takes one row: a large-font menu with a caption shows 4 - 1 = 3 items.
        const int rows = (menu.fontSize == FontSize::Large ? 4 : 8) - (menu.hasCaption ? 1 : 0);
        for (int i = 0; i <= lastVisible; ++i) {
            const std::string where = "menu item " + number(i + 1);
            if (!isVisibleItem(menu, std::size_t(i))) {
                warning(where, "blank item between items: it still counts and shows as an "
                               "empty row");
                continue;
            }
            if (menu.itemTarget[i] > HighestTarget)
                error(where, "target " + number(menu.itemTarget[i]) + " is not a valid target");
            // An item that is not offered gets no second warning about missing screen space.
            if (i >= offered)
                warning(where, "not offered: the menu offers its first " + number(offered) +
                                   " items, as many as are not blank");
            else if (i >= rows)
                warning(where,
                        "has no row on the screen: the menu shows " + number(rows) + " items");
        }
    }

    void checkLookup(int k) {
        const LookupRecord& file = m_tmpl.lookups[k];
        const std::string where = "lookup file " + number(k + 1);
        // Has to come first and return: the field loop below uses fieldCount as its bound on
        // arrays of fixed size.
        if (file.fieldCount > FieldsPerLookup) {
            error(where, "number of fields " + number(file.fieldCount) + " is above 8");
            return;
        }
        // An undefined file is a fault only if a form needs it. The first such form is named and
        // the search ends, so the file gets one error at most.
        if (file.fieldCount == 0) {
            for (int n = 0; n < FormCount; ++n) {
                if (usesLookup(n, k)) {
                    error(where, "used by form " + number(n + 1) + ", but defines no fields");
                    break;
                }
            }
            return;
        }
        // The key field counts from 0, so 2 in a file of two fields is reported as key field 3
        // beyond the 2 fields.
        if (file.keyField >= file.fieldCount)
            error(where, "key field " + number(file.keyField + 1) + " lies beyond the " +
                             number(file.fieldCount) +
                             (file.fieldCount == 1 ? " field" : " fields"));
        for (int i = 0; i < file.fieldCount; ++i) {
            const std::string fieldWhere = where + " field " + number(i + 1);
            if (file.fieldName[i].empty()) warning(fieldWhere, "has no name");
            // A delimiter of 0 marks a file of fixed-length fields. Only there does the length
            // matter, so delimited files are not checked for it.
            if (file.delimiter == 0 && file.fieldLength[i] == 0)
                warning(fieldWhere, "has length 0 in a file of fixed-length fields");
        }
    }

    // A form uses its lookup file when one of its lines links to a field or is a lookup line.
    bool usesLookup(int n, int k) const {
        const FormRecord& f = m_tmpl.forms[n];
        if (static_cast<int>(f.lookupFile) != k) return false;
        for (int l = 0; l < LinesPerForm; ++l) {
            if (f.dataType[l] == LineDataType::Lookup) return true;
            // A link left over on a line type that does not keep it is no use of the file.
            if (keepsLookupLink(f.dataType[l]) && f.lookupLink[l] != LookupLinkNil) return true;
        }
        return false;
    }

    void checkSettings() {
        const TerminalSettingsB& b = m_tmpl.terminal.b;
        const std::string where = "settings";
        // Each switch counts as 0 or 1, so the sum is the number of security modes that are on;
        // all off is accepted.
        const int securityOn = int(b.wpaEnabled()) + int(b.eapEnabled()) + int(b.wepEnabled());
        if (securityOn > 1) error(where, "more than one of EAP, WEP and WPA is on");
        if (b.wpaEnabled()) {
            // The passphrase ends at its first zero byte or, when there is none, at the end of the
            // array.
            const auto end = std::find(b.wpaPassphrase.begin(), b.wpaPassphrase.end(), 0);
            const auto length = static_cast<int>(end - b.wpaPassphrase.begin());
            // The characters are examined only when the length is right, so a passphrase gets one
            // error at most.
            if (length < MinPassphrase || length > MaxPassphrase)
                error(where, "the WPA passphrase has " + number(length) +
                                 " characters; WPA takes 8 to 63");
            else if (!std::all_of(b.wpaPassphrase.begin(), end,
                                  [](std::uint8_t c) { return c >= 0x20 && c < 0x7F; }))
                error(where, "the WPA passphrase holds a character outside printable ASCII");
        }
        if (b.wepEnabled()) {
            // Only the active key is examined; the other keys may be empty. The key index counts
            // from 0 and is shown from 1.
            if (const auto active = wepActiveKey(b)) {
                if (wepKeyState(b, *active) != SecretState::Set)
                    error(where, "WEP is on and its active key, key " + number(*active + 1) +
                                     ", is empty");
            } else {
                error(where, "WEP is on and its active key is code " + number(b.wepActiveKey) +
                                 ", which names none of the keys 1 to 4");
            }
        }
        if (b.dhcpEnabled == 0 && b.terminalIp.get() == 0)
            error(where, "DHCP is off and the terminal IP address is 0.0.0.0");
        // The setting is stored as a character: '5' is accepted, the number 5 is not.
        const std::uint8_t idle = m_tmpl.terminal.a.backlightIdle;
        if (idle < '1' || idle > '9') error(where, "the backlight idle time is not a digit 1 to 9");
    }

    void checkBarcode() {
        const BarcodeSettings& s = m_tmpl.barcode;
        if (s.readTimeout() == 0) error("barcode", "read time-out 0: the reader takes 1 to 255");
        // Each table entry is a pointer to a member function and is called on these settings; the
        // search stops at the first symbology that is on.
        const bool anySymbology = std::any_of(std::begin(Symbologies), std::end(Symbologies),
                                              [&](auto flag) { return (s.*flag)(); });
        // With no symbology on, the lines are searched for those that accept the reader alone, and
        // each gets its own error. Lines with another input source are left out.
        if (anySymbology) return;
        for (int n = 0; n < FormCount; ++n)
            for (int l = 0; l < LinesPerForm; ++l)
                if (isInputLine(m_tmpl.forms[n].dataType[l]) &&
                    m_tmpl.forms[n].inputSource[l] == InputSource::Reader)
                    error("barcode",
                          lineWhere(n, l) +
                              " reads from the reader only, but no symbology is enabled");
    }

    const ApplicationTemplate& m_tmpl;
    std::vector<Finding> m_findings;
};

[[nodiscard]] const char* severityName(Severity s) {
    return s == Severity::Error ? "error" : "warning";
}

} // namespace

// Every call uses a new Checker, so results do not mix between templates. An empty list means that
// no check had anything to report.
std::vector<Finding> checkDesign(const ApplicationTemplate& tmpl) {
    return Checker(tmpl).run();
}

// Warnings alone give false, and so does an empty list.
bool hasErrors(std::span<const Finding> findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity == Severity::Error; });
}

// A finding becomes one line without a line break, such as "error: settings: more than one of EAP,
// WEP and WPA is on".
std::string formatFinding(const Finding& finding) {
    return std::string(severityName(finding.severity)) + ": " + finding.where + ": " + finding.text;
}

// Writes an array with one object per line and a line break at the end. An empty list is handled
// apart, so that it becomes [] on a single line.
std::string findingsToJson(std::span<const Finding> findings) {
    if (findings.empty()) return "[]\n";
    std::string out = "[\n";
    for (std::size_t i = 0; i < findings.size(); ++i) {
        // Finding texts are printable ASCII (quoted() escapes the template's bytes).
        out += "  {\"severity\": " + quoteJson(severityName(findings[i].severity)) +
               ", \"where\": " + quoteJson(findings[i].where) +
               ", \"text\": " + quoteJson(findings[i].text);
        // JSON allows no comma after the last element, so only the objects before it get one.
        out += i + 1 < findings.size() ? "},\n" : "}\n";
    }
    return out + "]\n";
}

} // namespace appgen
