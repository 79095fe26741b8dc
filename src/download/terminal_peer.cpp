/*
 * Answers a download as a state machine fed with bytes, and judges whether a link to a
 * pseudo-terminal outlived the process that made it. receive() passes cradle bytes on one by one,
 * then gathers the rest in m_pending, from which the handshake and whole frames are taken; replies
 * go to the caller's vector. The stage moves only forward, and Done or Failed ends the taking of
 * bytes. The record functions share no state with the peer: they keep a text file beside the link
 * and identify a process by its pid together with its start time, since a pid alone can be reused.
 */
#include "download/terminal_peer.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <sstream>
#include <system_error>

#include "base/file_io.h"

#include "download/download_protocol.h"
#include "download/serial_link.h"

namespace appgen {

namespace {

void appendText(std::vector<std::uint8_t>& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

void acknowledge(std::vector<std::uint8_t>& replies) {
    appendText(replies, Acknowledgement);
    replies.push_back(CarriageReturn);
}

// The range is plain ASCII without the control characters and DEL, so the text does not depend on
// the locale. The longer form, such as 'A' (0x41), takes 11 bytes with its terminator.
[[nodiscard]] std::string describeByte(std::uint8_t byte) {
    char text[16];
    if (byte >= 0x20 && byte < 0x7F)
        std::snprintf(text, sizeof text, "'%c' (0x%02X)", char(byte), unsigned(byte));
    else
        std::snprintf(text, sizeof text, "0x%02X", unsigned(byte));
    return text;
}

// The four-iterator equal compares the lengths too, so a part of the handshake, or one with more
// behind it, is false.
[[nodiscard]] bool isHandshake(std::span<const std::uint8_t> bytes) {
    return std::equal(bytes.begin(), bytes.end(), HandshakeText.begin(), HandshakeText.end());
}

} // namespace

// Either also starts in CradleSetup; receive() moves it on to Handshake if the first byte says so.
TerminalPeer::TerminalPeer(Approach approach)
    : m_stage(approach == Approach::Direct ? Stage::Handshake : Stage::CradleSetup),
      m_deciding(approach == Approach::Either), m_behindCradle(approach == Approach::Cradle) {}

// No method leaves Failed. The image and the block count stay as they were, so a caller can still
// see how far the download came.
void TerminalPeer::fail(std::string why) {
    m_stage = Stage::Failed;
    m_failure = std::move(why);
}

void TerminalPeer::receive(std::span<const std::uint8_t> bytes, int lineBitsPerSecond,
                           std::vector<std::uint8_t>& replies) {
    // An empty piece decides nothing: it has no front(), and the choice must wait for a real byte.
    if (m_deciding && !bytes.empty()) {
        m_deciding = false;
        // Any other first byte counts as the cradle's; takeCradleByte() then refuses it unless it
        // is a probe or the select byte.
        m_behindCradle = bytes.front() != std::uint8_t(HandshakeText.front());
        if (!m_behindCradle) m_stage = Stage::Handshake;
    }
    std::size_t used = 0;
    // Stops right after the byte that ends the set-up, so a handshake in the same piece is left
    // for m_pending.
    while (m_stage == Stage::CradleSetup && used < bytes.size())
        takeCradleByte(bytes[used++], lineBitsPerSecond, replies);
    if (m_stage != Stage::Handshake && m_stage != Stage::Frames) return;
    m_pending.insert(m_pending.end(), bytes.begin() + std::ptrdiff_t(used), bytes.end());
    // One piece may hold the handshake and several frames. The stage is tested each time because
    // the last block returns true as well, and another frame must not be taken once m_nextBlock is
    // past the image.
    while ((m_stage == Stage::Handshake || m_stage == Stage::Frames) &&
           takeTerminalBytes(lineBitsPerSecond, replies)) {
    }
}

void TerminalPeer::takeCradleByte(std::uint8_t byte, int lineBitsPerSecond,
                                  std::vector<std::uint8_t>& replies) {
    switch (m_cradleStep) {
    case CradleStep::Probing:
        if (byte == ProbeByte) {
            replies.push_back(ProbeByte); // this cradle listens at any speed
            // Holds if no speed command follows. Each further probe overwrites it, and an unknown
            // line speed (0) leaves the handshake's speed unchecked.
            m_cradleSpeed = lineBitsPerSecond;
        } else if (byte == CradleSelectByte) {
            m_cradleStep = CradleStep::Selecting;
        } else {
            fail("the cradle set-up expected a speed probe or the select byte, got " +
                 describeByte(byte));
        }
        return;
    case CradleStep::Selecting: {
        const auto speed =
            std::find_if(DownloadSpeeds.begin(), DownloadSpeeds.end(),
                         [&](const DownloadSpeed& s) { return s.cradleCommand == byte; });
        if (speed != DownloadSpeeds.end())
            m_cradleSpeed = speed->bitsPerSecond;
        else if (byte != CradleSelectByte) // selecting again keeps the speed
            return fail("the cradle expected a speed command, got " + describeByte(byte));
        // One byte ends this step, whether it named a speed or selected again; only the quit byte
        // may follow.
        m_cradleStep = CradleStep::Quitting;
        return;
    }
    case CradleStep::Quitting:
        if (byte != CradleQuitByte)
            return fail("the cradle expected 'Q' after the speed command, got " +
                        describeByte(byte));
        m_stage = Stage::Handshake;
        return;
    }
}

// True means that bytes were consumed and the caller should try again; false means waiting for
// more, a failure, or a restarted attempt.
bool TerminalPeer::takeTerminalBytes(int lineBitsPerSecond, std::vector<std::uint8_t>& replies) {
    if (m_stage == Stage::Handshake) {
        // Refused at its first wrong byte: the PC may wait for a reply before sending more.
        const std::span first(m_pending.data(), std::min(m_pending.size(), HandshakeText.size()));
        // Only as many bytes as have come are compared: "ORX" fails at its third byte, while "ORV"
        // matches so far and waits at the size test below.
        if (!std::equal(first.begin(), first.end(), HandshakeText.begin())) {
            fail("expected the handshake \"ORVANE\" and a carriage return, got " +
                 describeBytes(first));
            return false;
        }
        if (m_pending.size() < HandshakeText.size()) return false;
        // A 0 on either side means unknown and passes; without a cradle m_cradleSpeed stays 0, so
        // any speed is accepted.
        if (lineBitsPerSecond != 0 && m_cradleSpeed != 0 && lineBitsPerSecond != m_cradleSpeed) {
            fail("the handshake came at " + std::to_string(lineBitsPerSecond) +
                 " bit/s, but the cradle was switched to " + std::to_string(m_cradleSpeed) +
                 " bit/s");
            return false;
        }
        m_pending.erase(m_pending.begin(),
                        m_pending.begin() + std::ptrdiff_t(HandshakeText.size()));
        m_stage = Stage::Frames;
        acknowledge(replies);
        return true;
    }
    // A handshake alone where a frame would start is a new attempt after a failed one; the PC
    // waits for its reply, so nothing follows it.
    if (m_pending.size() == HandshakeText.size() && isHandshake(m_pending)) {
        m_pending.clear();
        // The image is not cleared; the blocks of the new attempt overwrite it from the start.
        m_nextBlock = 0;
        acknowledge(replies);
        return false;
    }
    if (m_pending.size() < FrameSize) return false;
    return takeFrame(replies);
}

// Needs at least FrameSize bytes in m_pending. A frame is the data, the checksum with its high
// byte first, then the block number, which the checksum does not cover.
bool TerminalPeer::takeFrame(std::vector<std::uint8_t>& replies) {
    const std::span<const std::uint8_t, FrameSize> frame(m_pending.data(), FrameSize);
    const auto data = frame.first<DownloadBlockSize>();
    // The whole sum is compared, not its low 16 bits, so a block of up to 257 bytes of 0xFF
    // (65535) can still match the two bytes sent.
    const unsigned sum = std::accumulate(data.begin(), data.end(), 0u);
    // Bytes 0x12 and 0x34 give 0x1234, that is 4660.
    const unsigned sent = unsigned(frame[DownloadBlockSize]) << 8 | frame[DownloadBlockSize + 1];
    const std::size_t number = frame[DownloadBlockSize + 2];
    if (sum != sent) {
        fail("the frame of block " + std::to_string(number) + " carries the checksum " +
             std::to_string(sent) + ", but its data sum to " + std::to_string(sum));
        return false;
    }
    // With block 5 expected, 5 is stored, 4 is accepted as a repeat if its data are the same, and
    // any other number fails. In this stage m_nextBlock is below DownloadBlockCount, which keeps
    // the copy inside the image.
    if (number == m_nextBlock) {
        std::copy(data.begin(), data.end(),
                  m_image.bytes.begin() + std::ptrdiff_t(number * DownloadBlockSize));
        ++m_nextBlock;
    } else if (number + 1 == m_nextBlock) {
        // The PC sends a block again when our acknowledgement did not reach it in time.
        const auto kept = m_image.block(number);
        // A matching repeat leaves m_nextBlock alone but is acknowledged below like a new block,
        // or the PC would go on waiting.
        if (!std::equal(data.begin(), data.end(), kept.begin())) {
            fail("block " + std::to_string(number) + " came again with other data");
            return false;
        }
    } else {
        fail("block " + std::to_string(number) + " came where block " +
             std::to_string(m_nextBlock) + " was expected");
        return false;
    }
    // Must come after the last use of data, which is a view into m_pending.
    m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(FrameSize));
    acknowledge(replies);
    if (m_nextBlock == DownloadBlockCount) m_stage = Stage::Done;
    return true;
}

namespace {

namespace fs = std::filesystem;

constexpr std::string_view RecordHeading = "appgen-cli terminal";
constexpr std::size_t MaxRecordSize = 4096;

// The process's start time, in clock ticks since boot: field 22 of /proc/PID/stat, counted
// after the command name, which is in parentheses and may hold anything.
std::optional<std::string> startTimeOf(const std::string& pid) {
    std::string stat;
    std::string error;
    if (!readRegularFile(fs::path("/proc") / pid / "stat", 4096, stat, error)) return std::nullopt;
    // The last parenthesis, because a name like "a) b" holds one itself.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // The first field after the name is number 3, so twenty reads leave field 22 in `field`.
    for (int i = 3; i <= 22; ++i)
        if (!(fields >> field)) return std::nullopt;
    return field;
}

} // namespace

// For /tmp/COM1 this is /tmp/.COM1.terminal, in the link's own directory.
fs::path terminalRecordPath(const fs::path& link) {
    return link.parent_path() / ("." + link.filename().string() + ".terminal");
}

// parseTerminalRecord() expects these lines in this order. Values are not escaped, so none may
// contain a newline.
std::string formatTerminalRecord(const TerminalLinkRecord& record) {
    return std::string(RecordHeading) + "\npid=" + std::to_string(record.pid) +
           "\nstarted=" + record.started + "\npty=" + record.pty + "\nprevious=" + record.previous +
           "\n";
}

std::optional<TerminalLinkRecord> parseTerminalRecord(std::string_view text) {
    TerminalLinkRecord record;
    std::size_t at = 0;
    // A last line without its newline counts as missing, so a record cut short is refused.
    const auto line = [&]() -> std::optional<std::string_view> {
        const auto end = text.find('\n', at);
        if (end == std::string_view::npos) return std::nullopt;
        const auto l = text.substr(at, end - at);
        at = end + 1;
        return l;
    };
    // The '=' must follow the key directly: "pidx=5" is no pid. The size test keeps that index
    // inside the line.
    const auto value = [&](std::string_view key) -> std::optional<std::string> {
        const auto l = line();
        if (!l || !l->starts_with(key) || l->size() <= key.size() || (*l)[key.size()] != '=')
            return std::nullopt;
        return std::string(l->substr(key.size() + 1));
    };
    if (line() != RecordHeading) return std::nullopt;
    const auto pid = value("pid");
    const auto started = value("started");
    const auto pty = value("pty");
    const auto l = line(); // "previous=" may be empty
    if (!pid || !started || !pty || !l || !l->starts_with("previous=")) return std::nullopt;
    // stol throws on text without a number and on overflow, but stops quietly at trailing
    // characters: "12x" yields 12 with 2 of 3 characters used, hence the length test.
    try {
        std::size_t used = 0;
        record.pid = std::stol(*pid, &used);
        if (used != pid->size() || record.pid <= 0) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    record.started = *started;
    record.pty = *pty;
    // 9 is the length of "previous=".
    record.previous = std::string(l->substr(9));
    return record;
}

std::optional<TerminalLinkRecord> readTerminalRecord(const fs::path& link) {
    std::string text;
    std::string error;
    // Made by the terminal for itself: a link in its place was planted, not followed.
    if (!readOwnFile(terminalRecordPath(link), MaxRecordSize, text, error)) return std::nullopt;
    return parseTerminalRecord(text);
}

// Fills in only pid and started; pty and previous are left for the caller. Gives nothing where
// /proc cannot be read.
std::optional<TerminalLinkRecord> thisProcess() {
    std::error_code ec;
    const std::string pid = fs::read_symlink("/proc/self", ec).string();
    if (ec) return std::nullopt;
    const auto started = startTimeOf(pid);
    if (!started) return std::nullopt;
    TerminalLinkRecord record;
    try {
        record.pid = std::stol(pid);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    record.started = *started;
    return record;
}

// If pid 4200 was recorded with start time 1000 and now shows 98000, the number has passed to
// another process and the recorded one is gone.
bool recordedProcessRuns(const TerminalLinkRecord& record) {
    std::error_code ec;
    if (!fs::exists("/proc/self/stat", ec)) return true; // no way to tell
    const auto started = startTimeOf(std::to_string(record.pid));
    return started && *started == record.started;
}

std::optional<std::string> staleTerminalLink(const fs::path& device) {
    std::error_code ec;
    // symlink_status does not follow the link, so one whose pseudo-terminal has vanished is still
    // examined.
    if (!fs::is_symlink(fs::symlink_status(device, ec))) return std::nullopt;
    // The target is taken as written in the link, unresolved, since it is compared as text with
    // the recorded pty.
    const fs::path target = fs::read_symlink(device, ec);
    if (ec) return std::nullopt;
    const auto record = readTerminalRecord(device);
    // A link changed since the record was written is the user's again.
    if (!record || record->pty != target.string() || recordedProcessRuns(*record))
        return std::nullopt;
    return device.string() + " links to " + record->pty + ", left by a virtual terminal (process " +
           std::to_string(record->pid) +
           ") that no longer runs; that pseudo-terminal may now belong to another program. "
           "Start the terminal again, or remove the link.";
}

} // namespace appgen
