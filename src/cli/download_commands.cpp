#include "cli/download_commands.h"

namespace appgen::cli {

int runDownload(Args, const Streams& io) {
    std::fprintf(io.err, "appgen-cli: download is not available yet\n");
    return ExitFailure;
}

int runTerminal(Args, const Streams& io) {
    std::fprintf(io.err, "appgen-cli: terminal is not available yet\n");
    return ExitFailure;
}

} // namespace appgen::cli
