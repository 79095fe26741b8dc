// How the pages and dialogs read a number typed or pasted into an edit.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace appgen {

// Leading blanks, then digits only, within 32 bits, as a dialog edit reads a number; anything
// else (also a number beyond 32 bits) is no number.
[[nodiscard]] constexpr std::optional<std::uint32_t> editNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i == text.size()) return std::nullopt;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
        if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace appgen
