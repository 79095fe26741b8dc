// Any pack content parses without reading or writing outside the content and the table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "base/language_pack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Allocated once and kept between inputs without a reset here, so each pack is parsed into the
    // table that earlier inputs have used.
    static auto table = std::make_unique<appgen::LanguageTable>();
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    appgen::parseLanguagePack(*table, content);
    // A zero in the last byte means that even a text filling its entry ends inside it.
    for (const auto& entry : table->entries)
        if (entry.bytes[appgen::PackTextCapacity - 1] != '\0') std::abort();
    const auto name = appgen::packNameOf(content);
    if (name.size() > appgen::PackNameLimit || name.find('\r') != std::string_view::npos)
        std::abort();
    return 0;
}
