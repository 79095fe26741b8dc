/*
 * Lays out the terminal settings page as constant tables of controls and connects those controls,
 * by id, to a SettingsPageModel. The ids are the link between the two halves: a control placed in
 * a table shows and changes its value only if the functions below or the model know its id.
 * Reading goes through state(), which asks the model for a view on each call; input goes the other
 * way through choose, click, edit and acceptGrid. A change therefore becomes visible when state()
 * is called again. Whether keys and passphrase appear plain or masked is decided by two flags kept
 * here, not in the model.
 */
#include "editor/settings_page_controls.h"

#include <algorithm>

namespace appgen {

namespace {

// Each field names its label's id in .label and sits in the same row, one column to the right; an
// entry without .row or .column keeps Control's defaults.
constexpr Control Download[] = {
    {.kind = ControlKind::Label, .id = InterfaceLabel},
    {.kind = ControlKind::List,
     .id = InterfaceList,
     .column = 1,
     .label = InterfaceLabel,
     .field = "terminal.a.downloadInterface",
     .packItems = 2},
    {.kind = ControlKind::Label, .id = SpeedLabel, .row = 1},
    {.kind = ControlKind::List,
     .id = SpeedList,
     .row = 1,
     .column = 1,
     .label = SpeedLabel,
     .field = "terminal.a.downloadSpeed",
     .packItems = 5},
};

// The address fields have no case of their own in state() or edit(): they are found by id in the
// view's address list and written by the fallback at the end of edit(). A new address row
// therefore needs a matching entry in the model, or it shows a default ControlState. The port's
// range of 0 to 65535 is that of a 16-bit port number.
constexpr Control Ip[] = {
    {.kind = ControlKind::Check, .id = DhcpCheck, .span = 2, .field = "terminal.b.dhcpEnabled"},
    {.kind = ControlKind::Label, .id = SubnetMaskLabel, .row = 1},
    {.kind = ControlKind::Address,
     .id = SubnetMaskAddress,
     .row = 1,
     .column = 1,
     .label = SubnetMaskLabel,
     .field = "terminal.b.subnetMask"},
    {.kind = ControlKind::Label, .id = GatewayLabel, .row = 2},
    {.kind = ControlKind::Address,
     .id = GatewayAddress,
     .row = 2,
     .column = 1,
     .label = GatewayLabel,
     .field = "terminal.b.gateway"},
    {.kind = ControlKind::Label, .id = DnsServerLabel, .row = 3},
    {.kind = ControlKind::Address,
     .id = DnsServerAddress,
     .row = 3,
     .column = 1,
     .label = DnsServerLabel,
     .field = "terminal.b.dnsServer"},
    {.kind = ControlKind::Label, .id = TerminalIpLabel, .row = 4},
    {.kind = ControlKind::Address,
     .id = TerminalIpAddress,
     .row = 4,
     .column = 1,
     .label = TerminalIpLabel,
     .field = "terminal.b.terminalIp"},
    {.kind = ControlKind::Label, .id = ServerIpLabel, .row = 5},
    {.kind = ControlKind::Address,
     .id = ServerIpAddress,
     .row = 5,
     .column = 1,
     .label = ServerIpLabel,
     .field = "terminal.b.serverIp"},
    {.kind = ControlKind::Label, .id = PortLabel, .row = 6},
    {.kind = ControlKind::Number,
     .id = PortEdit,
     .row = 6,
     .column = 1,
     .label = PortLabel,
     .field = "terminal.b.serverPort",
     .limits = {.characters = int(PortLimit), .digitsWide = 6, .minimum = 0, .maximum = 65535}},
    {.kind = ControlKind::Label, .id = SsidLabel, .row = 7},
    {.kind = ControlKind::Text,
     .id = SsidEdit,
     .row = 7,
     .column = 1,
     .label = SsidLabel,
     .field = "terminal.b.ssid",
     .limits = {.characters = int(SettingsTextLimit), .fitted = true}},
};

// Entries of one row name no column here, so their order in the table is what tells them apart.
// The disable radio must keep the id just before the enable radio, because state() takes the
// difference of the ids as the stored choice. The radioGroup numbers 1, 2 and 3 are each used for
// one set of radios on the page, which keeps the backlight, authentication and active-key choices
// independent.
constexpr Control Backlight[] = {
    {.kind = ControlKind::Radio,
     .id = BacklightDisableRadio,
     .field = "terminal.a.backlight",
     .radioGroup = 1},
    {.kind = ControlKind::Radio,
     .id = BacklightEnableRadio,
     .field = "terminal.a.backlight",
     .radioGroup = 1},
    {.kind = ControlKind::Stretch},
    {.kind = ControlKind::Label, .id = IdleLabel, .row = 1},
    {.kind = ControlKind::Number,
     .id = IdleEdit,
     .row = 1,
     .label = IdleLabel,
     .field = "terminal.a.backlightIdle",
     .limits = {.characters = int(IdleLimit), .digitsWide = 2, .minimum = 1, .maximum = 9},
     .textAlign = Align::Center},
    {.kind = ControlKind::Label, .id = IdleUnitLabel, .row = 1},
    {.kind = ControlKind::Stretch, .row = 1},
};

// Columns: indent under the check boxes, labels, fields, the active-key radios.
constexpr Control Security[] = {
    {.kind = ControlKind::Label, .id = AuthenticationLabel, .span = 2},
    {.kind = ControlKind::Radio,
     .id = ShareKeyRadio,
     .column = 2,
     .span = 2,
     .field = "terminal.b.securityFlags",
     .radioGroup = 2},
    {.kind = ControlKind::Radio,
     .id = OpenSystemRadio,
     .column = 2,
     .span = 2,
     .field = "terminal.b.securityFlags",
     .radioGroup = 2},
    {.kind = ControlKind::Stretch, .column = 2, .span = 2},
    {.kind = ControlKind::Gap, .row = 1, .space = 6},

    {.kind = ControlKind::Check,
     .id = EapCheck,
     .row = 2,
     .span = 4,
     .field = "terminal.b.securityFlags"},
    {.kind = ControlKind::Label, .id = IdentityLabel, .row = 3, .column = 1},
    {.kind = ControlKind::Text,
     .id = IdentityEdit,
     .row = 3,
     .column = 2,
     .label = IdentityLabel,
     .field = "terminal.b.eapIdentity",
     .limits = {.characters = int(SettingsTextLimit), .fitted = true}},
    {.kind = ControlKind::Label, .id = PasswordLabel, .row = 4, .column = 1},
    {.kind = ControlKind::Text,
     .id = PasswordEdit,
     .row = 4,
     .column = 2,
     .label = PasswordLabel,
     .field = "terminal.b.eapPassword",
     .limits = {.characters = int(SettingsTextLimit), .fitted = true},
     .secret = true},
    {.kind = ControlKind::Gap, .row = 5, .space = 6},

    {.kind = ControlKind::Check,
     .id = WepCheck,
     .row = 6,
     .span = 4,
     .field = "terminal.b.securityFlags"},
    {.kind = ControlKind::Label, .id = KeyLengthLabel, .row = 7, .column = 1},
    {.kind = ControlKind::List,
     .id = KeyLengthList,
     .row = 7,
     .column = 2,
     .label = KeyLengthLabel,
     .field = "terminal.b.wepKeyLength",
     .packItems = 2},
    {.kind = ControlKind::Stretch, .row = 7, .column = 2},
    {.kind = ControlKind::Check,
     .id = ShowKeysCheck,
     .row = 7,
     .column = 2,
     .textFrom = TextFrom::Fixed,
     .text = ShowCodesText,
     .nameRule = NameRule::Parts,
     .name = {NamePart{.text = ShowCodesText}, NamePart{.control = WepCheck}}},
    {.kind = ControlKind::Label,
     .id = ActiveKeyHeading,
     .row = 7,
     .column = 3,
     .cellAlign = Align::Center},
    {.kind = ControlKind::Label, .id = FirstKeyLabel, .row = 8, .column = 1, .repeat = 4},
    {.kind = ControlKind::GridField,
     .id = FirstKeyField,
     .row = 8,
     .column = 2,
     .repeat = 4,
     .label = FirstKeyLabel,
     .field = "terminal.b.wepKeys",
     .limits = {.codesWide = 13}},
    {.kind = ControlKind::Radio,
     .id = FirstActiveKeyRadio,
     .row = 8,
     .column = 3,
     .repeat = 4,
     .textFrom = TextFrom::None,
     .field = "terminal.b.wepActiveKey",
     .nameRule = NameRule::Parts,
     .name = {NamePart{.control = FirstKeyLabel, .sameRow = true},
              NamePart{.control = ActiveKeyHeading}},
     .cellAlign = Align::Center,
     .radioGroup = 3},
    {.kind = ControlKind::Gap, .row = 12, .space = 6},

    {.kind = ControlKind::Check,
     .id = WpaCheck,
     .row = 13,
     .span = 4,
     .field = "terminal.b.securityFlags"},
    {.kind = ControlKind::Label, .id = PassphraseLabel, .row = 14, .column = 1},
    {.kind = ControlKind::GridField,
     .id = PassphraseField,
     .row = 14,
     .column = 2,
     .label = PassphraseLabel,
     .field = "terminal.b.wpaPassphrase"},
    {.kind = ControlKind::Check,
     .id = ShowPassphraseCheck,
     .row = 14,
     .column = 3,
     .textFrom = TextFrom::Fixed,
     .text = ShowCodesText,
     .nameRule = NameRule::Parts,
     .name = {NamePart{.text = ShowCodesText}, NamePart{.control = PassphraseLabel}}},
};

// The stretch stands before the button so that the free width falls in front of it.
constexpr Control Reset[] = {
    {.kind = ControlKind::Stretch},
    {.kind = ControlKind::Button, .id = SettingsResetButton},
};

// The security group and the reset row share page column 1, and the other groups keep the default
// column. In the security group column 2, which holds the edits, is the one that stretches; column
// 0 is the 14 wide indent, which is why the rows below its check boxes start at column 1. The
// reset row has no id.
constexpr Group Groups[] = {
    {.id = DownloadMethodGroup, .layout = GroupLayout::Form, .controls = Download},
    {.id = IpGroup, .layout = GroupLayout::Form, .fieldsAtSizeHint = true, .controls = Ip},
    {.id = BacklightGroup, .controls = Backlight},
    {.id = SecurityGroup,
     .pageColumn = 1,
     .horizontalSpacing = 8,
     .stretchColumns = {2, -1},
     .indentColumn = 0,
     .indentWidth = 14,
     .controls = Security},
    {.pageColumn = 1, .atBottom = true, .controls = Reset},
};

// Half-open test for controls numbered in a run: with a count of 4 it accepts first to first + 3
// and rejects first + 4.
bool within(int id, int first, int count) {
    return id >= first && id < first + count;
}

} // namespace

const PageDescription SettingsPageDescription{"SettingsPage", SettingsPageLabels, Groups};

// The template is kept for the reset button, which hands it to the model; the other handlers here
// do not use it.
SettingsPageControls::SettingsPageControls(SettingsPageModel& model, ApplicationTemplate& tmpl)
    : m_model(model), m_tmpl(tmpl) {}

// Looks the id up in three steps: the view's addresses, the two runs of four WEP controls, then
// the single controls of the switch. An id that matches nowhere, such as a label's, gets a default
// ControlState. Fields a branch does not set also keep their defaults, so controls without an
// enabled flag in the view stay at ControlState's own value.
ControlState SettingsPageControls::state(int id) const {
    const SettingsPageModel::View v = m_model.view();
    ControlState s;
    const auto list = [&s](const std::vector<std::string>& items, int selection) {
        s.items = items;
        s.selection = selection;
    };
    // The view carries both forms of the codes, so showing or hiding them only picks another
    // string and leaves the model alone.
    const auto grid = [&s](const SettingsPageModel::GridField& field, bool plain) {
        s.text = plain ? field.plain : field.masked;
        s.enabled = field.enabled;
    };
    // The view says which ids are addresses, so this must come before the switch, which has no
    // case for them.
    const auto address = std::find_if(v.addresses.begin(), v.addresses.end(),
                                      [id](const auto& a) { return a.control == id; });
    if (address != v.addresses.end()) {
        s.text = addressText(address->octets);
        s.enabled = address->enabled;
        return s;
    }
    // The count of 4 matches .repeat = 4 of the key rows in the Security table; change them
    // together. The range test also keeps the index within 0 to 3: the id FirstKeyField + 2 reads
    // v.keys[2].
    if (within(id, FirstKeyField, 4)) {
        grid(v.keys[std::size_t(id - FirstKeyField)], m_showKeys);
        return s;
    }
    // At most one of the four radios is checked: with activeKey 1 it is FirstActiveKeyRadio + 1,
    // and a value outside 0 to 3 checks none. All four share one enabled flag.
    if (within(id, FirstActiveKeyRadio, 4)) {
        s.checked = v.activeKey == id - FirstActiveKeyRadio;
        s.enabled = v.activeKeyEnabled;
        return s;
    }
    switch (id) {
    case InterfaceList:
        list(v.interfaces, v.interfaceIndex);
        break;
    case SpeedList:
        list(v.speeds, v.speedIndex);
        break;
    case KeyLengthList:
        list(v.keyLengths, v.keyLengthIndex);
        s.enabled = v.keyLengthEnabled;
        break;
    case DhcpCheck:
        s.checked = v.dhcp;
        break;
    case EapCheck:
        s.checked = v.eap;
        break;
    case WepCheck:
        s.checked = v.wep;
        break;
    case WpaCheck:
        s.checked = v.wpa;
        break;
    case PortEdit:
        s.text = v.port;
        break;
    case SsidEdit:
        s.text = v.ssid;
        break;
    case IdleEdit:
        s.text = v.idle;
        break;
    case IdentityEdit:
        s.text = v.identity;
        s.enabled = v.identityEnabled;
        break;
    case PasswordEdit:
        s.text = v.password;
        s.enabled = v.passwordEnabled;
        break;
    case PassphraseField:
        grid(v.passphrase, m_showPassphrase);
        break;
    // The tick comes from the local flag while the enabling follows WEP, so switching WEP off
    // disables the box without clearing its tick.
    case ShowKeysCheck:
        s.checked = m_showKeys;
        s.enabled = v.wep;
        break;
    case ShowPassphraseCheck:
        s.checked = m_showPassphrase;
        s.enabled = v.passphrase.enabled;
        break;
    // The distance from the first radio is the value it stands for: 0 for disable and, as the ids
    // are consecutive, 1 for enable. The authentication radios below work the same way from
    // ShareKeyRadio.
    case BacklightDisableRadio:
    case BacklightEnableRadio:
        s.checked = v.backlight == id - BacklightDisableRadio;
        break;
    case ShareKeyRadio:
    case OpenSystemRadio:
        s.checked = v.authentication == id - ShareKeyRadio;
        break;
    default:
        break;
    }
    return s;
}

// Only the three lists react; any other id is ignored.
void SettingsPageControls::choose(int id, int index) {
    if (id == InterfaceList)
        m_model.chooseInterface(index);
    else if (id == SpeedList)
        m_model.chooseSpeed(index);
    else if (id == KeyLengthList)
        m_model.chooseKeyLength(index);
}

// Whatever is not listed goes to chooseRadio, so radios need no case here. A new check box does
// need one, or its click would be handled as a radio choice.
void SettingsPageControls::click(int id) {
    switch (id) {
    case DhcpCheck:
    case EapCheck:
    case WepCheck:
    case WpaCheck:
        m_model.clickCheckBox(id);
        break;
    // The show boxes flip only their local flag; the next state() call then returns the plain or
    // the masked text.
    case ShowKeysCheck:
        m_showKeys = !m_showKeys;
        break;
    case ShowPassphraseCheck:
        m_showPassphrase = !m_showPassphrase;
        break;
    // Both show flags keep their values through a reset.
    case SettingsResetButton:
        m_model.reset(m_tmpl);
        break;
    default:
        m_model.chooseRadio(id);
        break;
    }
}

// Returns the text the edit is to show. For the listed edits that is the model's answer, which may
// differ from what was typed; for every other id it is the typed text itself.
std::string SettingsPageControls::edit(int id, std::string_view text) {
    switch (id) {
    case PortEdit:
        return m_model.editPort(text);
    case IdleEdit:
        return m_model.editIdle(text);
    case SsidEdit:
        return m_model.editSsid(text);
    case IdentityEdit:
        return m_model.editIdentity(text);
    case PasswordEdit:
        return m_model.editPassword(text);
    default:
        break;
    }
    // Ids that reach this point are taken as address fields. Text that gives no octets leaves the
    // model as it was and is still returned unchanged, so a half-typed address is not disturbed.
    // Until it parses, state() goes on reporting the last stored octets.
    if (const auto octets = addressOctets(text)) m_model.setAddressOctets(id, *octets);
    return std::string(text);
}

// Only the passphrase and the four WEP keys are edited in a character grid; any other id yields
// nullopt without asking the model. Opening changes nothing: the result comes back through
// acceptGrid.
std::optional<CharacterGridModel> SettingsPageControls::openGrid(int id) const {
    if (id != PassphraseField && !within(id, FirstKeyField, 4)) return std::nullopt;
    return m_model.openGrid(id);
}

// The id must be one that openGrid accepted, since it is passed to the model as it is.
void SettingsPageControls::acceptGrid(int id, const CharacterGridModel& grid) {
    m_model.acceptGrid(id, grid);
}

} // namespace appgen
