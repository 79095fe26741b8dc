// The commands of appgen-cli. Each takes its arguments (without the command name) and the
// streams to use, and returns the exit status: 0 success, 1 failure, 2 bad usage.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "cli/cli_session.h"

namespace appgen::cli {

// Parses the arguments of `command`: nothing, with the usage error shown, when a flag is
// unknown or the count of positional arguments is not `count` (`names` says which they are).
[[nodiscard]] std::optional<Arguments> parseFor(const Streams& io, std::string_view command,
                                                Args args, std::span<const std::string_view> known,
                                                std::size_t count, std::string_view names);

int runStrings(Args args, const Streams& io);
int runNew(Args args, const Streams& io);
int runResave(Args args, const Streams& io);
int runImage(Args args, const Streams& io);
int runDump(Args args, const Streams& io);
int runBuild(Args args, const Streams& io);

} // namespace appgen::cli
