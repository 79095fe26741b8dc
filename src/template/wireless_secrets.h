// The wireless secrets as the terminal reads them: which WEP key is active, how many of its
// bytes count, and whether a password, passphrase or key is set. The design check, the report
// and the comparison of templates all decide by these, so they never disagree.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "template/application_template.h"

namespace appgen {

inline constexpr int WepKeyCount = 4;

// The active WEP key, 0 to 3; nothing when the stored code names none of the four keys.
[[nodiscard]] constexpr std::optional<int> wepActiveKey(const TerminalSettingsB& b) {
    if (b.wepActiveKey >= WepKeyCount) return std::nullopt;
    return int{b.wepActiveKey};
}

// The key bytes the terminal uses: 5 for 64-bit keys (code 0), 13 for 128-bit ones.
[[nodiscard]] constexpr std::size_t wepKeyBytes(const TerminalSettingsB& b) {
    return b.wepKeyLength == 0 ? 5 : 13;
}

enum class SecretState {
    NotSet,      // every byte is 0
    Set,         // the secret has content
    OnlyLeftover // no content, but bytes stay stored behind its end (and are downloaded)
};

// A text secret (the EAP password, the WPA passphrase) ends at its first zero byte.
template <class Byte>
[[nodiscard]] constexpr SecretState textSecretState(std::span<const Byte> bytes) {
    const auto end = std::find(bytes.begin(), bytes.end(), Byte{0});
    if (end != bytes.begin()) return SecretState::Set;
    return std::any_of(end, bytes.end(), [](Byte c) { return c != 0; }) ? SecretState::OnlyLeftover
                                                                        : SecretState::NotSet;
}

// A WEP key is bytes, zeros included: it is set when one of its used bytes is not 0.
[[nodiscard]] constexpr SecretState wepKeyState(const TerminalSettingsB& b, int key) {
    const WepKey& k = b.wepKeys[key];
    const auto used = k.begin() + static_cast<std::ptrdiff_t>(wepKeyBytes(b));
    const auto nonZero = [](std::uint8_t c) { return c != 0; };
    if (std::any_of(k.begin(), used, nonZero)) return SecretState::Set;
    return std::any_of(used, k.end(), nonZero) ? SecretState::OnlyLeftover : SecretState::NotSet;
}

// The fields, by the dump's names, whose values are never shown: each is compared whole.
[[nodiscard]] constexpr bool isSecretField(std::string_view path) {
    return path == "terminal.b.eapPassword" || path == "terminal.b.wpaPassphrase" ||
           path.starts_with("terminal.b.wepKeys[");
}

} // namespace appgen
