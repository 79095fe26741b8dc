// The design check: a clean working design has no findings, and each small mistake gives
// exactly its finding lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "editor/form_page_model.h"
#include "shell/design_check.h"
#include "support/default_template.h"

namespace appgen {
namespace {

using LT = LineDataType;

// The returned template is a value of its own, so it outlives the temporary fixture it is taken
// from and callers may change it freely.
ApplicationTemplate freshTemplate() {
    return test::DefaultTemplate().tmpl;
}

// Form 1 looks up an item in the 1st lookup file and counts it, form 2 takes a name with a
// carriage return and line feed behind it and leads to the user menu, which leads back to
// form 1. The terminal joins a WPA network with a fixed address.
ApplicationTemplate cleanDesign() {
    // The cases further down change one thing in this design and expect exact findings, so
    // anything altered here must still give no finding and may shift the numbers in their texts.
    ApplicationTemplate t = freshTemplate();
    FormRecord& f1 = t.forms[0];
    f1.dataType[0] = LT::Text;
    f1.prompt[0].assign("Item:");
    f1.maxLength[0] = 11; // the 16 columns hold the prompt and the input

    f1.lookupLink[0] = 1;
    // This is the line the symbology rule needs: it reads from the reader only, so a design
    // without symbologies cannot take its input.
    f1.inputSource[0] = InputSource::Reader;
    f1.readPartial[0] = 1;
    f1.partialStart[0] = 2;
    f1.partialLength[0] = 11;
    // The quantity line is within its own limits: the initial value "1" has the minimum length 1
    // and stays below the maximum of 5. Cases break each of these in turn.
    f1.dataType[1] = LT::Integer;
    f1.prompt[1].assign("Qty:");
    f1.minLength[1] = 1;
    f1.maxLength[1] = 5;
    f1.hasInitialValue[1] = 1;
    f1.initialValue[1].assign("1");
    // Links run in groups of eight: 1 to 8 name a field, from 9 on the field with a minus, from 17
    // on with a plus. 18 is thus 16 + 2, and 25 is beyond the last group.
    f1.lookupLink[1] = 18; // "+field 2"
    f1.nextTarget = 2;
    FormRecord& f2 = t.forms[1];
    f2.dataType[0] = LT::Letter;
    f2.prompt[0].assign("Name:");
    // The prompt takes 5 columns and the input 11, which just fills the 16 columns; 12 would
    // scroll.
    f2.maxLength[0] = 11;
    f2.hasPrefix[0] = 1;
    f2.prefixCodes[0].assign("13 10");
    // The check of the leading code needs a code to compare with; an empty one lets every scan
    // pass and gives a warning.
    f2.checkLeadCode[0] = 1;
    f2.leadCode[0] = {'N', 'M', 0, 0, 0, 0};
    f2.escTarget = 1;
    // Together with the menu item that leads to form 1, this closes the circle, so both forms can
    // be reached whether the start is form 1 or the menu.
    f2.nextTarget = TargetUserMenu;
    LookupRecord& items = t.lookups[0];
    // Form 1 links to fields 1 and 2, so two is the smallest count that keeps its links valid.
    items.fieldCount = 2;
    items.fieldName[0].assign("CODE");
    items.fieldLength[0] = 13;
    items.fieldName[1].assign("STOCK");
    items.fieldLength[1] = 6;
    items.fieldType[1] = LookupFieldType::Integer;
    t.userMenu.itemText[0].assign("Count");
    t.userMenu.itemTarget[0] = 1;
    TerminalSettingsB& b = t.terminal.b;
    b.setWpaEnabled(true);
    const char passphrase[] = "warehouse-7";
    // The size less one leaves out the closing zero of the literal. The 11 characters lie within
    // the 8 to 63 that WPA takes.
    std::memcpy(b.wpaPassphrase.data(), passphrase, sizeof passphrase - 1);
    b.dhcpEnabled = 0;
    b.terminalIp.set(0x0A000005);
    return t;
}

// The findings as printed lines, in the order the check returns them, so comparing the result also
// tests the order.
std::vector<std::string> lines(const ApplicationTemplate& t) {
    std::vector<std::string> out;
    for (const Finding& f : checkDesign(t))
        out.push_back(formatFinding(f));
    return out;
}

using Strings = std::vector<std::string>;

TEST(design_check, a_new_template_has_only_the_undefined_program) {
    const auto findings = checkDesign(freshTemplate());
    // The default template has one fault, that no form takes input yet. Any second line here would
    // mean that a default value breaks a rule.
    EXPECT_EQ(lines(freshTemplate()),
              Strings{"error: start: Take data would show \"Please define your program!\": "
                      "form 1 has no input line"});
    EXPECT_TRUE(hasErrors(findings));
}

TEST(design_check, a_clean_working_design_has_no_finding) {
    EXPECT_EQ(lines(cleanDesign()), Strings{});
}

void setWpaPassphrase(ApplicationTemplate& t, std::string_view text) {
    // Without the fill, a short text would keep the end of the old one: "1234567" over
    // "warehouse-7" would read "1234567se-7", whose 11 characters are a valid length. The text
    // must not be longer than the 64 bytes of the field, as the copy does not check it.
    t.terminal.b.wpaPassphrase.fill(0);
    std::memcpy(t.terminal.b.wpaPassphrase.data(), text.data(), text.size());
}

// A mistake made on the clean design: the rule it is about, what it is, the change, and the
// findings it gives. A case without findings shows where its rule does not look.
struct Case {
    std::string_view rule;
    const char* name;
    // Gets a clean design of its own for each case, so a change need not be undone.
    std::function<void(ApplicationTemplate&)> poke;
    Strings findings;
};

// Built at the first call and shared by the test that runs the cases and the one that looks for
// rules without a case. The findings of a case must be complete and in the order of the check,
// including those of other rules that the same change sets off.
const std::vector<Case>& mistakes() {
    static const std::vector<Case> cases = {
        {"start-form-without-input",
         "a new template",
         [](auto& t) { t = freshTemplate(); },
         {"error: start: Take data would show \"Please define your program!\": form 1 has no "
          "input line"}},
        {"start-menu-without-item",
         "a user menu without items",
         [](auto& t) {
             // The start moves from form 1 to the user menu. Its one item becomes blank and so
             // counts as none, which also cuts off both forms and adds the two warnings.
             t.startFrom = 1;
             t.userMenu.itemText[0].assign("   ");
         },
         {"warning: form 1: no path of targets leads to this form from the start",
          "warning: form 2: no path of targets leads to this form from the start",
          "error: start: Take data would show \"Please define your program!\": the user menu "
          "has no item"}},
        {"line-link-without-file",
         "a link on a form without a lookup file",
         [](auto& t) { t.forms[0].lookupFile = LookupFileChoice::None; },
         {"error: form 1 line 1: links to field 1, but the form has no lookup file",
          "error: form 1 line 2: links to field 2, but the form has no lookup file"}},
        {"line-link-beyond-fields",
         "a link beyond the fields",
         [](auto& t) { t.forms[0].lookupLink[0] = 3; },
         {"error: form 1 line 1: links to field 3 of the 1st lookup file, which defines 2 "
          "fields"}},
        {"line-link-sign-on-type",
         "a signed link on a text line",
         [](auto& t) { t.forms[0].lookupLink[0] = 9; },
         {"error: form 1 line 1: a \"-field\" link needs an auto(+/-) or integer line"}},
        {"line-link-invalid",
         "a link that is no link",
         [](auto& t) { t.forms[0].lookupLink[1] = 25; },
         {"error: form 1 line 2: lookup link 25 is not a valid link"}},
        {"line-link-beyond-fields",
         "a link on a nil line is cleared, not checked",
         [](auto& t) { t.forms[0].lookupLink[5] = 7; },
         {}},
        {"line-initial-refused",
         "an initial value the type refuses",
         [](auto& t) { t.forms[0].initialValue[1].assign("1x"); },
         {"error: form 1 line 2: initial value \"1x\" holds a character that an integer line "
          "refuses"}},
        {"line-initial-too-long",
         "an initial value longer than the line",
         [](auto& t) { t.forms[0].initialValue[1].assign("123456"); },
         {"error: form 1 line 2: initial value \"123456\" is longer than the maximum length 5"}},
        {"line-initial-too-short",
         "an initial value shorter than the minimum",
         [](auto& t) { t.forms[0].initialValue[1].clear(); },
         {"warning: form 1 line 2: initial value \"\" is shorter than the minimum length 1: "
          "Enter refuses it"}},
        {"line-min-above-max",
         "minimum above maximum",
         [](auto& t) { t.forms[0].minLength[1] = 9; },
         {"error: form 1 line 2: minimum length 9 is above the maximum length 5",
          "warning: form 1 line 2: initial value \"1\" is shorter than the minimum length 9: "
          "Enter refuses it"}},
        {"line-max-length-cut",
         "a maximum above 50",
         [](auto& t) { t.forms[0].maxLength[0] = 70; },
         {"warning: form 1 line 1: maximum length 70 is cut to 50",
          "warning: form 1 line 1: input of up to 50 characters from column 6 needs 55 of the "
          "form's 16 columns: the input scrolls; the first characters are hidden while typing"}},
        {"line-input-scrolls",
         "input wider than the row behind its prompt",
         [](auto& t) { t.forms[0].maxLength[0] = 12; },
         {"warning: form 1 line 1: input of up to 12 characters from column 6 needs 17 of the "
          "form's 16 columns: the input scrolls; the first characters are hidden while typing"}},
        {"line-input-scrolls",
         "a signed line's input, centred behind its sign",
         [](auto& t) {
             // The sign moves the start of the input to column 12, so 6 characters end at 12 + 6 -
             // 1 = 17, one past the 16 columns. The "+field 2" link of the line stays valid, as
             // this type may carry a sign.
             t.forms[0].dataType[1] = LT::AutoPlusMinus;
             t.forms[0].maxLength[1] = 6;
         },
         {"warning: form 1 line 2: input of up to 6 characters from column 12 needs 17 of the "
          "form's 16 columns: the input scrolls; the first characters are hidden while typing"}},
        {"line-input-scrolls",
         "input on a large-font form",
         [](auto& t) {
             // The large font leaves 12 columns. Behind the 5 of the prompt, 8 characters end at 6
             // + 8 - 1 = 13, while 7 would just fit.
             t.forms[1].fontSize = FontSize::Large;
             t.forms[1].maxLength[0] = 8;
         },
         {"warning: form 2 line 1: input of up to 8 characters from column 6 needs 13 of the "
          "form's 12 columns: the input scrolls; the first characters are hidden while typing"}},
        {"line-input-scrolls",
         "long input that an extension line takes on",
         [](auto& t) {
             // 30 characters from column 6 would run far beyond the 16 columns. The extension line
             // directly below takes the rest, so no scrolling is reported.
             t.forms[1].maxLength[0] = 30;
             t.forms[1].dataType[1] = LT::Extension;
         },
         {}},
        {"line-max-length-zero",
         "a maximum of 0",
         [](auto& t) { t.forms[0].maxLength[0] = 0; },
         {"warning: form 1 line 1: maximum length 0: the line takes no input"}},
        {"line-codes-as-text",
         "prefix codes with a comma",
         [](auto& t) { t.forms[1].prefixCodes[0].assign("13,10"); },
         {"warning: form 2 line 1: prefix codes \"13,10\" go out as text: only numbers up to "
          "255 separated by blanks become bytes"}},
        {"line-codes-as-text",
         "suffix codes above 255",
         [](auto& t) {
             // The suffix has to be switched on for its codes to count. One number above 255 turns
             // the whole entry into text, the valid 13 included.
             t.forms[1].hasSuffix[0] = 1;
             t.forms[1].suffixCodes[0].assign("300 13");
         },
         {"warning: form 2 line 1: suffix codes \"300 13\" go out as text: only numbers up to "
          "255 separated by blanks become bytes"}},
        {"line-codes-zero",
         "prefix codes with a 0",
         [](auto& t) { t.forms[1].prefixCodes[0].assign("0 65"); },
         {"warning: form 2 line 1: prefix codes \"0 65\" hold a 0, which is dropped"}},
        {"line-codes-as-text",
         "prefix codes on an integer line are cleared, not checked",
         [](auto& t) {
             // An integer line has no prefix, so even codes that would go out as text give no
             // finding here.
             t.forms[0].hasPrefix[1] = 1;
             t.forms[0].prefixCodes[1].assign("x");
         },
         {}},
        {"line-lead-code-empty",
         "an empty leading code",
         [](auto& t) { t.forms[1].leadCode[0] = {}; },
         {"warning: form 2 line 1: \"Check leading code\" with an empty code lets every scan "
          "pass"}},
        {"line-partial-beyond",
         "a partial read beyond 50",
         [](auto& t) { t.forms[0].partialStart[0] = 60; },
         {"warning: form 1 line 1: the partial read starts at 60, beyond the 50 characters a "
          "line holds"}},
        {"lookup-used-without-fields",
         "a lookup file without fields",
         [](auto& t) { t.lookups[0].fieldCount = 0; },
         {"error: form 1 line 1: links to field 1 of the 1st lookup file, which defines 0 "
          "fields",
          "error: form 1 line 2: links to field 2 of the 1st lookup file, which defines 0 "
          "fields",
          "error: lookup file 1: used by form 1, but defines no fields"}},
        {"lookup-used-without-fields",
         "a lookup line on a file without fields",
         [](auto& t) {
             // A lookup line is enough to make the form use its file; no link is needed. Nothing
             // leads to form 3, yet there is no warning for that, unlike for form 4 below with its
             // line of type Real.
             t.forms[2].dataType[0] = LT::Lookup;
             t.forms[2].lookupFile = LookupFileChoice::Second;
         },
         {"error: lookup file 2: used by form 3, but defines no fields"}},
        {"lookup-key-beyond-fields",
         "a key field beyond the fields",
         [](auto& t) { t.lookups[0].keyField = 2; },
         {"error: lookup file 1: key field 3 lies beyond the 2 fields"}},
        {"lookup-too-many-fields",
         "more than eight fields",
         [](auto& t) { t.lookups[1].fieldCount = 9; },
         {"error: lookup file 2: number of fields 9 is above 8"}},
        {"field-no-name",
         "a field without a name",
         [](auto& t) { t.lookups[0].fieldName[1].clear(); },
         {"warning: lookup file 1 field 2: has no name"}},
        {"field-length-zero",
         "a fixed-length field of length 0",
         [](auto& t) {
             // Delimiter 0 makes this a file of fixed-length fields, and there a length of 0
             // leaves the field without room. Field 2 keeps its length of 6 and is not reported.
             t.lookups[0].delimiter = 0;
             t.lookups[0].fieldLength[0] = 0;
         },
         {"warning: lookup file 1 field 1: has length 0 in a file of fixed-length fields"}},
        {"settings-wpa-length",
         "a short WPA passphrase",
         [](auto& t) { setWpaPassphrase(t, "1234567"); },
         {"error: settings: the WPA passphrase has 7 characters; WPA takes 8 to 63"}},
        {"settings-wpa-length",
         "a WPA passphrase of 64",
         [](auto& t) { setWpaPassphrase(t, std::string(64, 'a')); },
         {"error: settings: the WPA passphrase has 64 characters; WPA takes 8 to 63"}},
        {"settings-wpa-character",
         "a WPA passphrase with a control",
         [](auto& t) { setWpaPassphrase(t, "abcd\tefgh"); },
         {"error: settings: the WPA passphrase holds a character outside printable ASCII"}},
        {"settings-wep-key-code",
         "WEP with an active key code beyond the four keys",
         [](auto& t) {
             // WPA goes off before WEP comes on, or the rule against several methods at once would
             // add its own finding. The codes count from 0, so the four keys are 0 to 3 and 4 is
             // the first code without a key.
             t.terminal.b.setWpaEnabled(false);
             t.terminal.b.setWepEnabled(true);
             t.terminal.b.wepActiveKey = 4;
         },
         {"error: settings: WEP is on and its active key is code 4, which names none of the keys "
          "1 to 4"}},
        {"settings-wep-key-empty",
         "WEP with an empty active key",
         [](auto& t) {
             t.terminal.b.setWpaEnabled(false);
             t.terminal.b.setWepEnabled(true);
             // Code 2 means key 3. Key 1 is filled on purpose: a key that is not the active one
             // must not satisfy the rule.
             t.terminal.b.wepActiveKey = 2;
             t.terminal.b.wepKeys[0].fill('k');
         },
         {"error: settings: WEP is on and its active key, key 3, is empty"}},
        {"settings-security-several",
         "EAP and WPA at once",
         [](auto& t) { t.terminal.b.setEapEnabled(true); },
         {"error: settings: more than one of EAP, WEP and WPA is on"}},
        {"settings-no-address",
         "no DHCP and no address",
         [](auto& t) { t.terminal.b.terminalIp.set(0); },
         {"error: settings: DHCP is off and the terminal IP address is 0.0.0.0"}},
        {"settings-backlight-idle",
         "a backlight idle time of 0",
         [](auto& t) { t.terminal.a.backlightIdle = '0'; },
         {"error: settings: the backlight idle time is not a digit 1 to 9"}},
        {"barcode-no-symbology",
         "a reader-only line without symbologies",
         [](auto& t) {
             // Clears the barcode settings field by field, and with them every symbology.
             for (const auto& f : BarcodeFields)
                 t.barcode.setField(f, 0);
             // Set after the loop, so that a time-out cleared there cannot add the finding for a
             // time-out of 0.
             t.barcode.setReadTimeout(3);
         },
         {"error: barcode: form 1 line 1 reads from the reader only, but no symbology is "
          "enabled"}},
        {"barcode-read-timeout-zero",
         "a read time-out of 0",
         [](auto& t) { t.barcode.setReadTimeout(0); },
         {"error: barcode: read time-out 0: the reader takes 1 to 255"}},
        {"form-unreachable",
         "a form that nothing leads to",
         [](auto& t) {
             // Index 3 is form 4. The input line makes it a form worth reaching, and its 16
             // characters without a prompt fit the row, so the missing path is the one fault.
             t.forms[3].dataType[2] = LT::Real;
             t.forms[3].maxLength[2] = 16;
         },
         {"warning: form 4: no path of targets leads to this form from the start"}},
        {"menu-blank-item",
         "an item of blanks between items",
         [](auto& t) {
             // The menu offers as many items as are not blank, counted from the top. "Count" and
             // "Back" make two, so items 1 and 2 are offered: the blank one is shown and "Back"
             // falls out.
             t.userMenu.itemText[1].assign("   ");
             t.userMenu.itemText[2].assign("Back");
             t.userMenu.itemTarget[2] = 1;
         },
         {"warning: menu item 2: blank item between items: it still counts and shows as an "
          "empty row",
          "warning: menu item 3: not offered: the menu offers its first 2 items, as many as "
          "are not blank"}},
        {"menu-not-offered",
         "a form reached only through an unoffered item",
         [](auto& t) {
             // Item 2 is left empty, so again two items count and item 3 is not offered. Its
             // target therefore opens no path, and form 4 is reported although an item names it.
             t.forms[3].dataType[0] = LT::Real;
             t.forms[3].maxLength[0] = 16;
             t.userMenu.itemText[2].assign("Hidden");
             t.userMenu.itemTarget[2] = 4;
         },
         {"warning: form 4: no path of targets leads to this form from the start",
          "warning: menu item 2: blank item between items: it still counts and shows as an "
          "empty row",
          "warning: menu item 3: not offered: the menu offers its first 2 items, as many as "
          "are not blank"}},
        {"menu-target",
         "a menu item with an invalid target",
         [](auto& t) { t.userMenu.itemTarget[0] = 9; },
         {"error: menu item 1: target 9 is not a valid target"}},
        {"menu-no-row",
         "a fourth item under a large-font caption",
         [](auto& t) {
             // The caption takes one of the four rows of the large font, which leaves three for
             // items. The loop adds items 2 to 4, so that the last has no row.
             t.userMenu.fontSize = FontSize::Large;
             t.userMenu.hasCaption = 1;
             for (int i = 1; i < 4; ++i)
                 t.userMenu.itemText[i].assign("More");
         },
         {"warning: menu item 4: has no row on the screen: the menu shows 3 items"}},
        {"form-esc-target",
         "invalid form targets",
         [](auto& t) {
             // Two rules are broken at once here. The case is filed under the Esc rule; the
             // finding for Next is expected as well, as the list must be complete.
             t.forms[1].escTarget = 7;
             t.forms[1].nextTarget = 8;
         },
         {"error: form 2: Esc target 7 is not a valid target",
          "error: form 2: Next target 8 is not a valid target"}},
        {"form-next-target",
         "a Next target beyond the user menu",
         [](auto& t) { t.forms[1].nextTarget = 9; },
         {"error: form 2: Next target 9 is not a valid target"}},
        {"form-pass-down-chain",
         "a pass-down to a form that passes down too",
         [](auto& t) {
             // Form 1 already has form 2 as its Next target. Form 2 gets form 3 as both its Next
             // and its pass-down target, so its own link is in order and the chain is what remains
             // to report.
             t.passDown[0].passDownSend = RecordAction::PassDown;
             t.passDown[0].passDownTarget = 2;
             t.passDown[1].passDownSend = RecordAction::PassDown;
             t.passDown[1].passDownTarget = 3;
             t.forms[1].nextTarget = 3;
         },
         {"error: form 1: passes its record down to form 2, which passes its record down too"}},
        {"form-pass-down-lookup",
         "a pass-down to a form with another lookup file",
         [](auto& t) {
             // The link itself is complete: form 2 receives, and Next of form 1 leads there. The
             // third file defines no fields, but no line of form 2 uses it, so the rule about used
             // files stays silent.
             t.passDown[0].passDownSend = RecordAction::PassDown;
             t.passDown[0].passDownTarget = 2;
             t.passDown[1].passDownReceive = 1;
             t.forms[1].lookupFile = LookupFileChoice::Third;
         },
         {"error: form 1: passes its record down to form 2, which uses another lookup file"}},
        {"form-pass-down-next",
         "a pass-down that Next does not follow",
         [](auto& t) {
             // Next of form 1 still leads to form 2 while the record is meant for form 3.
             t.passDown[0].passDownSend = RecordAction::PassDown;
             t.passDown[0].passDownTarget = 3;
         },
         {"error: form 1: passes its record down, but its Next target is not the other form "
          "that receives it"}},
        {"line-hidden-by-large-font",
         "lines 5 to 8 on a large-font form",
         [](auto& t) {
             t.forms[1].fontSize = FontSize::Large;
             t.forms[1].maxLength[0] = 7;
             t.forms[1].dataType[4] = LT::Prompt;
         },
         {"warning: form 2 line 5: a large-font form shows lines 1 to 4 only"}},
        {"line-prompt-too-long",
         "a prompt wider than the form",
         [](auto& t) {
             // "Name of item:" has 13 characters, one more than the large font has columns. The
             // maximum length stays at 11, and still the prompt is reported alone, without a
             // warning about scrolling input.
             t.forms[1].fontSize = FontSize::Large;
             t.forms[1].prompt[0].assign("Name of item:");
         },
         {"warning: form 2 line 1: prompt \"Name of item:\" is longer than the 12 columns of "
          "the form"}},
    };
    return cases;
}

// Gives null for a name the check does not have, which callers must test. The pointer is used
// after the local is gone, so checkRules() has to hand out a view of lasting storage and not a
// container of its own.
const CheckRule* findRule(std::string_view name) {
    const auto rules = checkRules();
    const auto at = std::find_if(rules.begin(), rules.end(),
                                 [&](const CheckRule& r) { return r.name == name; });
    return at == rules.end() ? nullptr : &*at;
}

// Whether `where` is a place of the kind `kind` names: "form N line L" takes "form 2 line 5".
bool isPlaceOfKind(std::string_view where, std::string_view kind) {
    std::istringstream places{std::string(where)}, kinds{std::string(kind)};
    std::string place, word;
    while (kinds >> word) {
        // The place ran out of words first: "form 2" is no place of the kind "form N line L".
        if (!(places >> place)) return false;
        // A word of one capital letter stands for a number; every other word must match exactly.
        const bool isNumber = word.size() == 1 && std::isupper(static_cast<unsigned char>(word[0]));
        if (isNumber ? place.find_first_not_of("0123456789") != std::string::npos : place != word)
            return false;
    }
    return !(places >> place);
}

TEST(design_check, each_mistake_gives_its_findings) {
    for (const Case& c : mistakes()) {
        SCOPED_TRACE(std::string(c.rule) + ": " + c.name);
        // Made anew for each case, so that the changes do not add up.
        ApplicationTemplate t = cleanDesign();
        c.poke(t);
        EXPECT_EQ(lines(t), c.findings);
        // The printed lines do not carry the rule, so the findings themselves are needed for the
        // checks below.
        const auto findings = checkDesign(t);
        // A case that expects nothing shows a limit of its rule and cannot have a finding of it.
        // In the others the named rule must be among the findings, or a case could be filed under
        // the wrong rule.
        if (!c.findings.empty()) {
            EXPECT_TRUE(std::any_of(findings.begin(), findings.end(),
                                    [&](const Finding& f) { return f.rule == c.rule; }))
                << "no finding of rule " << c.rule;
        }
        // This covers all findings of a case, also those of rules other than the one it is filed
        // under.
        for (const Finding& f : findings) {
            const CheckRule* rule = findRule(f.rule);
            // Has to be fatal, because the next statement reads through the pointer.
            ASSERT_NE(rule, nullptr) << f.rule;
            EXPECT_TRUE(isPlaceOfKind(f.where, rule->where))
                << "rule " << f.rule << " reports at \"" << f.where << "\", not at a "
                << rule->where;
        }
    }
}

TEST(design_check, every_rule_has_a_mistake_that_finds_it) {
    const auto& cases = mistakes();
    // A new rule fails here until a case makes it report something; a case with an empty list does
    // not count.
    for (const CheckRule& rule : checkRules()) {
        if (std::none_of(cases.begin(), cases.end(),
                         [&](const Case& c) { return c.rule == rule.name && !c.findings.empty(); }))
            ADD_FAILURE() << "rule " << rule.name << " has no case with findings in mistakes()";
    }
    // The other direction: a rule that was renamed or removed leaves cases behind that still use
    // the old name.
    for (const Case& c : cases)
        if (findRule(c.rule) == nullptr)
            ADD_FAILURE() << "the case \"" << c.name << "\" names rule " << c.rule
                          << ", which the check does not have";
}

// A row of a Markdown table as its cells, trimmed, a code span around a whole cell unwrapped;
// "\|" is a bar inside a cell.
std::vector<std::string> tableCells(std::string_view row) {
    std::vector<std::string> cells;
    std::string cell;
    // Starts at 1 to skip the bar that opens the row. A cell is stored when its closing bar comes,
    // so text behind the last bar is dropped and a row must end with one.
    for (std::size_t i = 1; i < row.size(); ++i) {
        // Takes the bar into the cell and steps over both characters, so a cell written as a,
        // backslash, bar, b is read as "a|b" and not as two cells. A backslash before anything
        // else stays as it is.
        if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
            cell += row[++i];
        } else if (row[i] == '|') {
            const auto first = cell.find_first_not_of(' ');
            // A cell of blanks has no first character to cut from and becomes empty, which keeps
            // the later cells in their columns. Otherwise the length is last - first + 1: " rule "
            // has 1 and 4, which gives 4 characters.
            cell = first == std::string::npos
                       ? ""
                       : cell.substr(first, cell.find_last_not_of(' ') - first + 1);
            // The size test keeps a lone backtick from counting as both the opening and the
            // closing one.
            if (cell.size() >= 2 && cell.front() == '`' && cell.back() == '`')
                cell = cell.substr(1, cell.size() - 2);
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += row[i];
        }
    }
    return cells;
}

// The rows of the README's table of findings: the table under "### Checking a design" whose
// first column is "rule".
std::vector<std::vector<std::string>> readmeFindings() {
    // If the file cannot be opened, the first read fails and the result is empty, which the
    // calling test reports as a missing table.
    std::ifstream readme(APPGEN_README);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    bool inSection = false, inTable = false;
    while (std::getline(readme, line)) {
        // Any line that begins with a number sign decides anew, so the section also ends at a
        // deeper heading, and a table placed behind one would not be found.
        if (line.starts_with("#")) inSection = line == "### Checking a design";
        if (!inSection) continue;
        if (!line.starts_with("|")) {
            // The first line that is no table row ends the table. Before the table such lines are
            // just passed over.
            if (inTable) break;
            continue;
        }
        const auto cells = tableCells(line);
        if (!inTable) {
            // Each row is tried as a header until one begins with "rule", so other tables in the
            // section are skipped. The header itself is not returned.
            inTable = !cells.empty() && cells[0] == "rule";
            continue;
        }
        // Leaves out the dashes between header and body. It also ensures that every returned row
        // has a first cell, which the test reads without asking.
        if (cells.empty() || cells[0].starts_with("---")) continue;
        rows.push_back(cells);
    }
    return rows;
}

TEST(design_check, the_readme_lists_every_rule_as_the_check_has_it) {
    const auto rows = readmeFindings();
    // Without rows, every rule would fail below for the same reason, so the test stops here with
    // one clear message.
    ASSERT_FALSE(rows.empty()) << "README.md has no table of findings under \"Checking a design\"";
    // These views point into the rows and the rule table, so the rows must not change while they
    // are in use.
    std::vector<std::string_view> readmeOrder, checkOrder;
    for (const auto& row : rows) {
        readmeOrder.push_back(row[0]);
        if (findRule(row[0]) == nullptr)
            ADD_FAILURE() << "the README's table of findings names rule " << row[0]
                          << ", which the check does not have";
    }
    for (const CheckRule& rule : checkRules()) {
        checkOrder.push_back(rule.name);
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const auto& r) { return r[0] == rule.name; });
        if (row == rows.end()) {
            ADD_FAILURE() << "rule " << rule.name
                          << " has no row in the README's table of findings";
            // There is no row to compare, but the other rules are still looked at, so one run
            // names all that are missing.
            continue;
        }
        SCOPED_TRACE("the README's row of rule " + std::string(rule.name));
        // Must be fatal: the lines below read cells 1 to 3, which hold the place, the severity and
        // the text.
        ASSERT_GE(row->size(), 4u);
        EXPECT_EQ((*row)[1], rule.where);
        EXPECT_EQ((*row)[2], rule.severity == Severity::Error ? "error" : "warning");
        EXPECT_EQ((*row)[3], rule.text);
    }
    // A missing or unknown rule would also make the two lists differ, so the order is compared
    // when nothing else failed. A rule listed twice shows up here too, since the search above
    // stops at its first row.
    if (!HasFailure()) {
        EXPECT_EQ(readmeOrder, checkOrder) << "the README lists the rules in another order";
    }
}

TEST(design_check, sorts_by_place_and_keeps_the_template) {
    ApplicationTemplate t = cleanDesign();
    // The mistakes are made in another order than the one expected, so a check that merely kept
    // the order of its rules could not pass by chance.
    t.terminal.b.terminalIp.set(0);
    t.forms[1].prefixCodes[0].assign("0");
    t.barcode.setReadTimeout(0);
    t.startFrom = 1;
    t.userMenu.itemText[0].clear();
    const ApplicationTemplate before = t;
    EXPECT_EQ(lines(t),
              (Strings{"error: barcode: read time-out 0: the reader takes 1 to 255",
                       "warning: form 1: no path of targets leads to this form from the start",
                       "warning: form 2: no path of targets leads to this form from the start",
                       "warning: form 2 line 1: prefix codes \"0\" hold a 0, which is dropped",
                       "error: settings: DHCP is off and the terminal IP address is 0.0.0.0",
                       "error: start: Take data would show \"Please define your program!\": "
                       "the user menu has no item"}));
    // Compares the whole template with the copy taken before the check, so a value the check
    // corrects for its own use must not end up in the design.
    EXPECT_EQ(std::memcmp(&before, &t, sizeof t), 0);
}

TEST(design_check, json_holds_the_same_findings) {
    ApplicationTemplate t = cleanDesign();
    // Without findings the output is still a valid, empty JSON list with its line end.
    EXPECT_EQ(findingsToJson(checkDesign(t)), "[]\n");
    // The quote and the control character are escaped twice. The finding's text writes them as
    // backslash x22 and backslash x7F, and JSON then doubles each backslash; the quotes around the
    // codes get a single one.
    t.forms[1].prefixCodes[0].assign("1\"\x7F");
    t.barcode.setReadTimeout(0);
    EXPECT_EQ(findingsToJson(checkDesign(t)),
              "[\n"
              "  {\"severity\": \"error\", \"where\": \"barcode\", \"text\": \"read time-out 0: "
              "the reader takes 1 to 255\"},\n"
              "  {\"severity\": \"warning\", \"where\": \"form 2 line 1\", \"text\": \"prefix "
              "codes \\\"1\\\\x22\\\\x7F\\\" go out as text: only numbers up to 255 separated "
              "by blanks become bytes\"}\n"
              "]\n");
}

// The Form page's operations keep each pass-down record with its form: another form copied
// onto one that passes its record down brings its own Next target, and the check says what
// broke; moving the lines of either form changes nothing of the link.
TEST(design_check, a_form_copied_onto_a_passing_down_form_is_reported) {
    test::DefaultTemplate d;
    ApplicationTemplate& t = d.tmpl;
    // Both forms get a prompt and an input line, so that each has lines to move.
    for (FormRecord& form : std::span(t.forms, 2)) {
        form.dataType[0] = LT::Prompt;
        form.prompt[0].assign("Count");
        form.dataType[1] = LT::Text;
        form.maxLength[1] = 6;
    }
    // A complete link: form 1 sends to form 2, its Next target is form 2, and form 2 is marked as
    // receiving. No pass-down rule has anything to report before the page's operations run.
    t.forms[0].nextTarget = 2;
    t.passDown[0].passDownSend = RecordAction::PassDown;
    t.passDown[0].passDownTarget = 2;
    t.passDown[1].passDownReceive = 1;
    // Keeps the three pass-down rules and drops the rest, because this design is not a clean one
    // and other findings would only be in the way.
    const auto passDownFindings = [](const ApplicationTemplate& tmpl) {
        std::vector<std::string> lines;
        for (const Finding& f : checkDesign(tmpl))
            if (f.rule.starts_with("form-pass-down")) lines.push_back(formatFinding(f));
        return lines;
    };
    {
        // Lives in its own block, so that it is gone before the second model is built from the
        // template it committed.
        FormPageModel model(t, d.strings);
        // Asserted, since a move that was refused would leave the link intact for the wrong
        // reason.
        ASSERT_TRUE(model.moveLine(1, 1));
        // Forms count from 0 here, so this is form 2, the receiving end of the link.
        model.chooseForm(1);
        ASSERT_TRUE(model.moveLine(0, 2));
        (void)model.commitFormPage(t);
    }
    EXPECT_TRUE(passDownFindings(t).empty());
    // An empty list alone could also mean that the link was lost, so the target is checked as
    // well.
    EXPECT_EQ(t.passDown[0].passDownTarget, 2);

    FormPageModel model(t, d.strings);
    model.chooseForm(2); // Next: form 4
    // Form 1 now has the Next target of form 3 while its pass-down record still names form 2. The
    // two no longer agree, and that is the finding expected below.
    ASSERT_TRUE(model.copyFormTo(0));
    (void)model.commitFormPage(t);
    EXPECT_EQ(passDownFindings(t),
              std::vector<std::string>{"error: form 1: passes its record down, but its Next "
                                       "target is not the other form that receives it"});
}

} // namespace
} // namespace appgen
