// The virtual terminals of this system as a download asks about them: appgen-cli's terminal
// keeps a small record beside the link it makes to its pseudo-terminal, and /proc tells
// whether the process it names still runs. POSIX only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "download/virtual_terminals.h"

namespace appgen {

// What a virtual terminal records beside its link: its process, the pseudo-terminal and what
// the link pointed to before, so that a download can tell a link left by a terminal that was
// killed, and the next virtual terminal on the same link restores the mapping that was there
// first.
struct TerminalLinkRecord {
    // The process, named by its number and its start time, so that a number used again by
    // another process does not count as the terminal.
    long pid = 0;
    std::string started;
    std::string pty;      // the link's target while the terminal runs
    std::string previous; // the link's target before, or empty when there was no link
};

// Beside the link, hidden: ".NAME.terminal".
[[nodiscard]] std::filesystem::path terminalRecordPath(const std::filesystem::path& link);
[[nodiscard]] std::string formatTerminalRecord(const TerminalLinkRecord& record);
[[nodiscard]] std::optional<TerminalLinkRecord> parseTerminalRecord(std::string_view text);
// The record beside `link`, when there is one that reads.
[[nodiscard]] std::optional<TerminalLinkRecord>
readTerminalRecord(const std::filesystem::path& link);

// This process as a record names it; nothing where the system does not tell (no /proc).
[[nodiscard]] std::optional<TerminalLinkRecord> thisProcess();
// Whether the process a record names still runs; true where the system cannot tell.
[[nodiscard]] bool recordedProcessRuns(const TerminalLinkRecord& record);

// The programs' VirtualTerminals on POSIX: a symbolic link is a virtual terminal's while the
// record beside it names the link's target. A pseudo-terminal counts as held when this process
// holds its master, or when a record beside one of the links that lead to it names a process
// that runs, runs `program`, and holds its master (/proc tells each; a process the system
// does not show, such as another user's, cannot be shown to hold it).
class RecordedTerminals final : public VirtualTerminals {
  public:
    explicit RecordedTerminals(std::string program = "appgen-cli");

    [[nodiscard]] std::optional<TerminalLink>
    terminalBehind(const std::filesystem::path& device) const override;
    [[nodiscard]] std::optional<PseudoTerminalPath>
    pseudoTerminalAt(const std::filesystem::path& device) const override;

  private:
    std::string m_program; // the file name of the program whose processes are the terminals
};

} // namespace appgen
