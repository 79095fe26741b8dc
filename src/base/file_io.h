// Reading the first bytes of a file, and replacing a file without ever losing the previous
// one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>

namespace appgen {

// At most `limit` bytes from the start of a file; a file that cannot be opened gives none.
[[nodiscard]] std::string readFilePrefix(const std::filesystem::path& path, std::size_t limit);

// The bytes go to a temporary file beside the target, are flushed to the disk, and the
// temporary file is renamed over the target; on any failure the target is left as it was.
// Returns true on success; otherwise false, with the reason in `error`.
[[nodiscard]] bool writeFileAtomically(const std::filesystem::path& target,
                                       std::span<const char> bytes, std::string& error);

} // namespace appgen
