// appgen-cli simulate: the simulated terminal driven by a script of key presses.
#pragma once

#include "cli/commands.h"

namespace appgen::cli {

int runSimulate(const Command& command, Args args, const Streams& io);

} // namespace appgen::cli
