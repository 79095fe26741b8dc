// What a download must know of appgen-cli's virtual terminals before it opens a device. A
// virtual terminal links a name (COMn in the configuration directory, or any path) to its
// pseudo-terminal while it runs. One that was killed leaves its link behind, and the system
// gives the pseudo-terminal's number to the next one opened: a download must not follow such
// a link, since it may lead to another program now.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace appgen {

// A virtual terminal's link, as the terminal recorded it when it made the link.
struct TerminalLink {
    std::string link;    // the name the terminal linked
    std::string pty;     // the pseudo-terminal the link leads to
    long pid = 0;        // the terminal's process
    bool running = true; // false only when the system tells that the process has ended
};

// Where the links of a name end when that is a pseudo-terminal, and who holds its other end.
// A download writes only to a pseudo-terminal whose other end a running virtual terminal
// holds (or this process itself): any other may be a stranger's shell.
struct PseudoTerminalPath {
    std::vector<std::string> links; // the links followed, the name given first; empty when
                                    // the name is the pseudo-terminal itself
    std::string pty;                // where they end
    bool held = false;              // its other end is this process's or a running terminal's
    // The virtual terminal a record along the links names for this pseudo-terminal, when one
    // does; `running` false when it ended.
    std::optional<TerminalLink> recorded;
};

// Which virtual terminal, running or not, made the name a download opens lead to its
// pseudo-terminal. The programs ask the system's (`RecordedTerminals` on POSIX); where no
// virtual terminal runs (Windows) and for a scripted link, `NoVirtualTerminals` answers.
class VirtualTerminals {
  public:
    virtual ~VirtualTerminals() = default;
    // The virtual terminal whose link `device` is; nothing when no virtual terminal made it,
    // or when the link was changed since.
    [[nodiscard]] virtual std::optional<TerminalLink>
    terminalBehind(const std::filesystem::path& device) const = 0;
    // Where `device` ends when it is a pseudo-terminal or leads to one, with every link on
    // the way; nothing for any other device (or where there are no pseudo-terminals).
    [[nodiscard]] virtual std::optional<PseudoTerminalPath>
    pseudoTerminalAt(const std::filesystem::path&) const {
        return std::nullopt;
    }
};

class NoVirtualTerminals final : public VirtualTerminals {
  public:
    [[nodiscard]] std::optional<TerminalLink>
    terminalBehind(const std::filesystem::path&) const override {
        return std::nullopt;
    }
};

// One NoVirtualTerminals for every download that has no system to ask.
[[nodiscard]] const VirtualTerminals& noVirtualTerminals();

// Why a download must not open `device`: a link that a virtual terminal made to its
// pseudo-terminal and left behind when it stopped running. Nothing when it may be opened.
[[nodiscard]] std::optional<std::string> staleTerminalLink(const VirtualTerminals& terminals,
                                                           const std::filesystem::path& device);

// What a download opens for `device`: the pseudo-terminal its links were found to end at, so
// that a link changed after the check cannot lead it elsewhere, or else the name itself; or
// why it must not open it: a stale link (as above), or a pseudo-terminal that no running
// virtual terminal can be shown to hold.
struct DeviceToOpen {
    std::string device;
    std::optional<std::string> refusal;
};
[[nodiscard]] DeviceToOpen deviceToOpen(const VirtualTerminals& terminals,
                                        const std::filesystem::path& device);

} // namespace appgen
