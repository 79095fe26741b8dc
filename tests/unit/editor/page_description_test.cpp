/*
 * Checks the editor's page descriptions and drives the pages' controls by control id. The
 * description tests run the real pages and small hand-made tables through descriptionFaults, and
 * read the output of pageDescriptionJson back as JSON. The control tests build a fixture that
 * stacks a controls object on a page model and the model on a default template. Input goes in
 * through click, choose, edit and step, and results are read from state or, once the model's
 * apply, commit or OK call has run, from the record it writes to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/json.h"
#include "editor/barcode_page_controls.h"
#include "editor/character_grid_controls.h"
#include "editor/form_page_controls.h"
#include "editor/line_properties_controls.h"
#include "editor/lookup_page_controls.h"
#include "editor/menu_page_controls.h"
#include "editor/page_description.h"
#include "editor/parameter_dialog_controls.h"
#include "editor/parameter_dialog_tables.h"
#include "editor/settings_page_controls.h"
#include "editor/startup_page_controls.h"
#include "support/default_template.h"
#include "support/fake_dialogs.h"
#include "template/template_json.h"

namespace appgen {
namespace {

constexpr JsonLimits Limits{1 << 22, 64, 1 << 20, 1 << 16};

// EXPECT is used because the function returns a value, and gtest's ASSERT macros work only in
// functions returning void. A text that does not parse therefore marks the test as failed but
// still returns whatever root holds.
JsonValue parsed(const std::string& text) {
    JsonValue root;
    std::string error;
    EXPECT_TRUE(parseJson(text, Limits, root, error)) << error;
    return root;
}

// The member at a dotted path ("terminal.b.ssid") of a JSON object, or nullptr. An array on
// the way stands for each of its elements ("forms.lines.prompt"): its first is read on.
const JsonValue* member(const JsonValue& root, std::string_view path) {
    const JsonValue* at = &root;
    // An empty path ends the loop before an array is stepped into, so "groups" gives the array
    // itself and an empty path gives the root.
    while (at && !path.empty()) {
        if (at->kind == JsonValue::Kind::Array) {
            // Stepping into an array uses up no part of the path, so arrays nested in arrays are
            // passed one by one. An empty array gives nullptr, which ends the loop.
            at = at->items.empty() ? nullptr : &at->items.front();
            continue;
        }
        const std::size_t dot = path.find('.');
        at = at->find(path.substr(0, dot));
        // "caption.packId" leaves "packId" after the first round. The last name has no dot, and
        // npos needs its own branch: npos + 1 wraps to 0, so substr would hand back the same name
        // to be looked up again.
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    }
    return at;
}

TEST(page_description, every_page_agrees_with_its_label_table) {
    // All the pages share one assertion, so the trace with the window's name tells which page a
    // failure belongs to.
    for (const PageDescription* page : editorPageDescriptions()) {
        SCOPED_TRACE(page->window);
        EXPECT_EQ(descriptionFaults(*page), std::vector<std::string>{});
    }
}

TEST(page_description, faults_name_the_control_and_what_it_misses) {
    // Row 6 is the one that nothing shows. The caption's row and row 40, which is the id of the
    // group below, must not be reported.
    static constexpr PackLabel Labels[] = {
        {CaptionControl, 10, "Page"}, {5, 11, "Shown"}, {6, 12, "Unused"}, {40, 13, "Frame"}};
    // Check 7 and item 0 of list 20 lack their rows. Text 8 comes twice, and its first entry names
    // a label 9 that is not described. Radio 30 needs no row because its textFrom is None, but its
    // repeat of 2 also makes a control 31, and with sameRow the name's control 50 moves along to
    // 51.
    static constexpr Control Controls[] = {
        {.kind = ControlKind::Label, .id = 5},
        {.kind = ControlKind::Check, .id = 7, .row = 1},
        {.kind = ControlKind::Text, .id = 8, .row = 2, .label = 9},
        {.kind = ControlKind::Text, .id = 8, .row = 3},
        {.kind = ControlKind::List, .id = 20, .row = 4, .packItems = 1},
        {.kind = ControlKind::Radio,
         .id = 30,
         .row = 5,
         .repeat = 2,
         .textFrom = TextFrom::None,
         .nameRule = NameRule::Parts,
         .name = {NamePart{.control = 50, .sameRow = true}}},
    };
    static constexpr Group Groups[] = {{.id = 40, .controls = Controls}};
    const PageDescription page{"TestPage", Labels, Groups};
    // Whole vectors are compared, so the order counts: missing rows and duplicates in the order of
    // the controls, then references to controls that are not described, then rows left over.
    EXPECT_EQ(descriptionFaults(page),
              (std::vector<std::string>{
                  "TestPage: control 7 has no row in the label table",
                  "TestPage: control 8 is described twice",
                  "TestPage: item 0 of list 20 has no row in the label table",
                  "TestPage: control 8 names the label 9, which is not described",
                  "TestPage: control 30 names in its name the control 50, which is not described",
                  "TestPage: control 31 names in its name the control 51, which is not described",
                  "TestPage: the label table's row of control 6 (\"Unused\") is shown by no "
                  "described control",
              }));
}

// Messages and a dialog's own buttons are rows of the table that no described control shows.
TEST(page_description, other_texts_count_as_shown_and_need_their_rows) {
    static constexpr PackLabel Labels[] = {
        {CaptionControl, 10, "Page"}, {5, 11, "Shown"}, {1001, 12, "A message"}};
    static constexpr Control Controls[] = {{.kind = ControlKind::Label, .id = 5}};
    static constexpr Group Groups[] = {{.controls = Controls}};
    // Being listed here is what keeps row 1001 from counting as unused. 1002 has no row and gives
    // the only fault.
    static constexpr int Other[] = {1001, 1002};
    EXPECT_EQ(descriptionFaults({"TestPage", Labels, Groups, Other}),
              (std::vector<std::string>{"TestPage: text 1002 has no row in the label table"}));
}

TEST(page_description, every_field_is_a_field_of_the_template_json) {
    test::DefaultTemplate t;
    // The paths are checked against the JSON that a real template is written as, so renaming a
    // member there without changing the page that names it fails here.
    const JsonValue tmpl = parsed(templateToJson(t.tmpl));
    for (const PageDescription* page : editorPageDescriptions())
        for (const Group& g : page->groups)
            for (const Control& c : g.controls) {
                // An empty path would make member return the root, and the check would pass
                // without having looked anything up.
                if (c.field.empty()) continue;
                SCOPED_TRACE(std::string(page->window) + " " + std::to_string(c.id));
                EXPECT_NE(member(tmpl, c.field), nullptr) << c.field;
            }
}

TEST(page_description, json_places_each_repeated_control_with_its_texts) {
    // The texts of a list's items have rows of their own, under ids that listItemControl makes
    // from the list's id and the item's index.
    static constexpr PackLabel Labels[] = {{CaptionControl, 10, "Page"},
                                           {3, 11, "Heading :"},
                                           {listItemControl(4, 0), 12, "first"},
                                           {listItemControl(4, 1), 13, "second"}};
    static constexpr Control Controls[] = {
        {.kind = ControlKind::Label, .id = 3},
        {.kind = ControlKind::List,
         .id = 4,
         .column = 1,
         .label = 3,
         .field = "userMenu.fontSize",
         .packItems = 2},
        {.kind = ControlKind::Text,
         .id = 301,
         .row = 1,
         .repeat = 3,
         .field = "userMenu.itemText",
         .limits = {.characters = 16, .fitted = true},
         .nameRule = NameRule::Parts,
         .name = {NamePart{.text = "#%1"}, NamePart{.control = 3}}},
    };
    static constexpr Group Groups[] = {{.controls = Controls}};
    const JsonValue root = parsed(pageDescriptionJson({"TestPage", Labels, Groups}));
    EXPECT_EQ(member(root, "window")->text, "TestPage");
    EXPECT_EQ(member(root, "caption.packId")->integer, 10);
    // This refers into root, so root has to stay alive and unchanged while the controls are read.
    const std::vector<JsonValue>& controls =
        member(root, "groups")->items.at(0).find("controls")->items;
    // One label, one list and a text repeated three times make five. It is an ASSERT because the
    // indexing below would run past the end of a shorter vector.
    ASSERT_EQ(controls.size(), 5u);
    EXPECT_EQ(member(controls[0], "packText.packId")->integer, 11);
    EXPECT_EQ(member(controls[0], "packText.builtin")->text, "Heading :");
    const std::vector<JsonValue>& items = member(controls[1], "items")->items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(member(items[1], "packId")->integer, 13);
    EXPECT_EQ(member(items[1], "builtin")->text, "second");
    EXPECT_EQ(member(controls[1], "label")->integer, 3);
    // Copy i takes the id 301 + i and the row 1 + i, so the edits are 301, 302 and 303 on rows 1
    // to 3. The limits and the field stay the same in the three copies.
    for (int i = 0; i < 3; ++i) {
        const JsonValue& edit = controls[std::size_t(2 + i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(member(edit, "kind")->text, "text");
        EXPECT_EQ(member(edit, "id")->integer, 301 + i);
        EXPECT_EQ(member(edit, "row")->integer, 1 + i);
        EXPECT_EQ(member(edit, "limits.characters")->integer, 16);
        EXPECT_EQ(member(edit, "field")->text, "userMenu.itemText");
        const std::vector<JsonValue>& name = member(edit, "name")->items;
        ASSERT_EQ(name.size(), 2u);
        // The %1 in the name's text becomes the copy's number counted from 1, giving #1, #2 and
        // #3. The name's other part has no sameRow, so it goes on naming control 3 in the three
        // copies.
        EXPECT_EQ(member(name[0], "text")->text, "#" + std::to_string(i + 1));
        EXPECT_EQ(member(name[1], "control")->integer, 3);
    }
}

TEST(control_model, address_text_reads_back_and_other_texts_are_refused) {
    struct Case {
        std::string_view text;
        bool read;
    };
    // The refused texts have an octet above 255, too few octets, a dot at the end, an empty octet,
    // four digits in one octet, letters, a leading blank or nothing at all.
    const Case cases[] = {
        {"0.0.0.0", true},         {"192.168.1.20", true},
        {"255.255.255.255", true}, {"256.1.1.1", false},
        {"1.2.3", false},          {"1.2.3.4.", false},
        {"1..2.3", false},         {"", false},
        {"1.2.3.0004", false},     {"a.b.c.d", false},
        {" 1.2.3.4", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto octets = addressOctets(c.text);
        // An ASSERT, so the first case read wrongly ends the test; the trace above shows its text.
        ASSERT_EQ(octets.has_value(), c.read);
        if (octets) {
            // The result is compared as text, so an accepted case has to be spelled exactly as
            // addressText writes it, without padding zeros.
            EXPECT_EQ(addressText(*octets), c.text);
        }
    }
}

// Base classes are initialised before members, and members in the order of their declaration. So
// tmpl and strings exist when the model is built from them, and the model exists when the controls
// are. The page fixtures below depend on the same order.
struct MenuFaces : test::DefaultTemplate {
    MenuPageModel model{tmpl, strings};
    MenuPageControls controls{model};
};

TEST(menu_page_controls, large_font_limits_and_greys_the_items_it_cannot_show) {
    auto f = std::make_unique<MenuFaces>();
    f->controls.click(MenuCaptionCheck);
    f->controls.choose(MenuFontList, 1);
    EXPECT_EQ(f->controls.state(MenuFontList).selection, 1);
    // The large font lowers the limit to 12 and leaves the first three items usable. Of the
    // fourth, at offset 3, both the edit and the list are greyed.
    EXPECT_EQ(f->controls.state(MenuFirstItemEdit).limit, 12);
    EXPECT_TRUE(f->controls.state(MenuFirstItemEdit + 2).enabled);
    EXPECT_FALSE(f->controls.state(MenuFirstItemEdit + 3).enabled);
    EXPECT_FALSE(f->controls.state(MenuFirstItemList + 3).enabled);
    // The value returned by edit is the text as it was kept: 13 letters go in and 12 come back.
    EXPECT_EQ(f->controls.edit(MenuCaptionEdit, "ABCDEFGHIJKLM"), "ABCDEFGHIJKL");
    // The caption edit keeps the width it opened with.
    EXPECT_EQ(f->controls.state(MenuCaptionEdit).limit, 16);
    // The item edits are cut to the same 12 characters, here from 14.
    EXPECT_EQ(f->controls.edit(MenuFirstItemEdit + 1, "abcdefghijklmn"), "abcdefghijkl");
    f->controls.choose(MenuFirstItemList + 1, 2);
    // The template is read only after the commit, which carries the page's values over. The item
    // at offset 1 then has target 2, the index chosen in its list.
    f->model.commitMenuPage(f->tmpl);
    EXPECT_EQ(f->tmpl.userMenu.itemTarget[1], 2);
    EXPECT_EQ(std::string(f->tmpl.userMenu.caption.view()), "ABCDEFGHIJKL");
}

// The first WEP key starts with "A".
struct KeyedTemplate : test::DefaultTemplate {
    // Set in the constructor, the byte is in place before a model in a derived fixture is built
    // from the template.
    KeyedTemplate() { tmpl.terminal.b.wepKeys[0][0] = 'A'; }
};

struct SettingsFaces : KeyedTemplate {
    SettingsPageModel model{tmpl, language};
    SettingsPageControls controls{model, tmpl};
};

TEST(settings_page_controls, show_boxes_reveal_the_codes_and_addresses_go_by_text) {
    auto f = std::make_unique<SettingsFaces>();
    f->controls.click(WepCheck);
    f->controls.choose(KeyLengthList, 0);
    // Five codes are shown at this key length. While hidden, a code shows as a star and a blank,
    // which also conceals that four of them are zero.
    EXPECT_EQ(f->controls.state(FirstKeyField).text, "* * * * * ");
    EXPECT_TRUE(f->controls.state(ShowKeysCheck).enabled);
    f->controls.click(ShowKeysCheck);
    EXPECT_TRUE(f->controls.state(ShowKeysCheck).checked);
    // The same five codes, now readable: the code of a letter shows as that letter, a zero byte as
    // 00, and a blank follows each.
    EXPECT_EQ(f->controls.state(FirstKeyField).text, "A 00 00 00 00 ");
    EXPECT_FALSE(f->controls.state(ShowPassphraseCheck).enabled);

    f->controls.click(DhcpCheck);
    (void)f->controls.edit(GatewayAddress, "10.1.2.3");
    // The address is typed and read back as dotted text, although the template holds it as four
    // octets, as the check after the apply shows.
    EXPECT_EQ(f->controls.state(GatewayAddress).text, "10.1.2.3");
    f->controls.click(FirstActiveKeyRadio + 2);
    // The radios form one group, so picking the third has to clear the first. The template gets
    // the offset from the first radio, here 2.
    EXPECT_TRUE(f->controls.state(FirstActiveKeyRadio + 2).checked);
    EXPECT_FALSE(f->controls.state(FirstActiveKeyRadio).checked);
    f->model.applySettingsPage(f->tmpl);
    EXPECT_EQ(f->tmpl.terminal.b.gateway.octets(), (std::array<std::uint8_t, 4>{10, 1, 2, 3}));
    EXPECT_EQ(f->tmpl.terminal.b.wepActiveKey, 2);
}

// The controls are built from both the dialogs and the model, so those two have to be declared
// before them.
struct FormFaces : test::DefaultTemplate {
    test::FakeDialogs dialogs;
    FormPageModel model{tmpl, strings};
    FormPageControls controls{model, dialogs};
};

TEST(form_page_controls, line_controls_go_to_their_line_and_the_font_limits_the_prompts) {
    auto f = std::make_unique<FormFaces>();
    const int line3 = 2;
    f->controls.choose(FormFirstDataTypeList + line3, int(LineDataType::Integer));
    EXPECT_EQ(f->controls.state(FormFirstDataTypeList + line3).selection,
              int(LineDataType::Integer));
    EXPECT_EQ(f->controls.state(FormFirstLookupList + line3).items.size(), 25u);
    EXPECT_EQ(f->controls.state(FormFirstLookupList + line3 - 1).items.size(), 9u);
    EXPECT_TRUE(f->controls.state(FormFirstMoreButton + line3).enabled);
    EXPECT_FALSE(f->controls.state(FormFirstMoreButton + line3 - 1).enabled);
    // A length that is too large is lowered to 50, not refused, and edit returns the corrected
    // text.
    EXPECT_EQ(f->controls.edit(FormFirstMaxLengthEdit + line3, "75"), "50");
    // Seventeen letters go in and sixteen are kept.
    EXPECT_EQ(f->controls.edit(FormFirstPromptEdit + line3, "ABCDEFGHIJKLMNOPQ"),
              "ABCDEFGHIJKLMNOP");

    f->controls.choose(FormFontSizeList, int(FontSize::Large));
    EXPECT_EQ(f->controls.state(FormFirstPromptEdit + line3).limit, 12);
    // The new font also shortens a prompt that is already there: the 16 letters kept above become
    // 12. The fifth line, at offset 4, is greyed.
    EXPECT_EQ(f->controls.state(FormFirstPromptEdit + line3).text, "ABCDEFGHIJKL");
    EXPECT_FALSE(f->controls.state(FormFirstDataTypeList + 4).enabled);

    // Reset asks first.
    f->dialogs.answers = {Answer::Ok};
    f->controls.click(FormResetButton);
    EXPECT_EQ(f->dialogs.messages.size(), 1u);
    // After the Ok the line is back at Nil, so the Integer chosen above is gone.
    EXPECT_EQ(f->controls.state(FormFirstDataTypeList + line3).selection, int(LineDataType::Nil));
}

TEST(line_properties_controls, boxes_enable_their_edits_and_edits_are_cut) {
    FormRecord form{};
    form.dataType[1] = LineDataType::Text;
    form.autoEnter[1] = 1;
    LinePropertiesModel model(form, 2, 1);
    LinePropertiesControls controls(model);
    EXPECT_EQ(controls.state(LineFormNumberText).text, "3");
    EXPECT_EQ(controls.state(LineLineNumberText).text, "2");
    EXPECT_FALSE(controls.state(LinePrefixEdit).enabled);
    controls.click(LinePrefixCheck);
    EXPECT_TRUE(controls.state(LinePrefixCheck).checked);
    EXPECT_TRUE(controls.state(LinePrefixEdit).enabled);
    // The cut goes by characters and not by codes: of these 11 characters 9 are kept, which leaves
    // a blank at the end.
    EXPECT_EQ(controls.edit(LinePrefixEdit, "13 10 13 10"), "13 10 13 ");
    controls.click(LineLeadCodeCheck);
    EXPECT_EQ(controls.edit(LineLeadCodeEdit, "ABCDEFGH"), "ABCDEF");
    // autoEnter was set to 1 before the model was built, so this click clears the box.
    controls.click(LineAutoEnterCheck);
    EXPECT_FALSE(controls.state(LineAutoEnterCheck).checked);
    // The record is examined after OK, which has to bring over the ticked prefix, the shortened
    // lead code and the cleared auto enter.
    model.pressOk();
    EXPECT_EQ(int(form.hasPrefix[1]), 1);
    EXPECT_EQ(form.leadCode[1], (LeadCode{'A', 'B', 'C', 'D', 'E', 'F'}));
    EXPECT_EQ(int(form.autoEnter[1]), 0);
}

struct LookupFaces : test::DefaultTemplate {
    test::FakeDialogs dialogs;
    LookupPageModel model{tmpl, strings, language};
    LookupPageControls controls{model, dialogs, strings};
};

TEST(lookup_page_controls, each_field_row_goes_by_its_ids_and_the_mode_renames_a_column) {
    auto f = std::make_unique<LookupFaces>();
    f->controls.click(LookupFixedLengthRadio);
    // The heading's text depends on the mode, and its leading blanks belong to the expected text.
    EXPECT_EQ(f->controls.state(LengthHeadingControl).text, "   Length");
    EXPECT_FALSE(f->controls.state(LookupDelimiterEdit).enabled);
    // Changing the mode has to show in four places: both radios, the delimiter edit and the
    // heading.
    f->controls.click(LookupDelimiterRadio);
    EXPECT_TRUE(f->controls.state(LookupDelimiterRadio).checked);
    EXPECT_FALSE(f->controls.state(LookupFixedLengthRadio).checked);
    EXPECT_TRUE(f->controls.state(LookupDelimiterEdit).enabled);
    EXPECT_EQ(f->controls.state(LengthHeadingControl).text, "Max Length");
    EXPECT_EQ(f->controls.edit(LookupDelimiterEdit, "59"), "59");

    // Index 3 means three fields, as the fieldCount check below shows. Offsets 0 to 2 are
    // therefore in use, and offset 3 is the first greyed row.
    f->controls.choose(LookupFieldCountList, 3);
    f->controls.choose(LookupFirstTypeList + 1, 4); // boolean: no length, no key
    // The boolean row is in use, so its name can still be edited while its length and its key
    // radio are greyed.
    EXPECT_TRUE(f->controls.state(LookupFirstNameEdit + 1).enabled);
    EXPECT_FALSE(f->controls.state(LookupFirstLengthEdit + 1).enabled);
    EXPECT_FALSE(f->controls.state(LookupFirstKeyRadio + 1).enabled);
    EXPECT_FALSE(f->controls.state(LookupFirstTypeList + 3).enabled);
    EXPECT_EQ(f->controls.edit(LookupFirstNameEdit + 2, "ABCDEFGHIJKLMNOPQ"), "ABCDEFGHIJKLMNOP");
    // Too large a length is lowered to 255, and that value is also what the record gets.
    EXPECT_EQ(f->controls.edit(LookupFirstLengthEdit + 2, "300"), "255");
    f->controls.click(LookupFirstKeyRadio + 2);
    EXPECT_TRUE(f->controls.state(LookupFirstKeyRadio + 2).checked);
    EXPECT_FALSE(f->controls.state(LookupFirstKeyRadio).checked);

    f->model.applyLookupPage(f->tmpl);
    const LookupRecord& lookup = f->tmpl.lookups[0];
    // The delimiter is typed as the digits of a character code and stored as that number, so "59"
    // becomes 59.
    EXPECT_EQ(lookup.delimiter, 59);
    EXPECT_EQ(lookup.fieldCount, 3);
    // The key is stored as the row's offset from 0, the same offset that was added to the first
    // radio's id.
    EXPECT_EQ(lookup.keyField, 2);
    EXPECT_EQ(lookup.fieldType[1], LookupFieldType::Boolean);
    EXPECT_EQ(std::string(lookup.fieldName[2].view()), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(lookup.fieldLength[2], 255);
}

struct StartupFaces : test::DefaultTemplate {
    test::FakeDialogs dialogs;
    StartupPageModel model{tmpl, defaults, strings};
    StartupPageControls controls{model, dialogs, strings};
};

TEST(startup_page_controls, the_arrows_and_keys_step_the_timeout_and_unused_rows_are_named) {
    auto f = std::make_unique<StartupFaces>();
    EXPECT_EQ(f->controls.edit(StartupTimeoutEdit, "98"), "98");
    // The arrows and the edit have different ids but step the same number. From 98 the first step
    // reaches 99 and the second has no effect.
    f->controls.step(StartupUpDownControl, 1);
    f->controls.step(StartupTimeoutEdit, 1); // 99 is the most
    EXPECT_EQ(f->controls.state(StartupTimeoutEdit).text, "99");
    // One step back gives 98, which shows that the step past the limit was dropped: a hidden 100
    // would have come back as 99.
    f->controls.step(StartupTimeoutEdit, -1);
    EXPECT_EQ(f->controls.state(StartupTimeoutEdit).text, "98");

    // The Main menu shows two rows of 12 characters; the others are blank and greyed.
    EXPECT_EQ(f->controls.state(StartupFirstRowEdit).limit, 12);
    EXPECT_EQ(f->controls.state(StartupFirstRowEdit).name, "");
    EXPECT_FALSE(f->controls.state(StartupFirstRowLabel + 2).enabled);
    EXPECT_FALSE(f->controls.state(StartupFirstRowEdit + 2).enabled);
    EXPECT_EQ(f->controls.state(StartupFirstRowEdit + 2).name, "Row 3, not used");
    // Fifteen characters are cut to twelve, in the middle of the word "AND".
    EXPECT_EQ(f->controls.edit(StartupFirstRowEdit + 1, "UTILITIES AND X"), "UTILITIES AN");
    // The second group uses the third row as well, so the row becomes editable and loses the name
    // that called it unused.
    f->controls.choose(StartupGroupList, 1);
    EXPECT_TRUE(f->controls.state(StartupFirstRowEdit + 2).enabled);
    EXPECT_EQ(f->controls.state(StartupFirstRowEdit + 2).name, "");

    f->model.commitStartupPage(f->tmpl);
    EXPECT_EQ(f->tmpl.userMenu.commTimeout, 98);
}

struct BarcodeFaces : test::DefaultTemplate {
    BarcodePageModel model{tmpl, strings, language};
    BarcodePageControls controls{model, tmpl};
};

TEST(barcode_page_controls, lists_edit_checks_and_reset_go_by_id) {
    auto f = std::make_unique<BarcodeFaces>();
    // Index 8 is the last of the nine scan modes, so the list has to reach its end.
    f->controls.choose(ScanModeList, 8);
    f->controls.choose(ReadRedundancyList, 2);
    EXPECT_EQ(f->controls.state(ScanModeList).items.size(), 9u);
    EXPECT_EQ(f->controls.state(ReadRedundancyList).selection, 2);
    EXPECT_EQ(f->controls.edit(ReadTimeoutEdit, "300"), "255");
    // The box's first state is read and not assumed, so the check holds whichever way the default
    // template sets it.
    const bool industrial = f->controls.state(Industrial25Check).checked;
    f->controls.click(Industrial25Check);
    EXPECT_EQ(f->controls.state(Industrial25Check).checked, !industrial);
    f->model.applyBarcodePage(f->tmpl);
    EXPECT_EQ(f->tmpl.barcode.scanMode(), 8u);
    EXPECT_EQ(f->tmpl.barcode.readTimeout(), 255u);
    // Reset shows in the template without another apply: the 255 stored above is 3 again, and the
    // edit shows the same number.
    f->controls.click(BarcodeResetButton);
    EXPECT_EQ(f->tmpl.barcode.readTimeout(), 3u);
    EXPECT_EQ(f->controls.state(ReadTimeoutEdit).text, "3");
}

struct ParameterFaces : test::DefaultTemplate {
    // The dialog is known only when the fixture is made, so the model is initialised here. The
    // controls are declared after it and so are built on a finished model.
    explicit ParameterFaces(ParameterDialog dialog) : model(dialog, tmpl, strings, language) {}
    ParameterDialogModel model;
    ParameterDialogControls controls{model};
};

TEST(parameter_dialog_controls, radios_checks_and_lengths_go_by_id) {
    auto f = std::make_unique<ParameterFaces>(ParameterDialog::Industrial25);
    f->controls.click(MaxMinLengthRadio);
    EXPECT_TRUE(f->controls.state(MaxMinLengthRadio).checked);
    EXPECT_FALSE(f->controls.state(FixedLengthRadio).checked);
    EXPECT_EQ(f->controls.state(UpperLengthLabel).text, "Max Length :");
    // A text that is not a number does not stay in the edit; it is replaced by 127.
    EXPECT_EQ(f->controls.edit(UpperLengthEdit, "x"), "127");
    f->controls.click(FixedLengthRadio);
    EXPECT_EQ(f->controls.state(UpperLengthLabel).text, "Fixed Length 1:");
    // The switch of mode renames the label but keeps the number.
    EXPECT_EQ(f->controls.state(UpperLengthEdit).text, "127");
    const bool verify = f->controls.state(FirstParameterCheck).checked;
    f->controls.click(FirstParameterCheck);
    EXPECT_EQ(f->controls.state(FirstParameterCheck).checked, !verify);

    auto ean8 = std::make_unique<ParameterFaces>(ParameterDialog::Ean8);
    // The click is made only if the box is ticked, so it ends up clear whatever the default is.
    // Gtin13Check has to be greyed while it is clear.
    if (ean8->controls.state(FirstParameterCheck).checked)
        ean8->controls.click(FirstParameterCheck);
    EXPECT_FALSE(ean8->controls.state(Gtin13Check).enabled);
}

// The length labels switch between two rows of the table; each dialog's OK and Cancel are its
// button box's, not described controls.
TEST(parameter_dialog_controls, length_labels_fit_both_texts_and_the_buttons_are_the_boxs) {
    const PageDescription& msi = parameterDialogDescription(ParameterDialog::Msi);
    const Control* upper = nullptr;
    for (const Group& g : msi.groups)
        for (const Control& c : g.controls)
            if (c.id == UpperLengthLabel) upper = &c;
    // The pointer stays null if no group holds the label, and the checks below read through it.
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->textFrom, TextFrom::Model);
    EXPECT_EQ(upper->limits.fitsAlso, FixedLength1Label);
    for (const PackLabel& l : msi.labels)
        EXPECT_TRUE(l.control != OkButton && l.control != CancelButton) << l.control;
    // The GS1 Formatting dialog's frames are titled the same in every language.
    const PageDescription& gs1 = parameterDialogDescription(ParameterDialog::Gs1Formatting);
    std::vector<std::string_view> titles;
    // Groups without a title of their own are passed over. The two that remain have to come in
    // this order.
    for (const Group& g : gs1.groups)
        if (!g.title.empty()) titles.push_back(g.title);
    EXPECT_EQ(titles, (std::vector<std::string_view>{"Applicable Code Type", "Data Editing"}));
}

TEST(character_grid_controls, clear_empties_the_result) {
    const std::uint8_t codes[] = {65, 66};
    CharacterGridModel grid(4, codes);
    CharacterGridControls controls(grid);
    // 65 and 66 are the character codes of A and B. The grid has four places, and the two that
    // were not given show as 00.
    EXPECT_EQ(controls.state(GridResultControl).text, "A B 00 00 ");
    controls.click(GridClearButton);
    EXPECT_EQ(controls.state(GridResultControl).text, "");
    test::FakeDialogs dialogs;
    // After the clear the result is empty and not a row of four zeros, so the code 16 of the
    // clicked cell stands there alone.
    EXPECT_TRUE(grid.clickCell({2, 1}, dialogs));
    EXPECT_EQ(controls.state(GridResultControl).text, std::string(codeLabel(16)) + " ");
}

// Every list a page describes gets its items from the page's face: a list left out of the
// face would open empty.
TEST(page_description, every_described_list_has_items) {
    auto menu = std::make_unique<MenuFaces>();
    auto settings = std::make_unique<SettingsFaces>();
    auto form = std::make_unique<FormFaces>();
    auto lookup = std::make_unique<LookupFaces>();
    auto startup = std::make_unique<StartupFaces>();
    auto barcode = std::make_unique<BarcodeFaces>();
    auto code39 = std::make_unique<ParameterFaces>(ParameterDialog::Code39);
    // A description is paired here with the face that serves it. The table holds bare pointers, so
    // the fixtures above must outlive it. Of the parameter dialogs, only Code39 is walked.
    const std::pair<const PageDescription*, const ControlModel*> pages[] = {
        {&MenuPageDescription, &menu->controls},
        {&SettingsPageDescription, &settings->controls},
        {&FormPageDescription, &form->controls},
        {&LookupPageDescription, &lookup->controls},
        {&StartupPageDescription, &startup->controls},
        {&BarcodePageDescription, &barcode->controls},
        {&parameterDialogDescription(ParameterDialog::Code39), &code39->controls}};
    for (const auto& [page, face] : pages)
        for (const Group& g : page->groups)
            for (const PlacedControl& p : placedControls(g)) {
                if (p.control->kind != ControlKind::List) continue;
                SCOPED_TRACE(std::string(page->window) + " " + std::to_string(p.id));
                EXPECT_FALSE(face->state(p.id).items.empty());
            }
}

} // namespace
} // namespace appgen
