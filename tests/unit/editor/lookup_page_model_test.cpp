/*
 * Tests the model behind the lookup page, which edits drafts of the three lookup records and
 * writes them to a template only in applyLookupPage. Whether a lookup is delimited or of fixed
 * length is kept beside its draft and read from the delimiter when the model is created, 0 meaning
 * fixed. Showing a lookup corrects its draft, while apply clears unused or unnamed fields and
 * stores delimiter 0 for fixed length. Tests thus prepare the template first, build the model,
 * make choices by list index and compare view, drafts and template.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/string_loader.h"
#include "editor/lookup_page_model.h"
#include "support/default_template.h"
#include "support/fake_dialogs.h"
#include "template/defaults.h"

namespace appgen {
namespace {

// The model is built from the template as it stands at the call, so a test changes f->tmpl before
// calling model(). Calling it again after an apply acts like reopening the page.
struct Fixture : test::DefaultTemplate {
    test::FakeDialogs dialogs;

    LookupPageModel model() { return LookupPageModel(tmpl, strings, language); }
};

// Held on the heap so that references into f->tmpl stay valid while the pointer is passed on.
std::unique_ptr<Fixture> fresh() {
    return std::make_unique<Fixture>();
}

// A lookup with every field set to a distinct value.
void fillLookup(LookupRecord& r, std::uint8_t seed) {
    r.fieldCount = 8;
    r.keyField = 2;
    r.delimiter = 59;
    r.dateStamp = 3;
    r.timeStamp = 4;
    for (int i = 0; i < FieldsPerLookup; ++i) {
        r.fieldLength[i] = static_cast<std::uint8_t>(seed + i);
        r.fieldType[i] = static_cast<LookupFieldType>(i % 4);
        r.fieldName[i].assign("F" + std::to_string(seed) + "_" + std::to_string(i));
    }
    for (std::size_t b = 0; b < sizeof r.reserved; ++b)
        r.reserved[b] = static_cast<std::uint8_t>(seed + 0x40 + b);
}

TEST(lookup_page, lists_come_through_the_string_loader) {
    auto f = fresh();
    const auto v = f->model().view();
    EXPECT_EQ(v.lookupItems,
              (std::vector<std::string>{"1st lookup file", "2nd lookup file", "3rd lookup file"}));
    // Counts 0 to 8 make nine items, so the list index is the field count itself. The date and
    // time lists start with "nil", which makes index 0 mean no stamp.
    ASSERT_EQ(v.fieldCountItems.size(), 9u);
    EXPECT_EQ(v.fieldCountItems[0], " 0");
    EXPECT_EQ(v.fieldCountItems[8], " 8");
    ASSERT_EQ(v.dateStampItems.size(), 13u);
    EXPECT_EQ(v.dateStampItems[0], "nil");
    EXPECT_EQ(v.dateStampItems[1], "+yyyy/mm/dd");
    EXPECT_EQ(v.dateStampItems[12], "ddmmyyyy+");
    ASSERT_EQ(v.timeStampItems.size(), 9u);
    EXPECT_EQ(v.timeStampItems[1], "+hh:mm:ss");
    EXPECT_EQ(v.timeStampItems[8], "hhmm+");
    EXPECT_EQ(v.fieldTypeItems,
              (std::vector<std::string>{"text", "integer", "real", "letter", "boolean"}));
}

// Any delimiter other than 0 means delimited, even 1. Both pack headings are filled in all cases,
// so the English ones also prove that an inactive pack is ignored.
TEST(lookup_page, mode_and_heading_follow_the_delimiter_read_at_creation) {
    struct Case {
        std::uint8_t delimiter;
        bool active;
        bool delimited;
        std::string_view heading;
    };
    const Case cases[] = {
        {0, false, false, "   Length"}, {44, false, true, "Max Length"},
        {1, false, true, "Max Length"}, {0, true, false, "Lange"},
        {9, true, true, "Max. Lange"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delimiter * 10 + c.active);
        auto f = fresh();
        f->language.languageActive = c.active;
        f->language.table.entries[263].assign("Lange");
        f->language.table.entries[264].assign("Max. Lange");
        // Set before the model is built, because the mode is read at that moment and later follows
        // the user's choice, not the number.
        f->tmpl.lookups[1].delimiter = c.delimiter;
        auto model = f->model();
        model.chooseLookup(1);
        const auto v = model.view();
        EXPECT_EQ(model.delimitedMode(1), c.delimited);
        EXPECT_EQ(v.delimited, c.delimited);
        EXPECT_EQ(v.delimiterEnabled, c.delimited);
        EXPECT_EQ(v.lengthHeading, c.heading);
        EXPECT_EQ(v.delimiterText, std::to_string(c.delimiter)) << "shown in both modes";
    }
}

// A row is usable while its index is below the field count. Length and key need, in addition, a
// type other than Boolean, so with count 3 row 1 offers name and type alone.
TEST(lookup_page, row_enable_rule_follows_count_and_type) {
    auto f = fresh();
    LookupRecord& r = f->tmpl.lookups[0];
    const LookupFieldType types[8] = {LookupFieldType::Text,    LookupFieldType::Boolean,
                                      LookupFieldType::Integer, LookupFieldType::Real,
                                      LookupFieldType::Letter,  LookupFieldType::Boolean,
                                      LookupFieldType::Text,    LookupFieldType::Boolean};
    std::copy(std::begin(types), std::end(types), r.fieldType);
    auto model = f->model();
    // The three counts run on one model, so rows must come back when the count rises from 0 to 3
    // and 8.
    for (int count : {0, 3, 8}) {
        SCOPED_TRACE(count);
        model.chooseFieldCount(count);
        const auto v = model.view();
        EXPECT_EQ(v.fieldCount, count);
        for (int i = 0; i < FieldsPerLookup; ++i) {
            SCOPED_TRACE(i);
            const auto& row = v.rows[std::size_t(i)];
            const bool inUse = i < count;
            const bool boolean = types[i] == LookupFieldType::Boolean;
            EXPECT_EQ(row.nameEnabled, inUse);
            EXPECT_EQ(row.typeEnabled, inUse);
            EXPECT_EQ(row.lengthEnabled, inUse && !boolean);
            EXPECT_EQ(row.keyEnabled, inUse && !boolean);
        }
    }
    // The count is 8 here, so the type alone decides: index 4 is Boolean and switches row 0 off,
    // index 0 is text and switches row 1 on.
    model.chooseFieldType(0, 4);
    EXPECT_FALSE(model.view().rows[0].lengthEnabled);
    model.chooseFieldType(1, 0);
    EXPECT_TRUE(model.view().rows[1].keyEnabled);
}

// Up to 250 a length is kept; anything above becomes 255, so 251 to 254 cannot be entered. Text, a
// sign or a number beyond 32 bits gives 0. A Boolean field stores 1 whatever the edit shows: "300"
// shows "255" and stores 1.
TEST(lookup_page, length_edit_corrections) {
    struct Case {
        std::string_view typed, shown;
        int stored;
        LookupFieldType type;
    };
    const Case cases[] = {
        {"", "", 0, LookupFieldType::Text},
        {"abc", "0", 0, LookupFieldType::Text},
        {"12x", "0", 0, LookupFieldType::Text},
        {"-3", "0", 0, LookupFieldType::Text},
        {"99999999999", "0", 0, LookupFieldType::Text}, // beyond 32 bits: not a number
        {"250", "250", 250, LookupFieldType::Integer},
        {"251", "255", 255, LookupFieldType::Real},
        {"4000", "255", 255, LookupFieldType::Text},
        {"007", "007", 7, LookupFieldType::Letter},
        {"20", "20", 1, LookupFieldType::Boolean},
        {"", "", 1, LookupFieldType::Boolean},
        {"300", "255", 1, LookupFieldType::Boolean},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto f = fresh();
        auto model = f->model();
        // The type comes first, since the stored length depends on it. Row 3 lies beyond the field
        // count of 0, and the edit still reaches the draft.
        model.chooseFieldType(3, int(c.type));
        EXPECT_EQ(model.editFieldLength(3, c.typed), c.shown);
        EXPECT_EQ(model.lookupDrafts()[0].fieldLength[3], c.stored);
        EXPECT_EQ(model.view().rows[3].lengthText, c.shown);
    }
}

// A byte holds up to 255. 256 is not cut to its low byte, 0, which would mean fixed length; it
// stores 44, the default, while the edit keeps "256".
TEST(lookup_page, delimiter_edit_corrections) {
    struct Case {
        std::string_view typed, shown;
        int stored;
    };
    const Case cases[] = {
        {"59", "59", 59}, {"255", "255", 255}, {"256", "256", 44},
        {"0", "0", 0},    {"x", "0", 0},       {"", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto f = fresh();
        auto model = f->model();
        EXPECT_EQ(model.editDelimiter(c.typed), c.shown);
        EXPECT_EQ(model.lookupDrafts()[0].delimiter, c.stored);
        EXPECT_EQ(model.view().delimiterText, c.shown);
    }
}

TEST(lookup_page, names_are_cut_to_sixteen_characters) {
    struct Case {
        std::string_view typed, shown;
    };
    const Case cases[] = {
        {"", ""},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
        {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto f = fresh();
        auto model = f->model();
        EXPECT_EQ(model.editFieldName(5, c.typed), c.shown);
        EXPECT_EQ(model.lookupDrafts()[0].fieldName[5].view(), c.shown);
    }
}

// The correction runs when a lookup is shown, not when the model is created. Drafts of lookups
// that were never shown keep what the template had, so the 9 is still there before
// chooseLookup(2).
TEST(lookup_page, showing_a_lookup_corrects_names_and_boolean_lengths) {
    auto f = fresh();
    LookupRecord& r = f->tmpl.lookups[2];
    r.fieldCount = 2;
    r.fieldType[0] = LookupFieldType::Boolean;
    r.fieldLength[0] = 9;
    r.fieldType[6] = LookupFieldType::Boolean; // beyond the field count: still shown
    r.fieldLength[6] = 30;
    r.fieldLength[1] = 253;
    r.fieldName[1].assign("NineteenCharacters!");
    auto model = f->model();
    EXPECT_EQ(model.lookupDrafts()[2].fieldLength[0], 9) << "not shown yet";
    model.chooseLookup(2);
    const LookupRecord& d = model.lookupDrafts()[2];
    EXPECT_EQ(d.fieldLength[0], 1);
    EXPECT_EQ(d.fieldLength[6], 1);
    // 253 is above 250 and so becomes 255, the same rule as for typing.
    EXPECT_EQ(d.fieldLength[1], 255);
    EXPECT_EQ(d.fieldName[1].view(), "NineteenCharacte");
    const auto v = model.view();
    // The view's text and the stored length part here: 9 is shown while the draft holds 1.
    EXPECT_EQ(v.rows[0].lengthText, "9") << "the edit keeps the text it was given";
    EXPECT_EQ(v.rows[1].lengthText, "255");
}

TEST(lookup_page, boolean_chosen_keeps_its_length_until_shown_again) {
    auto f = fresh();
    f->tmpl.lookups[0].fieldCount = 1;
    f->tmpl.lookups[0].fieldLength[0] = 12;
    // Count and name are needed for this test: apply sets the length of an unused or unnamed field
    // to 0, and the 12 would be lost for another reason.
    f->tmpl.lookups[0].fieldName[0].assign("Flag");
    {
        auto model = f->model();
        model.chooseFieldType(0, 4);
        // Applying to a copy leaves f->tmpl untouched for the second model below.
        ApplicationTemplate out = f->tmpl;
        model.applyLookupPage(out);
        EXPECT_EQ(out.lookups[0].fieldLength[0], 12);
        EXPECT_EQ(out.lookups[0].fieldType[0], LookupFieldType::Boolean);
    }
    auto model = f->model();
    model.chooseFieldType(0, 4);
    // Choosing the type leaves the length alone; leaving the lookup and coming back shows it
    // again, and that sets the Boolean length to 1.
    model.chooseLookup(1);
    model.chooseLookup(0);
    EXPECT_EQ(model.lookupDrafts()[0].fieldLength[0], 1);
}

TEST(lookup_page, switching_lookups_keeps_unsaved_edits) {
    auto f = fresh();
    auto model = f->model();
    model.chooseFieldCount(2);
    model.editFieldName(0, "Code");
    model.editFieldLength(0, "13");
    model.chooseKeyField(1);
    model.chooseDateStamp(5);
    model.chooseTimeStamp(7);
    // The mode belongs to a single lookup: the second one must still be delimited while the first
    // is fixed.
    model.chooseFixedLength();
    model.chooseLookup(1);
    EXPECT_EQ(model.view().fieldCount, 0);
    EXPECT_TRUE(model.view().delimited);
    model.chooseLookup(0);
    const auto v = model.view();
    EXPECT_EQ(v.currentLookup, 0);
    EXPECT_EQ(v.fieldCount, 2);
    EXPECT_EQ(v.rows[0].name, "Code");
    EXPECT_EQ(v.rows[0].lengthText, "13");
    EXPECT_EQ(v.keyField, 1);
    EXPECT_EQ(v.dateStamp, 5);
    EXPECT_EQ(v.timeStamp, 7);
    EXPECT_FALSE(v.delimited);
    EXPECT_EQ(v.lengthHeading, "   Length");
}

// The template has no separate field for the mode. Delimited with delimiter 0 is stored as 0, and
// a new model reads that as fixed length.
TEST(lookup_page, delimiter_zero_reopens_as_fixed_length) {
    auto f = fresh();
    {
        auto model = f->model();
        model.chooseDelimited();
        model.editDelimiter("0");
        model.applyLookupPage(f->tmpl);
    }
    EXPECT_EQ(f->tmpl.lookups[0].delimiter, 0);
    auto model = f->model();
    EXPECT_FALSE(model.delimitedMode(0));
    EXPECT_EQ(model.view().lengthHeading, "   Length");
}

TEST(lookup_page, apply_normalises_names_lengths_and_fixed_mode) {
    auto f = fresh();
    for (int k = 0; k < LookupCount; ++k)
        fillLookup(f->tmpl.lookups[k], static_cast<std::uint8_t>(0x10 * (k + 1)));
    // Bytes behind a name's zero are cleared by the apply.
    std::memset(f->tmpl.lookups[0].fieldName[0].bytes, 'z', 20);
    f->tmpl.lookups[0].fieldName[0].bytes[3] = '\0';
    const ApplicationTemplate before = f->tmpl;

    auto model = f->model();
    model.chooseFieldCount(5); // lookup 1: fields 6 to 8 become unused
    model.editFieldName(1, "");
    // The 77 must not survive: field 2 has no name any more, so apply sets its length to 0 even
    // though it is within the count.
    model.editFieldLength(1, "77");
    model.chooseFixedLength();
    model.chooseLookup(2);
    model.chooseDelimited();
    model.editDelimiter("124");
    model.applyLookupPage(f->tmpl);

    const LookupRecord& a = f->tmpl.lookups[0];
    EXPECT_EQ(a.fieldCount, 5);
    EXPECT_EQ(a.delimiter, 0) << "fixed length";
    for (int i = 0; i < FieldsPerLookup; ++i) {
        SCOPED_TRACE(i);
        // Indexes 5 to 7 fall outside the count and index 1 has lost its name. These rows lose
        // name and length but keep their type.
        const bool named = i < 5 && i != 1;
        EXPECT_EQ(a.fieldName[i].empty(), !named);
        EXPECT_EQ(a.fieldLength[i], named ? before.lookups[0].fieldLength[i] : 0);
        EXPECT_EQ(a.fieldType[i], before.lookups[0].fieldType[i]) << "types stay for all rows";
        if (!named) {
            for (char b : a.fieldName[i].bytes)
                EXPECT_EQ(b, '\0');
        }
    }
    for (std::size_t b = 3; b < 20; ++b)
        EXPECT_EQ(a.fieldName[0].bytes[b], '\0') << b;
    EXPECT_EQ(a.keyField, 2);
    EXPECT_EQ(a.dateStamp, 3);
    EXPECT_EQ(a.timeStamp, 4);
    EXPECT_EQ(std::memcmp(a.reserved, before.lookups[0].reserved, sizeof a.reserved), 0);

    // This lookup was never shown, has a nonzero delimiter and eight named fields, so none of the
    // apply rules finds anything to change.
    EXPECT_EQ(std::memcmp(&f->tmpl.lookups[1], &before.lookups[1], sizeof(LookupRecord)), 0)
        << "an untouched lookup is copied unchanged";
    EXPECT_EQ(f->tmpl.lookups[2].delimiter, 124);
}

TEST(lookup_page, reset_asks_and_keeps_the_modes) {
    auto f = fresh();
    for (int k = 0; k < LookupCount; ++k)
        fillLookup(f->tmpl.lookups[k], static_cast<std::uint8_t>(0x10 * (k + 1)));
    // Starts the second lookup in fixed mode, to tell the mode apart from the delimiter that the
    // reset restores.
    f->tmpl.lookups[1].delimiter = 0;
    const ApplicationTemplate before = f->tmpl;

    auto model = f->model();
    model.chooseLookup(1);
    f->dialogs.answers = {Answer::Cancel};
    EXPECT_FALSE(model.reset(f->dialogs, f->strings));
    EXPECT_EQ(model.currentLookup(), 1);
    // After Cancel both the chosen lookup and its draft must be as before.
    EXPECT_EQ(model.lookupDrafts()[1].fieldCount, 8);

    f->dialogs.answers = {Answer::Ok};
    EXPECT_TRUE(model.reset(f->dialogs, f->strings));
    // Two equal messages, one for the cancelled and one for the confirmed reset.
    EXPECT_EQ(f->dialogs.messages, (std::vector<std::string>(
                                       2, "Lookup: Are you sure to reset all Lookups' settings?")));
    EXPECT_EQ(model.currentLookup(), 0);
    for (int k = 0; k < LookupCount; ++k) {
        SCOPED_TRACE(k);
        const LookupRecord& d = model.lookupDrafts()[std::size_t(k)];
        EXPECT_EQ(d.fieldCount, 0);
        EXPECT_EQ(d.keyField, 0);
        EXPECT_EQ(d.delimiter, 44);
        EXPECT_EQ(d.dateStamp, 0);
        EXPECT_EQ(d.timeStamp, 0);
        for (int i = 0; i < FieldsPerLookup; ++i) {
            EXPECT_EQ(d.fieldLength[i], 0);
            EXPECT_EQ(d.fieldType[i], LookupFieldType::Text);
            EXPECT_TRUE(d.fieldName[i].empty());
        }
        // Reserved bytes come through the reset as loaded, although the fields around them are
        // cleared.
        EXPECT_EQ(std::memcmp(d.reserved, before.lookups[k].reserved, sizeof d.reserved), 0);
    }
    // The reset puts 44 into the draft but leaves the mode fixed. The edit therefore shows 44
    // while disabled, and apply still stores 0 for this lookup.
    EXPECT_FALSE(model.delimitedMode(1));
    model.chooseLookup(1);
    EXPECT_EQ(model.view().delimiterText, "44");
    EXPECT_FALSE(model.view().delimiterEnabled);
    EXPECT_EQ(std::memcmp(f->tmpl.lookups, before.lookups, sizeof before.lookups), 0)
        << "the template changes only on apply";
    model.applyLookupPage(f->tmpl);
    EXPECT_EQ(f->tmpl.lookups[1].delimiter, 0);
    EXPECT_EQ(f->tmpl.lookups[0].delimiter, 44);
}

// The indexes lie just outside their ranges: lookups 0 to 2, counts 0 to 8, types 0 to 4, fields
// and key 0 to 7, date stamps 0 to 12 and time stamps 0 to 8. Such a choice is ignored, not
// clamped to the nearest valid one.
TEST(lookup_page, invalid_selections_change_nothing) {
    auto f = fresh();
    fillLookup(f->tmpl.lookups[0], 0x20);
    auto model = f->model();
    // A copy, since the comparison below needs the draft as it was before the calls.
    const LookupRecord before = model.lookupDrafts()[0];
    model.chooseLookup(3);
    model.chooseLookup(-1);
    model.chooseFieldCount(9);
    model.chooseFieldType(0, 5);
    model.chooseFieldType(8, 1);
    model.chooseKeyField(8);
    model.chooseDateStamp(13);
    model.chooseTimeStamp(9);
    model.editFieldName(-1, "X");
    EXPECT_EQ(model.currentLookup(), 0);
    EXPECT_EQ(std::memcmp(&model.lookupDrafts()[0], &before, sizeof before), 0);
}

} // namespace
} // namespace appgen
