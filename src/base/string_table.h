// The program's built-in texts, compiled in from resources/string_table.inc.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace appgen {

struct BuiltinString {
    std::uint16_t id;
    std::string_view text;
};

// All built-in texts, in ascending id order.
[[nodiscard]] std::span<const BuiltinString> builtinStrings();

// The built-in text of `id`; empty when the table has none.
[[nodiscard]] std::string_view builtinString(int id);

} // namespace appgen
