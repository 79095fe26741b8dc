// appgen-cli's review commands: check a design, describe it, compare two versions.
#pragma once

#include "cli/commands.h"

namespace appgen::cli {

int runCheck(const Command& command, Args args, const Streams& io);
int runReport(const Command& command, Args args, const Streams& io);
int runDiff(const Command& command, Args args, const Streams& io);

} // namespace appgen::cli
