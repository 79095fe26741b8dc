// appgen-cli's download commands: a download to one or more devices, a virtual terminal on a
// pseudo-terminal that answers one, and the list of serial ports.
#pragma once

#include "cli/commands.h"

namespace appgen::cli {

int runDownload(Args args, const Streams& io);
int runTerminal(Args args, const Streams& io);
int runPorts(Args args, const Streams& io);

} // namespace appgen::cli
