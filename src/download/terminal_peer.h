// The far side of a download: the infrared cradle's set-up (when it is in the way) and the
// terminal's runtime taking the handshake and the frames. appgen-cli's virtual terminal and
// the tests answer a download with it. It checks every frame and keeps the image it took.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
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

} // namespace appgen
