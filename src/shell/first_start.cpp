#include "shell/first_start.h"

#include <cstdio>
#include <system_error>

namespace appgen {

bool claimFirstStart(const std::filesystem::path& configDirectory) {
    if (configDirectory.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(configDirectory, ec);
    // "x": made only when nothing has the name, a link included.
    std::FILE* marker =
        std::fopen((configDirectory / FirstStartMarkerName).string().c_str(), "wbx");
    if (!marker) return false;
    std::fclose(marker);
    return true;
}

} // namespace appgen
