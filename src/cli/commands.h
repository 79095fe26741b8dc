// The commands of appgen-cli. Each takes its arguments (without the command name) and the
// streams to use, and returns the exit status: 0 success, 1 failure, 2 bad usage.
#pragma once

#include <cstdio>
#include <span>
#include <string_view>

namespace appgen::cli {

inline constexpr int ExitOk = 0;
inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;

struct Streams {
    std::FILE* out;
    std::FILE* err;
};

int runStrings(std::span<const std::string_view> args, const Streams& io);

} // namespace appgen::cli
