/*
 * Holds the decisions behind the Preferences dialog and works on the session it is given.
 * currentChoice refreshes the preferences and the pack list from disk, languageItems and
 * languageSelection turn that list into positions, and applyPreferencesChoice turns the chosen
 * position back into a name. The pack list must not change between filling the list and applying
 * the choice, or the position would name another pack.
 */
#include "shell/preferences_dialog_model.h"

#include <algorithm>

#include "download/serial_ports.h"

namespace appgen {

ComPortEdit correctComPortText(std::string_view text, int previous) {
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) return {1, "1"};
    long value = 0;
    for (const char c : text) {
        value = value * 10 + (c - '0');
        // Checking after each digit keeps the value small, so no length of input can overflow it:
        // "0300" runs 0, 3, 30, 300 and gives the previous port.
        if (value > 255) return {previous, std::to_string(previous)};
    }
    if (value < 1) return {1, "1"};
    return {static_cast<int>(value), std::to_string(value)};
}

std::vector<std::string> languageItems(const LanguageState& language) {
    std::vector<std::string> items{std::string(DefaultLanguageItem)};
    for (int i = 0; i < language.packList.count; ++i)
        items.emplace_back(language.packList.packs[std::size_t(i)].name.view());
    return items;
}

// The first pack with the name wins; position 0 belongs to the built-in texts, hence the + 1.
int languageSelection(const LanguageState& language, std::string_view languageName) {
    for (int i = 0; i < language.packList.count; ++i)
        if (language.packList.packs[std::size_t(i)].name.view() == languageName) return i + 1;
    return 0;
}

PreferencesChoice currentChoice(Session& session) {
    readPreferences(session.preferences, session.configDirectory);
    // A pack added or removed while the program runs shows in the list the next time.
    session.language.languagePackCount =
        enumerateLanguagePacks(session.language.packList, session.packDirectories());
    const Preferences& p = session.preferences;
    // The language item is left at 0; languageSelection finds it from the stored name.
    return {p.downloadVia, p.comPort, p.baudIndex, p.autoPreload, p.alwaysOnTop, 0};
}

bool applyPreferencesChoice(Session& session, const PreferencesChoice& choice, std::string* error) {
    Preferences& p = session.preferences;
    p.downloadVia = choice.downloadVia;
    p.comPort = choice.comPort;
    p.baudIndex = choice.baudIndex;
    p.autoPreload = choice.autoPreload;
    p.alwaysOnTop = choice.alwaysOnTop;
    const auto items = languageItems(session.language);
    const bool pack =
        choice.languageItem > 0 && choice.languageItem < static_cast<int>(items.size());
    // A position outside the list falls back to the built-in texts.
    p.languageName.assign(pack ? items[std::size_t(choice.languageItem)] : "0");
    writePreferences(p, session.configDirectory);
    std::string reason;
    const bool mapped = choice.portDevice.empty() || mapComPort(choice.comPort, choice.portDevice,
                                                                session.configDirectory, reason);
    if (error) *error = reason;
    session.language.languageActive = loadLanguagePack(session.language, p.languageName.view(),
                                                       session.language.languagePackCount);
    // Reloaded after the pack, because the texts come through the session's strings, which read
    // the language state.
    loadDefaultMessages(session.defaults, session.strings);
    return mapped;
}

} // namespace appgen
