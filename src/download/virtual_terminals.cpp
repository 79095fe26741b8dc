/*
 * Decides what a download may open for a device name, with a VirtualTerminals supplying the facts.
 * deviceToOpen first lets staleTerminalLink refuse a link whose terminal has ended, then looks at
 * the pseudo-terminal the name leads to. A refusal travels as text beside the device; without one
 * the download may go on.
 */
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

DeviceToOpen deviceToOpen(const VirtualTerminals& terminals, const std::filesystem::path& device) {
    // This check comes first, so a link left by an ended terminal is refused before it is asked
    // whether anything holds the pseudo-terminal.
    if (auto stale = staleTerminalLink(terminals, device)) return {device.string(), stale};
    const auto path = terminals.pseudoTerminalAt(device);
    if (!path) return {device.string(), std::nullopt};
    if (path->held) return {path->pty, std::nullopt};
    std::string text = device.string();
    text += path->links.empty() ? " is the pseudo-terminal " + path->pty
                                : " leads to the pseudo-terminal " + path->pty;
    const auto& recorded = path->recorded;
    // An ended terminal can still turn up here, since its record may belong to a later link on the
    // way and not to the name staleTerminalLink asked about.
    if (recorded && !recorded->running)
        text += " through " + recorded->link + ", left by a virtual terminal (process " +
                std::to_string(recorded->pid) + ") that no longer runs";
    else if (recorded)
        text += ", which the virtual terminal recorded for it (process " +
                std::to_string(recorded->pid) + ") does not hold";
    else
        text += ", which no running virtual terminal holds";
    text += "; it may belong to another program, so nothing is written to it. Start the "
            "terminal again and download to its link.";
    return {device.string(), text};
}

} // namespace appgen
