// The far side of a download: the infrared cradle's set-up (when it is in the way) and the
// terminal's runtime taking the handshake and the frames. appgen-cli's virtual terminal and
// the tests answer a download with it. It checks every frame and keeps the image it took.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "download/download_image.h"

namespace appgen {

class TerminalPeer {
  public:
    enum class Stage { CradleSetup, Handshake, Frames, Done, Failed };
    // Whether the download comes through the cradle, or is told by its first byte: a speed
    // probe or the select byte means the cradle, the handshake's first byte means directly.
    enum class Approach { Direct, Cradle, Either };

    explicit TerminalPeer(Approach approach);

    // Takes bytes from the PC, in any pieces, and appends the replies to `replies`. The
    // speed the line runs at now is 0 when unknown; when known, the handshake must come at
    // the speed the cradle was switched to.
    void receive(std::span<const std::uint8_t> bytes, int lineBitsPerSecond,
                 std::vector<std::uint8_t>& replies);

    [[nodiscard]] Stage stage() const { return m_stage; }
    // Why the peer stopped taking bytes, once stage() is Failed.
    [[nodiscard]] const std::string& failure() const { return m_failure; }
    // How many blocks, from block 0 on, were taken and acknowledged.
    [[nodiscard]] std::size_t blocksTaken() const { return m_nextBlock; }
    [[nodiscard]] const DownloadImage& image() const { return m_image; }
    // The speed the cradle was told to use; 0 before that.
    [[nodiscard]] int cradleSpeed() const { return m_cradleSpeed; }
    // Whether the download came through the cradle; false before the first byte of Either.
    [[nodiscard]] bool behindCradle() const { return m_behindCradle; }

  private:
    enum class CradleStep { Probing, Selecting, Quitting };

    void takeCradleByte(std::uint8_t byte, int lineBitsPerSecond,
                        std::vector<std::uint8_t>& replies);
    // Handles what m_pending holds; false when more bytes are needed.
    bool takeTerminalBytes(int lineBitsPerSecond, std::vector<std::uint8_t>& replies);
    bool takeFrame(std::vector<std::uint8_t>& replies);
    void fail(std::string why);

    Stage m_stage;
    bool m_deciding = false; // Either, before the first byte
    CradleStep m_cradleStep = CradleStep::Probing;
    int m_cradleSpeed = 0;
    bool m_behindCradle;
    std::vector<std::uint8_t> m_pending;
    std::size_t m_nextBlock = 0;
    DownloadImage m_image{};
    std::string m_failure;
};

// A virtual terminal's link to its pseudo-terminal, as a small record beside the link: the
// terminal's process, the pseudo-terminal and what the link pointed to before. A terminal that
// was killed leaves its link behind; the system gives the pseudo-terminal's number to the next
// one opened, so a download must not follow such a link, and the next virtual terminal on the
// same link restores the mapping that was there first.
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

// Why a download must not open `device`: a link that a virtual terminal made to its
// pseudo-terminal and left behind when it stopped running. Nothing when it may be opened.
[[nodiscard]] std::optional<std::string> staleTerminalLink(const std::filesystem::path& device);

} // namespace appgen
