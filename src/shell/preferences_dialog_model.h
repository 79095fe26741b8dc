// The rules of the Preferences dialog, apart from its widgets: the COM port correction, the
// language list, and what OK does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/session.h"

namespace appgen {

inline constexpr std::string_view DefaultLanguageItem = "Default <English>";

struct ComPortEdit {
    int value;
    std::string shown; // what the edit shows after the correction
};

// A typed COM port: not a number or below 1 gives 1, above 255 the previous value, and
// leading zeros go.
[[nodiscard]] ComPortEdit correctComPortText(std::string_view text, int previous);

// "Default <English>", then the language packs in the order found.
[[nodiscard]] std::vector<std::string> languageItems(const LanguageState& language);
// The item to select for `languageName`: its pack's position + 1, else 0.
[[nodiscard]] int languageSelection(const LanguageState& language, std::string_view languageName);

struct PreferencesChoice {
    DownloadVia downloadVia = DownloadVia::CradleIr;
    int comPort = 1;
    std::uint8_t baudIndex = 0;
    std::uint8_t autoPreload = 0;
    std::uint8_t alwaysOnTop = 0;
    int languageItem = 0;        // 0 the built-in texts
    std::string portDevice = {}; // chosen from the list: the COM number is mapped onto it
};

// The dialog's working values, from the preferences file as it is now; the language packs
// are looked for again, so that languageItems lists the packs there now. The pack in use
// stays loaded.
[[nodiscard]] PreferencesChoice currentChoice(Session& session);

// OK: stores the choice ("0" as the name of the built-in texts), writes the preferences file,
// maps the COM number onto the port chosen from the list (the link COMn in the configuration
// folder), loads the chosen pack (from the list currentChoice found) and
// reloads the default terminal texts. The caller then rebuilds the popup menu and restarts
// the terminal. False, with the reason in `error`, when the port could not be mapped.
bool applyPreferencesChoice(Session& session, const PreferencesChoice& choice,
                            std::string* error = nullptr);

} // namespace appgen
