// The application template: every record is a plain struct of bytes whose layout is the
// byte layout of the template file and of the download image.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/bytes.h"
#include "template/barcode_settings.h"
#include "template/choices.h"

namespace appgen {

using LeadCode = std::array<std::uint8_t, 6>;

// A leading code as text: its bytes up to the first zero.
[[nodiscard]] inline std::string leadCodeText(const LeadCode& code) {
    // With no zero among the six bytes, find returns the end and the whole code is the text, so a
    // code of full length needs no terminator.
    return {code.begin(), std::find(code.begin(), code.end(), std::uint8_t{0})};
}

// A form: a header, then each per-line field as an array of eight (index i is line i + 1),
// then a trailer.
struct FormRecord {
    // The enumerations in these records must have a one-byte underlying type; a wider one would
    // shift the fields after it and fail the size and offset checks.
    FontSize fontSize;
    std::uint8_t escTarget;
    std::uint8_t nextTarget;
    LookupFileChoice lookupFile;
    std::uint8_t lookupLink[8];
    LineDataType dataType[8];
    Text<21> prompt[8];
    InputSource inputSource[8];
    std::uint8_t minLength[8];
    std::uint8_t maxLength[8];
    // The flag is stored apart from its text, as with the prefix and suffix below, so a record can
    // carry a text while the flag is 0. Copy both to keep a line as it was.
    std::uint8_t hasInitialValue[8];
    Text<10> initialValue[8];
    std::uint8_t hasPrefix[8];
    Text<10> prefixCodes[8];
    std::uint8_t hasSuffix[8];
    Text<10> suffixCodes[8];
    std::uint8_t readPartial[8];
    std::uint8_t partialStart[8];
    std::uint8_t partialLength[8];
    std::uint8_t checkLeadCode[8];
    LeadCode leadCode[8];
    std::uint8_t autoEnter[8];
    // The trailer is three single bytes for the whole form, not per line; they follow the last
    // array at 556 + 8 = 564 and end the record at 567.
    NoMatchAction noMatchAction;
    std::uint8_t lastInputLine;
    std::uint8_t currentLine; // the simulator's; stored with whatever value it holds
};
// The size alone would not notice two fields of equal width changing places, so each offset is
// pinned as well. A failure here means that existing template files would be read into the wrong
// fields.
static_assert(sizeof(FormRecord) == 567);
static_assert(offsetof(FormRecord, fontSize) == 0);
static_assert(offsetof(FormRecord, escTarget) == 1);
static_assert(offsetof(FormRecord, nextTarget) == 2);
static_assert(offsetof(FormRecord, lookupFile) == 3);
static_assert(offsetof(FormRecord, lookupLink) == 4);
static_assert(offsetof(FormRecord, dataType) == 12);
// Eight prompts of 21 bytes take 168, which puts inputSource at 20 + 168 = 188. The offsets that
// follow come about in the same way, with no padding between the arrays.
static_assert(offsetof(FormRecord, prompt) == 20);
static_assert(offsetof(FormRecord, inputSource) == 188);
static_assert(offsetof(FormRecord, minLength) == 196);
static_assert(offsetof(FormRecord, maxLength) == 204);
static_assert(offsetof(FormRecord, hasInitialValue) == 212);
static_assert(offsetof(FormRecord, initialValue) == 220);
static_assert(offsetof(FormRecord, hasPrefix) == 300);
static_assert(offsetof(FormRecord, prefixCodes) == 308);
static_assert(offsetof(FormRecord, hasSuffix) == 388);
static_assert(offsetof(FormRecord, suffixCodes) == 396);
static_assert(offsetof(FormRecord, readPartial) == 476);
static_assert(offsetof(FormRecord, partialStart) == 484);
static_assert(offsetof(FormRecord, partialLength) == 492);
static_assert(offsetof(FormRecord, checkLeadCode) == 500);
static_assert(offsetof(FormRecord, leadCode) == 508);
static_assert(offsetof(FormRecord, autoEnter) == 556);
static_assert(offsetof(FormRecord, noMatchAction) == 564);
static_assert(offsetof(FormRecord, lastInputLine) == 565);
static_assert(offsetof(FormRecord, currentLine) == 566);

// A fixed 32-byte record of which three bytes have a meaning here. The template holds five of them
// in a block of their own at its end, not inside the form records.
struct PassDownRecord {
    RecordAction passDownSend;
    std::uint8_t passDownTarget; // the receiving form 1 to 5, 0 for none
    std::uint8_t passDownReceive;
    // Fills the record up to 3 + 29 = 32 bytes. A new field has to be taken out of this array, or
    // the records after it move in the file.
    std::uint8_t reserved[29];
};
static_assert(sizeof(PassDownRecord) == 32);
static_assert(offsetof(PassDownRecord, passDownSend) == 0);
static_assert(offsetof(PassDownRecord, passDownTarget) == 1);
static_assert(offsetof(PassDownRecord, passDownReceive) == 2);
static_assert(offsetof(PassDownRecord, reserved) == 3);

// Describes one lookup file: five single bytes, then arrays with a place for each of up to eight
// fields, where one index is one field across fieldLength, fieldType and fieldName.
struct LookupRecord {
    std::uint8_t fieldCount;
    std::uint8_t keyField;
    std::uint8_t delimiter; // 0: fixed-length fields
    std::uint8_t dateStamp;
    std::uint8_t timeStamp;
    std::uint8_t fieldLength[8];
    LookupFieldType fieldType[8];
    Text<20> fieldName[8];
    std::uint8_t reserved[20];
};
// 5 single bytes, 8 lengths, 8 types, 8 names of 20 and 20 reserved bytes: 5 + 8 + 8 + 160 + 20 =
// 201.
static_assert(sizeof(LookupRecord) == 201);
static_assert(offsetof(LookupRecord, fieldCount) == 0);
static_assert(offsetof(LookupRecord, keyField) == 1);
static_assert(offsetof(LookupRecord, delimiter) == 2);
static_assert(offsetof(LookupRecord, dateStamp) == 3);
static_assert(offsetof(LookupRecord, timeStamp) == 4);
static_assert(offsetof(LookupRecord, fieldLength) == 5);
static_assert(offsetof(LookupRecord, fieldType) == 13);
static_assert(offsetof(LookupRecord, fieldName) == 21);
static_assert(offsetof(LookupRecord, reserved) == 181);

struct UserMenu {
    FontSize fontSize;
    std::uint8_t hasCaption;
    Text<21> caption;
    // All eight places are stored whatever itemCount says, and itemText and itemTarget share their
    // index, so reordering the items means moving both.
    Text<21> itemText[8];
    std::uint8_t itemTarget[8];
    FieldDelimiter fieldDelimiter;
    std::uint8_t commTimeout; // seconds, 1 to 99
    std::uint8_t reserved[18];
    // The count lies behind the reserved bytes, at 219, and not beside the items it counts; the
    // order of the members is the order in the file and must stay.
    std::uint8_t itemCount;
    std::uint8_t currentItem; // the simulator's; stored with whatever value it holds
};
static_assert(sizeof(UserMenu) == 221);
static_assert(offsetof(UserMenu, fontSize) == 0);
static_assert(offsetof(UserMenu, hasCaption) == 1);
static_assert(offsetof(UserMenu, caption) == 2);
static_assert(offsetof(UserMenu, itemText) == 23);
static_assert(offsetof(UserMenu, itemTarget) == 191);
static_assert(offsetof(UserMenu, fieldDelimiter) == 199);
static_assert(offsetof(UserMenu, commTimeout) == 200);
static_assert(offsetof(UserMenu, reserved) == 201);
static_assert(offsetof(UserMenu, itemCount) == 219);
static_assert(offsetof(UserMenu, currentItem) == 220);

struct TerminalSettingsA {
    TerminalDownloadSpeed downloadSpeed;
    std::uint8_t backlight;     // 1 disabled, 2 enabled
    // The byte is the character, not its value: '3' is stored as 0x33 and stands for 30 seconds,
    // so take '0' off before calculating with it.
    std::uint8_t backlightIdle; // an ASCII digit '1' to '9': tens of seconds
    TerminalDownloadInterface downloadInterface;
    std::uint8_t reserved1[31];
    std::uint8_t gs1FieldSeparatorReplacement;
    std::uint8_t gs1FieldSeparator[2];
    std::uint8_t gs1AiMark[2];
    // The named fields end at 40, and these 13 bytes bring the block to 53, where
    // TerminalSettingsB begins inside TerminalSettings.
    std::uint8_t reserved2[13];
};
static_assert(sizeof(TerminalSettingsA) == 53);
static_assert(offsetof(TerminalSettingsA, downloadSpeed) == 0);
static_assert(offsetof(TerminalSettingsA, backlight) == 1);
static_assert(offsetof(TerminalSettingsA, backlightIdle) == 2);
static_assert(offsetof(TerminalSettingsA, downloadInterface) == 3);
static_assert(offsetof(TerminalSettingsA, reserved1) == 4);
static_assert(offsetof(TerminalSettingsA, gs1FieldSeparatorReplacement) == 35);
static_assert(offsetof(TerminalSettingsA, gs1FieldSeparator) == 36);
static_assert(offsetof(TerminalSettingsA, gs1AiMark) == 38);
static_assert(offsetof(TerminalSettingsA, reserved2) == 40);

using WepKey = std::array<std::uint8_t, 14>;

// The network and wireless half of the settings, 320 bytes. The accessors at its end work on
// securityFlags in place and add no data, so the struct still matches the stored bytes.
struct TerminalSettingsB {
    Ipv4Address subnetMask;
    Ipv4Address terminalIp;
    Ipv4Address gateway;
    Ipv4Address dnsServer;
    Ipv4Address serverIp;
    // A plain std::uint16_t would give the struct an alignment of 2 and fail IsByteRecord; this
    // type keeps it at 1 and takes exactly the two bytes 20 and 21.
    LeU16 serverPort;
    Text<33> ssid;
    std::uint8_t securityFlags;
    std::uint8_t reserved1;
    std::uint8_t wepKeyLength; // 0: 64 bits (5 key bytes), 1: 128 bits (13 key bytes)
    std::uint8_t wepActiveKey; // 0 to 3
    // Each slot is 14 bytes whatever wepKeyLength says, so a 5-byte key leaves nine bytes over and
    // a 13-byte key leaves one. The slots start at 59 and end at 59 + 4 * 14 = 115.
    WepKey wepKeys[4];
    Text<33> eapIdentity;
    Text<33> eapPassword;
    std::array<std::uint8_t, 64> wpaPassphrase;
    std::uint8_t reserved2[34];
    std::uint8_t dhcpEnabled;
    std::uint8_t reserved3[40];

    // securityFlags: at most one of WPA, EAP and WEP is set; the unnamed bits are carried.
    static constexpr std::uint8_t WpaBit = 0x01;
    static constexpr std::uint8_t EapBit = 0x20;
    static constexpr std::uint8_t WepBit = 0x40;
    static constexpr std::uint8_t OpenSystemBit = 0x80;
    [[nodiscard]] constexpr bool wpaEnabled() const { return securityFlags & WpaBit; }
    [[nodiscard]] constexpr bool eapEnabled() const { return securityFlags & EapBit; }
    [[nodiscard]] constexpr bool wepEnabled() const { return securityFlags & WepBit; }
    [[nodiscard]] constexpr bool openSystem() const { return securityFlags & OpenSystemBit; }
    // Each setter changes its own bit and no other. Going from WEP to WPA therefore takes two
    // calls, setWepEnabled(false) and setWpaEnabled(true); with the second alone 0x40 becomes
    // 0x41, and both modes are set.
    constexpr void setWpaEnabled(bool on) { setSecurityBit(WpaBit, on); }
    constexpr void setEapEnabled(bool on) { setSecurityBit(EapBit, on); }
    constexpr void setWepEnabled(bool on) { setSecurityBit(WepBit, on); }
    constexpr void setOpenSystem(bool on) { setSecurityBit(OpenSystemBit, on); }

  private:
    // Being private does not disturb the layout: standard layout asks for one access level among
    // the data members, and this is a function.
    constexpr void setSecurityBit(std::uint8_t bit, bool on) {
        // The operands are promoted to int, hence the cast back to a byte. Clearing WepBit in 0xC2
        // gives 0x82: the open system bit and the unnamed bit 0x02 stay.
        securityFlags = static_cast<std::uint8_t>(on ? securityFlags | bit : securityFlags & ~bit);
    }
};
static_assert(sizeof(TerminalSettingsB) == 320);
static_assert(offsetof(TerminalSettingsB, subnetMask) == 0);
static_assert(offsetof(TerminalSettingsB, terminalIp) == 4);
static_assert(offsetof(TerminalSettingsB, gateway) == 8);
static_assert(offsetof(TerminalSettingsB, dnsServer) == 12);
static_assert(offsetof(TerminalSettingsB, serverIp) == 16);
static_assert(offsetof(TerminalSettingsB, serverPort) == 20);
static_assert(offsetof(TerminalSettingsB, ssid) == 22);
static_assert(offsetof(TerminalSettingsB, securityFlags) == 55);
static_assert(offsetof(TerminalSettingsB, reserved1) == 56);
static_assert(offsetof(TerminalSettingsB, wepKeyLength) == 57);
static_assert(offsetof(TerminalSettingsB, wepActiveKey) == 58);
static_assert(offsetof(TerminalSettingsB, wepKeys) == 59);
static_assert(offsetof(TerminalSettingsB, eapIdentity) == 115);
static_assert(offsetof(TerminalSettingsB, eapPassword) == 148);
static_assert(offsetof(TerminalSettingsB, wpaPassphrase) == 181);
static_assert(offsetof(TerminalSettingsB, reserved2) == 245);
static_assert(offsetof(TerminalSettingsB, dhcpEnabled) == 279);
static_assert(offsetof(TerminalSettingsB, reserved3) == 280);

struct TerminalSettings {
    TerminalSettingsA a;
    TerminalSettingsB b;
};
// 53 + 320 = 373: the two halves touch, since neither needs more than byte alignment.
static_assert(sizeof(TerminalSettings) == 373);

// A table of the terminal's own menu and message texts: a fixed number of entries of one
// capacity (16 or 21 bytes).
template <std::size_t Entries, std::size_t Capacity>
struct MessageTable {
    // The entries lie one after another at full capacity, so entry i starts at i * Capacity
    // however short the texts before it are.
    Text<Capacity> entries[Entries];
};

// The block of the fourteen wireless and indicator tables (entries of 21 bytes), then
// reserved bytes that are carried as read.
struct WirelessTexts {
    MessageTable<8, 21> tcpipSettings1Menu;
    MessageTable<8, 21> securityMenu;
    MessageTable<4, 21> authenticationMenu;
    MessageTable<4, 21> eapMenu;
    MessageTable<4, 21> eapTitle;
    MessageTable<4, 21> wepMenu;
    MessageTable<8, 21> wepTitle;
    MessageTable<4, 21> wepKeyLengthMenu;
    MessageTable<5, 21> wepDefaultKeyMenu;
    MessageTable<4, 21> wepKeyMenu;
    MessageTable<4, 21> wpaMenu;
    MessageTable<4, 21> wpaTitle;
    MessageTable<8, 21> securityMisc;
    MessageTable<8, 21> indicatorMessages;
    // The fourteen tables hold 77 entries, 77 * 21 = 1617 bytes, and 5000 - 1617 = 3383 remain. A
    // further table has to come out of this array: one of four entries takes 84 bytes and leaves
    // 3299.
    std::uint8_t reserved[3383];
};
static_assert(sizeof(WirelessTexts) == 5000);
static_assert(offsetof(WirelessTexts, tcpipSettings1Menu) == 0);
static_assert(offsetof(WirelessTexts, securityMenu) == 168);
static_assert(offsetof(WirelessTexts, authenticationMenu) == 336);
static_assert(offsetof(WirelessTexts, eapMenu) == 420);
static_assert(offsetof(WirelessTexts, eapTitle) == 504);
static_assert(offsetof(WirelessTexts, wepMenu) == 588);
static_assert(offsetof(WirelessTexts, wepTitle) == 672);
static_assert(offsetof(WirelessTexts, wepKeyLengthMenu) == 840);
static_assert(offsetof(WirelessTexts, wepDefaultKeyMenu) == 924);
static_assert(offsetof(WirelessTexts, wepKeyMenu) == 1029);
static_assert(offsetof(WirelessTexts, wpaMenu) == 1113);
static_assert(offsetof(WirelessTexts, wpaTitle) == 1197);
static_assert(offsetof(WirelessTexts, securityMisc) == 1281);
static_assert(offsetof(WirelessTexts, indicatorMessages) == 1449);
static_assert(offsetof(WirelessTexts, reserved) == 1617);

// The 24 tables in the blocks they are stored in: the first ten tables lie one after another
// (with only entries 1 to 4 of tcpipMenu), entries 5 to 8 of tcpipMenu are a block of their
// own, and the last fourteen tables fill the 5000-byte block.
struct MessageTables {
    MessageTable<2, 16> mainMenu;
    MessageTable<8, 21> utilityMenu;
    // Only half of the menu: this block ends at 264 and the other half starts at 1045. Running on
    // past entry 3 would land in backlightMenu, so go through messageEntry, which joins the
    // halves.
    MessageTable<4, 16> tcpipMenuFirst;
    MessageTable<4, 21> backlightMenu;
    MessageTable<4, 16> batteryInfo;
    MessageTable<5, 21> downloadSpeedMenu;
    MessageTable<4, 16> connectingMessages;
    MessageTable<8, 21> errorMessages;
    MessageTable<8, 16> miscMessages;
    MessageTable<8, 21> downloadPortMenu;
    MessageTable<4, 16> tcpipMenuLast;
    WirelessTexts wireless;
};
// The eleven blocks before the wireless one add up to 1045 + 64 = 1109 bytes.
static_assert(sizeof(MessageTables) == 1109 + 5000);
static_assert(offsetof(MessageTables, mainMenu) == 0);
static_assert(offsetof(MessageTables, utilityMenu) == 32);
static_assert(offsetof(MessageTables, tcpipMenuFirst) == 200);
static_assert(offsetof(MessageTables, backlightMenu) == 264);
static_assert(offsetof(MessageTables, batteryInfo) == 348);
static_assert(offsetof(MessageTables, downloadSpeedMenu) == 412);
static_assert(offsetof(MessageTables, connectingMessages) == 517);
static_assert(offsetof(MessageTables, errorMessages) == 581);
static_assert(offsetof(MessageTables, miscMessages) == 749);
static_assert(offsetof(MessageTables, downloadPortMenu) == 877);
static_assert(offsetof(MessageTables, tcpipMenuLast) == 1045);
static_assert(offsetof(MessageTables, wireless) == 1109);

// The 24 tables in their order of use (the Startup page's groups, the download image).
enum class MessageTableId : std::uint8_t {
    // The values are positions in MessageTableInfos, so the order here and the order of the rows
    // must agree. A new table goes before Count and needs a row there and a case in messageEntry.
    MainMenu,
    UtilityMenu,
    TcpipMenu,
    BacklightMenu,
    BatteryInfo,
    DownloadSpeedMenu,
    ConnectingMessages,
    ErrorMessages,
    MiscMessages,
    DownloadPortMenu,
    TcpipSettings1Menu,
    SecurityMenu,
    AuthenticationMenu,
    EapMenu,
    EapTitle,
    WepMenu,
    WepTitle,
    WepKeyLengthMenu,
    WepDefaultKeyMenu,
    WepKeyMenu,
    WpaMenu,
    WpaTitle,
    SecurityMisc,
    IndicatorMessages,
    Count
};
inline constexpr std::size_t MessageTableCount = std::size_t(MessageTableId::Count);

// What a caller needs to walk a table without knowing its type. The entries and capacity must
// equal the template arguments of the stored table; for tcpipMenu the entries are those of both
// halves, 4 + 4 = 8.
struct MessageTableInfo {
    std::string_view name;
    StringId label;
    std::uint8_t entries;
    std::uint8_t capacity;
    // Lower than the capacity in every row: 16 for the fields of 21 bytes, and 12 for those of 16
    // except in tcpipMenu, which takes 15.
    std::uint8_t loadLimit; // the longest default text the table takes
    // Ids run past 255, hence the wider type. They do not follow the order of the tables
    // (wepKeyLengthMenu has 1126, before eapMenu's 1131), so an id cannot be worked out from a
    // table's position.
    std::uint16_t firstTextId;
};

// Rows are found by position alone; the name in a row is not compared with the id, so a row out of
// place gives its neighbour's limits and texts.
inline constexpr std::array<MessageTableInfo, MessageTableCount> MessageTableInfos{{
    {"mainMenu", StringId{941}, 2, 16, 12, 631},
    {"utilityMenu", StringId{942}, 8, 21, 16, 641},
    {"tcpipMenu", StringId{943}, 8, 16, 15, 661},
    {"backlightMenu", StringId{944}, 4, 21, 16, 671},
    {"batteryInfo", StringId{945}, 4, 16, 12, 681},
    {"downloadSpeedMenu", StringId{946}, 5, 21, 16, 691},
    {"connectingMessages", StringId{947}, 4, 16, 12, 701},
    {"errorMessages", StringId{948}, 8, 21, 16, 711},
    {"miscMessages", StringId{949}, 8, 16, 12, 731},
    {"downloadPortMenu", StringId{950}, 8, 21, 16, 781},
    {"tcpipSettings1Menu", StringId{951}, 8, 21, 16, 1101},
    {"securityMenu", StringId{952}, 8, 21, 16, 1111},
    {"authenticationMenu", StringId{953}, 4, 21, 16, 1121},
    {"eapMenu", StringId{954}, 4, 21, 16, 1131},
    {"eapTitle", StringId{955}, 4, 21, 16, 1171},
    {"wepMenu", StringId{956}, 4, 21, 16, 1136},
    {"wepTitle", StringId{957}, 8, 21, 16, 1151},
    {"wepKeyLengthMenu", StringId{958}, 4, 21, 16, 1126},
    {"wepDefaultKeyMenu", StringId{959}, 5, 21, 16, 1161},
    {"wepKeyMenu", StringId{960}, 4, 21, 16, 1146},
    {"wpaMenu", StringId{1731}, 4, 21, 16, 1141},
    {"wpaTitle", StringId{1732}, 4, 21, 16, 1176},
    {"securityMisc", StringId{1733}, 8, 21, 16, 1181},
    {"indicatorMessages", StringId{1734}, 8, 21, 16, 1191},
}};

// The id must name a table: operator[] does not check its index, and Count is one past the last
// row.
[[nodiscard]] constexpr const MessageTableInfo& tableInfo(MessageTableId id) {
    return MessageTableInfos[std::size_t(id)];
}

// Entry `entry` (0-based) of a table, as the whole field of its capacity.
[[nodiscard]] std::span<char> messageEntry(MessageTables& tables, MessageTableId id,
                                           std::size_t entry);
// The read-only form for a const template, with the same result for an entry or id out of range:
// an empty span.
[[nodiscard]] std::span<const char> messageEntry(const MessageTables& tables, MessageTableId id,
                                                 std::size_t entry);

// Blocks in the order of the template file; the file's offsets are those of the blocks.
struct ApplicationTemplate {
    // Nine characters in a field of ten bytes; formatVersion reads the version from characters 6
    // to 8, so "K4xxRF132" gives 132.
    Text<10> signature;           // "K4xxRF132": the last three characters are the version
    std::uint8_t reservedWord[2]; // carried as read
    std::uint8_t startFrom;       // 0 form 1, any other value the user menu
    BarcodeSettings barcode;
    UserMenu userMenu;
    // The blocks before the forms take 10 + 2 + 1 + 24 + 221 = 258 bytes, so form i (0-based)
    // starts at 258 + 567 * i; the third form is at 1392.
    FormRecord forms[5];
    LookupRecord lookups[3];
    // Starts at 3093 + 3 * 201 = 3696 and takes 6109 bytes, which puts the terminal settings at
    // 9805.
    MessageTables messages;
    TerminalSettings terminal;
    PassDownRecord passDown[5];
};

inline constexpr std::string_view CurrentSignature = "K4xxRF132";

// The format version in characters 6 to 8 of a signature, read as the C library reads a
// decimal number; a text that is no number counts as 0.
[[nodiscard]] int formatVersion(std::string_view signature);

// The three conditions let a record be copied to and from file bytes as it is: trivially copyable
// permits a bytewise copy, an alignment of 1 lets it lie at any offset without padding, and
// standard layout keeps offsetof well defined. One plain int member would raise the alignment and
// fail the test.
template <class T>
inline constexpr bool IsByteRecord = std::is_trivially_copyable_v<T> &&
                                     alignof(T) == 1 && std::is_standard_layout_v<T>;
// A new record type that is stored in the file belongs in this list.
static_assert(IsByteRecord<FormRecord> && IsByteRecord<PassDownRecord> &&
              IsByteRecord<LookupRecord> && IsByteRecord<UserMenu> &&
              IsByteRecord<BarcodeSettings> && IsByteRecord<TerminalSettings> &&
              IsByteRecord<MessageTables> && IsByteRecord<ApplicationTemplate>);
// The terms follow the order of the blocks and add up to 10338 bytes. BarcodeSettings enters as
// 24, so a change of its size in its own header shows up here too.
static_assert(sizeof(ApplicationTemplate) ==
              10 + 2 + 1 + 24 + 221 + 5 * 567 + 3 * 201 + 1109 + 5000 + 53 + 320 + 5 * 32);

} // namespace appgen
