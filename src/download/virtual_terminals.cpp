#include "download/virtual_terminals.h"

namespace appgen {

const VirtualTerminals& noVirtualTerminals() {
    static const NoVirtualTerminals none;
    return none;
}

std::optional<std::string> staleTerminalLink(const VirtualTerminals& terminals,
                                             const std::filesystem::path& device) {
    const auto terminal = terminals.terminalBehind(device);
    if (!terminal || terminal->running) return std::nullopt;
    return terminal->link + " links to " + terminal->pty +
           ", left by a virtual terminal (process " + std::to_string(terminal->pid) +
           ") that no longer runs; that pseudo-terminal may now belong to another program. "
           "Start the terminal again, or remove the link.";
}

} // namespace appgen
