/*
 * Checks the barcode parameter dialogs at two levels: the tables that bind controls to bit fields
 * in a 24-byte settings block, and the model that opens on a template, takes clicks and typed
 * text, and stores them on commit. Loops over the tables hold each dialog to the same rules, with
 * the permitted bits worked out from the table itself. Dialogs with an unusual mapping have tests
 * of their own, which name controls by number. Results are confirmed through the template's
 * accessors, raw bytes, or by opening the dialog again after a commit.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/string_loader.h"
#include "editor/barcode_page_model.h"
#include "editor/parameter_dialog_tables.h"
#include "support/default_template.h"
#include "support/fake_dialogs.h"
#include "template/defaults.h"

namespace appgen {
namespace {

struct Fixture : test::DefaultTemplate {
    // Each call builds a model from the template as it stands, so a dialog opened after a commit
    // shows what was really stored. Anything a test wants to see at opening, including language
    // texts, must be set first.
    ParameterDialogModel open(ParameterDialog d) {
        return ParameterDialogModel(d, tmpl, strings, language);
    }
};

std::unique_ptr<Fixture> fresh() {
    return std::make_unique<Fixture>();
}

// Relies on the enum values following the order of ParameterDialogTables from zero, since the
// loops use one index for both.
ParameterDialog dialogAt(std::size_t i) {
    return static_cast<ParameterDialog>(i);
}

std::string nameOf(std::size_t i) {
    return std::string(ParameterDialogTables[i].templateName);
}

// The bits of the block that a dialog's controls are bound to.
std::array<std::uint8_t, 24> dialogMask(const ParameterDialogTable& t) {
    std::array<std::uint8_t, 24> mask{};
    // Fields can share a byte, so their masks are combined with OR instead of assigned.
    const auto add = [&](const BarcodeField& f) { mask[f.byte] |= f.mask(); };
    for (const auto& c : t.checks)
        add(c.field);
    for (const auto& g : t.radios) {
        add(g.field);
        // Only the Codabar mapping spreads its choice over two fields; for other groups the second
        // field must not widen the mask.
        if (g.mapping == RadioMapping::Codabar) add(g.second);
    }
    for (const auto& l : t.lists)
        add(l.field);
    // Only the two numbers are added here. The bit that selects fixed or max/min belongs to a
    // radio group and was added with the radios.
    if (t.length) {
        add(t.length->first);
        add(t.length->second);
    }
    return mask;
}

// Changes every control of the dialog away from its opening state.
void changeEverything(ParameterDialogModel& m) {
    // A snapshot of the opening state: the loops below pick new values against it while the model
    // is already changing.
    const auto v = m.view();
    for (const auto& c : v.checks)
        m.toggleCheck(c.control);
    for (const auto& g : v.radioGroups) {
        // Moves to the next button and wraps at the end. A group with nothing selected has -1,
        // which becomes button 0; the last of three, 2, becomes (2 + 1) % 3 = 0.
        const auto next = static_cast<std::size_t>(g.selected + 1) % g.buttons.size();
        m.chooseRadio(g.buttons[next].control);
    }
    // Index 0 goes to 1 and anything else to 0, so the choice differs whatever was selected.
    for (const auto& l : v.lists)
        m.chooseListItem(l.control, l.selected == 0 ? 1 : 0);
    // 33 and 7 lie within 1 to 127 and the lower does not exceed the upper, so neither is
    // corrected on the way to the block.
    if (v.length) {
        m.editText(UpperLengthEdit, "33");
        m.editText(LowerLengthEdit, "7");
    }
    // Grid fields take no typed text. The '#' is the character the terminal comparison later looks
    // for.
    for (const auto& e : v.edits)
        if (!e.gridField) m.editText(e.control, "#");
}

TEST(parameter_dialog_tables, every_control_is_bound_to_its_own_bits_inside_the_block) {
    for (std::size_t i = 0; i < ParameterDialogCount; ++i) {
        SCOPED_TRACE(nameOf(i));
        const ParameterDialogTable& t = ParameterDialogTables[i];
        std::array<std::uint8_t, 24> seen{};
        // Records the bits taken so far in this dialog and fails when a second control wants one
        // of them. A failed ASSERT leaves only the lambda, but it does so before seen is indexed
        // with a bad byte number.
        const auto claim = [&](const BarcodeField& f) {
            ASSERT_LT(f.byte, 24u);
            // A field must fit in one byte: shift 6 with width 2 is allowed, shift 7 with width 2
            // is not.
            ASSERT_LE(f.shift + f.width, 8u);
            EXPECT_EQ(seen[f.byte] & f.mask(), 0) << f.name;
            seen[f.byte] |= f.mask();
        };
        for (const auto& c : t.checks) {
            EXPECT_EQ(c.field.width, 1u) << c.field.name;
            claim(c.field);
        }
        for (const auto& g : t.radios) {
            claim(g.field);
            if (g.mapping == RadioMapping::Codabar) claim(g.second);
            // The index mapping stores the button's position, so the field must be able to hold
            // the last one: three buttons need a maximum of at least 2. Codabar is exempt because
            // its five buttons share two fields.
            if (g.mapping == RadioMapping::Index) {
                EXPECT_LE(g.buttons.size(), g.field.maxValue() + 1) << g.field.name;
            }
        }
        for (const auto& l : t.lists) {
            claim(l.field);
            EXPECT_LE(l.items.size(), l.field.maxValue() + 1);
        }
        if (t.length) {
            claim(t.length->first);
            claim(t.length->second);
            // The mode group is an index into the dialog's radios, so it is checked before use. It
            // needs exactly two buttons, one for max/min and one for fixed lengths.
            ASSERT_LT(t.length->modeGroup, t.radios.size());
            EXPECT_EQ(t.radios[t.length->modeGroup].buttons.size(), 2u);
        }
    }
}

TEST(parameter_dialog_tables, page_and_dialogs_together_edit_every_named_field_once) {
    // Each known field starts at zero, so one without an editor is reported too. A name that is
    // not in BarcodeFields makes at() throw.
    std::map<std::string, int> editors;
    for (const auto& f : BarcodeFields)
        editors[std::string(f.name)] = 0;
    const auto count = [&](const BarcodeField& f) { ++editors.at(std::string(f.name)); };
    for (const auto& c : BarcodePageChecks)
        count(c.field);
    // These four belong to the page but are not in its check table, so they are counted by name.
    for (const auto* name : {"scanMode", "readRedundancy", "readTimeout", "code128Family"})
        ++editors.at(name);
    // Counting runs across the dialogs, which finds a field edited by two of them; the overlap
    // test above looks at one dialog at a time.
    for (const auto& t : ParameterDialogTables) {
        for (const auto& c : t.checks)
            count(c.field);
        for (const auto& g : t.radios) {
            count(g.field);
            if (g.mapping == RadioMapping::Codabar) count(g.second);
        }
        for (const auto& l : t.lists)
            count(l.field);
        if (t.length) {
            count(t.length->first);
            count(t.length->second);
        }
    }
    for (const auto& [name, n] : editors)
        EXPECT_EQ(n, 1) << name;
}

TEST(parameter_dialog_tables, every_control_has_a_text_and_every_dialog_its_buttons) {
    for (std::size_t i = 0; i < ParameterDialogCount; ++i) {
        SCOPED_TRACE(nameOf(i));
        const ParameterDialogTable& t = ParameterDialogTables[i];
        std::set<int> controls;
        for (const auto& l : t.labels) {
            // insert reports false for a control number already present, which catches two labels
            // for the same control.
            EXPECT_TRUE(controls.insert(l.control).second) << l.control;
            EXPECT_FALSE(l.builtin.empty()) << l.control;
        }
        const auto labelled = [&](int control) { return controls.count(control) == 1; };
        EXPECT_TRUE(labelled(CaptionControl));
        // An empty text source makes labelText fall back on the built-in wording.
        EXPECT_EQ(labelText(t.labels, OkButton, {}), "OK");
        EXPECT_EQ(labelText(t.labels, CancelButton, {}), "Cancel");
        for (const auto& c : t.checks) {
            EXPECT_TRUE(labelled(c.control)) << c.control;
            // Zero means the box depends on no other box, so there is nothing to look up.
            if (c.enabledBy != 0) {
                EXPECT_TRUE(labelled(c.enabledBy));
            }
        }
        for (const auto& g : t.radios) {
            // Zero means the group has no frame with a text of its own.
            if (g.group != 0) {
                EXPECT_TRUE(labelled(g.group)) << g.group;
            }
            for (const int b : g.buttons)
                EXPECT_TRUE(labelled(b)) << b;
        }
        for (const auto& l : t.lists)
            EXPECT_TRUE(labelled(l.label)) << l.label;
        // Both pairs of labels are needed, because the mode decides which pair stands beside the
        // same two edits.
        if (t.length) {
            for (const int c :
                 {UpperLengthLabel, LowerLengthLabel, FixedLength1Label, FixedLength2Label})
                EXPECT_TRUE(labelled(c)) << c;
        }
    }
}

TEST(parameter_dialog_tables, buttons_open_each_dialog_once) {
    std::set<ParameterDialog> opened;
    // The range is wider than the real buttons on purpose: a number such as 217, which opens
    // nothing, must not return a dialog.
    for (int button = 100; button < 300; ++button)
        if (const auto d = dialogForButton(button)) {
            SCOPED_TRACE(button);
            EXPECT_TRUE((button >= 201 && button <= 216) || button == 218 || button == 219);
            EXPECT_TRUE(opened.insert(*d).second);
        }
    // Together with the duplicate check this means each dialog is reached, and by one button only.
    EXPECT_EQ(opened.size(), ParameterDialogCount);
    EXPECT_EQ(dialogForButton(219), ParameterDialog::Gs1Formatting);
    EXPECT_EQ(dialogForButton(218), ParameterDialog::Gs1128);
}

TEST(parameter_dialog_tables, each_button_opens_its_dialog_template) {
    const std::pair<int, std::string_view> cases[] = {
        {201, "CODE39DLG"},        {202, "ITALYPHARMADLG"},  {203, "FRENCHPHARMADLG"},
        {204, "INDUSTRIAL25DLG"},  {205, "INTERLEAVE25DLG"}, {206, "MATRIX25DLG"},
        {207, "CODABARDLG"},       {208, "MSIDLG"},          {209, "PLESSEYDLG"},
        {210, "UPCEDLG"},          {211, "EAN8DLG"},         {212, "EAN13DLG"},
        {213, "TELEPENDLG"},       {214, "RSS14DLG"},        {215, "RSS14LIMITEDDLG"},
        {216, "RSS14EXPANDEDDLG"}, {218, "EAN128DLG"},       {219, "GS1FORMAT_DLG"},
    };
    for (const auto& [button, name] : cases) {
        SCOPED_TRACE(button);
        const auto d = dialogForButton(button);
        // The optional has to hold a value before it is dereferenced below.
        ASSERT_TRUE(d);
        EXPECT_EQ(parameterDialogTable(*d).templateName, name);
    }
}

TEST(parameter_dialog_tables, write_checks_leaves_unlisted_bits_and_reads_back) {
    // Zeros reveal bits wrongly set, ones reveal bits wrongly cleared, and the mixed pattern has
    // both kinds.
    for (const std::uint8_t fill : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0xA5}}) {
        for (std::size_t i = 0; i < ParameterDialogCount; ++i) {
            SCOPED_TRACE(nameOf(i) + " " + std::to_string(fill));
            const auto& checks = ParameterDialogTables[i].checks;
            BarcodeSettings s{};
            std::memset(s.bytes, fill, sizeof s.bytes);
            const BarcodeSettings before = s;
            auto on = readChecks(checks, s);
            // Inverting the states makes each box change, so a write that does nothing would fail
            // the read-back.
            on.flip();
            writeChecks(checks, on, s);
            EXPECT_EQ(readChecks(checks, s), on);
            // A table holding only the checks yields a mask of only their bits; radios, lists and
            // lengths stay empty and so count as unlisted.
            const auto mask = dialogMask(ParameterDialogTable{.checks = checks});
            for (std::size_t b = 0; b < 24; ++b)
                EXPECT_EQ(s.bytes[b] & ~mask[b], before.bytes[b] & ~mask[b]) << b;
        }
    }
}

TEST(parameter_dialog, ok_changes_only_the_dialogs_own_bits) {
    for (const std::uint8_t fill : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0x5A}}) {
        for (std::size_t i = 0; i < ParameterDialogCount; ++i) {
            SCOPED_TRACE(nameOf(i) + " " + std::to_string(fill));
            const auto f = fresh();
            std::memset(f->tmpl.barcode.bytes, fill, sizeof f->tmpl.barcode.bytes);
            // Recognisable values in the terminal codes, so that a dialog which should leave them
            // alone cannot overwrite them unnoticed.
            f->tmpl.terminal.a.gs1FieldSeparatorReplacement = 0x2A;
            f->tmpl.terminal.a.gs1AiMark[0] = 0x11;
            f->tmpl.terminal.a.gs1FieldSeparator[1] = 0x22;
            const ApplicationTemplate before = f->tmpl;

            auto m = f->open(dialogAt(i));
            changeEverything(m);
            m.commit(f->tmpl);

            // Inside the mask the dialog may write what it likes; outside it each bit must equal
            // the copy taken before opening.
            const auto mask = dialogMask(ParameterDialogTables[i]);
            bool changed = false;
            for (std::size_t b = 0; b < 24; ++b) {
                EXPECT_EQ(f->tmpl.barcode.bytes[b] & ~mask[b], before.barcode.bytes[b] & ~mask[b])
                    << "byte " << b;
                changed = changed || f->tmpl.barcode.bytes[b] != before.barcode.bytes[b];
            }
            // Without this a commit that stored nothing would pass the mask comparison.
            EXPECT_TRUE(changed);
            const TerminalCodes codes = ParameterDialogTables[i].terminalCodes;
            // Only the dialog with the replacement character may alter the terminal settings, and
            // only in that one value. The grid codes must stay the same even for the dialog that
            // shows them, as no grid was accepted.
            TerminalSettings expected = before.terminal;
            if (codes == TerminalCodes::FieldSeparatorReplacement)
                expected.a.gs1FieldSeparatorReplacement = '#';
            EXPECT_EQ(std::memcmp(&f->tmpl.terminal, &expected, sizeof expected), 0);
        }
    }
}

// Guards against a commit that normalises on its own: opening a dialog and pressing OK must leave
// the whole template identical byte for byte.
TEST(parameter_dialog, ok_without_changes_keeps_the_defaults) {
    for (std::size_t i = 0; i < ParameterDialogCount; ++i) {
        SCOPED_TRACE(nameOf(i));
        const auto f = fresh();
        const ApplicationTemplate before = f->tmpl;
        f->open(dialogAt(i)).commit(f->tmpl);
        EXPECT_EQ(std::memcmp(&f->tmpl, &before, sizeof before), 0);
    }
}

TEST(length_qualification, typed_lengths_and_what_ok_stores) {
    struct Case {
        std::string_view first, second;
        std::string_view firstShown, secondShown;
        StoredLengths stored;
    };
    // Text that is not a number is replaced on screen, by 127 in the first edit and 1 in the
    // second. An empty edit stays empty and a number out of range stays visible; both are
    // corrected only when stored. Numbers are held to 1 to 127 and the second then to at most the
    // first: 127 and 300 give 127 and 127, 10 and 20 give 10 and 10.
    const Case cases[] = {
        {"10", "20", "10", "20", {10, 10}},
        {"0", "0", "0", "0", {1, 1}},
        {"200", "5", "200", "5", {127, 5}},
        {"abc", "5", "127", "5", {127, 5}},
        {"", "5", "", "5", {127, 5}},
        {"50", "x", "50", "1", {50, 1}},
        {"50", "", "50", "", {50, 1}},
        {"1", "1", "1", "1", {1, 1}},
        {"127", "300", "127", "300", {127, 127}},
        {"4294967295", "3", "4294967295", "3", {127, 3}},
        {"99999999999", "3", "127", "3", {127, 3}}, // beyond 32 bits: not a number
        {"12a", "-4", "127", "1", {127, 1}},
        {" 12", "  4", " 12", "  4", {12, 4}}, // blanks before a number, as every edit reads
        {"12 ", "4 ", "127", "1", {127, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "/" + std::string(c.second));
        // The starting values 40 and 2 appear in no expected result, so a rejected edit that kept
        // the old number would be noticed.
        LengthQualificationModel m(40, 2);
        EXPECT_EQ(m.editFirst(c.first), c.firstShown);
        EXPECT_EQ(m.editSecond(c.second), c.secondShown);
        EXPECT_EQ(m.stored(), c.stored);
    }
}

TEST(parameter_dialog, industrial_25_stores_mode_and_corrected_lengths) {
    const auto f = fresh();
    auto m = f->open(ParameterDialog::Industrial25);
    auto v = m.view();
    ASSERT_TRUE(v.length);
    EXPECT_EQ(v.caption, "Industrial 25 Parameters");
    EXPECT_EQ(v.radioGroups[1].selected, 1); // the default is max/min
    EXPECT_EQ(v.length->upperLabel, "Max Length :");
    EXPECT_EQ(v.length->lowerLabel, "Min Length :");
    EXPECT_EQ(v.length->upperText, "127");
    EXPECT_EQ(v.length->lowerText, "1");
    EXPECT_TRUE(v.length->numberOnly);

    // The lower length is larger than the upper one, so the commit brings it down to 10. The
    // leading true in the expected value is the max/min mode.
    m.editText(UpperLengthEdit, "10");
    m.editText(LowerLengthEdit, "20");
    m.commit(f->tmpl);
    EXPECT_EQ(f->tmpl.barcode.industrial25Length(), (LengthQualification{true, 10, 10}));
}

TEST(parameter_dialog, switching_to_fixed_keeps_the_numbers_and_relabels) {
    const auto f = fresh();
    auto m = f->open(ParameterDialog::Industrial25);
    m.editText(UpperLengthEdit, "20");
    m.editText(LowerLengthEdit, "8");
    // Button 154 selects fixed lengths. Only the labels change; the two numbers typed before stay
    // in the edits.
    m.chooseRadio(154);
    const auto v = m.view();
    EXPECT_EQ(v.length->upperLabel, "Fixed Length 1:");
    EXPECT_EQ(v.length->lowerLabel, "Fixed Length 2:");
    EXPECT_EQ(v.length->upperText, "20");
    EXPECT_EQ(v.length->lowerText, "8");
    m.commit(f->tmpl);
    EXPECT_EQ(f->tmpl.barcode.industrial25Length(), (LengthQualification{false, 20, 8}));
    // Reading the raw byte pins down the position in the block, which a setter and getter agreeing
    // on a wrong place would not reveal.
    EXPECT_EQ(f->tmpl.barcode.bytes[12], 20);
}

TEST(parameter_dialog, start_stop_choice_goes_to_each_dialogs_own_field) {
    struct Case {
        ParameterDialog dialog;
        // A plain function pointer is enough because the lambdas capture nothing. Their return
        // type is spelled out as it must match this one exactly.
        unsigned (*read)(const BarcodeSettings&);
    };
    const Case cases[] = {
        {ParameterDialog::Industrial25,
         [](const BarcodeSettings& s) -> unsigned { return s.industrial25StartStop(); }},
        {ParameterDialog::Interleaved25,
         [](const BarcodeSettings& s) -> unsigned { return s.interleaved25StartStop(); }},
        {ParameterDialog::Matrix25,
         [](const BarcodeSettings& s) -> unsigned { return s.matrix25StartStop(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.dialog));
        for (const int button : {151, 152, 153}) {
            const auto f = fresh();
            auto m = f->open(c.dialog);
            m.chooseRadio(button);
            m.commit(f->tmpl);
            // The stored value is the button's position, so 151, 152 and 153 give 0, 1 and 2.
            EXPECT_EQ(c.read(f->tmpl.barcode), unsigned(button - 151));
            // Opening again checks the opposite direction, from the stored value back to the
            // button.
            EXPECT_EQ(f->open(c.dialog).view().radioGroups[0].selected, button - 151);
        }
    }
}

TEST(parameter_dialog, msi_edits_take_any_text_and_correct_a_letter) {
    const auto f = fresh();
    auto m = f->open(ParameterDialog::Msi);
    EXPECT_FALSE(m.view().length->numberOnly);
    // This edit accepts letters while typing, so the model has to do the correcting: "x" is no
    // number and becomes 127.
    EXPECT_EQ(m.editText(UpperLengthEdit, "x"), "127");
    EXPECT_EQ(m.view().radioGroups.size(), 3u);
    // 153 and 156 are the third buttons of the two checksum groups, which gives the value 2 in
    // each. 157 selects fixed lengths, hence the false in the expected length.
    m.chooseRadio(153);
    m.chooseRadio(156);
    m.chooseRadio(157);
    m.editText(LowerLengthEdit, "9");
    m.commit(f->tmpl);
    EXPECT_EQ(f->tmpl.barcode.msiChecksumVerify(), 2);
    EXPECT_EQ(f->tmpl.barcode.msiChecksumTransmit(), 2);
    EXPECT_EQ(f->tmpl.barcode.msiLength(), (LengthQualification{false, 127, 9}));
}

TEST(parameter_dialog, a_stored_value_without_a_button_selects_none_and_is_kept) {
    const auto f = fresh();
    // The field can hold 3, but the group has only three buttons for 0 to 2. The view must then
    // select none, and a commit must not replace the value by one of a button.
    f->tmpl.barcode.setIndustrial25StartStop(3);
    f->tmpl.barcode.setMsiChecksumVerify(3);
    auto industrial = f->open(ParameterDialog::Industrial25);
    EXPECT_EQ(industrial.view().radioGroups[0].selected, -1);
    industrial.commit(f->tmpl);
    EXPECT_EQ(f->tmpl.barcode.industrial25StartStop(), 3);
    auto msi = f->open(ParameterDialog::Msi);
    EXPECT_EQ(msi.view().radioGroups[0].selected, -1);
    // The neighbouring group still shows its own value, so one unmatched field does not disturb
    // the next.
    EXPECT_EQ(msi.view().radioGroups[1].selected, f->tmpl.barcode.msiChecksumTransmit());
    msi.commit(f->tmpl);
    EXPECT_EQ(f->tmpl.barcode.msiChecksumVerify(), 3);
}

TEST(parameter_dialog, codabar_maps_the_five_buttons_to_two_fields) {
    struct Case {
        bool transmit;
        unsigned format;
        int selected;
    };
    // Without transmission the format is ignored and button 0 is selected; otherwise the selection
    // is the format plus one, so transmit with format 2 selects 3.
    const Case opening[] = {{false, 0, 0}, {false, 3, 0}, {true, 0, 1},
                            {true, 1, 2},  {true, 2, 3},  {true, 3, 4}};
    for (const auto& c : opening) {
        SCOPED_TRACE(std::to_string(c.transmit) + "/" + std::to_string(c.format));
        const auto f = fresh();
        f->tmpl.barcode.setCodabarTransmitStartStop(c.transmit);
        f->tmpl.barcode.setCodabarStartStopFormat(c.format);
        EXPECT_EQ(f->open(ParameterDialog::Codabar).view().radioGroups[0].selected, c.selected);
    }
    const Case ok[] = {{false, 0, 0}, {true, 0, 1}, {true, 1, 2}, {true, 2, 3}, {true, 3, 4}};
    for (const auto& c : ok) {
        SCOPED_TRACE(c.selected);
        const auto f = fresh();
        // Starting from format 2 shows that the first button also sets the format back to 0
        // instead of only clearing the transmit flag.
        f->tmpl.barcode.setCodabarStartStopFormat(2);
        auto m = f->open(ParameterDialog::Codabar);
        m.chooseRadio(151 + c.selected);
        m.commit(f->tmpl);
        EXPECT_EQ(f->tmpl.barcode.codabarTransmitStartStop(), c.transmit);
        EXPECT_EQ(f->tmpl.barcode.codabarStartStopFormat(), c.format);
    }
}

TEST(parameter_dialog, telepen_first_button_is_the_set_flag) {
    const auto f = fresh();
    f->tmpl.barcode.setTelepenOriginal(true);
    auto m = f->open(ParameterDialog::Telepen);
    // The order is the reverse of a plain index: a set flag selects button 0 and a cleared one
    // button 1. Both directions are checked because a half-inverted mapping would fail only after
    // a second opening.
    EXPECT_EQ(m.view().radioGroups[0].selected, 0);
    m.chooseRadio(152);
    m.commit(f->tmpl);
    EXPECT_FALSE(f->tmpl.barcode.telepenOriginal());
    auto again = f->open(ParameterDialog::Telepen);
    EXPECT_EQ(again.view().radioGroups[0].selected, 1);
    again.chooseRadio(151);
    again.commit(f->tmpl);
    EXPECT_TRUE(f->tmpl.barcode.telepenOriginal());
}

TEST(parameter_dialog, code_39_lists_two_security_levels_at_every_opening) {
    const auto f = fresh();
    // The loop counter is also the expected selection: the first opening shows the default 0, the
    // second the 1 committed in the first round. The exact item list shows that opening twice does
    // not add entries twice.
    for (int opening = 0; opening < 2; ++opening) {
        auto m = f->open(ParameterDialog::Code39);
        const auto v = m.view();
        ASSERT_EQ(v.lists.size(), 1u);
        EXPECT_EQ(v.lists[0].items, (std::vector<std::string>{"High", "Normal"}));
        EXPECT_EQ(v.lists[0].label, "Security Level :");
        EXPECT_EQ(v.lists[0].selected, opening);
        m.chooseListItem(1018, 1);
        m.commit(f->tmpl);
        EXPECT_TRUE(f->tmpl.barcode.code39SecurityLevel());
    }
}

TEST(parameter_dialog, ean_8_dependent_box_is_greyed_but_keeps_its_tick) {
    const auto f = fresh();
    f->tmpl.barcode.setEan8ToEan13(true);
    f->tmpl.barcode.setEan8Gtin13(true);
    auto m = f->open(ParameterDialog::Ean8);
    // Asks for a new view at each call, since one taken earlier would not follow the toggles.
    const auto gtin = [&] { return m.view().checks[1]; };
    EXPECT_EQ(gtin().control, 1021);
    EXPECT_TRUE(gtin().enabled);
    // Clearing the master box 101 disables its dependent without clearing it.
    m.toggleCheck(101);
    EXPECT_FALSE(gtin().enabled);
    EXPECT_TRUE(gtin().checked);
    m.toggleCheck(1021); // a greyed box takes no click
    EXPECT_TRUE(gtin().checked);
    m.commit(f->tmpl);
    EXPECT_FALSE(f->tmpl.barcode.ean8ToEan13());
    // The tick is stored even though the box was greyed at OK, so ticking the master again later
    // finds the old choice.
    EXPECT_TRUE(f->tmpl.barcode.ean8Gtin13());
    EXPECT_FALSE(f->open(ParameterDialog::Ean8).view().checks[1].enabled);
}

TEST(parameter_dialog, gs1_128_tick_is_inverted_and_the_replacement_one_character) {
    const auto f = fresh();
    auto m = f->open(ParameterDialog::Gs1128);
    auto v = m.view();
    EXPECT_FALSE(v.checks[0].checked); // by default the Code ID is suppressed
    ASSERT_EQ(v.edits.size(), 1u);
    EXPECT_EQ(v.edits[0].label, "Field Separator Replacement :");
    EXPECT_EQ(v.edits[0].text, "");
    // The box shows the opposite of the stored flag, so ticking it clears the suppression.
    m.toggleCheck(101);
    // Only the first character is kept, as the setting is a single code.
    EXPECT_EQ(m.editText(ReplacementEdit, "|x"), "|");
    m.commit(f->tmpl);
    EXPECT_FALSE(f->tmpl.barcode.gs1128CodeIdSuppressed());
    EXPECT_EQ(f->tmpl.terminal.a.gs1FieldSeparatorReplacement, '|');

    auto again = f->open(ParameterDialog::Gs1128);
    EXPECT_TRUE(again.view().checks[0].checked);
    EXPECT_EQ(again.view().edits[0].text, "|");
    again.editText(ReplacementEdit, "");
    again.commit(f->tmpl);
    // An empty edit is stored as code 0, and 0 is shown as an empty edit again, so it cannot stand
    // for a real replacement character.
    EXPECT_EQ(f->tmpl.terminal.a.gs1FieldSeparatorReplacement, 0);
    EXPECT_EQ(f->open(ParameterDialog::Gs1128).view().edits[0].text, "");
}

TEST(parameter_dialog, gs1_formatting_codes_change_only_through_the_grid) {
    const auto f = fresh();
    f->tmpl.terminal.a.gs1FieldSeparator[0] = 29;
    f->tmpl.terminal.a.gs1FieldSeparator[1] = 0x41;
    auto m = f->open(ParameterDialog::Gs1Formatting);
    auto v = m.view();
    ASSERT_EQ(v.edits.size(), 2u);
    EXPECT_EQ(v.edits[0].label, "Application ID Mark :");
    EXPECT_EQ(v.edits[0].text, "00 00 ");
    EXPECT_EQ(v.edits[1].text, " A ");
    EXPECT_TRUE(v.edits[1].gridField);
    // Typing into a grid field is ignored; the call returns the text already there so the control
    // can be restored.
    EXPECT_EQ(m.editText(SeparatorField, "zz"), " A ");

    test::FakeDialogs dialogs;
    auto grid = m.openGrid(AiMarkField);
    EXPECT_EQ(grid.capacity(), 2);
    // Clearing first makes the clicked cell the first code instead of one following the two zeros
    // already held.
    grid.clear();
    grid.clickCell({3, 12}, dialogs); // 0x2B '+'
    ASSERT_TRUE(grid.accept(dialogs));
    // The codes travel in three steps: accept finishes the grid, acceptGrid takes them into the
    // dialog, and only commit writes them to the template.
    m.acceptGrid(AiMarkField, grid);
    EXPECT_EQ(m.view().edits[0].text, "+ 00 ");
    m.toggleCheck(102);
    m.commit(f->tmpl);
    EXPECT_EQ(f->tmpl.terminal.a.gs1AiMark[0], 0x2B);
    EXPECT_EQ(f->tmpl.terminal.a.gs1AiMark[1], 0);
    // The separator's grid was never opened, so both of its codes must be as they were before.
    EXPECT_EQ(f->tmpl.terminal.a.gs1FieldSeparator[0], 29);
    EXPECT_EQ(f->tmpl.terminal.a.gs1FieldSeparator[1], 0x41);
    EXPECT_TRUE(f->tmpl.barcode.gs1DatabarFormatting());
}

TEST(parameter_dialog, texts_come_from_an_active_pack_with_the_mode_labels) {
    const auto f = fresh();
    // The pack is switched on and filled before the dialog is opened. Its entries are indexed by
    // text number, and only the texts checked below are supplied.
    f->language.languageActive = true;
    const std::pair<int, std::string_view> pack[] = {
        {431, "Matrix 25 Parameter"},
        {433, "Industrie"},
        {441, "Max :"},
        {442, "Min :"},
        {443, "Fest 1:"},
        {444, "Fest 2:"},
        {809, "Gut"},
    };
    for (const auto& [id, text] : pack)
        f->language.table.entries[std::size_t(id)].assign(text);
    auto m = f->open(ParameterDialog::Matrix25);
    auto v = m.view();
    EXPECT_EQ(v.caption, "Matrix 25 Parameter");
    EXPECT_EQ(v.ok, "Gut");
    EXPECT_EQ(v.radioGroups[0].buttons[0].text, "Industrie");
    EXPECT_EQ(v.length->upperLabel, "Max :");
    // Choosing fixed lengths must take texts 443 and 444 from the pack in place of 441 and 442,
    // not the built-in wording.
    m.chooseRadio(154);
    EXPECT_EQ(m.view().length->upperLabel, "Fest 1:");
    EXPECT_EQ(m.view().length->lowerLabel, "Fest 2:");
}

} // namespace
} // namespace appgen
