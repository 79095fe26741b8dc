#include "base/shown_text.h"

#include <cstdio>

#include "base/json.h"

namespace appgen {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text` (no over-long forms, no
// surrogates, nothing above U+10FFFF), or 0.
std::size_t utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    if (length == 0 || text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

bool isControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

} // namespace

std::string shownText(std::string_view text, TextBytes bytes) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length =
            bytes == TextBytes::Utf8OrLatin1 ? utf8SequenceLength(text.substr(i)) : 0;
        char32_t cp = static_cast<unsigned char>(text[i]);
        if (length == 0) {
            ++i;
        } else {
            cp = nextCodePoint(text, i);
        }
        if (isControl(cp)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", unsigned(cp));
            out += hex;
        } else {
            appendUtf8(out, cp);
        }
    }
    return out;
}

} // namespace appgen
