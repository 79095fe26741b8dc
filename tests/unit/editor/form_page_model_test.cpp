/*
 * Checks how FormPageModel turns a template into an editable page of forms and back. A test
 * prepares the fixture's template first and then asks for a page built from it. Choices and edits
 * change the page's working copy, correcting values on the way, while view() gives what the
 * controls show, which can differ from what is stored. The edits leave the template alone until
 * commitFormPage receives it, and that step also applies the form rules, such as sharing a long
 * input among extension lines. Reset, the line dialog and the label tables have tests of their
 * own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/string_loader.h"
#include "editor/form_page_model.h"
#include "support/default_template.h"
#include "support/fake_dialogs.h"
#include "support/form_lines.h"
#include "support/same_bytes.h"
#include "template/defaults.h"

namespace appgen {
namespace {

// Joins the default template and its strings with scripted dialogs: an answer is queued in
// dialogs.answers before the call that asks, and the questions shown are read back from
// dialogs.messages.
struct Fixture : test::DefaultTemplate {
    test::FakeDialogs dialogs;

    // Builds a new model at each call, so changes to tmpl belong before it. A test that makes
    // several edits must keep one page in a variable, because a second call starts again from the
    // template.
    FormPageModel page() { return FormPageModel(tmpl, strings); }
};

std::unique_ptr<Fixture> fresh() {
    return std::make_unique<Fixture>();
}

using test::sameBytes;

using test::setLineProperties;

// An item's position is the number that the record stores, so reordering a list would change what
// saved forms mean. For example, escape target 6 is "user menu" and lookup file 3 is "none".
TEST(form_page, lists_hold_their_items_in_code_order) {
    auto f = fresh();
    const auto v = f->page().view();
    EXPECT_EQ(v.formItems, (std::vector<std::string>{"form1", "form2", "form3", "form4", "form5"}));
    EXPECT_EQ(v.targetItems, (std::vector<std::string>{"Main menu", "form1", "form2", "form3",
                                                       "form4", "form5", "user menu"}));
    EXPECT_EQ(v.lookupFileItems, (std::vector<std::string>{"1st lookup file", "2nd lookup file",
                                                           "3rd lookup file", "none"}));
    EXPECT_EQ(v.recordItems, (std::vector<std::string>{"update lookup", "pass down"}));
    EXPECT_EQ(v.noMatchItems,
              (std::vector<std::string>{"insert to lookup file", "show warning message",
                                        "insert & show warning"}));
    ASSERT_EQ(v.dataTypeItems.size(), 12u);
    EXPECT_EQ(v.dataTypeItems.front(), "nil");
    EXPECT_EQ(v.dataTypeItems[8], "extension");
    EXPECT_EQ(v.dataTypeItems.back(), "integer");
    EXPECT_EQ(v.inputSourceItems, (std::vector<std::string>{"reader", "keypad", "both"}));
    // Main menu takes index 0 of the targets, so 1 stands for form1 here and not for the second
    // form.
    EXPECT_EQ(v.nextTarget, 1);
}

// The pack supplies the text in front of the number and the page appends the number: "Formular"
// gives "Formular5" for the fifth form. Nothing is put between the two, which is why "-Feld "
// carries its own trailing space.
TEST(form_page, language_pack_replaces_list_items) {
    auto f = fresh();
    f->language.languageActive = true;
    f->language.table.entries[805].assign("Formular");
    f->language.table.entries[882].assign("-Feld ");
    const auto page = f->page();
    EXPECT_EQ(page.view().formItems[4], "Formular5");
    EXPECT_EQ(page.fillLookupLinkList(LineDataType::Integer)[9], "-Feld 1");
}

// The basic list is nil and eight fields, 1 + 8 = 9 items. AutoPlusMinus and Integer lines also
// get eight "-field" and eight "+field" items, 9 + 8 + 8 = 25. The plain fields keep their indexes
// 1 to 8 in both lists, so a plain link survives a change of type.
TEST(form_page, lookup_link_list_depends_on_the_data_type) {
    struct Case {
        LineDataType type;
        std::size_t count;
    };
    const Case cases[] = {
        {LineDataType::Nil, 9},  {LineDataType::Text, 9},   {LineDataType::AutoPlusMinus, 25},
        {LineDataType::Real, 9}, {LineDataType::Lookup, 9}, {LineDataType::Integer, 25}};
    auto f = fresh();
    const auto page = f->page();
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        const auto items = page.fillLookupLinkList(c.type);
        ASSERT_EQ(items.size(), c.count);
        EXPECT_EQ(items[0], "nil");
        EXPECT_EQ(items[1], "field 1");
        EXPECT_EQ(items[8], "field 8");
        if (c.count == 25) {
            EXPECT_EQ(items[9], "-field 1");
            EXPECT_EQ(items[16], "-field 8");
            EXPECT_EQ(items[17], "+field 1");
            EXPECT_EQ(items[24], "+field 8");
        }
    }
}

// Runs the twelve types once with the first lookup file (0) and once with none (3). The data type
// decides about prompt, source, lengths and the more button; the link needs both a type that
// allows it and a lookup file.
TEST(form_page, line_controls_follow_the_data_type_and_the_lookup_file) {
    struct Case {
        LineDataType type;
        bool prompt, source, lengths, link, more; // link: with a lookup file
    };
    const Case cases[] = {
        {LineDataType::Nil, false, false, false, false, false},
        {LineDataType::Text, true, true, true, true, true},
        {LineDataType::AutoPlusMinus, true, true, true, true, true},
        {LineDataType::Real, true, true, true, true, true},
        {LineDataType::Letter, true, true, true, true, true},
        {LineDataType::Boolean, true, true, false, true, true},
        {LineDataType::Lookup, true, false, false, true, false},
        {LineDataType::Prompt, true, false, false, false, false},
        {LineDataType::Extension, false, false, false, false, false},
        {LineDataType::Pause, true, false, false, false, false},
        {LineDataType::PassDown, true, false, false, false, false},
        {LineDataType::Integer, true, true, true, true, true},
    };
    for (const int lookupFile : {0, 3}) {
        auto f = fresh();
        auto page = f->page();
        page.chooseLookupFile(lookupFile);
        // One page goes through the types in turn, so a control enabled for one type has to be
        // switched off again for the next: the input source is on for Boolean and off for Lookup
        // right after it.
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(lookupFile) + " / " + std::to_string(int(c.type)));
            page.chooseDataType(2, int(c.type));
            const auto v = page.view();
            const auto& line = v.lines[2];
            EXPECT_TRUE(line.dataTypeEnabled);
            EXPECT_EQ(line.dataType, int(c.type));
            EXPECT_EQ(line.promptEnabled, c.prompt);
            EXPECT_EQ(line.inputSourceEnabled, c.source);
            EXPECT_EQ(line.lengthsEnabled, c.lengths);
            EXPECT_EQ(line.lookupLinkEnabled, c.link && lookupFile == 0);
            EXPECT_EQ(line.moreEnabled, c.more);
            // These two depend on the lookup file alone. Without one there is nothing to match or
            // update, so the no-match choice is disabled and the first record action reads "save".
            EXPECT_EQ(v.noMatchEnabled, lookupFile == 0);
            EXPECT_EQ(v.recordItems[0], lookupFile == 0 ? "update lookup" : "save");
        }
    }
}

// Half of the lines are out of use with the large font, whatever their type: they are Text here,
// which would otherwise enable the controls checked below.
TEST(form_page, large_font_disables_lines_5_to_8_and_cuts_prompts_to_12) {
    auto f = fresh();
    FormRecord& form2 = f->tmpl.forms[1];
    form2.fontSize = FontSize::Large;
    for (int i = 0; i < LinesPerForm; ++i) {
        form2.dataType[i] = LineDataType::Text;
        form2.prompt[i].assign("ABCDEFGHIJKLMNO"); // 15 characters
    }
    auto page = f->page();
    page.chooseForm(1);
    const auto v = page.view();
    EXPECT_EQ(v.promptLimit, 12);
    EXPECT_EQ(v.usableLines, 4);
    for (int i = 0; i < LinesPerForm; ++i) {
        SCOPED_TRACE(i);
        const auto& line = v.lines[std::size_t(i)];
        const bool usable = i < 4;
        EXPECT_EQ(line.dataTypeEnabled, usable);
        EXPECT_EQ(line.promptEnabled, usable);
        EXPECT_EQ(line.inputSourceEnabled, usable);
        EXPECT_EQ(line.lengthsEnabled, usable);
        EXPECT_EQ(line.lookupLinkEnabled, usable);
        EXPECT_EQ(line.moreEnabled, usable);
        // The stored prompt is cut as well, not just its display, and this includes the lines that
        // the large font disables. Showing the form is enough; no prompt has been edited yet.
        EXPECT_EQ(page.workingCopy().forms[1].prompt[i].view(), "ABCDEFGHIJKL");
    }
    // An edit returns the text that the control should show afterwards, here 12 of the 16
    // characters typed.
    EXPECT_EQ(page.editPrompt(0, "1234567890123456"), "123456789012");
}

// The prompt limit is 16 characters with the small font and 12 with the large one. Choosing the
// large font shortens the stored prompts at once, so the four characters beyond the limit are gone
// from the working copy.
TEST(form_page, switching_to_the_large_font_cuts_every_prompt) {
    auto f = fresh();
    for (int i = 0; i < LinesPerForm; ++i)
        f->tmpl.forms[0].prompt[i].assign("0123456789ABCDEF");
    auto page = f->page();
    EXPECT_EQ(page.workingCopy().forms[0].prompt[7].view(), "0123456789ABCDEF");
    page.chooseFontSize(1);
    for (int i = 0; i < LinesPerForm; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(page.workingCopy().forms[0].prompt[i].view(), "0123456789AB");
    }
    // Back at the small font the limit is 16 again, so 20 typed characters are stored as the first
    // 16.
    page.chooseFontSize(0);
    EXPECT_EQ(page.editPrompt(3, "0123456789ABCDEFGHIJ"), "0123456789ABCDEF");
    EXPECT_EQ(page.workingCopy().forms[0].prompt[3].view(), "0123456789ABCDEF");
}

// An edit has two results, the text shown and the number stored. A number above 50 becomes 50 in
// both, text that is no number becomes 0, and an emptied control stays empty while 0 is stored. A
// Boolean line stores 1 whatever is typed, although its control follows the same display rules as
// a Text line.
TEST(form_page, length_edits_are_corrected_in_place) {
    struct Case {
        LineDataType type;
        const char* text;
        const char* shown;
        int stored;
    };
    // The 21-digit text is too long for a 64-bit integer, so reading it must limit the value and
    // not wrap round to some small length.
    const Case cases[] = {
        {LineDataType::Text, "12", "12", 12},
        {LineDataType::Text, "50", "50", 50},
        {LineDataType::Text, "51", "50", 50},
        {LineDataType::Text, "75", "50", 50},
        {LineDataType::Text, "123456789012345678901", "50", 50},
        {LineDataType::Text, "abc", "0", 0},
        {LineDataType::Text, "4x", "0", 0},
        {LineDataType::Text, "", "", 0},
        {LineDataType::Boolean, "12", "12", 1},
        {LineDataType::Boolean, "75", "50", 1},
        {LineDataType::Boolean, "", "", 1},
        {LineDataType::Boolean, "abc", "0", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(int(c.type)));
        auto f = fresh();
        // The type has to be in place before the edits, since it decides whether the typed number
        // or 1 is stored.
        f->tmpl.forms[0].dataType[4] = c.type;
        auto page = f->page();
        EXPECT_EQ(page.editMinLength(4, c.text), c.shown);
        EXPECT_EQ(page.editMaxLength(4, c.text), c.shown);
        const FormRecord& form = page.workingCopy().forms[0];
        EXPECT_EQ(form.minLength[4], c.stored);
        EXPECT_EQ(form.maxLength[4], c.stored);
        // The view keeps the text as shown and does not rebuild it from the record: a Boolean line
        // with "12" typed still shows "12" while 1 is stored.
        EXPECT_EQ(page.view().lines[4].maxLength, c.shown);
    }
}

// Choosing a form passes its stored lengths through the same corrections as typing them, so merely
// looking at a form can change its working copy: a maximum of 70 becomes 50, and a Boolean line's
// 0 and 20 both become 1.
TEST(form_page, showing_a_form_stores_its_lengths_as_the_edits_correct_them) {
    auto f = fresh();
    FormRecord& form3 = f->tmpl.forms[2];
    form3.dataType[0] = LineDataType::Text;
    form3.minLength[0] = 7;
    form3.maxLength[0] = 70;
    form3.dataType[1] = LineDataType::Boolean;
    form3.minLength[1] = 0;
    form3.maxLength[1] = 20;
    auto page = f->page();
    page.chooseForm(2);
    const FormRecord& shown = page.workingCopy().forms[2];
    EXPECT_EQ(shown.minLength[0], 7);
    EXPECT_EQ(shown.maxLength[0], 50);
    EXPECT_EQ(shown.minLength[1], 1);
    EXPECT_EQ(shown.maxLength[1], 1);
    const auto v = page.view();
    EXPECT_EQ(v.lines[0].maxLength, "50");
    // The text was taken from the old value 20, which is within the limit, before the Boolean rule
    // stored 1.
    EXPECT_EQ(v.lines[1].maxLength, "20");
}

// A new data type puts the properties behind the more button back to their defaults for that line,
// but leaves what is edited on the page itself. Line index 3 gets the same properties to prove
// that the reset does not reach its neighbour.
TEST(form_page, changing_the_data_type_resets_the_line_properties) {
    auto f = fresh();
    FormRecord& form1 = f->tmpl.forms[0];
    form1.dataType[2] = LineDataType::Text;
    form1.prompt[2].assign("Qty");
    form1.inputSource[2] = InputSource::Keypad;
    form1.minLength[2] = 2;
    form1.maxLength[2] = 9;
    form1.lookupLink[2] = 4;
    setLineProperties(form1, 2);
    setLineProperties(form1, 3);
    auto page = f->page();

    page.chooseDataType(2, int(LineDataType::Text)); // the same type: nothing is reset
    EXPECT_EQ(page.workingCopy().forms[0].hasInitialValue[2], 1);

    page.chooseDataType(2, int(LineDataType::Integer));
    const FormRecord& form = page.workingCopy().forms[0];
    // Choosing a type, even the same one, goes with selecting the line; the link list is rebuilt
    // for the new type, and link 4 is still "field 4" in the longer list.
    EXPECT_EQ(page.selectedLine(), 2);
    EXPECT_EQ(page.view().lines[2].lookupLinkItems.size(), 25u);
    EXPECT_EQ(page.view().lines[2].lookupLink, 4);
    EXPECT_EQ(form.hasInitialValue[2], 0);
    EXPECT_TRUE(form.initialValue[2].empty());
    EXPECT_EQ(form.hasPrefix[2], 0);
    EXPECT_TRUE(form.prefixCodes[2].empty());
    EXPECT_EQ(form.hasSuffix[2], 0);
    EXPECT_TRUE(form.suffixCodes[2].empty());
    EXPECT_EQ(form.readPartial[2], 0);
    EXPECT_EQ(form.partialStart[2], 0);
    // The defaults are not all zero: the partial length goes to 20 and auto enter is switched on,
    // so clearing the fields would not be a correct reset.
    EXPECT_EQ(form.partialLength[2], 20);
    EXPECT_EQ(form.checkLeadCode[2], 0);
    EXPECT_EQ(form.leadCode[2], LeadCode{});
    EXPECT_EQ(form.autoEnter[2], 1);
    // Prompt, input source, lengths and link stay; so does the next line.
    EXPECT_EQ(form.prompt[2].view(), "Qty");
    EXPECT_EQ(form.inputSource[2], InputSource::Keypad);
    EXPECT_EQ(form.minLength[2], 2);
    EXPECT_EQ(form.maxLength[2], 9);
    EXPECT_EQ(form.lookupLink[2], 4);
    EXPECT_EQ(form.hasInitialValue[3], 1);
}

// Index 20 is "+field 4" in the 25-item list of an Integer line, but the Text list ends at index
// 8. The view then reports -1 for no selection, while the stored link is kept and not forced into
// range.
TEST(form_page, link_beyond_the_rebuilt_list_shows_no_selection_and_is_kept) {
    auto f = fresh();
    f->tmpl.forms[0].dataType[0] = LineDataType::Integer;
    f->tmpl.forms[0].lookupLink[0] = 20;
    auto page = f->page();
    EXPECT_EQ(page.view().lines[0].lookupLink, 20);
    page.chooseDataType(0, int(LineDataType::Text));
    EXPECT_EQ(page.view().lines[0].lookupLink, -1);
    EXPECT_EQ(page.workingCopy().forms[0].lookupLink[0], 20);
}

// The header values are set away from the defaults so that stale values from form 1, which the
// page shows first, would be noticed.
TEST(form_page, choosing_a_form_shows_its_header) {
    auto f = fresh();
    FormRecord& form4 = f->tmpl.forms[3];
    form4.fontSize = FontSize::Large;
    form4.escTarget = 6;
    form4.nextTarget = 2;
    form4.lookupFile = LookupFileChoice::None;
    form4.noMatchAction = NoMatchAction::Warn;
    auto page = f->page();
    page.chooseForm(3);
    const auto v = page.view();
    EXPECT_EQ(v.form, 3);
    EXPECT_EQ(v.fontSize, 1);
    EXPECT_EQ(v.escTarget, 6);
    EXPECT_EQ(v.nextTarget, 2);
    EXPECT_EQ(v.lookupFile, 3);
    EXPECT_EQ(v.recordItems[0], "save");
    EXPECT_EQ(v.noMatchAction, 1);
    EXPECT_FALSE(v.noMatchEnabled);
    // The separate getters must agree with the view of the chosen form; 12 is the prompt limit of
    // the large font.
    EXPECT_EQ(page.nextSelection(), 2);
    EXPECT_EQ(page.promptLimit(), 12);
}

// Runs the same changed template through both answers. Cancel must leave the working copy byte for
// byte and the chosen form as they were; Ok restores the forms and clears the pass-down fields,
// but keeps the reserved bytes.
TEST(form_page, reset_asks_first_and_on_ok_restores_all_forms) {
    for (const Answer answer : {Answer::Cancel, Answer::Ok}) {
        SCOPED_TRACE(answer == Answer::Ok ? "ok" : "cancel");
        auto f = fresh();
        // Copied before the loop below changes the template, as this is what the forms are
        // compared with after Ok.
        const ApplicationTemplate defaults = f->tmpl;
        for (int form = 0; form < FormCount; ++form) {
            FormRecord& r = f->tmpl.forms[form];
            r.fontSize = FontSize::Large;
            r.escTarget = 3;
            r.lookupFile = LookupFileChoice::Second;
            r.noMatchAction = NoMatchAction::InsertAndWarn;
            r.lastInputLine = 4;
            r.currentLine = 2;
            for (int i = 0; i < LinesPerForm; ++i) {
                r.dataType[i] = LineDataType::Real;
                r.prompt[i].assign("Price");
                r.minLength[i] = 3;
                r.lookupLink[i] = 2;
                setLineProperties(r, i);
            }
            // The fill byte differs per form, 0x40 for the first up to 0x44 for the fifth, so
            // reserved bytes that were cleared or mixed up between forms would show.
            std::memset(f->tmpl.passDown[form].reserved, 0x40 + form,
                        sizeof f->tmpl.passDown[form].reserved);
        }
        f->tmpl.forms[4].nextTarget = 2;
        f->tmpl.passDown[4].passDownSend = RecordAction::PassDown;
        f->tmpl.passDown[4].passDownTarget = 2;
        f->tmpl.passDown[1].passDownReceive = 1;
        auto page = f->page();
        page.chooseForm(2);
        // Taken by value, so that the reset cannot change it, and after chooseForm, because
        // showing a form can itself correct stored lengths.
        const FormWorkingCopy before = page.workingCopy();
        f->dialogs.answers.push_back(answer);

        // The return value tells whether the reset took place, and the question is asked exactly
        // once with either answer.
        EXPECT_EQ(page.pressReset(f->dialogs), answer == Answer::Ok);
        EXPECT_EQ(f->dialogs.messages,
                  std::vector<std::string>{"Form: Are you sure to reset all Forms' settings?"});
        const FormWorkingCopy& after = page.workingCopy();
        if (answer == Answer::Cancel) {
            EXPECT_TRUE(sameBytes(after, before));
            EXPECT_EQ(page.currentForm(), 2);
            continue;
        }
        // The page returns to the first form, although the third was chosen before the reset.
        EXPECT_EQ(page.currentForm(), 0);
        for (int form = 0; form < FormCount; ++form) {
            SCOPED_TRACE(form);
            EXPECT_TRUE(sameBytes(after.forms[std::size_t(form)], defaults.forms[form]));
            const PassDownRecord& link = after.links[std::size_t(form)];
            EXPECT_EQ(link.passDownSend, RecordAction::UpdateOrSave);
            EXPECT_EQ(link.passDownTarget, 0);
            EXPECT_EQ(link.passDownReceive, 0);
            // The reserved bytes belong to the template and are carried through a reset; just the
            // three pass-down fields before them are cleared.
            EXPECT_EQ(link.reserved[28], 0x40 + form);
        }
        const auto v = page.view();
        EXPECT_EQ(v.form, 0);
        EXPECT_EQ(v.recordItems.size(), 2u);
        EXPECT_EQ(v.lookupFileItems.size(), 4u);
    }
}

// The dialog works directly on the page's record, so its text is in the working copy without any
// further step by the page, while the template still waits for the commit. Form and line are
// indexes from 0 here, but the dialog shows them counted from 1.
TEST(form_page, more_selects_the_line_and_edits_the_working_copy) {
    auto f = fresh();
    f->tmpl.forms[1].dataType[5] = LineDataType::Text;
    auto page = f->page();
    page.chooseForm(1);
    auto dialog = page.pressMore(5);
    EXPECT_EQ(page.selectedLine(), 5);
    EXPECT_EQ(dialog.view().formNumber, "2");
    EXPECT_EQ(dialog.view().lineNumber, "6");
    dialog.editInitialValue("Hello");
    dialog.pressOk();
    EXPECT_EQ(page.workingCopy().forms[1].initialValue[5].view(), "Hello");
    EXPECT_TRUE(f->tmpl.forms[1].initialValue[5].empty());
}

// The expected values start at the line below the input line. The list runs one line past the
// extensions that take a share, so that its last value shows where the sharing stops.
struct ExtensionCase {
    const char* name;
    FontSize font;
    const char* prompt;
    std::uint8_t maxLength;
    int extensions;
    std::vector<int> expected; // maxLength of the following lines
};

// An extension's maximum is what remains after the rows above it. A row holds 16 characters, or 12
// with the large font, less the prompt's length. With "ABCD" and a maximum of 40 a row takes 12,
// which leaves 28, 16 and 4. The rest never goes below 0, and at most three extensions are served.
TEST(form_page, commit_continues_input_lines_on_extension_lines) {
    const ExtensionCase cases[] = {
        {"one extension row", FontSize::Small, "ABCD", 20, 1, {8, 50}},
        {"three rows", FontSize::Small, "ABCD", 40, 3, {28, 16, 4, 50}},
        {"all fits in the first row", FontSize::Small, "ABCD", 10, 2, {0, 0, 50}},
        {"large font", FontSize::Large, "AB", 20, 2, {10, 0, 50}},
        {"a fourth extension is not continued", FontSize::Small, "", 40, 4, {24, 8, 0, 33}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = fresh();
        FormRecord& form = f->tmpl.forms[1];
        form.fontSize = c.font;
        form.dataType[0] = LineDataType::Text;
        form.prompt[0].assign(c.prompt);
        form.maxLength[0] = c.maxLength;
        // Extension lines take over the input line's auto enter flag. It is set to 0 because the
        // default is 1, which would hide a missing copy.
        form.autoEnter[0] = 0;
        for (int e = 1; e <= c.extensions; ++e) {
            form.dataType[e] = LineDataType::Extension;
            // 33 marks a maximum that the commit has not touched, as the fourth extension shows.
            form.maxLength[e] = 33;
        }
        auto page = f->page();
        const FormPageCommit done = page.commitFormPage(f->tmpl);
        EXPECT_TRUE(done.setModified);
        EXPECT_EQ(done.simulatorKey, 51);
        for (std::size_t k = 0; k < c.expected.size(); ++k) {
            SCOPED_TRACE(k + 1);
            const int line = int(k) + 1;
            EXPECT_EQ(f->tmpl.forms[1].maxLength[line], c.expected[k]);
            if (line <= std::min(c.extensions, 3)) {
                EXPECT_EQ(f->tmpl.forms[1].autoEnter[line], 0);
            }
        }
    }
}

// The extension sits on the last line of the form, so the search for further extensions has to end
// there. Boolean and Integer lines are continued, 20 - (16 - 4) = 8, while below Lookup and Prompt
// lines the extension keeps 33.
TEST(form_page, commit_continues_only_text_like_lines) {
    for (const LineDataType type : {LineDataType::Lookup, LineDataType::Prompt,
                                    LineDataType::Boolean, LineDataType::Integer}) {
        SCOPED_TRACE(int(type));
        auto f = fresh();
        FormRecord& form = f->tmpl.forms[2];
        form.dataType[6] = type;
        form.prompt[6].assign("ABCD");
        form.maxLength[6] = 20;
        form.dataType[7] = LineDataType::Extension;
        form.maxLength[7] = 33;
        (void)f->page().commitFormPage(f->tmpl);
        const bool continues = type == LineDataType::Boolean || type == LineDataType::Integer;
        EXPECT_EQ(f->tmpl.forms[2].maxLength[7], continues ? 8 : 33);
    }
}

TEST(form_page, commit_names_each_length_the_form_rules_corrected) {
    struct Case {
        const char* name;
        LineDataType type;
        const char *min, *max;
        int storedMin, storedMax;
        std::vector<std::string> corrections;
    };
    const Case cases[] = {
        {"a minimum above the maximum",
         LineDataType::Text,
         "30",
         "12",
         12,
         12,
         {"Form 3, line 2: Min length 30 became 12, the Max length."}},
        {"lengths that hold", LineDataType::Integer, "4", "12", 4, 12, {}},
        {"a prompt line's lengths, which the page does not offer",
         LineDataType::Prompt,
         "30",
         "12",
         0,
         50,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = fresh();
        auto page = f->page();
        page.chooseForm(2);
        // The type comes before the lengths, because the edits are corrected according to it.
        page.chooseDataType(1, int(c.type));
        (void)page.editMinLength(1, c.min);
        (void)page.editMaxLength(1, c.max);
        const FormPageCommit done = page.commitFormPage(f->tmpl);
        EXPECT_EQ(f->tmpl.forms[2].minLength[1], c.storedMin);
        EXPECT_EQ(f->tmpl.forms[2].maxLength[1], c.storedMax);
        EXPECT_EQ(done.corrections, c.corrections);
    }
}

// Edits two forms in one session to show that the commit writes more than the form on display. The
// fill bytes mark reserved areas that have to come through unchanged.
TEST(form_page, commit_writes_the_working_copy_and_applies_the_form_rules) {
    auto f = fresh();
    std::memset(f->tmpl.passDown[3].reserved, 0x5C, sizeof f->tmpl.passDown[3].reserved);
    std::memset(f->tmpl.userMenu.reserved, 0x6D, sizeof f->tmpl.userMenu.reserved);
    const ApplicationTemplate original = f->tmpl;
    auto page = f->page();
    page.chooseDataType(0, int(LineDataType::Text));
    page.editPrompt(0, "Item");
    page.editMinLength(0, "30");
    page.editMaxLength(0, "12");
    page.chooseForm(4);
    page.chooseLookupFile(3);
    page.chooseDataType(1, int(LineDataType::Text));
    // The working copy may hold a link without a lookup file; it is dropped at the commit, so 5
    // ends as 0.
    page.chooseLookupLink(1, 5);
    EXPECT_TRUE(sameBytes(f->tmpl, original)); // nothing reaches the template before OK

    (void)page.commitFormPage(f->tmpl);
    EXPECT_EQ(f->tmpl.forms[0].prompt[0].view(), "Item");
    EXPECT_EQ(f->tmpl.forms[0].maxLength[0], 12);
    EXPECT_EQ(f->tmpl.forms[0].minLength[0], 12); // the form rules clamp minimum to maximum
    EXPECT_EQ(f->tmpl.forms[4].lookupFile, LookupFileChoice::None);
    EXPECT_EQ(f->tmpl.forms[4].lookupLink[1], 0); // no lookup file: no link
    EXPECT_EQ(f->tmpl.passDown[3].reserved[0], 0x5C);
    EXPECT_TRUE(sameBytes(f->tmpl.userMenu, original.userMenu));
    EXPECT_TRUE(sameBytes(f->tmpl.lookups, original.lookups));
}

// Guards the tables against shifted rows: a control number may occur once per table, and control,
// row and pack entry must advance together. Control 901 is row 1 with pack entry 52, and control
// 914 is row 14 with entry 65.
TEST(form_page, label_tables_map_controls_to_pack_entries) {
    std::set<int> controls;
    for (const auto& l : FormPageLabels)
        EXPECT_TRUE(controls.insert(l.control).second) << l.control;
    for (int k = 0; k < 14; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(labelText(FormPageLabels, 901 + k, LanguageState{}),
                  FormPageLabels[std::size_t(k) + 1].builtin);
        EXPECT_EQ(FormPageLabels[std::size_t(k) + 1].packId, 52 + k);
    }
    for (int b = 201; b <= 208; ++b)
        EXPECT_EQ(labelText(FormPageLabels, b, {}), "more...");

    // The set is emptied because control numbers need to be unique within one table, not across
    // both.
    controls.clear();
    for (const auto& l : LinePropertiesLabels)
        EXPECT_TRUE(controls.insert(l.control).second) << l.control;
    // Rows 1 to 12 use the pack entries 82 to 93 in order.
    for (std::size_t k = 1; k <= 12; ++k)
        EXPECT_EQ(LinePropertiesLabels[k].packId, 81 + int(k));
}

} // namespace
} // namespace appgen
