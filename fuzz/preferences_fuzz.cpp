// Any file content parses within the buffer, and what is parsed formats back into a text that
// fits the buffer, with every field ending in a carriage return.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    appgen::Preferences prefs;
    appgen::parsePreferences(prefs, content);
    if (prefs.recentCount < 0 || prefs.recentCount > appgen::MaxRecentFiles) std::abort();
    const std::string text = appgen::formatPreferences(prefs);
    if (text.size() > appgen::PreferencesBufferSize) std::abort();
    if (text.empty() || text.back() != '\r' || text.find('\0') != std::string::npos) std::abort();
    return 0;
}
