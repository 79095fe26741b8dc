// The commands of appgen-cli. Each takes its arguments (without the command name) and the
// streams to use, and returns the exit status: 0 success, 1 failure, 2 bad usage.
#pragma once

#include <span>
#include <string_view>

#include "cli/cli_session.h"

namespace appgen::cli {

int runStrings(Args args, const Streams& io);
int runNew(Args args, const Streams& io);
int runResave(Args args, const Streams& io);
int runImage(Args args, const Streams& io);
int runDump(Args args, const Streams& io);
int runBuild(Args args, const Streams& io);

} // namespace appgen::cli
