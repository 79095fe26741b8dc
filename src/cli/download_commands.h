// appgen-cli's download commands: a download to one or more devices, a virtual terminal on a
// pseudo-terminal that answers one, and the list of serial ports.
#pragma once

#include "cli/commands.h"

namespace appgen::cli {

int runDownload(const Command& command, Args args, const Streams& io);
int runTerminal(const Command& command, Args args, const Streams& io);
int runPorts(const Command& command, Args args, const Streams& io);

} // namespace appgen::cli
