/*
 * Checks how a template gets its defaults and how its dependent fields are brought into line.
 * Texts pass through two stages: the string loader fills the default tables, then a reset copies
 * them into the template. Tests built on the fixture start with both stages done, change some
 * fields, call one function and read back what was cleared, kept or derived. The form rules are
 * run on a single form record, normalising on a whole template.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/string_loader.h"
#include "support/default_template.h"
#include "support/form_lines.h"
#include "template/defaults.h"

namespace appgen {
namespace {

using Fixture = test::DefaultTemplate;

// The caller owns the result, and each call loads the texts and resets the template anew, so
// changes made in one test or table case cannot leak into the next.
std::unique_ptr<Fixture> fresh() {
    return std::make_unique<Fixture>();
}

TEST(reset_template, gives_every_form_and_line_its_defaults) {
    const auto f = fresh();
    EXPECT_EQ(f->tmpl.signature.view(), "K4xxRF132");
    for (int form = 0; form < FormCount; ++form) {
        SCOPED_TRACE(form);
        const FormRecord& r = f->tmpl.forms[form];
        // The index counts from 0 but target codes count from 1: forms[4] must hold 5, the code
        // for form 5, so a new form leads back to itself.
        EXPECT_EQ(r.nextTarget, form + 1);
        EXPECT_EQ(r.escTarget, 0);
        for (int line = 0; line < LinesPerForm; ++line) {
            EXPECT_EQ(r.inputSource[line], InputSource::Both);
            EXPECT_EQ(r.maxLength[line], 50);
            EXPECT_EQ(r.partialLength[line], 20);
            EXPECT_EQ(r.autoEnter[line], 1);
        }
    }
    for (const auto& lookup : f->tmpl.lookups)
        EXPECT_EQ(lookup.delimiter, 44);
    EXPECT_EQ(f->tmpl.userMenu.commTimeout, 10);
}

TEST(reset_template, leaves_reserved_bytes_barcode_and_reserved_word_alone) {
    const auto f = fresh();
    ApplicationTemplate& t = f->tmpl;
    std::memset(t.userMenu.reserved, 0x5A, sizeof t.userMenu.reserved);
    std::memset(t.lookups[2].reserved, 0x6B, sizeof t.lookups[2].reserved);
    t.reservedWord[0] = 0x12;
    // The default for this byte is 0x00, so 0x34 survives only if the reset leaves the barcode
    // block alone.
    t.barcode.bytes[8] = 0x34;
    t.forms[1].prompt[0].assign("Qty");
    t.userMenu.itemText[3].assign("Go");
    t.terminal.a.gs1AiMark[0] = 9;
    // Called directly instead of through the fixture's reset(), which also puts the barcode
    // settings back and would overwrite the byte set above.
    resetTemplate(t, f->defaults);
    EXPECT_EQ(t.userMenu.reserved[17], 0x5A);
    EXPECT_EQ(t.lookups[2].reserved[0], 0x6B);
    EXPECT_EQ(t.reservedWord[0], 0x12);
    EXPECT_EQ(t.barcode.bytes[8], 0x34);
    EXPECT_TRUE(t.forms[1].prompt[0].empty());
    EXPECT_TRUE(t.userMenu.itemText[3].empty());
    EXPECT_EQ(t.terminal.a.gs1AiMark[0], 0) << "the terminal reset clears the GS1 codes";
}

TEST(reset_barcode, writes_the_24_default_bytes_and_clears_the_gs1_codes) {
    const auto f = fresh();
    // The fixture has already written the defaults, so without this fill the comparison would pass
    // even if the call did nothing. 0xEE occurs nowhere in the expected bytes, so a skipped byte
    // shows.
    std::memset(f->tmpl.barcode.bytes, 0xEE, 24);
    f->tmpl.terminal.a.gs1FieldSeparatorReplacement = 29;
    f->tmpl.terminal.a.gs1FieldSeparator[1] = 7;
    resetBarcodeSettings(f->tmpl);
    const std::uint8_t expected[24] = {0x9B, 0xC9, 0x00, 0x3F, 0x80, 0x2D, 0x54, 0x80,
                                       0x00, 0x19, 0x3D, 0x00, 0xFF, 0x01, 0xFE, 0x01,
                                       0xFF, 0x01, 0xFF, 0x01, 0x66, 0x03, 0xA3, 0x00};
    EXPECT_EQ(std::memcmp(f->tmpl.barcode.bytes, expected, 24), 0);
    EXPECT_EQ(f->tmpl.terminal.a.gs1FieldSeparatorReplacement, 0);
    EXPECT_EQ(f->tmpl.terminal.a.gs1FieldSeparator[1], 0);
}

TEST(reset_terminal, zeroes_both_blocks_then_sets_the_defaults) {
    TerminalSettings s;
    // A non-zero fill exposes any byte the reset misses. Reserved bytes are expected to become
    // zero here, unlike those of the user menu and the lookups, which a template reset keeps.
    std::memset(&s, 0xA5, sizeof s);
    resetTerminalSettings(s);
    EXPECT_EQ(s.a.downloadSpeed, TerminalDownloadSpeed::Bps115200);
    EXPECT_EQ(s.a.backlight, 1);
    // Stored as the character '2' (0x32), not as the number 2.
    EXPECT_EQ(s.a.backlightIdle, '2');
    EXPECT_EQ(s.a.downloadInterface, TerminalDownloadInterface::CradleIr);
    EXPECT_EQ(s.a.reserved2[12], 0);
    EXPECT_EQ(s.b.serverPort.get(), 1024);
    EXPECT_EQ(s.b.securityFlags, 0x84);
    EXPECT_EQ(s.b.wepKeyLength, 1);
    EXPECT_EQ(s.b.wepActiveKey, 0);
    EXPECT_EQ(s.b.dhcpEnabled, 1);
    EXPECT_EQ(s.b.subnetMask.get(), 0u);
    EXPECT_EQ(s.b.reserved3[39], 0);
}

TEST(default_messages, built_in_texts_are_cut_to_their_load_limits) {
    const auto f = fresh();
    const MessageTables& m = f->tmpl.messages;
    // Trailing spaces belong to the texts, so the comparisons also pin their lengths: 12
    // characters here, 16 in the utility menu and 15 in the TCP/IP menu.
    EXPECT_EQ(m.mainMenu.entries[0].view(), "1.Take data ");
    EXPECT_EQ(m.utilityMenu.entries[7].view(), "8.Load Program  ");
    EXPECT_EQ(m.tcpipMenuLast.entries[3].view(), "8.Next Page    ");
    EXPECT_EQ(m.batteryInfo.entries[1].view(), std::string(12, ' '));
    EXPECT_EQ(m.downloadPortMenu.entries[6].view(), "[Enter]: confirm");
    EXPECT_TRUE(m.miscMessages.entries[4].empty()) << "an id without text gives an empty entry";
    EXPECT_EQ(m.wireless.wepDefaultKeyMenu.entries[4].view(), "[4] WEP KEY4");
    EXPECT_EQ(m.wireless.indicatorMessages.entries[2].view(), "[ ESC ]: cancel ");
}

TEST(default_messages, pack_texts_replace_them_and_are_cut_to_the_load_limit) {
    LanguageState language;
    language.languageActive = true;
    // Ids map to table entries by position: 631 is the first main menu entry and 632 the second.
    // Of these 20 characters the first 12 remain.
    language.table.entries[631].assign("ABCDEFGHIJKLMNOPQRST"); // 20 characters
    language.table.entries[661].assign("0123456789abcdefg");    // tcpipMenu takes 15
    StringLoader strings(language);
    auto defaults = std::make_unique<DefaultMessageTables>();
    loadDefaultMessages(*defaults, strings);
    EXPECT_EQ(defaults->texts.mainMenu.entries[0].view(), "ABCDEFGHIJKL");
    EXPECT_EQ(defaults->texts.tcpipMenuFirst.entries[0].view(), "0123456789abcde");
    // While a pack is active, a text it lacks gives an empty entry; the built-in English is not
    // used in its place.
    EXPECT_TRUE(defaults->texts.mainMenu.entries[1].empty()) << "missing from the pack";
}

TEST(default_messages, reach_the_template_only_through_a_reset) {
    const auto f = fresh();
    f->language.languageActive = true;
    f->language.table.entries[632].assign("2.Werkzeuge");
    // The loader was made before the language changed, yet it must pick up the new text. This
    // refreshes the default tables alone; the template keeps its own copy until the reset below.
    loadDefaultMessages(f->defaults, f->strings);
    EXPECT_EQ(f->tmpl.messages.mainMenu.entries[1].view(), "2.Utilities ");
    resetTemplate(f->tmpl, f->defaults);
    EXPECT_EQ(f->tmpl.messages.mainMenu.entries[1].view(), "2.Werkzeuge");
}

// Line i of the given type with every field away from its default.
void fillLine(FormRecord& form, int i, LineDataType type) {
    test::setLine(form, i, {type, "Prompt", 30, 5, {}, 3});
    form.inputSource[i] = InputSource::Keypad;
    // Must follow setLine, which sets hasInitialValue to 0 for the empty initial text; in the
    // other order the line would lose its initial value flag.
    test::setLineProperties(form, i);
}

// A field that a type does not carry goes back to its default, which need not be zero: partial
// length 20, maximum length 50, auto-enter 1. An extension line, for example, loses its prompt and
// link but keeps its maximum of 30 and auto-enter 0.
TEST(apply_form_rules, clears_what_each_data_type_does_not_carry) {
    struct Case {
        LineDataType type;
        bool keepsPrompt, keepsLink, keepsInput, keepsCodes, keepsMaxAndAutoEnter;
    };
    const Case cases[] = {
        {LineDataType::Nil, false, false, false, false, false},
        {LineDataType::Text, true, true, true, true, true},
        {LineDataType::AutoPlusMinus, true, true, true, false, true},
        {LineDataType::Real, true, true, true, false, true},
        {LineDataType::Letter, true, true, true, true, true},
        {LineDataType::Boolean, true, true, true, false, true},
        {LineDataType::Lookup, true, true, false, false, false},
        {LineDataType::Prompt, true, false, false, false, false},
        {LineDataType::Extension, false, false, false, false, true},
        {LineDataType::Pause, true, false, false, false, false},
        {LineDataType::PassDown, true, false, false, false, false},
        {LineDataType::Integer, true, true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        // The lookup file stays as form{} leaves it. That value must not be None, or the links
        // expected to stay at 3 would be cleared.
        FormRecord form{};
        fillLine(form, 2, c.type);
        applyFormRules(form);
        EXPECT_EQ(form.prompt[2].empty(), !c.keepsPrompt);
        EXPECT_EQ(form.lookupLink[2], c.keepsLink ? 3 : 0);
        EXPECT_EQ(form.inputSource[2], c.keepsInput ? InputSource::Keypad : InputSource::Both);
        EXPECT_EQ(form.minLength[2], c.keepsInput ? 5 : 0);
        EXPECT_EQ(form.hasInitialValue[2], c.keepsInput ? 1 : 0);
        EXPECT_EQ(form.partialLength[2], c.keepsInput ? 7 : 20);
        EXPECT_EQ(form.leadCode[2][0], c.keepsInput ? 'A' : 0);
        EXPECT_EQ(form.hasPrefix[2], c.keepsCodes ? 1 : 0);
        EXPECT_EQ(form.suffixCodes[2].empty(), !c.keepsCodes);
        EXPECT_EQ(form.maxLength[2], c.keepsMaxAndAutoEnter ? 30 : 50);
        EXPECT_EQ(form.autoEnter[2], c.keepsMaxAndAutoEnter ? 0 : 1);
    }
}

TEST(apply_form_rules, caps_lengths_and_follows_the_lookup_file) {
    FormRecord form{};
    form.lookupFile = LookupFileChoice::Second;
    form.noMatchAction = NoMatchAction::Warn;
    fillLine(form, 0, LineDataType::Text);
    form.minLength[0] = 30;
    form.maxLength[0] = 20;
    fillLine(form, 1, LineDataType::Extension);
    form.maxLength[1] = 70;
    fillLine(form, 2, LineDataType::Text);
    // With a maximum of 200 this shows the order of the caps: the maximum drops to 50 first, then
    // the minimum of 60 follows it down to 50. Capping the minimum against 200 first would leave
    // it at 60.
    form.minLength[2] = 60;
    form.maxLength[2] = 200;
    applyFormRules(form);
    EXPECT_EQ(form.maxLength[0], 20);
    EXPECT_EQ(form.minLength[0], 20);
    EXPECT_EQ(form.maxLength[1], 50) << "the general cap holds for extension lines too";
    EXPECT_EQ(form.maxLength[2], 50);
    EXPECT_EQ(form.minLength[2], 50);
    EXPECT_EQ(form.noMatchAction, NoMatchAction::Warn);
    EXPECT_EQ(form.lookupLink[0], 3);

    // Second pass over the same form: without a lookup file the no-match action returns to Insert
    // and links are cleared, even on a line of type Lookup.
    form.lookupFile = LookupFileChoice::None;
    fillLine(form, 3, LineDataType::Lookup);
    applyFormRules(form);
    EXPECT_EQ(form.noMatchAction, NoMatchAction::Insert);
    EXPECT_EQ(form.lookupLink[0], 0);
    EXPECT_EQ(form.lookupLink[3], 0);
}

TEST(normalise_template, pads_the_user_menu_and_counts_its_items) {
    struct Case {
        FontSize font;
        std::uint8_t hasCaption;
        std::string caption, items[3], paddedCaption, padded[3];
        int itemCount;
    };
    // Row widths: 16 characters in the small font, 12 in the large one.
    const std::string b16(16, ' '), b12(12, ' ');
    const Case cases[] = {
        {FontSize::Small, 0, "", {"A", "", "   "}, "", {"A" + std::string(15, ' '), b16, b16}, 1},
        {FontSize::Large,
         1,
         "Menu",
         {"", "Start", "x"},
         "Menu" + std::string(8, ' '),
         {b12, "Start" + std::string(7, ' '), "x" + std::string(11, ' ')},
         2},
        // A text as long as the row, or longer, is neither cut nor padded.
        {FontSize::Large,
         0,
         "Caption",
         {"ABCDEFGHIJKLMNOP", "            Z", ""},
         "Caption",
         {"ABCDEFGHIJKLMNOP", "            Z", b12},
         1},
    };
    // The caption is padded only in the case that sets hasCaption; "Caption" stays at 7
    // characters. The count is of filled items, not the position of the last: "", "Start", "x"
    // gives 2. The text with Z after twelve spaces is not counted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const auto f = fresh();
        UserMenu& menu = f->tmpl.userMenu;
        menu.fontSize = c.font;
        menu.hasCaption = c.hasCaption;
        menu.caption.assign(c.caption);
        for (int i = 0; i < 3; ++i)
            menu.itemText[i].assign(c.items[i]);
        normaliseTemplate(f->tmpl);
        EXPECT_EQ(menu.caption.view(), c.paddedCaption);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(menu.itemText[i].view(), c.padded[i]) << i;
        EXPECT_EQ(menu.itemCount, c.itemCount);
        // An item the case never set: padding ends at the row width, so the bytes beyond it stay
        // zero.
        EXPECT_EQ(menu.itemText[7].bytes[20], '\0');
    }
}

TEST(normalise_template, derives_the_last_input_line) {
    using T = LineDataType;
    struct Case {
        std::array<T, 8> types;
        int lastInputLine;
    };
    const Case cases[] = {
        {{T::Text, T::Prompt, T::Real, T::Nil, T::Lookup, T::Nil, T::Nil, T::Nil}, 3},
        {{T::Prompt, T::Lookup, T::Extension, T::Nil, T::Nil, T::Nil, T::Nil, T::Nil}, 0},
        {{T::Nil, T::Nil, T::Nil, T::Nil, T::Nil, T::Nil, T::Nil, T::Pause}, 8},
        {{T::Integer, T::PassDown, T::Nil, T::Nil, T::Nil, T::Nil, T::Nil, T::Nil}, 2},
    };
    for (const auto& c : cases) {
        const auto f = fresh();
        for (int i = 0; i < 8; ++i)
            f->tmpl.forms[3].dataType[i] = c.types[std::size_t(i)];
        normaliseTemplate(f->tmpl);
        EXPECT_EQ(f->tmpl.forms[3].lastInputLine, c.lastInputLine);
        // Each form is derived from its own lines, so an untouched form stays at 0.
        EXPECT_EQ(f->tmpl.forms[0].lastInputLine, 0);
    }
}

} // namespace
} // namespace appgen
