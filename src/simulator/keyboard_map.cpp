/*
 * Translates between characters, pictured keys and the names used for keys, keeping no state. The
 * digits 1 to 9 rely on KeyCode values equal to the digit; the other keys go through switches and
 * the tables in the headers.
 */
#include "simulator/keyboard_map.h"

namespace appgen {

KeyCode keyForCharacter(char32_t ch) {
    // '7' gives 7, which is Key7. '0' stays out of the range because its 0 would mean None, while
    // Key0 is 11.
    if (ch >= U'1' && ch <= U'9') return static_cast<KeyCode>(ch - U'0');
    switch (ch) {
    case U'0':
    case U'*':
        return KeyCode::Key0;
    case U'-':
    case U'+':
        return KeyCode::Minus;
    case U'.':
    case U'%':
    case U'#':
        return KeyCode::Dot;
    default:
        return KeyCode::None;
    }
}

std::string_view pictureKeyName(KeyCode code) {
    switch (code) {
    case KeyCode::Minus:
        return "- +$";
    case KeyCode::Power:
        return "Power";
    case KeyCode::Up:
        return "Up";
    case KeyCode::Down:
        return "Down";
    case KeyCode::LeftEnter:
    case KeyCode::RightEnter:
        return "Enter";
    // Neither code has an entry in Keys, which keyInfo indexes with code - 1 unchecked.
    case KeyCode::None:
    case KeyCode::FormsChanged:
        return {};
    default:
        return keyInfo(code).label;
    }
}

std::string_view pcKeyName(KeyCode code) {
    static constexpr std::array<std::string_view, 9> Digits{"1", "2", "3", "4", "5",
                                                            "6", "7", "8", "9"};
    const auto n = static_cast<int>(code);
    if (n >= 1 && n <= 9) return Digits[static_cast<std::size_t>(n - 1)];
    switch (code) {
    case KeyCode::Key0:
        return "0";
    case KeyCode::Minus:
        return "-";
    case KeyCode::Dot:
        return ".";
    // PcKeyBindings ties Return to LeftEnter only, so the right key is named here.
    case KeyCode::RightEnter:
        return "Return";
    default:
        break;
    }
    for (const PcKeyBinding& b : PcKeyBindings)
        if (b.code == code && code != KeyCode::None) return b.name;
    return {};
}

} // namespace appgen
