// Byte-wise building blocks of the fixed-layout records: texts, little-endian numbers and
// IPv4 addresses whose layout is the same on every host.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace appgen {

// Length of the zero-terminated text in a fixed field; a field without a zero is full.
[[nodiscard]] constexpr std::size_t textLength(std::span<const char> field) {
    const auto zero = std::find(field.begin(), field.end(), '\0');
    return static_cast<std::size_t>(zero - field.begin());
}

[[nodiscard]] constexpr std::string_view textView(std::span<const char> field) {
    return {field.data(), textLength(field)};
}

// Stores `text` cut to the field size minus one, then zero-fills the rest of the field.
constexpr void assignText(std::span<char> field, std::string_view text) {
    if (field.empty()) return;
    const std::size_t n = std::min(text.size(), field.size() - 1);
    std::copy_n(text.begin(), n, field.begin());
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(n), field.end(), '\0');
}

// Copies `text` and one zero byte into the field (cut to fit) and leaves the bytes behind
// that zero as they were, the way a plain string copy into a larger buffer does.
constexpr void copyText(std::span<char> field, std::string_view text) {
    if (field.empty()) return;
    const std::size_t n = std::min(text.size(), field.size() - 1);
    std::copy_n(text.begin(), n, field.begin());
    field[n] = '\0';
}

// A text of at most N - 1 single-byte characters and its terminating zero.
template <std::size_t N>
struct Text {
    static_assert(N >= 1);
    char bytes[N];

    static constexpr std::size_t Capacity = N;
    [[nodiscard]] constexpr std::size_t length() const { return textLength(bytes); }
    [[nodiscard]] constexpr std::string_view view() const { return textView(bytes); }
    [[nodiscard]] constexpr bool empty() const { return bytes[0] == '\0'; }
    constexpr void assign(std::string_view text) { assignText(bytes, text); }
    constexpr void clear() { std::fill(std::begin(bytes), std::end(bytes), '\0'); }
    [[nodiscard]] constexpr std::span<char> span() { return bytes; }
    [[nodiscard]] constexpr std::span<const char> span() const { return bytes; }
};

// A 16-bit number stored little-endian, whatever the host.
struct LeU16 {
    std::uint8_t b[2];
    [[nodiscard]] constexpr std::uint16_t get() const {
        return static_cast<std::uint16_t>(b[0] | b[1] << 8);
    }
    constexpr void set(std::uint16_t v) {
        b[0] = static_cast<std::uint8_t>(v);
        b[1] = static_cast<std::uint8_t>(v >> 8);
    }
};

// An IPv4 address held as a little-endian 32-bit number whose most significant byte is the
// first octet: 10.0.0.1 is stored as 01 00 00 0A.
struct Ipv4Address {
    std::uint8_t b[4];
    [[nodiscard]] constexpr std::uint32_t get() const {
        return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
               std::uint32_t{b[3]} << 24;
    }
    constexpr void set(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    // Octets in the order they are written, first octet first.
    [[nodiscard]] constexpr std::array<std::uint8_t, 4> octets() const {
        return {b[3], b[2], b[1], b[0]};
    }
    constexpr void setOctets(std::array<std::uint8_t, 4> o) {
        b[0] = o[3];
        b[1] = o[2];
        b[2] = o[1];
        b[3] = o[0];
    }
};

// The address as it is written, first octet first: "10.0.0.1".
[[nodiscard]] inline std::string dottedAddress(const Ipv4Address& a) {
    std::string s;
    for (const std::uint8_t octet : a.octets()) {
        if (!s.empty()) s += '.';
        s += std::to_string(octet);
    }
    return s;
}

static_assert(sizeof(Text<21>) == 21 && alignof(Text<21>) == 1);
static_assert(sizeof(LeU16) == 2 && alignof(LeU16) == 1);
static_assert(sizeof(Ipv4Address) == 4 && alignof(Ipv4Address) == 1);

} // namespace appgen
