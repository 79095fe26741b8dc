// Downloading a template to the terminal over a serial link: opening and setting up the
// port, telling the infrared cradle the speed, the handshake and the 120 acknowledged frames
// of the download image, and the retry question.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "base/dialogs.h"
#include "base/string_loader.h"
#include "download/download_image.h"
#include "download/download_progress.h"
#include "download/serial_link.h"
#include "download/virtual_terminals.h"
#include "template/application_template.h"

namespace appgen {

// The download speeds in the order of the preferences' speed index, with the byte that
// selects each on the cradle.
struct DownloadSpeed {
    int bitsPerSecond;
    std::uint8_t cradleCommand;
};
inline constexpr std::array<DownloadSpeed, 5> DownloadSpeeds{{
    {115200, '6'},
    {57600, '5'},
    {38400, '4'},
    {19200, '3'},
    {9600, '2'},
}};
// The speeds a cradle may be listening at, in the order they are tried.
inline constexpr std::array<int, 5> CradleProbeSpeeds{9600, 115200, 57600, 38400, 19200};
inline constexpr int CradleSetupSpeed = 38400;

inline constexpr std::size_t InputQueueSize = 256;
inline constexpr std::size_t OutputQueueSize = 1200;

inline constexpr std::uint8_t ProbeByte = 0x0F;
inline constexpr std::uint8_t CradleSelectByte = 0x07;
inline constexpr std::uint8_t CradleQuitByte = 'Q';

inline constexpr std::chrono::milliseconds FirstPause{200};
inline constexpr std::chrono::milliseconds PauseAfterProbe{100};
inline constexpr std::chrono::milliseconds ProbeAnswerTime{100};
inline constexpr std::chrono::milliseconds ReplyTime{3000};
inline constexpr std::size_t MaxReplyBytes = 10;
inline constexpr std::uint8_t CarriageReturn = 13;
// A write may take this long per byte plus the constant before it counts as failed.
inline constexpr std::chrono::milliseconds WriteTimePerByte{5};
inline constexpr std::chrono::milliseconds WriteTimeConstant{50};
// How often a wait for a reply looks whether the user cancelled.
inline constexpr std::chrono::milliseconds CancelCheckInterval{100};

inline constexpr std::string_view HandshakeText = "ORVANE\r";
inline constexpr std::string_view Acknowledgement = "ACK";
inline constexpr int HandshakeTries = 3;
inline constexpr int FrameSends = 7;

inline constexpr std::size_t FrameSize = DownloadBlockSize + 3;
using Frame = std::array<std::uint8_t, FrameSize>;

// Block k of the image, the sum of its bytes high byte first, and k.
[[nodiscard]] Frame makeFrame(std::span<const std::uint8_t, DownloadBlockSize> block,
                              std::size_t k);

// What a download keeps from one run to the next, as the port was last set up.
struct LinkState {
    LineSettings lineSettings{};
    std::chrono::milliseconds pause = FirstPause;
};

// What a download talks through; the caller owns each part.
struct DownloadContext {
    SerialLink& link;
    Clock& clock;
    Dialogs& dialogs;
    StringLoader& strings;
    DownloadProgress& progress;
    // Asked before each open; the programs pass the system's, a scripted link needs none.
    const VirtualTerminals& terminals = noVirtualTerminals();
};

struct DownloadRequest {
    std::string device;        // "\\.\COM3", "/dev/ttyS2", a pseudo-terminal
    bool throughCradle = true; // false for an IrDA adapter, which needs no set-up
    int speedIndex = 0;        // into DownloadSpeeds; another value keeps the speed as it was
    std::string portName = {}; // "COM3" when the device was named by its COM number
    // The wait before each retry, on the context's clock: a script answering the retry
    // question at once must not spin on a device that is gone.
    std::chrono::milliseconds retryPause{0};
};

enum class DownloadResult {
    Transferred,          // the port was used and an attempt took all 120 blocks
    NotTransferred,       // the port was used; every attempt failed until the user stopped,
                          // or the user cancelled the cradle's set-up
    PortNotOpened,        // "Can't open the COM port!"
    CradleNotAnswering,   // "Failed to configure IR device!": no probe answered
    CradleCommandNotSent, // the same message: the cradle answered, a command did not go out
    CradleCommandFlooded, // the same, while a flood of incoming bytes held the line
    LineSettingsRefused,  // "Error on setting communication state"
};

// How the cradle's set-up ended.
enum class CradleSetup {
    Ready,
    NoAnswer,       // no probe speed answered
    CommandNotSent, // the cradle answered, but a command byte did not get out in time
    Flooded,        // the same, with bytes still pouring in: the flood held the write up
    Cancelled,      // the user pressed Cancel while the speeds were probed
};

enum class TransferResult {
    Transferred,      // "Downloaded completely!"
    TerminalNotReady, // no "ACK" to three handshakes
    BlockRefused,     // a block not acknowledged in seven sends
    Cancelled,        // the user stopped it; no message
};

// The Download command: opens the device, sets it up (through the cradle or directly), runs
// transfer attempts until one succeeds or the user declines a retry, then purges and closes.
// Each retry closes the port and opens and sets it up again, so that a terminal unplugged and
// plugged in again at the same name is reached; a retry whose set-up fails counts as a failed
// attempt. Each attempt normalises `tmpl` and builds the image afresh.
[[nodiscard]] DownloadResult downloadApplication(DownloadContext& ctx, LinkState& state,
                                                 ApplicationTemplate& tmpl,
                                                 const DownloadRequest& request);

// Finds the cradle's speed and switches it, and the port, to the speed of `speedIndex`.
[[nodiscard]] CradleSetup negotiateCradle(DownloadContext& ctx, LinkState& state, int speedIndex);

// One probe at `bitsPerSecond`: true when the cradle's first byte back is the probe byte.
[[nodiscard]] bool probeSpeed(DownloadContext& ctx, LinkState& state, int bitsPerSecond);

// The reply of the terminal: the bytes up to a carriage return (which is dropped), at most
// 10, or whatever came in 3 seconds. Ends early when the user cancels.
[[nodiscard]] std::string readReply(DownloadContext& ctx);

// Drops stale input, writes the bytes and reads the reply; nothing when the write failed.
[[nodiscard]] std::optional<std::string> sendAndReceive(DownloadContext& ctx,
                                                        std::span<const std::uint8_t> bytes);

// One transfer attempt on the open, set-up port: handshake, then the 120 frames of the
// image made from `tmpl` with its progress shown. Shows its own messages; a device that went
// away during the frames is named by `device` ("COM3 (/dev/ttyUSB0)"), when given, with the
// blocks it took.
[[nodiscard]] TransferResult runTransfer(DownloadContext& ctx, ApplicationTemplate& tmpl,
                                         std::string_view device = {});

// The second line of "Error on downloading!" when the device went away after `blocksTaken`
// blocks.
[[nodiscard]] std::string describeLostDevice(std::string_view device, std::size_t blocksTaken);

} // namespace appgen
