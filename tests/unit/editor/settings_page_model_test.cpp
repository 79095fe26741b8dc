/*
 * Unit tests of the model behind the settings page: they drive it as the user would and check both
 * what the page shows and which bytes land in the template. The usual path is to prepare the
 * template, build a page from it, make edits, clicks or choices, read view(), and then call
 * applySettingsPage(), which carries the edits into the template. reset() writes to the template
 * without that call. Keys and the passphrase come in through a grid, which has to be accepted
 * before the page takes it. Each test builds its own fixture, so stored values do not leak into
 * another test.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/string_loader.h"
#include "editor/settings_page_model.h"
#include "support/default_template.h"
#include "support/fake_dialogs.h"
#include "template/defaults.h"

namespace appgen {
namespace {

struct Fixture : test::DefaultTemplate {
    test::FakeDialogs dialogs;

    // The page starts from the template as it stands at this call, so a test that needs special
    // stored values has to write them first.
    SettingsPageModel page() { return SettingsPageModel(tmpl, language); }

    // Composes `bytes` in the grid of a field, as the user does after Clear.
    void compose(SettingsPageModel& page, int control, const std::vector<std::uint8_t>& bytes) {
        // Each byte picks a cell by its two hex digits, both counted from 1: 0x41 clicks cell {5,
        // 2}. Clearing first makes the result independent of what the field held before.
        auto grid = page.openGrid(control);
        grid.clear();
        for (const std::uint8_t b : bytes)
            grid.clickCell({b / 16 + 1, b % 16 + 1}, dialogs);
        // ASSERT_TRUE returns from this helper and not from the calling test, which is also why
        // the helper must be void. A refused grid is therefore not handed to the page, but the
        // test goes on with its next line.
        ASSERT_TRUE(grid.accept(dialogs));
        page.acceptGrid(control, grid);
    }
};

// A new fixture for each call keeps the cases of a loop apart: what one case stored is gone for
// the next.
std::unique_ptr<Fixture> fresh() {
    return std::make_unique<Fixture>();
}

std::string repeated(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

TEST(settings_page, after_reset_shows_the_defaults) {
    const auto f = fresh();
    // Filling every byte with 0x33 makes a field that reset() leaves out stand out. On a template
    // that already held the defaults, such a gap would pass unnoticed.
    std::memset(&f->tmpl.terminal, 0x33, sizeof f->tmpl.terminal);
    auto page = f->page();
    // The template is read right after this call, with no applySettingsPage() between, because
    // reset() has to write the defaults there itself.
    page.reset(f->tmpl);
    EXPECT_EQ(f->tmpl.terminal.a.gs1FieldSeparatorReplacement, 0);
    EXPECT_EQ(f->tmpl.terminal.a.gs1AiMark[0], 0);
    EXPECT_EQ(f->tmpl.terminal.a.gs1FieldSeparator[1], 0);

    const auto v = page.view();
    EXPECT_EQ(v.interfaces, (std::vector<std::string>{"Cradle-IR", "IrDA"}));
    EXPECT_EQ(v.speeds[std::size_t(v.speedIndex)], "115200 bps");
    EXPECT_EQ(v.interfaceIndex, 0);
    EXPECT_EQ(v.backlight, 0);
    EXPECT_EQ(v.idle, "2");
    EXPECT_TRUE(v.dhcp);
    // With DHCP on, the server address is the one address that can still be typed; the other
    // controls must be disabled.
    for (const auto& a : v.addresses)
        EXPECT_EQ(a.enabled, a.control == ServerIpAddress) << a.control;
    EXPECT_EQ(v.port, "1024");
    EXPECT_EQ(v.authentication, 1);
    EXPECT_EQ(v.keyLengths[std::size_t(v.keyLengthIndex)], "128 bits(13 bytes)");
    EXPECT_EQ(v.activeKey, 0);
    EXPECT_FALSE(v.eap || v.wep || v.wpa);
    EXPECT_FALSE(v.identityEnabled || v.passwordEnabled || v.keyLengthEnabled ||
                 v.activeKeyEnabled || v.passphrase.enabled);
    for (const auto& k : v.keys)
        EXPECT_FALSE(k.enabled);
}

TEST(settings_page, each_address_control_stores_its_own_field) {
    const auto f = fresh();
    auto page = f->page();
    // The five controls get five different addresses, so that two controls swapped in the model
    // would show up as a wrong value.
    page.setAddressOctets(TerminalIpAddress, {192, 168, 1, 2});
    page.setAddressOctets(SubnetMaskAddress, {255, 255, 255, 0});
    page.setAddressOctets(GatewayAddress, {10, 0, 0, 1});
    page.setAddressOctets(DnsServerAddress, {8, 8, 4, 4});
    // The same kind of field set as one number: 0xC0, 0xA8, 0x00 and 0x64 are the octets 192, 168,
    // 0 and 100, with the first octet in the highest byte.
    page.setAddress(ServerIpAddress, 0xC0A80064); // 192.168.0.100
    page.applySettingsPage(f->tmpl);
    const TerminalSettingsB& b = f->tmpl.terminal.b;
    EXPECT_EQ((std::array<std::uint8_t, 4>{b.terminalIp.b[0], b.terminalIp.b[1], b.terminalIp.b[2],
                                           b.terminalIp.b[3]}),
              (std::array<std::uint8_t, 4>{2, 1, 168, 192}));
    EXPECT_EQ(b.subnetMask.get(), 0xFFFFFF00u);
    EXPECT_EQ(b.gateway.get(), 0x0A000001u);
    EXPECT_EQ(b.dnsServer.get(), 0x08080404u);
    EXPECT_EQ(b.serverIp.octets(), (std::array<std::uint8_t, 4>{192, 168, 0, 100}));

    // A second page built from the changed template shows that reading turns the stored byte order
    // round again.
    const auto v = SettingsPageModel(f->tmpl, f->language).view();
    EXPECT_EQ(v.addresses[3].control, TerminalIpAddress);
    EXPECT_EQ(v.addresses[3].octets, (std::array<std::uint8_t, 4>{192, 168, 1, 2}));
    EXPECT_EQ(v.addresses[3].value, 0xC0A80102u);
}

TEST(settings_page, port_and_idle_corrections) {
    struct Case {
        std::string_view port, portShown;
        std::uint16_t stored;
    };
    // Text is cut to five characters before it is read as a number, so "123456" becomes 12345 and
    // not 65535, while "70000" fits and is lowered to the maximum. An emptied field stays empty on
    // the page but stores 0. A blank in front is accepted and kept in the text; one in the middle
    // makes the whole input 0.
    const Case ports[] = {
        {"70000", "65535", 65535},
        {"65536", "65535", 65535},
        {"65535", "65535", 65535},
        {"443", "443", 443},
        {"", "", 0},
        {"123456", "12345", 12345},
        {"0", "0", 0},
        {"abc", "0", 0},
        {"44 3", "0", 0},
        {" 443", " 443", 443},
    };
    for (const auto& c : ports) {
        SCOPED_TRACE(c.port);
        const auto f = fresh();
        auto page = f->page();
        EXPECT_EQ(page.editPort(c.port), c.portShown);
        page.applySettingsPage(f->tmpl);
        EXPECT_EQ(f->tmpl.terminal.b.serverPort.get(), c.stored);
    }
    const auto f = fresh();
    auto page = f->page();
    page.editPort("443");
    page.applySettingsPage(f->tmpl);
    // 443 is 1 * 256 + 187, and the low byte comes first in the template.
    EXPECT_EQ(f->tmpl.terminal.b.serverPort.b[0], 187);
    EXPECT_EQ(f->tmpl.terminal.b.serverPort.b[1], 1);

    struct Idle {
        std::string_view typed, shown;
        char stored;
    };
    // The idle time is one digit from 1 to 9, stored as a character, so '5' and not the number 5.
    // "47" keeps its first character; "0" and anything that is no digit turn into 1. An empty
    // field may stay empty while typing, yet it stores '1'.
    const Idle idles[] = {{"0", "1", '1'},  {"", "", '1'},   {"5", "5", '5'}, {"9", "9", '9'},
                          {"47", "4", '4'}, {"x", "1", '1'}, {" ", "1", '1'}};
    for (const auto& c : idles) {
        SCOPED_TRACE(c.typed);
        const auto g = fresh();
        auto p = g->page();
        EXPECT_EQ(p.editIdle(c.typed), c.shown);
        p.applySettingsPage(g->tmpl);
        EXPECT_EQ(g->tmpl.terminal.a.backlightIdle, c.stored);
    }
}

TEST(settings_page, eap_wep_and_wpa_exclude_each_other_as_clicked) {
    struct Case {
        std::array<bool, 3> before;
        int click;
        std::array<bool, 3> after;
    };
    // In these cases a click flips its own box and clears at most one other: the first one set, in
    // the order EAP, WEP, WPA. From {false, true, true} a click on EAP thus clears WEP and leaves
    // WPA on, giving {true, false, true}. The clearing also happens when the click switches its
    // own box off, as {true, true, false} shows.
    const Case cases[] = {
        {{false, false, false}, WepCheck, {false, true, false}},
        {{true, false, false}, WepCheck, {false, true, false}},
        {{false, true, false}, WepCheck, {false, false, false}},
        {{true, true, false}, EapCheck, {false, false, false}},
        {{false, true, true}, EapCheck, {true, false, true}},
        {{true, true, true}, WpaCheck, {false, true, false}},
        {{false, false, true}, EapCheck, {true, false, false}},
        {{false, true, false}, WpaCheck, {false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.before[0]) + std::to_string(c.before[1]) +
                     std::to_string(c.before[2]) + " click " + std::to_string(c.click));
        const auto f = fresh();
        TerminalSettingsB& b = f->tmpl.terminal.b;
        b.setEapEnabled(c.before[0]);
        b.setWepEnabled(c.before[1]);
        b.setWpaEnabled(c.before[2]);
        auto page = f->page();
        // Stored flags that contradict each other must be shown as they are; the page does not
        // tidy them before a click.
        EXPECT_EQ((std::array<bool, 3>{page.view().eap, page.view().wep, page.view().wpa}),
                  c.before);
        page.clickCheckBox(c.click);
        const auto v = page.view();
        EXPECT_EQ((std::array<bool, 3>{v.eap, v.wep, v.wpa}), c.after);
        // The fields that belong to a box follow its new state at once, before anything is
        // applied.
        EXPECT_EQ(v.identityEnabled, c.after[0]);
        EXPECT_EQ(v.passwordEnabled, c.after[0]);
        EXPECT_EQ(v.keys[2].enabled, c.after[1]);
        EXPECT_EQ(v.activeKeyEnabled, c.after[1]);
        EXPECT_EQ(v.passphrase.enabled, c.after[2]);
        page.applySettingsPage(f->tmpl);
        EXPECT_EQ((std::array<bool, 3>{b.eapEnabled(), b.wepEnabled(), b.wpaEnabled()}), c.after);
    }
}

TEST(settings_page, dhcp_governs_four_addresses) {
    const auto f = fresh();
    auto page = f->page();
    // DHCP is on in the default template, so one click turns it off and opens the addresses it had
    // locked.
    page.clickCheckBox(DhcpCheck);
    for (const auto& a : page.view().addresses)
        EXPECT_TRUE(a.enabled) << a.control;
    page.applySettingsPage(f->tmpl);
    EXPECT_EQ(f->tmpl.terminal.b.dhcpEnabled, 0);
}

TEST(settings_page, shorter_key_length_zeroes_the_key_tails_at_ok) {
    const auto f = fresh();
    TerminalSettingsB& b = f->tmpl.terminal.b;
    // Each byte gets a value of its own and none is 0, from 0x01 in the first key to 0x3E at the
    // end of the last, so a zeroed or shifted byte can be told from a kept one.
    for (std::size_t k = 0; k < 4; ++k)
        for (std::size_t i = 0; i < 14; ++i)
            b.wepKeys[k][i] = std::uint8_t(0x10 * k + i + 1);
    auto page = f->page();
    page.clickCheckBox(WepCheck);
    EXPECT_EQ(page.view().keys[0].plain, codeLabels(std::span(b.wepKeys[0].data(), 13)));
    // Index 0 stands for keys of 5 bytes and index 1 for 13. The choice shortens what is shown,
    // not what is held.
    page.chooseKeyLength(0);
    EXPECT_EQ(page.view().keys[0].plain, "Ins Del Home End Up ");
    EXPECT_EQ(page.view().keyLength, 5);
    page.chooseKeyLength(1); // the bytes did not change
    EXPECT_EQ(page.view().keys[0].plain, codeLabels(std::span(b.wepKeys[0].data(), 13)));
    page.chooseKeyLength(0);
    // Applying with the short length is the step that loses the tails: bytes 5 to 13 of all four
    // keys become 0, including the 14th byte, which no length shows.
    page.applySettingsPage(f->tmpl);
    EXPECT_EQ(b.wepKeyLength, 0);
    for (std::size_t k = 0; k < 4; ++k)
        for (std::size_t i = 0; i < 14; ++i)
            EXPECT_EQ(b.wepKeys[k][i], i < 5 ? 0x10 * k + i + 1 : 0) << k << "/" << i;
}

TEST(settings_page, a_key_from_the_grid_replaces_only_its_length) {
    const auto f = fresh();
    TerminalSettingsB& b = f->tmpl.terminal.b;
    b.wepKeys[2].fill(0x61); // "a"
    auto page = f->page();
    page.chooseKeyLength(0);
    // The grid takes as many bytes as the chosen key length, so the length must be chosen before
    // the grid is opened.
    EXPECT_EQ(page.openGrid(FirstKeyField + 2).capacity(), 5);
    f->compose(page, FirstKeyField + 2, {0x41, 0x42, 0x43, 0x44, 0x45});
    page.chooseKeyLength(1);
    EXPECT_EQ(page.openGrid(FirstKeyField + 2).capacity(), 13);
    // The five composed bytes replaced the start of the key; bytes 6 to 13 still hold the old "a"
    // and show again under the longer length.
    EXPECT_EQ(page.view().keys[2].plain, "A B C D E a a a a a a a a ");
    page.applySettingsPage(f->tmpl);
    EXPECT_EQ(b.wepKeys[2][4], 0x45);
    EXPECT_EQ(b.wepKeys[2][12], 0x61);
    EXPECT_EQ(b.wepKeys[2][13], 0); // beyond 13 bytes
    EXPECT_EQ(b.wepKeys[1][0], 0);  // the other keys keep theirs
}

TEST(settings_page, passphrase_from_the_grid_is_zero_filled) {
    const auto f = fresh();
    // The old passphrase fills all 64 bytes, so any byte left over from it would show as "z"
    // behind the new text.
    f->tmpl.terminal.b.wpaPassphrase.fill(0x7A);
    auto page = f->page();
    EXPECT_EQ(page.openGrid(PassphraseField).capacity(), 64);
    f->compose(page, PassphraseField, {0x70, 0x77, 0x21});
    const auto v = page.view();
    // Three characters leave 64 - 3 = 61 zero bytes, each shown as "00". The masked text has a
    // star for those as well, so it does not give away the length.
    EXPECT_EQ(v.passphrase.plain, "p w ! " + repeated("00 ", 61));
    EXPECT_EQ(v.passphrase.masked, repeated("* ", 64));
    page.applySettingsPage(f->tmpl);
    std::array<std::uint8_t, 64> expected{};
    expected[0] = 0x70;
    expected[1] = 0x77;
    expected[2] = 0x21;
    EXPECT_EQ(f->tmpl.terminal.b.wpaPassphrase, expected);
}

TEST(settings_page, key_fields_give_plain_and_masked_texts) {
    const auto f = fresh();
    // The 14th byte is set to 9 to prove that it is not shown: at 13 bytes the text ends with 8
    // zeros behind the 5 digits.
    f->tmpl.terminal.b.wepKeys[0] = {0x31, 0x32, 0x33, 0x34, 0x35, 0, 0, 0, 0, 0, 0, 0, 0, 9};
    const auto v = f->page().view();
    EXPECT_EQ(v.keys[0].control, 1027);
    EXPECT_EQ(v.keys[0].plain, "1 2 3 4 5 " + repeated("00 ", 8));
    EXPECT_EQ(v.keys[0].masked, repeated("* ", 13));
    EXPECT_EQ(v.keys[3].control, 1030);
}

TEST(settings_page, texts_are_cut_to_32_and_zero_filled) {
    const auto f = fresh();
    TerminalSettingsB& b = f->tmpl.terminal.b;
    // The old password is longer than the new one, so that characters left behind "new" would be
    // found by the loop at the end.
    b.eapPassword.assign("a-long-old-password-of-31-chars");
    auto page = f->page();
    const std::string ssid32(32, 'S');
    EXPECT_EQ(page.editSsid(ssid32), ssid32);
    EXPECT_EQ(page.editIdentity(std::string(40, 'I')), std::string(32, 'I'));
    EXPECT_EQ(page.editPassword("new"), "new");
    page.applySettingsPage(f->tmpl);
    EXPECT_EQ(b.ssid.view(), ssid32);
    EXPECT_EQ(b.eapIdentity.view(), std::string(32, 'I'));
    EXPECT_EQ(b.eapPassword.view(), "new");
    for (std::size_t i = 3; i < sizeof b.eapPassword.bytes; ++i)
        EXPECT_EQ(b.eapPassword.bytes[i], 0) << i;
}

TEST(settings_page, radios_store_their_groups_and_an_unknown_value_is_kept) {
    const auto f = fresh();
    auto page = f->page();
    page.chooseRadio(BacklightEnableRadio);
    // The offset from the first radio of the group is the value stored, here 3.
    page.chooseRadio(FirstActiveKeyRadio + 3);
    page.chooseRadio(ShareKeyRadio);
    page.applySettingsPage(f->tmpl);
    EXPECT_EQ(f->tmpl.terminal.a.backlight, 2);
    EXPECT_EQ(f->tmpl.terminal.b.wepActiveKey, 3);
    EXPECT_FALSE(f->tmpl.terminal.b.openSystem());

    // Neither value belongs to a radio of its group. The page then selects none, shown as -1, and
    // applying must write the old value back and not the -1.
    f->tmpl.terminal.a.backlight = 0;
    f->tmpl.terminal.b.wepActiveKey = 7;
    auto odd = f->page();
    EXPECT_EQ(odd.view().backlight, -1);
    EXPECT_EQ(odd.view().activeKey, -1);
    odd.applySettingsPage(f->tmpl);
    EXPECT_EQ(f->tmpl.terminal.a.backlight, 0);
    EXPECT_EQ(f->tmpl.terminal.b.wepActiveKey, 7);
}

TEST(settings_page, apply_carries_every_byte_it_does_not_edit) {
    const auto f = fresh();
    TerminalSettings& t = f->tmpl.terminal;
    // Each reserved area gets its own pattern, so bytes copied from the wrong area would be
    // noticed too.
    std::memset(t.a.reserved1, 0x5A, sizeof t.a.reserved1);
    std::memset(t.a.reserved2, 0x6B, sizeof t.a.reserved2);
    std::memset(t.b.reserved2, 0x7C, sizeof t.b.reserved2);
    std::memset(t.b.reserved3, 0x8D, sizeof t.b.reserved3);
    t.b.reserved1 = 0x9E;
    // Sets bits 1 to 4 and leaves the others as they were, so the flags hold bits that a page
    // writing the whole byte anew could drop.
    t.b.securityFlags = static_cast<std::uint8_t>(t.b.securityFlags | 0x1E);
    t.a.gs1FieldSeparatorReplacement = 0x2F;
    t.a.gs1AiMark[0] = 0x11;
    const TerminalSettings before = t;
    // Nothing was edited, so building a page and applying it must give back the same bytes
    // throughout the structure.
    f->page().applySettingsPage(f->tmpl);
    EXPECT_EQ(std::memcmp(&t, &before, sizeof before), 0);
}

TEST(settings_page, label_table_covers_the_pack_ids_of_the_page) {
    std::set<int> controls, packIds;
    for (const auto& l : SettingsPageLabels) {
        // insert() reports false for a value already in the set, which is how a control or pack id
        // listed twice is caught.
        EXPECT_TRUE(controls.insert(l.control).second) << l.control;
        EXPECT_FALSE(l.builtin.empty()) << l.control;
        EXPECT_TRUE(packIds.insert(l.packId).second) << l.packId;
    }
    // The ranges include both ends and add up to 42 ids, 43 with 811. Comparing whole sets finds a
    // missing id as well as one too many.
    std::set<int> expected{811};
    for (const auto& [first, last] :
         {std::pair{1451, 1455}, std::pair{1457, 1461}, std::pair{1471, 1475},
          std::pair{1481, 1489}, std::pair{1501, 1518}})
        for (int id = first; id <= last; ++id)
            expected.insert(id);
    EXPECT_EQ(packIds, expected);
}

TEST(settings_page, lists_come_from_an_active_pack) {
    const auto f = fresh();
    // The table entries are set along with this flag and before the page is built. Each list takes
    // its texts by pack id: 1461 is the fifth speed, 1517 the second key length.
    f->language.languageActive = true;
    f->language.table.entries[1454].assign("Wiege-IR");
    f->language.table.entries[1461].assign("9600 Bit/s");
    f->language.table.entries[1517].assign("128 Bit");
    const auto v = f->page().view();
    EXPECT_EQ(v.interfaces[0], "Wiege-IR");
    EXPECT_EQ(v.speeds[4], "9600 Bit/s");
    EXPECT_EQ(v.keyLengths[1], "128 Bit");
}

TEST(settings_page, reset_is_not_undone_by_dropping_the_page) {
    const auto f = fresh();
    f->tmpl.terminal.b.serverPort.set(80);
    f->tmpl.terminal.a.gs1AiMark[0] = 0x41;
    {
        // The inner block ends the page's life before the template is checked. The edit to 9999
        // comes before the reset, so a page that stored pending edits on its way out would bring
        // it back.
        auto page = f->page();
        page.editPort("9999");
        page.reset(f->tmpl);
        EXPECT_EQ(page.view().port, "1024");
    }
    EXPECT_EQ(f->tmpl.terminal.b.serverPort.get(), 1024);
    EXPECT_EQ(f->tmpl.terminal.a.gs1AiMark[0], 0);
}

} // namespace
} // namespace appgen
