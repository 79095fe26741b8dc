// The commands of appgen-cli. Each takes its arguments (without the command name) and the
// streams to use, and returns the exit status: 0 success, 1 failure, 2 bad usage.
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

#include "cli/cli_session.h"

namespace appgen::cli {

// Parses the arguments of `command`: nothing, with the usage error shown, when a flag is
// unknown or lacks its value, or the count of positional arguments is not `count` (`names`
// says which they are).
[[nodiscard]] std::optional<Options> parseFor(const Streams& io, std::string_view command,
                                              Args args, std::span<const Flag> flags,
                                              std::size_t count, std::string_view names);

// Writes everything to `stream` or reports why not on `err`: a full disk or a closed pipe is
// a failure.
[[nodiscard]] bool writeOutput(std::FILE* stream, std::string_view bytes, std::FILE* err);

int runStrings(Args args, const Streams& io);
int runNew(Args args, const Streams& io);
int runResave(Args args, const Streams& io);
int runImage(Args args, const Streams& io);
int runDump(Args args, const Streams& io);
int runBuild(Args args, const Streams& io);

} // namespace appgen::cli
