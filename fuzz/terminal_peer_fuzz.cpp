// Whatever bytes reach the virtual terminal, in whatever pieces and at whatever line speed,
// it takes at most the 120 blocks, answers only with its few replies and, once failed, says
// why. The first byte chooses how the download comes (cradle, direct, either) and the piece sizes,
// each piece's first byte its line speed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "download/terminal_peer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static constexpr std::array<int, 7> Speeds{0, 9600, 19200, 38400, 57600, 115200, 4800};
    using Approach = appgen::TerminalPeer::Approach;
    static constexpr Approach Approaches[] = {Approach::Direct, Approach::Cradle, Approach::Either,
                                              Approach::Either};
    appgen::TerminalPeer peer(Approaches[data[0] & 3]);
    const std::size_t piece = 1 + (data[0] >> 2);
    std::vector<std::uint8_t> replies;
    for (std::size_t at = 1; at < size;) {
        const int speed = Speeds[data[at] % Speeds.size()];
        const std::size_t n = std::min(piece, size - at);
        replies.clear();
        peer.receive(std::span(data + at, n), speed, replies);
        at += n;
        for (const std::uint8_t b : replies)
            if (b != 'A' && b != 'C' && b != 'K' && b != '\r' && b != 0x0F) std::abort();
        if (peer.blocksTaken() > appgen::DownloadBlockCount) std::abort();
        if (peer.stage() == appgen::TerminalPeer::Stage::Failed && peer.failure().empty())
            std::abort();
        if (peer.stage() == appgen::TerminalPeer::Stage::Done &&
            peer.blocksTaken() != appgen::DownloadBlockCount)
            std::abort();
    }
    return 0;
}
