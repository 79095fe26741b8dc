// The first start's hint: how to open the menu of the frameless window, shown once per
// configuration folder. A marker file beside the preferences remembers it, so the
// preferences file keeps its format.
#pragma once

#include <filesystem>
#include <string_view>

namespace appgen {

inline constexpr std::string_view FirstStartMarkerName = "appgen-first-start";

// True once: when this call made the marker in `configDirectory` (and the folder if needed).
// The marker is made exclusively, so that of two programs started together one shows the
// hint; a folder that cannot take it gives false, as a hint every start would be in the way.
[[nodiscard]] bool claimFirstStart(const std::filesystem::path& configDirectory);

} // namespace appgen
