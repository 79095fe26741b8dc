// The pictured keypad: the 20 keys with their hit ranges and the places their images are
// drawn, in window coordinates of the 210 x 464 terminal picture.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace appgen {

enum class KeyCode : std::uint8_t {
    None = 0,
    Key1 = 1,
    Key2,
    Key3,
    Key4,
    Key5,
    Key6,
    Key7,
    Key8,
    Key9,
    FnAlpha = 10,
    Key0 = 11,
    Power = 12,
    Minus = 13,
    Up = 14,
    Down = 15,
    Dot = 16,
    Esc = 17,
    Backspace = 18,
    LeftEnter = 19,
    RightEnter = 20,
    // Not a key: the editor's code for "the forms were changed, redraw".
    FormsChanged = 51,
};

struct KeyInfo {
    KeyCode code;
    std::string_view label;                   // what the key shows (UTF-8)
    int hitLeft, hitRight, hitTop, hitBottom; // inclusive
    int imageX, imageY, imageWidth, imageHeight;
};

inline constexpr std::array<KeyInfo, 20> Keys{{
    {KeyCode::Key1, "1 SP", 31, 76, 311, 335, 29, 309, 50, 28},
    {KeyCode::Key2, "2 ABC", 84, 128, 311, 335, 82, 309, 50, 28},
    {KeyCode::Key3, "3 DEF", 134, 179, 311, 335, 132, 309, 50, 28},
    {KeyCode::Key4, "4 GHI", 33, 77, 342, 366, 31, 339, 48, 29},
    {KeyCode::Key5, "5 JKL", 84, 128, 342, 366, 82, 339, 48, 29},
    {KeyCode::Key6, "6 MNO", 133, 177, 342, 366, 131, 339, 48, 29},
    {KeyCode::Key7, "7 PQRS", 36, 78, 373, 396, 34, 370, 46, 29},
    {KeyCode::Key8, "8 TUV", 85, 127, 373, 396, 83, 370, 46, 29},
    {KeyCode::Key9, "9 WXYZ", 133, 175, 373, 396, 131, 370, 46, 29},
    {KeyCode::FnAlpha, "FN / ALPHA", 40, 79, 404, 427, 37, 401, 44, 28},
    {KeyCode::Key0, "0 / *", 87, 126, 404, 427, 84, 401, 44, 28},
    {KeyCode::Power, "power", 132, 171, 404, 427, 129, 401, 44, 28},
    {KeyCode::Minus, "- +$", 28, 73, 283, 306, 27, 281, 48, 28},
    {KeyCode::Up, "up arrow", 82, 125, 254, 273, 80, 251, 52, 25},
    {KeyCode::Down, "down arrow", 82, 125, 284, 303, 80, 282, 52, 25},
    {KeyCode::Dot, "%# \xE2\x80\xA2", 137, 182, 283, 306, 136, 281, 48, 28},
    {KeyCode::Esc, "ESC", 26, 78, 245, 277, 24, 243, 52, 36},
    {KeyCode::Backspace, "BS", 137, 189, 245, 277, 135, 243, 52, 36},
    {KeyCode::LeftEnter, "left side key", 24, 65, 201, 236, 22, 200, 45, 39},
    {KeyCode::RightEnter, "right side key", 145, 187, 201, 236, 144, 200, 45, 39},
}};

[[nodiscard]] constexpr const KeyInfo& keyInfo(KeyCode code) {
    return Keys[static_cast<std::size_t>(code) - 1];
}

// The key under (x, y), tested band by band; KeyCode::None off the keys.
[[nodiscard]] KeyCode hitTestKey(int x, int y);

// The large scan key between the side keys. It sends no key code: a press opens the input
// of barcode data that the simulator reads as one scan.
struct HitRange {
    int left, right, top, bottom; // inclusive
};
inline constexpr HitRange ScanKeyHit{70, 140, 198, 240};
[[nodiscard]] constexpr bool hitTestScanKey(int x, int y) {
    return x >= ScanKeyHit.left && x <= ScanKeyHit.right && y >= ScanKeyHit.top &&
           y <= ScanKeyHit.bottom;
}

} // namespace appgen
