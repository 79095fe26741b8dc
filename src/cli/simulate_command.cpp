#include "cli/simulate_command.h"

namespace appgen::cli {

int runSimulate(Args, const Streams& io) {
    std::fprintf(io.err, "appgen-cli: simulate is not available yet\n");
    return ExitFailure;
}

} // namespace appgen::cli
