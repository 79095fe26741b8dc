#include <gtest/gtest.h>

#include <string>

#include "editor/form_page_model.h"
#include "support/default_template.h"
#include "support/file_contents.h"
#include "support/form_lines.h"
#include "support/same_bytes.h"
#include "template/defaults.h"
#include "template/template_file.h"
#include "template/template_json.h"

namespace appgen {
namespace {

// A form whose lines 1 to 3 are in use, line 2 with its properties away from the defaults.
FormRecord threeLines() {
    FormRecord f{};
    resetForm(f, 0);
    test::setLine(f, 0, {LineDataType::Prompt, "Count"});
    test::setLine(f, 1, {LineDataType::Text, "Item:", 12, 2});
    test::setLineProperties(f, 1);
    test::setLine(f, 2, {LineDataType::Integer, "Qty:", 5, 1, {}, 3});
    return f;
}

TEST(form_lines, insert_delete_and_move_keep_every_property_of_a_line) {
    const FormRecord original = threeLines();
    FormRecord f = original;
    ASSERT_TRUE(insertFormLine(f, 1));
    EXPECT_EQ(f.dataType[1], LineDataType::Nil);
    EXPECT_EQ(f.prompt[1].view(), "");
    EXPECT_EQ(f.dataType[2], LineDataType::Text);
    EXPECT_EQ(f.initialValue[2].view(), "ABC");
    EXPECT_EQ(f.partialLength[2], 7);
    EXPECT_EQ(f.lookupLink[3], 3);
    deleteFormLine(f, 1);
    EXPECT_TRUE(test::sameBytes(f, original));

    moveFormLine(f, 1, 2);
    EXPECT_EQ(f.prompt[1].view(), "Qty:");
    EXPECT_EQ(f.prompt[2].view(), "Item:");
    EXPECT_EQ(f.suffixCodes[2].view(), "9");
    moveFormLine(f, 2, 1);
    EXPECT_TRUE(test::sameBytes(f, original));
}

TEST(form_lines, insert_refuses_when_the_last_line_is_in_use) {
    FormRecord f = threeLines();
    test::setLine(f, LinesPerForm - 1, {LineDataType::Pause, "Wait"});
    const FormRecord before = f;
    EXPECT_FALSE(insertFormLine(f, 0));
    EXPECT_TRUE(test::sameBytes(f, before));
}

TEST(form_lines, the_page_copies_a_form_and_moves_the_current_forms_lines) {
    test::DefaultTemplate d;
    d.tmpl.forms[0] = threeLines();
    FormPageModel model(d.tmpl, d.strings);
    EXPECT_TRUE(model.copyFormTo(3));
    EXPECT_FALSE(model.copyFormTo(0)) << "not onto itself";
    EXPECT_TRUE(test::sameBytes(model.workingCopy().forms[3], d.tmpl.forms[0]));
    EXPECT_TRUE(model.moveLine(0, 1));
    EXPECT_FALSE(model.moveLine(0, -1)) << "above the first line";
    EXPECT_EQ(model.view().lines[1].prompt, "Count");
    EXPECT_EQ(model.view().lines[0].maxLength, "12");
    EXPECT_TRUE(model.deleteLine(0));
    EXPECT_EQ(model.view().lines[0].prompt, "Count");
    EXPECT_TRUE(model.insertLine(0));
    EXPECT_EQ(model.view().lines[0].dataType, int(LineDataType::Nil));
}

// The sample's form 2 (it receives form 1's record and links three lines to its lookup file)
// rearranged on the page and copied onto form 4, then OK and a save: the file is the one that
// appgen-cli builds from the design written down in form_lines_moved.json. Each line keeps
// its lookup link, the pass-down records stay with their forms, and the last input line
// follows the lines.
TEST(form_lines, the_page_s_operations_give_the_design_built_from_json) {
    test::DefaultTemplate d;
    std::string error;
    ASSERT_TRUE(templateFromJson(test::contentOf(APPGEN_SAMPLE_JSON), d.tmpl, error)) << error;
    FormPageModel model(d.tmpl, d.strings);
    model.chooseForm(1);
    ASSERT_TRUE(model.moveLine(3, -1));
    ASSERT_TRUE(model.insertLine(1));
    ASSERT_TRUE(model.deleteLine(1));
    ASSERT_TRUE(model.copyFormTo(3));
    (void)model.commitFormPage(d.tmpl);
    normaliseTemplate(d.tmpl);

    const std::string built = test::contentOf(APPGEN_MOVED_LINES_ATF);
    const TemplateFileBytes bytes = templateFileBytes(d.tmpl);
    ASSERT_EQ(built.size(), bytes.size());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), built);
}

// An extension line takes the rest of the maximum of the input line it follows, whatever
// brought it there; one that follows no input line anymore keeps its own.
TEST(form_lines, ok_gives_an_extension_line_its_share_after_the_lines_moved) {
    test::DefaultTemplate d;
    FormRecord& form = d.tmpl.forms[0];
    test::setLine(form, 0, {LineDataType::Text, "Name:", 30});
    form.autoEnter[0] = 1;
    test::setLine(form, 2, {LineDataType::Extension, "", 7});
    FormPageModel model(d.tmpl, d.strings);
    ASSERT_TRUE(model.moveLine(2, -1));
    (void)model.commitFormPage(d.tmpl);
    // 30 characters from column 6 of 16: 11 on line 1, the other 19 on the extension.
    EXPECT_EQ(form.maxLength[1], 19);
    EXPECT_EQ(form.autoEnter[1], 1);

    ASSERT_TRUE(model.insertLine(1));
    (void)model.commitFormPage(d.tmpl);
    EXPECT_EQ(form.dataType[2], LineDataType::Extension);
    EXPECT_EQ(form.maxLength[2], 7) << "no input line above it to take a share of";
}

} // namespace
} // namespace appgen
