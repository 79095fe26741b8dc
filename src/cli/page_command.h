// appgen-cli page: the try-it page of a design, one HTML file that holds everything.
#pragma once

#include <filesystem>

#include "cli/commands.h"

namespace appgen::cli {

int runPage(const Command& command, Args args, const Streams& io);
// The file the page goes to: -o's value, else FILE's name with .html, in the current folder.
[[nodiscard]] std::filesystem::path pageOutput(const Options& options);

} // namespace appgen::cli
