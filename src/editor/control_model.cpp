/*
 * Turns four address octets into dotted decimal text and back, refusing text that is not exactly
 * that form.
 */
#include "editor/control_model.h"

#include <charconv>

namespace appgen {

std::string addressText(const std::array<std::uint8_t, 4>& octets) {
    std::string text;
    for (std::size_t i = 0; i < octets.size(); ++i) {
        if (i > 0) text += '.';
        text += std::to_string(octets[i]);
    }
    return text;
}

std::optional<std::array<std::uint8_t, 4>> addressOctets(std::string_view text) {
    std::array<std::uint8_t, 4> octets{};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (std::size_t i = 0; i < octets.size(); ++i) {
        if (i > 0) {
            if (at == end || *at != '.') return std::nullopt;
            ++at;
        }
        unsigned value = 0;
        const auto [next, error] = std::from_chars(at, end, value);
        // from_chars takes no sign or blank for an unsigned value. The digit limit counts leading
        // zeros too: "007" gives 7, but "0007" is refused although its value would fit.
        if (error != std::errc() || next == at || next - at > 3 || value > 255) return std::nullopt;
        octets[i] = static_cast<std::uint8_t>(value);
        at = next;
    }
    if (at != end) return std::nullopt;
    return octets;
}

} // namespace appgen
