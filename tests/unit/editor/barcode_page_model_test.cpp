/*
 * These tests build a page model from a template, its string tables and its language state, then
 * compare what the view shows with what ends up in the barcode settings. Edits go through the
 * model and reach the checked bytes when applyBarcodePage() is called on the template, while
 * reset() needs no apply. Since the model starts from the template as it stands, a test prepares
 * the settings before it asks the fixture for a page. The last tests check the label tables and
 * the choice between built-in and language pack texts.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/string_loader.h"
#include "editor/barcode_page_model.h"
#include "editor/parameter_dialog_tables.h"
#include "support/default_template.h"
#include "template/defaults.h"

namespace appgen {
namespace {

struct Fixture : test::DefaultTemplate {
    // Each call makes a new model, so a test that edits must keep one page and apply that same
    // one.
    BarcodePageModel page() { return BarcodePageModel(tmpl, strings, language); }
};

// Loops call this once per case, so no setting applied in one case can leak into the next.
std::unique_ptr<Fixture> fresh() {
    return std::make_unique<Fixture>();
}

// The numbers come out in the order of the view's checks, so comparing with a list also fixes the
// order of the table.
std::vector<int> tickedControls(const BarcodePageModel::View& v) {
    std::vector<int> ticked;
    for (const auto& c : v.checks)
        if (c.checked) ticked.push_back(c.control);
    return ticked;
}

TEST(barcode_page, new_template_shows_the_defaults) {
    const auto f = fresh();
    const auto v = f->page().view();
    // ASSERT stops the test here, because the chosen entries are used as indexes into these lists
    // just below.
    ASSERT_EQ(v.scanModes.size(), 9u);
    ASSERT_EQ(v.redundancies.size(), 4u);
    EXPECT_EQ(v.scanModes[std::size_t(v.scanMode)], "Laser");
    EXPECT_EQ(v.redundancies[std::size_t(v.redundancy)], "none");
    EXPECT_EQ(v.timeout, "3");
    EXPECT_EQ(tickedControls(v), (std::vector<int>{101, 104, 105, 107, 110, 113, 116, 123, 124}));
    EXPECT_EQ(v.checks[1].text, "Italian  Pharmacode");
    EXPECT_EQ(v.checks[15].text, "EAN13  &&  UPCA");
}

TEST(barcode_page, time_out_edit_corrects_itself) {
    struct Case {
        std::string_view typed, shown;
        unsigned stored;
    };
    // Zero, nothing and text that is no number become 1, and larger numbers are cut to 255. The
    // largest 32-bit value, 4294967295, still counts as a number and gives 255, while 99999999999
    // does not and gives 1. Leading zeros vanish from the shown text, but a leading blank stays.
    const Case cases[] = {
        {"", "1", 1},
        {"0", "1", 1},
        {"00", "1", 1},
        {"1", "1", 1},
        {"07", "7", 7},
        {"007", "7", 7},
        {"255", "255", 255},
        {"256", "255", 255},
        {"300", "255", 255},
        {"1000", "255", 255},
        {"4294967295", "255", 255},
        {"99999999999", "1", 1}, // beyond 32 bits: not a number
        {"x", "1", 1},
        {"4x", "1", 1},
        {"42", "42", 42},
        {" 42", " 42", 42}, // blanks before a number, as every edit reads
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto f = fresh();
        auto page = f->page();
        EXPECT_EQ(page.editTimeout(c.typed), c.shown);
        // The corrected text must be both returned and kept, or the edit and a later view would
        // disagree.
        EXPECT_EQ(page.view().timeout, c.shown);
        page.applyBarcodePage(f->tmpl);
        EXPECT_EQ(f->tmpl.barcode.readTimeout(), c.stored);
    }
}

TEST(barcode_page, code_128_family_follows_code_128_and_gs1_128) {
    struct Case {
        bool code128, gs1128, family;
    };
    const Case cases[] = {
        {false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code128) + std::to_string(c.gs1128));
        const auto f = fresh();
        // Starting from the opposite value proves that apply writes the bit: for {false, false} it
        // begins as true and must end as false.
        f->tmpl.barcode.setCode128Family(!c.family);
        auto page = f->page();
        // The check is toggled just when it differs from the case, so the template's defaults do
        // not matter. Positions and control numbers do not run in step: position 23 is control
        // 124, but position 25 is control 127.
        if (page.view().checks[23].checked != c.code128) page.toggleCheck(124);
        if (page.view().checks[25].checked != c.gs1128) page.toggleCheck(127);
        page.applyBarcodePage(f->tmpl);
        EXPECT_EQ(f->tmpl.barcode.code128(), c.code128);
        EXPECT_EQ(f->tmpl.barcode.gs1128(), c.gs1128);
        EXPECT_EQ(f->tmpl.barcode.code128Family(), c.family);
    }
}

TEST(barcode_page, apply_writes_only_the_named_bits) {
    // All zeros reveal a stray bit being set, all ones a stray bit being cleared, and 0x3C mixes
    // both within a byte.
    for (const std::uint8_t fill : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0x3C}}) {
        SCOPED_TRACE(int(fill));
        const auto f = fresh();
        std::memset(f->tmpl.barcode.bytes, fill, sizeof f->tmpl.barcode.bytes);
        // This gives every fill the same starting mode, one that has a list item and differs from
        // the 8 chosen below. It must come before the copy is taken.
        f->tmpl.barcode.setScanMode(1);
        const BarcodeSettings before = f->tmpl.barcode;

        auto page = f->page();
        for (const auto& c : BarcodePageChecks)
            page.toggleCheck(c.control);
        page.chooseScanMode(8);
        page.chooseRedundancy(2);
        page.editTimeout("200");
        page.applyBarcodePage(f->tmpl);

        // The bits of the page: its checks, scan mode, redundancy, time-out, code128Family.
        BarcodeSettings mask{};
        // The mask starts at zero and each field of the page is filled with ones, so a 1 marks a
        // bit that apply may change.
        for (const auto& c : BarcodePageChecks)
            mask.setField(c.field, 1);
        mask.setScanMode(0xF);
        mask.setReadRedundancy(3);
        mask.setReadTimeout(0xFF);
        // No check stands for this bit, but apply derives it from two others, so it belongs in the
        // mask.
        mask.setCode128Family(true);
        const BarcodeSettings& after = f->tmpl.barcode;
        // With the page's bits masked out, both sides must agree in each of the 24 bytes; the
        // number printed on failure is the byte's index.
        for (std::size_t b = 0; b < 24; ++b)
            EXPECT_EQ(after.bytes[b] & ~mask.bytes[b], before.bytes[b] & ~mask.bytes[b]) << b;
        // Each check was toggled once, so a field that still has its old value was not written or
        // was written twice.
        for (const auto& c : BarcodePageChecks)
            EXPECT_NE(after.field(c.field), before.field(c.field)) << c.field.name;
        EXPECT_EQ(after.scanMode(), 8);
        EXPECT_EQ(after.readRedundancy(), 2);
        EXPECT_EQ(after.readTimeout(), 200);
        // This does not rely on the mask, whose setters could hide a spill of their own: a fill of
        // 0x3C must leave 0x0C here.
        EXPECT_EQ(after.bytes[20] & 0x0F, fill & 0x0F);
    }
}

TEST(barcode_page, a_scan_mode_without_an_item_is_kept) {
    const auto f = fresh();
    f->tmpl.barcode.setScanMode(12);
    auto page = f->page();
    // No item is selected for 12, and apply must not turn that -1 into a stored mode.
    EXPECT_EQ(page.view().scanMode, -1);
    page.applyBarcodePage(f->tmpl);
    EXPECT_EQ(f->tmpl.barcode.scanMode(), 12);
}

TEST(barcode_page, reset_writes_the_defaults_at_once_and_keeps_the_lists) {
    const auto f = fresh();
    std::memset(f->tmpl.barcode.bytes, 0x77, sizeof f->tmpl.barcode.bytes);
    // These two fields lie outside the barcode bytes, so the memory comparison below would not
    // notice if reset left them alone.
    f->tmpl.terminal.a.gs1FieldSeparatorReplacement = 9;
    f->tmpl.terminal.a.gs1AiMark[1] = 8;
    auto page = f->page();
    page.toggleCheck(101);
    page.editTimeout("99");
    // The second round catches a reset that fills the lists again without emptying them, which
    // would give 18 scan modes instead of 9.
    for (int i = 0; i < 2; ++i) {
        page.reset(f->tmpl);
        EXPECT_EQ(std::memcmp(f->tmpl.barcode.bytes, DefaultBarcodeBytes.data(), 24), 0);
        EXPECT_EQ(f->tmpl.terminal.a.gs1FieldSeparatorReplacement, 0);
        EXPECT_EQ(f->tmpl.terminal.a.gs1AiMark[1], 0);
        const auto v = page.view();
        EXPECT_EQ(v.scanModes.size(), 9u);
        EXPECT_EQ(v.redundancies.size(), 4u);
        EXPECT_EQ(v.timeout, "3");
        EXPECT_EQ(tickedControls(v),
                  (std::vector<int>{101, 104, 105, 107, 110, 113, 116, 123, 124}));
    }
}

// The page is opened before the dialog commits, so its picture of the template is out of date when
// it applies. Writing back the whole barcode block would undo the dialog's change; both changes
// must be there at the end.
TEST(barcode_page, a_dialogs_ok_survives_the_pages_apply) {
    const auto f = fresh();
    auto page = f->page();
    page.toggleCheck(108);
    auto dialog = ParameterDialogModel(ParameterDialog::Code39, f->tmpl, f->strings, f->language);
    // Control numbers are local to each window: 101 is the start/stop check here, not the page's
    // own 101.
    dialog.toggleCheck(101);
    dialog.commit(f->tmpl);
    ASSERT_TRUE(f->tmpl.barcode.code39StartStop()); // the default is off
    page.applyBarcodePage(f->tmpl);
    EXPECT_TRUE(f->tmpl.barcode.code39StartStop());
    EXPECT_TRUE(f->tmpl.barcode.msi());
}

TEST(barcode_page, label_table_covers_the_pack_ids_of_the_page) {
    std::set<int> controls, packIds;
    for (const auto& l : BarcodePageLabels) {
        // insert() reports false for a number already present, so two labels for one control fail
        // here. Pack ids may repeat, as the set merges them.
        EXPECT_TRUE(controls.insert(l.control).second) << l.control;
        EXPECT_FALSE(l.builtin.empty()) << l.control;
        packIds.insert(l.packId);
    }
    std::set<int> expected{811, 1742};
    for (int id = 301; id <= 334; ++id)
        expected.insert(id);
    EXPECT_EQ(packIds, expected);
    // Each check and each dialog button needs a label in the table, or it would have no text to
    // show.
    for (const auto& c : BarcodePageChecks)
        EXPECT_EQ(controls.count(c.control), 1u) << c.control;
    for (const auto& b : ParameterDialogButtons)
        EXPECT_EQ(controls.count(b.button), 1u) << b.button;
}

TEST(barcode_page, texts_and_list_items_come_from_an_active_pack) {
    const auto f = fresh();
    f->language.languageActive = true;
    f->language.table.entries[308].assign("Code-39");
    f->language.table.entries[897].assign("Laser (pack)");
    const auto v = f->page().view();
    EXPECT_EQ(v.checks[0].text, "Code-39");
    EXPECT_EQ(v.checks[1].text, ""); // a pack without the id shows what its table holds
    EXPECT_EQ(v.scanModes[6], "Laser (pack)");
    // A default language state ignores the pack filled above, so the built-in text is returned.
    EXPECT_EQ(labelText(BarcodePageLabels, CaptionControl, LanguageState{}), "Barcode");
}

} // namespace
} // namespace appgen
