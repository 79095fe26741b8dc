// The command table of appgen-cli: one row per command, in alphabetical order, and the
// dispatch of a command line by it.
#pragma once

#include <span>
#include <string_view>

#include "cli/usage.h"

namespace appgen::cli {

[[nodiscard]] std::span<const Command> commands();
// The row of `name`, or null when there is no such command.
[[nodiscard]] const Command* findCommand(std::string_view name);

// Runs a whole command line (without the program's name): the program's own options, a
// command, or the usage error for neither. Returns the exit status.
int dispatch(Args args, const Streams& io);

} // namespace appgen::cli
