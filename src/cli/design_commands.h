// appgen-cli's review commands: check a design, describe it, compare two versions.
#pragma once

#include "cli/commands.h"

namespace appgen::cli {

int runCheck(Args args, const Streams& io);
int runReport(Args args, const Streams& io);
int runDiff(Args args, const Streams& io);

} // namespace appgen::cli
