// The PC keyboard on the pictured keypad, without a window system: which keyboard key presses
// which pictured key, the names the keys go by and the help that lists them. The desktop's
// key events and the web page's both come through these tables.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "simulator/keypad.h"

namespace appgen {

// The keyboard keys that are not characters and work the terminal.
enum class PcKey : std::uint8_t { Enter, Escape, Backspace, Up, Down, F2, F3, F4 };

struct PcKeyBinding {
    PcKey key;
    KeyCode code;          // None for F3, the scan key, which sends no key code
    std::string_view name; // as a key sequence reads: "Return", "Esc", "F2"
};

inline constexpr std::array<PcKeyBinding, 8> PcKeyBindings{{
    {PcKey::Enter, KeyCode::LeftEnter, "Return"},
    {PcKey::Escape, KeyCode::Esc, "Esc"},
    {PcKey::Backspace, KeyCode::Backspace, "Backspace"},
    {PcKey::Up, KeyCode::Up, "Up"},
    {PcKey::Down, KeyCode::Down, "Down"},
    {PcKey::F2, KeyCode::FnAlpha, "F2"},
    {PcKey::F3, KeyCode::None, "F3"},
    {PcKey::F4, KeyCode::Power, "F4"},
}};

[[nodiscard]] constexpr KeyCode keyForPcKey(PcKey key) {
    for (const PcKeyBinding& b : PcKeyBindings)
        if (b.key == key) return b.code;
    return KeyCode::None;
}

// The pictured key a typed character presses (by the character, so that the numeric keypad
// and every layout's shifted signs count); None for any other character.
[[nodiscard]] KeyCode keyForCharacter(char32_t ch);

// The key's name as its legend reads: "1 SP", "FN / ALPHA", "Power", "Enter".
[[nodiscard]] std::string_view pictureKeyName(KeyCode code);

// The keyboard key that presses the key, as a key sequence reads ("F2", "Return"); empty for
// none.
[[nodiscard]] std::string_view pcKeyName(KeyCode code);

// The keyboard help, one line "keyboard keys: pictured keys" each.
struct KeyboardHelpRow {
    std::string_view keyboard;
    std::string_view pictured;
};
inline constexpr std::array<KeyboardHelpRow, 11> KeyboardHelpRows{{
    {"1 to 9", "1 SP to 9 WXYZ"},
    {"0 and *", "0 / *"},
    {"- and +", "- +$"},
    {". % and #", "%# \xE2\x80\xA2"},
    {"Enter", "Enter"},
    {"Esc", "ESC"},
    {"Backspace", "BS"},
    {"Up and Down", "the arrows"},
    {"F2", "FN / ALPHA"},
    {"F3", "the scan key (the Scan input)"},
    {"F4", "Power (the menu)"},
}};

} // namespace appgen
