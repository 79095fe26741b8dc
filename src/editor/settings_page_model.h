// The Settings page: the terminal's download interface and speed, backlight, TCP/IP and
// wireless security. Pending changes live in the model until the sheet's OK; Reset writes
// the defaults into the template at once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/language_pack.h"
#include "editor/character_grid_model.h"
#include "editor/page_description.h"
#include "template/application_template.h"

namespace appgen {

// The tab has no pack id: it is titled this in every language.
inline constexpr std::string_view SettingsPageTitle = "Settings";

inline constexpr int InterfaceList = 1013;
inline constexpr int SpeedList = 1014;
inline constexpr int KeyLengthList = 1015;
inline constexpr int DhcpCheck = 1016;
inline constexpr int EapCheck = 1017;
inline constexpr int WepCheck = 1018;
inline constexpr int WpaCheck = 1019;
inline constexpr int SubnetMaskAddress = 1020;
inline constexpr int GatewayAddress = 1021;
inline constexpr int DnsServerAddress = 1042;
inline constexpr int TerminalIpAddress = 1022;
inline constexpr int ServerIpAddress = 1023;
inline constexpr int IdleEdit = 1024;
inline constexpr int PortEdit = 1025;
inline constexpr int SsidEdit = 1026;
inline constexpr int FirstKeyField = 1027; // to 1030
inline constexpr int IdentityEdit = 1031;
inline constexpr int PasswordEdit = 1032;
inline constexpr int PassphraseField = 1033;
inline constexpr int BacklightDisableRadio = 1034;
inline constexpr int BacklightEnableRadio = 1035;
inline constexpr int FirstActiveKeyRadio = 1036; // to 1039
inline constexpr int ShareKeyRadio = 1040;
inline constexpr int OpenSystemRadio = 1041;
inline constexpr int DownloadMethodGroup = 1043;
inline constexpr int InterfaceLabel = 1044;
inline constexpr int SpeedLabel = 1045;
inline constexpr int BacklightGroup = 1046;
inline constexpr int IdleLabel = 1047;
inline constexpr int IdleUnitLabel = 1048;
inline constexpr int IpGroup = 1049;
inline constexpr int SubnetMaskLabel = 1050;
inline constexpr int GatewayLabel = 1051;
inline constexpr int DnsServerLabel = 1052;
inline constexpr int TerminalIpLabel = 1053;
inline constexpr int ServerIpLabel = 1054;
inline constexpr int PortLabel = 1055;
inline constexpr int SsidLabel = 1056;
inline constexpr int SecurityGroup = 1057;
inline constexpr int IdentityLabel = 1058;
inline constexpr int PasswordLabel = 1059;
inline constexpr int KeyLengthLabel = 1060;
inline constexpr int FirstKeyLabel = 1061; // to 1064
inline constexpr int ActiveKeyHeading = 1065;
inline constexpr int PassphraseLabel = 1066;
inline constexpr int AuthenticationLabel = 1012;
inline constexpr int SettingsResetButton = 599;

inline constexpr std::size_t PortLimit = 5;
inline constexpr std::size_t IdleLimit = 1;
inline constexpr std::size_t SettingsTextLimit = 32; // SSID, identity, password

inline constexpr auto SettingsPageLabels = std::to_array<PackLabel>({
    {DownloadMethodGroup, 1451, "Download Method"},
    {InterfaceLabel, 1452, "Interface :"},
    {SpeedLabel, 1453, "Baud Rate :"},
    {listItemControl(InterfaceList, 0), 1454, "Cradle-IR"},
    {listItemControl(InterfaceList, 1), 1455, "IrDA"},
    {listItemControl(SpeedList, 0), 1457, "115200 bps"},
    {listItemControl(SpeedList, 1), 1458, "57600 bps"},
    {listItemControl(SpeedList, 2), 1459, "38400 bps"},
    {listItemControl(SpeedList, 3), 1460, "19200 bps"},
    {listItemControl(SpeedList, 4), 1461, "9600 bps"},
    {BacklightGroup, 1471, "Backlight"},
    {BacklightDisableRadio, 1472, "Disable"},
    {BacklightEnableRadio, 1473, "Enable"},
    {IdleLabel, 1474, "Turn backlight off if idle for "},
    {IdleUnitLabel, 1475, "(1~9) x 10sec."},
    {IpGroup, 1481, "IP"},
    {SubnetMaskLabel, 1482, "Subnet Mask :"},
    {GatewayLabel, 1483, "Gateway :"},
    {DnsServerLabel, 1484, "DNS Server :"},
    {TerminalIpLabel, 1485, "Terminal IP :"},
    {ServerIpLabel, 1486, "Server IP :"},
    {PortLabel, 1487, "Server Port :"},
    {SsidLabel, 1488, "SSID :"},
    {DhcpCheck, 1489, "Enable DHCP"},
    {SecurityGroup, 1501, "Security"},
    {EapCheck, 1502, "EAP"},
    {IdentityLabel, 1503, "Identity :"},
    {PasswordLabel, 1504, "Password :"},
    {ShareKeyRadio, 1505, "Share Key"},
    {OpenSystemRadio, 1506, "Open System"},
    {WepCheck, 1507, "WEP"},
    {KeyLengthLabel, 1508, "Key Length :"},
    {FirstKeyLabel + 0, 1509, "Key 1:"},
    {FirstKeyLabel + 1, 1510, "Key 2:"},
    {FirstKeyLabel + 2, 1511, "Key 3:"},
    {FirstKeyLabel + 3, 1512, "Key 4:"},
    {ActiveKeyHeading, 1513, "Active"},
    {WpaCheck, 1514, "WPA"},
    {PassphraseLabel, 1515, "Passphrase :"},
    {listItemControl(KeyLengthList, 0), 1516, "64 bits(5 bytes)"},
    {listItemControl(KeyLengthList, 1), 1517, "128 bits(13 bytes)"},
    {AuthenticationLabel, 1518, "Authentication :"},
    {SettingsResetButton, 811, "Reset"},
});

class SettingsPageModel {
  public:
    // Page creation: fills the lists and shows the template's settings; the drafts take the
    // template's keys and passphrase.
    SettingsPageModel(const ApplicationTemplate& tmpl, const LanguageState& language);

    struct Address {
        int control;
        std::uint32_t value;                // the first octet in the most significant byte
        std::array<std::uint8_t, 4> octets; // first octet first
        bool enabled;
    };
    // A key or the passphrase: the UI shows `plain` or `masked` as it decides.
    struct GridField {
        int control;
        std::string plain;
        std::string masked;
        bool enabled;
    };
    struct View {
        std::vector<std::string> interfaces;
        int interfaceIndex; // -1 when the stored value has no item
        std::vector<std::string> speeds;
        int speedIndex;
        std::vector<std::string> keyLengths;
        int keyLengthIndex;
        bool keyLengthEnabled;
        bool dhcp, eap, wep, wpa;
        std::array<Address, 5> addresses; // 1020, 1021, 1042, 1022, 1023
        std::string port;
        std::string ssid;
        int backlight; // 0 Disable, 1 Enable, -1 none selected
        std::string idle;
        int authentication; // 0 Share Key, 1 Open System
        std::string identity;
        std::string password;
        bool identityEnabled;
        bool passwordEnabled;
        std::array<GridField, 4> keys;
        int activeKey; // 0 to 3, -1 none selected
        bool activeKeyEnabled;
        GridField passphrase;
        int keyLength; // 5 or 13 codes
    };
    [[nodiscard]] View view() const;

    void chooseInterface(int index);
    void chooseSpeed(int index);
    // Shows the keys with the new length; the key bytes are not changed.
    void chooseKeyLength(int index);

    // 1016 toggles DHCP. EAP, WEP and WPA (1017-1019) exclude each other: the clicked box
    // toggles, then the first other one that is ticked (in that order) is unticked.
    void clickCheckBox(int control);

    void setAddress(int control, std::uint32_t value);
    void setAddressOctets(int control, std::array<std::uint8_t, 4> octets);

    // Each returns the text the edit must show: the port above 65535 becomes "65535", the
    // idle time "0" becomes "1"; texts are cut to the edits' limits.
    std::string editPort(std::string_view text);
    std::string editIdle(std::string_view text);
    std::string editSsid(std::string_view text);
    std::string editIdentity(std::string_view text);
    std::string editPassword(std::string_view text);

    // Backlight 1034-1035, active key 1036-1039, authentication 1040-1041.
    void chooseRadio(int control);

    // The keys (1027-1030, capacity = the key length) and the passphrase (1033, capacity 64)
    // are composed only through the character grid.
    [[nodiscard]] CharacterGridModel openGrid(int control) const;
    void acceptGrid(int control, const CharacterGridModel& grid);

    // Reset: the defaults into the template at once (this also clears the GS1 codes that
    // live in the same record), then the page shows them.
    void reset(ApplicationTemplate& tmpl);

    // The sheet's OK.
    void applySettingsPage(ApplicationTemplate& tmpl) const;

  private:
    void show(const ApplicationTemplate& tmpl);
    [[nodiscard]] std::string label(int control) const;
    [[nodiscard]] Address address(int control, std::size_t slot, bool enabled) const;

    const LanguageState* m_language; // a pointer, so that undo can assign a whole model
    std::array<WepKey, 4> m_keyDrafts{};
    std::array<std::uint8_t, 64> m_passphraseDraft{};
    int m_interface = -1;
    int m_speed = -1;
    int m_keyLength = -1;
    bool m_dhcp = false;
    bool m_eap = false;
    bool m_wep = false;
    bool m_wpa = false;
    std::array<std::uint32_t, 5> m_addresses{}; // in the order of View::addresses
    std::string m_port;
    std::string m_ssid;
    int m_backlight = -1;
    std::string m_idle;
    int m_authentication = -1;
    std::string m_identity;
    std::string m_password;
    int m_activeKey = -1;
};

} // namespace appgen
