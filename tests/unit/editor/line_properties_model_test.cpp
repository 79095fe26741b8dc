/*
 * Checks the dialog for one line's properties and the number reader for its edit controls.
 * LinePropertiesModel writes straight into the FormRecord it is given: opening it corrects the
 * partial read, edits store values as they are typed, and pressOk brings the numbers into range.
 * pressCancel puts back the whole record as it was before opening, so even the opening corrections
 * are undone.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/string_loader.h"
#include "editor/line_properties_model.h"
#include "support/default_template.h"
#include "support/same_bytes.h"
#include "template/defaults.h"

namespace appgen {
namespace {

// A form as the defaults leave it, with line 3 (index 2) a text line.
FormRecord defaultForm(LineDataType type = LineDataType::Text) {
    // The template lives just long enough for one record to be copied out, so the form returned
    // does not depend on it.
    const auto fresh = std::make_unique<test::DefaultTemplate>();
    FormRecord form = fresh->tmpl.forms[1];
    form.dataType[2] = type;
    return form;
}

using test::sameBytes;

// Spaces around digits are accepted, but a space alone is Text and not Empty. A sign or a trailing
// letter also makes the input Text. Values beyond 32 bits stop at 4294967295, and lowByte is what
// a one-byte field would receive: 300 - 256 = 44.
TEST(read_edit_number, tells_numbers_from_text) {
    struct Case {
        std::string_view text;
        EditNumber::Kind kind;
        std::uint32_t value;
        std::uint8_t lowByte;
    };
    using K = EditNumber::Kind;
    const Case cases[] = {
        {"", K::Empty, 0, 0},
        {"0", K::Number, 0, 0},
        {"42", K::Number, 42, 42},
        {" 7 ", K::Number, 7, 7},
        {"300", K::Number, 300, 44},
        {"256", K::Number, 256, 0},
        {"99999999999", K::Number, 4294967295u, 255}, // 99999999999 = 0x174876E7FF
        {"abc", K::Text, 0, 0},
        {"12a", K::Text, 0, 0},
        {"-3", K::Text, 0, 0},
        {" ", K::Text, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const EditNumber n = readEditNumber(c.text);
        EXPECT_EQ(n.kind, c.kind);
        EXPECT_EQ(n.value, c.value);
        EXPECT_EQ(n.lowByte, c.lowByte);
    }
}

TEST(line_properties, prefix_and_suffix_boxes_only_for_text_and_letter_lines) {
    for (int t = 0; t < int(LineDataType::Count); ++t) {
        SCOPED_TRACE(t);
        FormRecord form = defaultForm(LineDataType(t));
        // The flag is set for types that do not offer the box too, to show that the codes edit
        // depends on the flag and not on the data type.
        form.hasPrefix[2] = 1;
        const LinePropertiesModel dialog(form, 1, 2);
        const auto v = dialog.view();
        const bool codes = t == int(LineDataType::Text) || t == int(LineDataType::Letter);
        EXPECT_EQ(v.prefixBoxEnabled, codes);
        EXPECT_EQ(v.suffixBoxEnabled, codes);
        EXPECT_TRUE(v.prefixCodesEnabled); // the edit follows its flag
        EXPECT_FALSE(v.suffixCodesEnabled);
    }
}

// The start must be at least 1, and a length of 0 or above 50 becomes 50; values in range such as
// 9 and 1 stay. The corrected numbers go into the form at once, so the backup for cancel has to be
// taken before them.
TEST(line_properties, opening_corrects_partial_read_and_cancel_undoes_it) {
    struct Case {
        std::uint8_t start, length;
        const char* shownStart;
        const char* shownLength;
    };
    const Case cases[] = {
        {0, 0, "1", "50"}, {4, 60, "4", "50"}, {2, 50, "2", "50"}, {9, 1, "9", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + "/" + std::to_string(c.length));
        FormRecord form = defaultForm();
        form.partialStart[2] = c.start;
        form.partialLength[2] = c.length;
        LinePropertiesModel dialog(form, 1, 2);
        EXPECT_EQ(dialog.view().partialStart, c.shownStart);
        EXPECT_EQ(dialog.view().partialLength, c.shownLength);
        EXPECT_EQ(std::to_string(form.partialStart[2]), c.shownStart);
        EXPECT_EQ(std::to_string(form.partialLength[2]), c.shownLength);
        dialog.pressCancel();
        EXPECT_EQ(form.partialStart[2], c.start);
        EXPECT_EQ(form.partialLength[2], c.length);
    }
}

// While typing, the low byte is stored but the full text stays on show: "306" stores 306 - 256 =
// 50. Range checks wait for OK, so "60" is held as 60 until it becomes 50. Text that is no number
// is replaced at once, by 1 for the start and 0 for the length, and OK turns that 0 into 50.
TEST(line_properties, number_edits_and_ok_corrections) {
    struct Case {
        const char* start;
        const char* length;
        const char* shownStart;
        const char* shownLength;
        int typedStart, typedLength; // stored while typing
        int okStart, okLength;       // stored after OK
    };
    const Case cases[] = {
        {"5", "", "5", "", 5, 0, 5, 50},
        {"", "60", "", "60", 0, 60, 1, 50},
        {"abc", "x", "1", "0", 1, 0, 1, 50},
        {"300", "12", "300", "12", 44, 12, 44, 12},
        {"256", "306", "256", "306", 0, 50, 1, 50},
        {"007", "50", "007", "50", 7, 50, 7, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + "/" + c.length);
        FormRecord form = defaultForm();
        LinePropertiesModel dialog(form, 1, 2);
        EXPECT_EQ(dialog.editPartialStart(c.start), c.shownStart);
        EXPECT_EQ(dialog.editPartialLength(c.length), c.shownLength);
        EXPECT_EQ(dialog.view().partialStart, c.shownStart);
        EXPECT_EQ(form.partialStart[2], c.typedStart);
        EXPECT_EQ(form.partialLength[2], c.typedLength);
        dialog.pressOk();
        EXPECT_EQ(form.partialStart[2], c.okStart);
        EXPECT_EQ(form.partialLength[2], c.okLength);
    }
}

TEST(line_properties, texts_are_cut_to_nine_characters) {
    FormRecord form = defaultForm();
    LinePropertiesModel dialog(form, 1, 2);
    EXPECT_EQ(dialog.editInitialValue("ABCDEFGHIJKL"), "ABCDEFGHI");
    // The cut counts characters and not codes, so the ninth character, a space, stays at the end.
    EXPECT_EQ(dialog.editPrefixCodes("13 10 13 10"), "13 10 13 ");
    EXPECT_EQ(dialog.editSuffixCodes("9"), "9");
    EXPECT_EQ(form.initialValue[2].view(), "ABCDEFGHI");
    EXPECT_EQ(form.prefixCodes[2].view(), "13 10 13 ");
    EXPECT_EQ(form.suffixCodes[2].view(), "9");
    EXPECT_EQ(dialog.view().initialValue, "ABCDEFGHI");
    EXPECT_EQ(dialog.editInitialValue("AB"), "AB");
    // The shorter text must clear the rest of the field: without that, the "C" and "I" of the
    // previous text would remain in bytes 2 and 8.
    EXPECT_EQ(form.initialValue[2].bytes[2], '\0');
    EXPECT_EQ(form.initialValue[2].bytes[8], '\0');
}

// A full lead code uses all six bytes, so reading it back must stop by length and not look for a
// zero. The next line's code and this line's auto enter flag are watched because writing a
// terminator after the sixth byte would spill out of the field.
TEST(line_properties, lead_code_fills_six_bytes_without_a_terminator) {
    FormRecord form = defaultForm();
    form.leadCode[3] = {'Z', 'Y', 'X', 0, 0, 0};
    const std::uint8_t autoEnterAfter = form.autoEnter[2];
    LinePropertiesModel dialog(form, 1, 2);
    EXPECT_EQ(dialog.editLeadCode("ABCDEFGH"), "ABCDEF");
    EXPECT_EQ(form.leadCode[2], (LeadCode{'A', 'B', 'C', 'D', 'E', 'F'}));
    EXPECT_EQ(dialog.view().leadCode, "ABCDEF");
    EXPECT_EQ(form.leadCode[3], (LeadCode{'Z', 'Y', 'X', 0, 0, 0}));
    EXPECT_EQ(form.autoEnter[2], autoEnterAfter);

    EXPECT_EQ(dialog.editLeadCode("QR"), "QR");
    // The unused bytes are zeroed, so nothing of "CDEF" is left behind "QR".
    EXPECT_EQ(form.leadCode[2], (LeadCode{'Q', 'R', 0, 0, 0, 0}));
    EXPECT_EQ(dialog.view().leadCode, "QR");
}

TEST(line_properties, check_boxes_flip_their_flag_and_enable_their_edits) {
    FormRecord form = defaultForm();
    form.hasSuffix[2] = 2; // an odd stored value counts as set and clears
    LinePropertiesModel dialog(form, 1, 2);
    auto v = dialog.view();
    EXPECT_FALSE(v.initialValueChecked);
    EXPECT_FALSE(v.initialValueEnabled);
    // The box shows a check for 1 but not for the stored 2, while toggle treats any value other
    // than 0 as set. The flip below therefore gives 0, and the box looks unchecked before and
    // after.
    EXPECT_FALSE(v.suffixChecked);
    EXPECT_TRUE(v.autoEnterChecked);

    for (const auto box :
         {PropertyCheck::InitialValue, PropertyCheck::Prefix, PropertyCheck::Suffix,
          PropertyCheck::ReadPartial, PropertyCheck::LeadingCode, PropertyCheck::AutoEnter})
        dialog.toggle(box);
    v = dialog.view();
    EXPECT_TRUE(v.initialValueChecked && v.initialValueEnabled);
    EXPECT_TRUE(v.prefixChecked && v.prefixCodesEnabled);
    EXPECT_FALSE(v.suffixChecked || v.suffixCodesEnabled);
    EXPECT_EQ(form.hasSuffix[2], 0);
    EXPECT_TRUE(v.readPartialChecked && v.partialEnabled);
    EXPECT_TRUE(v.leadCodeChecked && v.leadCodeEnabled);
    // Auto enter is on by default, so the same single flip that sets the other flags clears this
    // one.
    EXPECT_FALSE(v.autoEnterChecked);
    EXPECT_EQ(form.autoEnter[2], 0);

    dialog.toggle(PropertyCheck::ReadPartial);
    EXPECT_FALSE(dialog.view().partialEnabled);
    EXPECT_EQ(form.readPartial[2], 0);
}

TEST(line_properties, cancel_restores_the_whole_form) {
    FormRecord form = defaultForm();
    // A start and length of 0 make the opening itself change the form, so cancel has to undo that
    // as well as the edits.
    form.partialStart[2] = 0;
    form.partialLength[2] = 0;
    const FormRecord original = form;
    LinePropertiesModel dialog(form, 1, 2);
    dialog.toggle(PropertyCheck::InitialValue);
    dialog.toggle(PropertyCheck::LeadingCode);
    dialog.toggle(PropertyCheck::AutoEnter);
    dialog.editInitialValue("Start");
    dialog.editLeadCode("123456");
    dialog.editPartialLength("33");
    form.prompt[6].assign("Other line"); // the backup holds every line of the form
    // Makes sure that the form really differs by now; otherwise the comparison after cancel would
    // pass without proving anything.
    ASSERT_FALSE(sameBytes(form, original));
    dialog.pressCancel();
    EXPECT_TRUE(sameBytes(form, original));
}

} // namespace
} // namespace appgen
