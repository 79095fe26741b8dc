/*
 * Finds the bytes of one menu or message text inside a template and reads the version number out
 * of a signature. A table id picks the stored block and a 0-based entry picks the field in it; an
 * entry past its table comes back as an empty span. The spans point into the caller's tables, so
 * writing through one changes the template itself.
 */
#include "template/application_template.h"

#include <algorithm>
#include <cctype>

namespace appgen {

namespace {

// The limit comes from the table's type, so each case of messageEntry is checked against its own
// size.
template <std::size_t E, std::size_t C>
std::span<char> entryOf(MessageTable<E, C>& table, std::size_t entry) {
    if (entry >= E) return {};
    return table.entries[entry].span();
}

} // namespace

std::span<char> messageEntry(MessageTables& t, MessageTableId id, std::size_t e) {
    auto& w = t.wireless;
    switch (id) {
    case MessageTableId::MainMenu:
        return entryOf(t.mainMenu, e);
    case MessageTableId::UtilityMenu:
        return entryOf(t.utilityMenu, e);
    case MessageTableId::TcpipMenu:
        // Entries 4 to 7 lie in a separate block: 5 becomes entry 1 of tcpipMenuLast, and 8
        // becomes 4, which entryOf turns into an empty span.
        return e < 4 ? entryOf(t.tcpipMenuFirst, e) : entryOf(t.tcpipMenuLast, e - 4);
    case MessageTableId::BacklightMenu:
        return entryOf(t.backlightMenu, e);
    case MessageTableId::BatteryInfo:
        return entryOf(t.batteryInfo, e);
    case MessageTableId::DownloadSpeedMenu:
        return entryOf(t.downloadSpeedMenu, e);
    case MessageTableId::ConnectingMessages:
        return entryOf(t.connectingMessages, e);
    case MessageTableId::ErrorMessages:
        return entryOf(t.errorMessages, e);
    case MessageTableId::MiscMessages:
        return entryOf(t.miscMessages, e);
    case MessageTableId::DownloadPortMenu:
        return entryOf(t.downloadPortMenu, e);
    case MessageTableId::TcpipSettings1Menu:
        return entryOf(w.tcpipSettings1Menu, e);
    case MessageTableId::SecurityMenu:
        return entryOf(w.securityMenu, e);
    case MessageTableId::AuthenticationMenu:
        return entryOf(w.authenticationMenu, e);
    case MessageTableId::EapMenu:
        return entryOf(w.eapMenu, e);
    case MessageTableId::EapTitle:
        return entryOf(w.eapTitle, e);
    case MessageTableId::WepMenu:
        return entryOf(w.wepMenu, e);
    case MessageTableId::WepTitle:
        return entryOf(w.wepTitle, e);
    case MessageTableId::WepKeyLengthMenu:
        return entryOf(w.wepKeyLengthMenu, e);
    case MessageTableId::WepDefaultKeyMenu:
        return entryOf(w.wepDefaultKeyMenu, e);
    case MessageTableId::WepKeyMenu:
        return entryOf(w.wepKeyMenu, e);
    case MessageTableId::WpaMenu:
        return entryOf(w.wpaMenu, e);
    case MessageTableId::WpaTitle:
        return entryOf(w.wpaTitle, e);
    case MessageTableId::SecurityMisc:
        return entryOf(w.securityMisc, e);
    case MessageTableId::IndicatorMessages:
        return entryOf(w.indicatorMessages, e);
    case MessageTableId::Count:
        break;
    }
    return {};
}

int formatVersion(std::string_view signature) {
    // The min keeps substr from throwing on a signature shorter than six characters; "K4xx" leaves
    // no digits and counts as 0.
    const std::string_view digits = signature.substr(std::min<std::size_t>(6, signature.size()), 3);
    std::size_t i = 0;
    while (i < digits.size() && std::isspace(static_cast<unsigned char>(digits[i])))
        ++i;
    bool negative = false;
    if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) negative = digits[i++] == '-';
    int value = 0;
    // At most three characters are read, so value cannot pass 999; "1x2" stops at the x and gives
    // 1.
    for (; i < digits.size() && std::isdigit(static_cast<unsigned char>(digits[i])); ++i)
        value = value * 10 + (digits[i] - '0');
    return negative ? -value : value;
}

std::span<const char> messageEntry(const MessageTables& t, MessageTableId id, std::size_t e) {
    // The cast only reaches the shared lookup, which writes nothing; the result becomes a span of
    // const char again.
    return messageEntry(const_cast<MessageTables&>(t), id, e);
}

} // namespace appgen
