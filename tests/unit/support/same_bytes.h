// Byte-for-byte equality, for the records that mirror the file's layout and have no ==: a
// test that something stayed as it was compares every byte, reserved ones included.
#pragma once

#include <cstring>
#include <type_traits>

namespace appgen::test {

template <class T>
[[nodiscard]] bool sameBytes(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>, "only plain records compare as bytes");
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace appgen::test
