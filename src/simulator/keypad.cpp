#include "simulator/keypad.h"

#include <initializer_list>

namespace appgen {

namespace {

// The key of `keys` whose hit range holds x; None when x falls between them.
KeyCode keyAt(int x, std::initializer_list<KeyCode> keys) {
    for (const KeyCode code : keys) {
        const KeyInfo& key = keyInfo(code);
        if (x >= key.hitLeft && x <= key.hitRight) return code;
    }
    return KeyCode::None;
}

constexpr bool within(int v, int low, int high) {
    return v >= low && v <= high;
}

} // namespace

// Each band is a row of keys: the first band whose y range holds the point decides, and a
// point between the keys of that row is no key. The arrows are tested first, as a column
// cutting across the rows of ESC/BS and of the minus and dot keys, so the gap between the
// arrows is no key even where the row below would take it.
KeyCode hitTestKey(int x, int y) {
    if (within(y, 201, 236)) return keyAt(x, {KeyCode::LeftEnter, KeyCode::RightEnter});
    if (within(x, 82, 125) && within(y, 254, 303)) {
        if (y <= 273) return KeyCode::Up;
        if (y >= 284) return KeyCode::Down;
        return KeyCode::None;
    }
    if (within(y, 283, 306)) return keyAt(x, {KeyCode::Minus, KeyCode::Dot});
    if (within(y, 245, 277)) return keyAt(x, {KeyCode::Esc, KeyCode::Backspace});
    if (within(y, 311, 335)) return keyAt(x, {KeyCode::Key1, KeyCode::Key2, KeyCode::Key3});
    if (within(y, 342, 366)) return keyAt(x, {KeyCode::Key4, KeyCode::Key5, KeyCode::Key6});
    if (within(y, 373, 396)) return keyAt(x, {KeyCode::Key7, KeyCode::Key8, KeyCode::Key9});
    if (within(y, 404, 427)) return keyAt(x, {KeyCode::FnAlpha, KeyCode::Key0, KeyCode::Power});
    return KeyCode::None;
}

} // namespace appgen
