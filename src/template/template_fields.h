// One field list per record, in storage order, for code that walks a record field by field
// (the JSON dump and build, the diff). A walker that handles every field cannot forget one.
#pragma once

#include <concepts>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "template/application_template.h"

namespace appgen {

// The fields that the terminal keeps in the template while an application runs on it, by the
// dump's names: each form's currentLine ("forms[N].currentLine") and the user menu's
// currentItem. Trying a design on the pictured terminal changes them, so reviews list them
// apart from the design's own changes.
[[nodiscard]] constexpr bool isSimulatorState(std::string_view path) {
    constexpr std::string_view Forms = "forms[";
    constexpr std::string_view Line = "].currentLine";
    if (path == "userMenu.currentItem") return true;
    return path.size() == Forms.size() + 1 + Line.size() && path.starts_with(Forms) &&
           path[Forms.size()] >= '0' && path[Forms.size()] <= '9' && path.ends_with(Line);
}

// A struct-of-arrays member: element i belongs to line i + 1 of a form, or to field i + 1 of a
// lookup record. The per-line members of a record follow one another in its field list.
template <class T, std::size_t N>
struct PerLine {
    T (&items)[N];
    static constexpr std::size_t Count = N;
};

template <class T, std::size_t N>
[[nodiscard]] constexpr PerLine<T, N> perLine(T (&items)[N]) {
    return {items};
}

// Bytes that no code reads, carried as read.
template <class B, std::size_t N>
struct ReservedBytes {
    B (&bytes)[N];
    static constexpr std::size_t Count = N;
};

template <class B, std::size_t N>
[[nodiscard]] constexpr ReservedBytes<B, N> reservedBytes(B (&bytes)[N]) {
    return {bytes};
}

// What kind of member a walker is handed.
template <class T>
inline constexpr bool IsText = false;
template <std::size_t N>
inline constexpr bool IsText<Text<N>> = true;

template <class T>
inline constexpr bool IsPerLine = false;
template <class T, std::size_t N>
inline constexpr bool IsPerLine<PerLine<T, N>> = true;

template <class T>
inline constexpr bool IsReserved = false;
template <class B, std::size_t N>
inline constexpr bool IsReserved<ReservedBytes<B, N>> = true;

template <class R, class T>
concept RecordOf = std::same_as<std::remove_const_t<R>, T>;

template <class T>
inline constexpr bool IsMessageTable = false;
template <std::size_t E, std::size_t C>
inline constexpr bool IsMessageTable<MessageTable<E, C>> = true;

// Each function calls field(name, member) for every member of the record (R: the record or
// the const record).

template <class R, class F>
requires RecordOf<R, ApplicationTemplate>
constexpr void forEachField(R& r, F&& field) {
    field("signature", r.signature);
    field("reservedWord", r.reservedWord);
    field("startFrom", r.startFrom);
    field("barcode", r.barcode);
    field("userMenu", r.userMenu);
    field("forms", r.forms);
    field("lookups", r.lookups);
    field("messages", r.messages);
    field("terminal", r.terminal);
    field("passDown", r.passDown);
}

// The named bit fields are listed by BarcodeFields; here the record is its bytes.
template <class R, class F>
requires RecordOf<R, BarcodeSettings>
constexpr void forEachField(R& r, F&& field) {
    field("bytes", r.bytes);
}

template <class R, class F>
requires RecordOf<R, UserMenu>
constexpr void forEachField(R& r, F&& field) {
    field("fontSize", r.fontSize);
    field("hasCaption", r.hasCaption);
    field("caption", r.caption);
    field("itemText", r.itemText);
    field("itemTarget", r.itemTarget);
    field("fieldDelimiter", r.fieldDelimiter);
    field("commTimeout", r.commTimeout);
    field("reserved", reservedBytes(r.reserved));
    field("itemCount", r.itemCount);
    field("currentItem", r.currentItem);
}

template <class R, class F>
requires RecordOf<R, FormRecord>
constexpr void forEachField(R& r, F&& field) {
    field("fontSize", r.fontSize);
    field("escTarget", r.escTarget);
    field("nextTarget", r.nextTarget);
    field("lookupFile", r.lookupFile);
    field("lookupLink", perLine(r.lookupLink));
    field("dataType", perLine(r.dataType));
    field("prompt", perLine(r.prompt));
    field("inputSource", perLine(r.inputSource));
    field("minLength", perLine(r.minLength));
    field("maxLength", perLine(r.maxLength));
    field("hasInitialValue", perLine(r.hasInitialValue));
    field("initialValue", perLine(r.initialValue));
    field("hasPrefix", perLine(r.hasPrefix));
    field("prefixCodes", perLine(r.prefixCodes));
    field("hasSuffix", perLine(r.hasSuffix));
    field("suffixCodes", perLine(r.suffixCodes));
    field("readPartial", perLine(r.readPartial));
    field("partialStart", perLine(r.partialStart));
    field("partialLength", perLine(r.partialLength));
    field("checkLeadCode", perLine(r.checkLeadCode));
    field("leadCode", perLine(r.leadCode));
    field("autoEnter", perLine(r.autoEnter));
    field("noMatchAction", r.noMatchAction);
    field("lastInputLine", r.lastInputLine);
    field("currentLine", r.currentLine);
}

template <class R, class F>
requires RecordOf<R, LookupRecord>
constexpr void forEachField(R& r, F&& field) {
    field("fieldCount", r.fieldCount);
    field("keyField", r.keyField);
    field("delimiter", r.delimiter);
    field("dateStamp", r.dateStamp);
    field("timeStamp", r.timeStamp);
    field("fieldLength", perLine(r.fieldLength));
    field("fieldType", perLine(r.fieldType));
    field("fieldName", perLine(r.fieldName));
    field("reserved", reservedBytes(r.reserved));
}

template <class R, class F>
requires IsMessageTable<std::remove_const_t<R>>
constexpr void forEachField(R& r, F&& field) {
    field("entries", r.entries);
}

template <class R, class F>
requires RecordOf<R, WirelessTexts>
constexpr void forEachField(R& r, F&& field) {
    field("tcpipSettings1Menu", r.tcpipSettings1Menu);
    field("securityMenu", r.securityMenu);
    field("authenticationMenu", r.authenticationMenu);
    field("eapMenu", r.eapMenu);
    field("eapTitle", r.eapTitle);
    field("wepMenu", r.wepMenu);
    field("wepTitle", r.wepTitle);
    field("wepKeyLengthMenu", r.wepKeyLengthMenu);
    field("wepDefaultKeyMenu", r.wepDefaultKeyMenu);
    field("wepKeyMenu", r.wepKeyMenu);
    field("wpaMenu", r.wpaMenu);
    field("wpaTitle", r.wpaTitle);
    field("securityMisc", r.securityMisc);
    field("indicatorMessages", r.indicatorMessages);
    field("reserved", reservedBytes(r.reserved));
}

// The storage blocks; the JSON form lists the tables by MessageTableInfos instead, with
// tcpipMenu as one table of eight.
template <class R, class F>
requires RecordOf<R, MessageTables>
constexpr void forEachField(R& r, F&& field) {
    field("mainMenu", r.mainMenu);
    field("utilityMenu", r.utilityMenu);
    field("tcpipMenuFirst", r.tcpipMenuFirst);
    field("backlightMenu", r.backlightMenu);
    field("batteryInfo", r.batteryInfo);
    field("downloadSpeedMenu", r.downloadSpeedMenu);
    field("connectingMessages", r.connectingMessages);
    field("errorMessages", r.errorMessages);
    field("miscMessages", r.miscMessages);
    field("downloadPortMenu", r.downloadPortMenu);
    field("tcpipMenuLast", r.tcpipMenuLast);
    field("wireless", r.wireless);
}

template <class R, class F>
requires RecordOf<R, TerminalSettings>
constexpr void forEachField(R& r, F&& field) {
    field("a", r.a);
    field("b", r.b);
}

template <class R, class F>
requires RecordOf<R, TerminalSettingsA>
constexpr void forEachField(R& r, F&& field) {
    field("downloadSpeed", r.downloadSpeed);
    field("backlight", r.backlight);
    field("backlightIdle", r.backlightIdle);
    field("downloadInterface", r.downloadInterface);
    field("reserved1", reservedBytes(r.reserved1));
    field("gs1FieldSeparatorReplacement", r.gs1FieldSeparatorReplacement);
    field("gs1FieldSeparator", r.gs1FieldSeparator);
    field("gs1AiMark", r.gs1AiMark);
    field("reserved2", reservedBytes(r.reserved2));
}

template <class R, class F>
requires RecordOf<R, TerminalSettingsB>
constexpr void forEachField(R& r, F&& field) {
    field("subnetMask", r.subnetMask);
    field("terminalIp", r.terminalIp);
    field("gateway", r.gateway);
    field("dnsServer", r.dnsServer);
    field("serverIp", r.serverIp);
    field("serverPort", r.serverPort);
    field("ssid", r.ssid);
    field("securityFlags", r.securityFlags);
    field("reserved1", r.reserved1);
    field("wepKeyLength", r.wepKeyLength);
    field("wepActiveKey", r.wepActiveKey);
    field("wepKeys", r.wepKeys);
    field("eapIdentity", r.eapIdentity);
    field("eapPassword", r.eapPassword);
    field("wpaPassphrase", r.wpaPassphrase);
    field("reserved2", reservedBytes(r.reserved2));
    field("dhcpEnabled", r.dhcpEnabled);
    field("reserved3", reservedBytes(r.reserved3));
}

template <class R, class F>
requires RecordOf<R, PassDownRecord>
constexpr void forEachField(R& r, F&& field) {
    field("passDownSend", r.passDownSend);
    field("passDownTarget", r.passDownTarget);
    field("passDownReceive", r.passDownReceive);
    field("reserved", reservedBytes(r.reserved));
}

// The name under which the dump and the diff group a record's per-line fields, one object per
// line (Field, a PerLine, only defers the check to records that have per-line fields).
template <class R, class Field>
constexpr std::string_view rowsKey() {
    if constexpr (std::is_same_v<R, FormRecord>)
        return "lines";
    else if constexpr (std::is_same_v<R, LookupRecord>)
        return "fields";
    else
        static_assert(sizeof(Field) == 0, "a record with per-line fields needs a key for them");
}

// Records that have a field list.
template <class R>
concept HasFieldList = requires(R& r) {
    forEachField(r, [](std::string_view, auto&&) {});
};

} // namespace appgen
