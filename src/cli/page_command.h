// appgen-cli page: the try-it page of a design, one HTML file that holds everything.
#pragma once

#include "cli/commands.h"

namespace appgen::cli {

int runPage(const Command& command, Args args, const Streams& io);

} // namespace appgen::cli
