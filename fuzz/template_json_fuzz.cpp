// Any text builds a template or fails with a one-line error; what builds dumps and builds
// back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "template/template_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    appgen::ApplicationTemplate built{};
    std::string error;
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    if (appgen::templateFromJson(json, built, error)) {
        const std::string again = appgen::templateToJson(built);
        appgen::ApplicationTemplate rebuilt{};
        if (!appgen::templateFromJson(again, rebuilt, error) ||
            std::memcmp(&built, &rebuilt, sizeof built) != 0)
            std::abort();
        if (appgen::templateToJson(rebuilt) != again) std::abort();
    } else if (error.empty() || error.find('\n') != std::string::npos) {
        std::abort();
    }
    return 0;
}
