#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/shown_text.h"

namespace appgen {
namespace {

TEST(shown_text, shows_every_control_as_hex_and_keeps_the_rest) {
    struct Case {
        std::string_view text;
        TextBytes bytes;
        std::string_view shown;
    };
    constexpr auto Name = TextBytes::Utf8OrLatin1;
    constexpr auto Stored = TextBytes::Latin1;
    const Case cases[] = {
        {"plain.ATF", Name, "plain.ATF"},
        {"\x1b[2Jx", Name, "\\x1B[2Jx"},                  // ESC starts a sequence
        {"\x1b]0;title\x07", Name, "\\x1B]0;title\\x07"}, // OSC retitles the window
        {"a\xC2\x9Bm", Name, "a\\x9Bm"},                  // C1 CSI, decoded from UTF-8
        {"a\x9Bm", Name, "a\\x9Bm"},                      // C1 CSI, a byte that is no UTF-8
        {"a\x9Bm", Stored, "a\\x9Bm"},                    // C1 CSI in a template's text
        {"del\x7F", Name, "del\\x7F"},
        {"two\nlines\r", Name, "two\\x0Alines\\x0D"},
        {"caf\xC3\xA9", Name, "caf\xC3\xA9"}, // UTF-8 is kept
        {"caf\xE9", Name, "caf\xC3\xA9"},     // a byte that is no UTF-8: Latin-1
        {"caf\xE9", Stored, "caf\xC3\xA9"},
        {"caf\xC3\xA9", Stored, "caf\xC3\x83\xC2\xA9"}, // a template's bytes are Latin-1
        {"\xF0\x9F\x93\xA6 box", Name, "\xF0\x9F\x93\xA6 box"},
        {"\xC0\x80", Name, "\xC3\x80\\x80"}, // an over-long form is no UTF-8
        {"back\\x1B", Name, "back\\x1B"},    // a backslash is no control
        {std::string_view("nul\0!", 5), Name, "nul\\x00!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown));
        EXPECT_EQ(shownText(c.text, c.bytes), c.shown);
    }
}

TEST(shown_text, gives_well_formed_utf8_without_controls_for_any_byte) {
    std::string every;
    for (int b = 0; b < 256; ++b)
        every += char(b);
    for (const TextBytes bytes : {TextBytes::Utf8OrLatin1, TextBytes::Latin1}) {
        const std::string shown = shownText(every, bytes);
        EXPECT_EQ(shownText(shown, bytes == TextBytes::Latin1 ? TextBytes::Utf8OrLatin1 : bytes),
                  shown);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const auto u = static_cast<unsigned char>(shown[i]);
            EXPECT_TRUE(u >= 0x20 && u != 0x7F) << i;
            if (u == 0xC2) {
                EXPECT_GE(static_cast<unsigned char>(shown[i + 1]), 0xA0) << i;
            }
        }
    }
}

} // namespace
} // namespace appgen
