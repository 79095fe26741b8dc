/*
 * Copies a template's terminal settings into drafts, lets the page change those drafts and writes
 * them back on request. The constructor and reset both load through show, which sends the stored
 * texts through the same edit methods as typed input, so both obey the same corrections. The
 * choose, click, set, edit and accept methods touch only the drafts, and view builds a fresh
 * snapshot from them on each call. applySettingsPage is const: it converts the drafts to their
 * stored form and leaves the model as it was. List and radio selections use -1 for "none".
 */
#include "editor/settings_page_model.h"

#include <algorithm>

#include "editor/edit_number.h"
#include "template/defaults.h"

namespace appgen {

namespace {

// The position here is the slot shared by AddressFields, m_addresses and View::addresses, so the
// order must change in all of them together. The ids are not consecutive (1042 sits in slot 2),
// which is why a slot is searched for and not computed.
constexpr std::array<int, 5> AddressControls{SubnetMaskAddress, GatewayAddress, DnsServerAddress,
                                             TerminalIpAddress, ServerIpAddress};

// Turns anything outside 0 to count - 1 into -1. For a field stored from 1, a stored 0 arrives as
// -1 and a value past the last item is also rejected.
int indexOrNone(int index, int count) {
    return index >= 0 && index < count ? index : -1;
}

// An unknown control gives 5, one past the last slot, so the caller must check the result before
// indexing.
std::size_t addressSlot(int control) {
    return static_cast<std::size_t>(
        std::find(AddressControls.begin(), AddressControls.end(), control) -
        AddressControls.begin());
}

// The record's address of each slot of AddressControls.
constexpr std::array<Ipv4Address TerminalSettingsB::*, 5> AddressFields{
    &TerminalSettingsB::subnetMask, &TerminalSettingsB::gateway, &TerminalSettingsB::dnsServer,
    &TerminalSettingsB::terminalIp, &TerminalSettingsB::serverIp};

// Index 1 means 13 bytes; index 0 and also -1, no selection, count as 5.
int keyLengthCodes(int keyLengthIndex) {
    return keyLengthIndex == 1 ? 13 : 5;
}

} // namespace

// Only the address of the language state is kept, so it must outlive the model. Labels are looked
// up again on each view.
SettingsPageModel::SettingsPageModel(const ApplicationTemplate& tmpl, const LanguageState& language)
    : m_language(&language) {
    show(tmpl);
}

std::string SettingsPageModel::label(int control) const {
    return std::string(labelText(SettingsPageLabels, control, *m_language));
}

// Replaces every draft, so changes not yet applied are lost when reset calls this.
void SettingsPageModel::show(const ApplicationTemplate& tmpl) {
    const TerminalSettingsA& a = tmpl.terminal.a;
    const TerminalSettingsB& b = tmpl.terminal.b;
    for (std::size_t k = 0; k < 4; ++k)
        m_keyDrafts[k] = b.wepKeys[k];
    m_passphraseDraft = b.wpaPassphrase;

    // Interface, speed and backlight are stored from 1 and listed from 0: a stored speed of 5
    // becomes index 4. Key length and active key are stored from 0 and need no shift.
    m_interface = indexOrNone(int(a.downloadInterface) - 1, 2);
    m_speed = indexOrNone(int(a.downloadSpeed) - 1, 5);
    m_keyLength = indexOrNone(int(b.wepKeyLength), 2);
    m_dhcp = b.dhcpEnabled == 1;
    m_eap = b.eapEnabled();
    m_wep = b.wepEnabled();
    m_wpa = b.wpaEnabled();

    for (std::size_t i = 0; i < m_addresses.size(); ++i)
        m_addresses[i] = (b.*AddressFields[i]).get();

    // Setting the edits runs their corrections.
    // An idle byte that is no digit shows as the corrected "1".
    const bool idleDigit = a.backlightIdle >= '0' && a.backlightIdle <= '9';
    // The idle time is stored as a character, not a number. A stored '0' passes the digit test,
    // but editIdle then turns it into "1".
    editIdle(idleDigit ? std::string(1, static_cast<char>(a.backlightIdle)) : std::string("1"));
    editPort(std::to_string(b.serverPort.get()));
    editSsid(b.ssid.view());
    editIdentity(b.eapIdentity.view());
    editPassword(b.eapPassword.view());

    // A stored value without a button selects none, and OK then keeps it.
    m_backlight = indexOrNone(int(a.backlight) - 1, 2);
    m_activeKey = indexOrNone(int(b.wepActiveKey), 4);
    m_authentication = b.openSystem() ? 1 : 0;
}

SettingsPageModel::Address SettingsPageModel::address(int control, std::size_t slot,
                                                      bool enabled) const {
    Ipv4Address a{};
    a.set(m_addresses[slot]);
    return {control, m_addresses[slot], a.octets(), enabled};
}

SettingsPageModel::View SettingsPageModel::view() const {
    View v{};
    for (int i = 0; i < 2; ++i)
        v.interfaces.push_back(label(listItemControl(InterfaceList, i)));
    for (int i = 0; i < 5; ++i)
        v.speeds.push_back(label(listItemControl(SpeedList, i)));
    for (int i = 0; i < 2; ++i)
        v.keyLengths.push_back(label(listItemControl(KeyLengthList, i)));
    v.interfaceIndex = m_interface;
    v.speedIndex = m_speed;
    v.keyLengthIndex = m_keyLength;
    v.keyLengthEnabled = m_wep;
    v.dhcp = m_dhcp;
    v.eap = m_eap;
    v.wep = m_wep;
    v.wpa = m_wpa;
    for (std::size_t i = 0; i < AddressControls.size(); ++i) {
        // DHCP disables four of the addresses; the server address stays editable. A disabled
        // address keeps its value and is still written back.
        const bool governedByDhcp = AddressControls[i] != ServerIpAddress;
        v.addresses[i] = address(AddressControls[i], i, !(governedByDhcp && m_dhcp));
    }
    v.port = m_port;
    v.ssid = m_ssid;
    v.backlight = m_backlight;
    v.idle = m_idle;
    v.authentication = m_authentication;
    v.identity = m_identity;
    v.password = m_password;
    v.identityEnabled = m_eap;
    v.passwordEnabled = m_eap;
    v.keyLength = keyLengthCodes(m_keyLength);
    const auto keyCodes = static_cast<std::size_t>(v.keyLength);
    for (std::size_t k = 0; k < 4; ++k) {
        // Shows just the bytes in use at the current length. The rest stay in the draft, so going
        // from 13 to 5 and back to 13 brings them into view again.
        const std::span<const std::uint8_t> shown(m_keyDrafts[k].data(), keyCodes);
        v.keys[k] = {FirstKeyField + int(k), codeLabels(shown), maskedCodeLabels(keyCodes), m_wep};
    }
    v.activeKey = m_activeKey;
    v.activeKeyEnabled = m_wep;
    v.passphrase = {PassphraseField, codeLabels(m_passphraseDraft),
                    maskedCodeLabels(m_passphraseDraft.size()), m_wpa};
    return v;
}

void SettingsPageModel::chooseInterface(int index) {
    m_interface = indexOrNone(index, 2);
}
void SettingsPageModel::chooseSpeed(int index) {
    m_speed = indexOrNone(index, 5);
}
void SettingsPageModel::chooseKeyLength(int index) {
    m_keyLength = indexOrNone(index, 2);
}

void SettingsPageModel::clickCheckBox(int control) {
    if (control == DhcpCheck) {
        m_dhcp = !m_dhcp;
        return;
    }
    std::array<bool*, 3> boxes{&m_eap, &m_wep, &m_wpa};
    // An id below EapCheck gives a negative difference, which becomes a huge unsigned value, so
    // the one size check rejects ids on both sides of the range.
    const auto clicked = static_cast<std::size_t>(control - EapCheck);
    if (clicked >= boxes.size()) return;
    *boxes[clicked] = !*boxes[clicked];
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (i != clicked && *boxes[i]) {
            *boxes[i] = false;
            break;
        }
    }
}

void SettingsPageModel::setAddress(int control, std::uint32_t value) {
    const std::size_t slot = addressSlot(control);
    if (slot < m_addresses.size()) m_addresses[slot] = value;
}

void SettingsPageModel::setAddressOctets(int control, std::array<std::uint8_t, 4> octets) {
    Ipv4Address a{};
    a.setOctets(octets);
    setAddress(control, a.get());
}

// A text that is no number shows what it is read as: a port of 0, an idle time of 1.
std::string SettingsPageModel::editPort(std::string_view text) {
    // The cut comes before the range check: "123456" becomes "12345", while "70000" fits and
    // becomes "65535". Empty text is left empty so that the field can be cleared while typing.
    text = text.substr(0, PortLimit);
    std::string shown(text);
    if (const auto number = editNumber(text)) {
        if (*number > 65535) shown = "65535";
    } else if (!text.empty()) {
        shown = "0";
    }
    m_port = shown;
    return m_port;
}

std::string SettingsPageModel::editIdle(std::string_view text) {
    text = text.substr(0, IdleLimit);
    const auto number = editNumber(text);
    // Zero and text that is no number both become "1", but empty text stays empty until
    // applySettingsPage settles its value.
    m_idle = !text.empty() && number.value_or(0) == 0 ? "1" : std::string(text);
    return m_idle;
}

std::string SettingsPageModel::editSsid(std::string_view text) {
    m_ssid = std::string(text.substr(0, SettingsTextLimit));
    return m_ssid;
}

std::string SettingsPageModel::editIdentity(std::string_view text) {
    m_identity = std::string(text.substr(0, SettingsTextLimit));
    return m_identity;
}

std::string SettingsPageModel::editPassword(std::string_view text) {
    m_password = std::string(text.substr(0, SettingsTextLimit));
    return m_password;
}

void SettingsPageModel::chooseRadio(int control) {
    // Each group's ids are consecutive, so the offset from its first id is the selection: 1038
    // selects key index 2. Other ids change nothing.
    if (control >= BacklightDisableRadio && control <= BacklightEnableRadio)
        m_backlight = control - BacklightDisableRadio;
    else if (control >= FirstActiveKeyRadio && control < FirstActiveKeyRadio + 4)
        m_activeKey = control - FirstActiveKeyRadio;
    else if (control >= ShareKeyRadio && control <= OpenSystemRadio)
        m_authentication = control - ShareKeyRadio;
}

CharacterGridModel SettingsPageModel::openGrid(int control) const {
    if (control == PassphraseField) return CharacterGridModel(64, m_passphraseDraft);
    // An id outside the key fields opens the nearest key, whereas acceptGrid ignores such an id.
    const int key = std::clamp(control - FirstKeyField, 0, 3);
    return CharacterGridModel(keyLengthCodes(m_keyLength), m_keyDrafts[std::size_t(key)]);
}

void SettingsPageModel::acceptGrid(int control, const CharacterGridModel& grid) {
    const auto bytes = grid.result();
    if (control == PassphraseField) {
        // Cleared first, so a result shorter than the old passphrase leaves none of its tail
        // behind.
        m_passphraseDraft.fill(0);
        std::copy_n(bytes.begin(), std::min(bytes.size(), m_passphraseDraft.size()),
                    m_passphraseDraft.begin());
        return;
    }
    const int key = control - FirstKeyField;
    if (key < 0 || key > 3) return;
    // Only the first 5 or 13 bytes are the key's; the others stay until OK zeroes them.
    WepKey& draft = m_keyDrafts[std::size_t(key)];
    std::copy_n(bytes.begin(), std::min(bytes.size(), draft.size()), draft.begin());
}

void SettingsPageModel::reset(ApplicationTemplate& tmpl) {
    resetTerminalSettings(tmpl.terminal);
    show(tmpl);
}

void SettingsPageModel::applySettingsPage(ApplicationTemplate& tmpl) const {
    TerminalSettingsA& a = tmpl.terminal.a;
    TerminalSettingsB& b = tmpl.terminal.b;

    // With no selection the stored value is kept, so a value the page cannot show survives OK.
    if (m_interface >= 0) a.downloadInterface = TerminalDownloadInterface(m_interface + 1);
    if (m_speed >= 0) a.downloadSpeed = TerminalDownloadSpeed(m_speed + 1);
    if (m_keyLength >= 0) b.wepKeyLength = static_cast<std::uint8_t>(m_keyLength);

    const auto keyCodes = static_cast<std::size_t>(keyLengthCodes(m_keyLength));
    for (std::size_t k = 0; k < 4; ++k) {
        b.wepKeys[k] = m_keyDrafts[k];
        // Clears the unused tail in the template only, from byte 5 or 13 on; the model's draft
        // keeps its bytes.
        std::fill(b.wepKeys[k].begin() + std::ptrdiff_t(keyCodes), b.wepKeys[k].end(),
                  std::uint8_t{0});
    }
    b.wpaPassphrase = m_passphraseDraft;

    b.dhcpEnabled = m_dhcp ? 1 : 0;
    b.setEapEnabled(m_eap);
    b.setWepEnabled(m_wep);
    b.setWpaEnabled(m_wpa);

    for (std::size_t i = 0; i < m_addresses.size(); ++i)
        (b.*AddressFields[i]).set(m_addresses[i]);

    // Back to a character code: "7" gives 48 + 7 = 55. An edit without a number counts as 0, and
    // the lower bound of 49 stores it as '1'.
    const std::uint32_t idle = 48 + std::min(editNumber(m_idle).value_or(0), std::uint32_t{9});
    a.backlightIdle = static_cast<std::uint8_t>(idle < 49 ? 49 : idle);
    // An edit without a number is stored as port 0. The upper bound keeps the 16-bit cast from
    // wrapping.
    b.serverPort.set(
        static_cast<std::uint16_t>(std::min(editNumber(m_port).value_or(0), std::uint32_t{65535})));

    // Zero-filled behind the text, so no part of an older, longer text (a password) remains.
    b.ssid.assign(m_ssid);
    b.eapIdentity.assign(m_identity);
    b.eapPassword.assign(m_password);

    if (m_backlight >= 0) a.backlight = static_cast<std::uint8_t>(m_backlight + 1);
    if (m_activeKey >= 0) b.wepActiveKey = static_cast<std::uint8_t>(m_activeKey);
    if (m_authentication >= 0) b.setOpenSystem(m_authentication == 1);
}

} // namespace appgen
