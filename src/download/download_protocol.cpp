#include "download/download_protocol.h"

#include <algorithm>
#include <numeric>

namespace appgen {

namespace {

[[nodiscard]] const DownloadSpeed* speedAt(int speedIndex) {
    if (speedIndex < 0 || speedIndex >= int(DownloadSpeeds.size())) return nullptr;
    return &DownloadSpeeds[std::size_t(speedIndex)];
}

void setEightNoneOne(LineSettings& line) {
    line.dataBits = 8;
    line.parity = Parity::None;
    line.stopBits = StopBits::One;
}

void pause(DownloadContext& ctx, const LinkState& state) {
    ctx.clock.sleepUntil(ctx.clock.now() + state.pause);
}

[[nodiscard]] bool send(DownloadContext& ctx, std::span<const std::uint8_t> bytes) {
    const auto allowed = WriteTimeConstant + WriteTimePerByte * std::int64_t(bytes.size());
    return ctx.link.write(bytes, ctx.clock.now() + allowed);
}

[[nodiscard]] bool sendByte(DownloadContext& ctx, std::uint8_t byte) {
    return send(ctx, std::span(&byte, 1));
}

void show(DownloadContext& ctx, StringId caption, StringId text, MessageIcon icon) {
    (void)ctx.dialogs.message(ctx.strings, caption, text, icon, MessageButtons::Ok);
}

[[nodiscard]] std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The reply compared byte for byte: a zero byte or anything after "ACK" makes it another reply.
[[nodiscard]] bool isAcknowledgement(const std::optional<std::string>& reply) {
    return reply && *reply == Acknowledgement;
}

// Watching for a cancel only while the progress is shown: opening it for an attempt clears a
// cancel of the attempt before.
[[nodiscard]] std::string receiveReply(DownloadContext& ctx, bool cancellable) {
    std::string reply;
    const auto deadline = ctx.clock.now() + ReplyTime;
    while (reply.size() < MaxReplyBytes) {
        if (cancellable && ctx.progress.cancelled()) break;
        const auto waitEnd =
            cancellable ? std::min(deadline, ctx.clock.now() + CancelCheckInterval) : deadline;
        std::uint8_t byte = 0;
        if (ctx.link.read(std::span(&byte, 1), waitEnd) == 1) {
            reply.push_back(char(byte));
            if (byte == CarriageReturn) break;
        } else if (ctx.link.lost()) {
            break;
        }
        if (ctx.clock.now() >= deadline) break;
    }
    if (!reply.empty() && reply.back() == char(CarriageReturn)) reply.pop_back();
    return reply;
}

[[nodiscard]] std::optional<std::string>
exchange(DownloadContext& ctx, std::span<const std::uint8_t> bytes, bool cancellable) {
    // A reply that came after its deadline must not pass as the reply to this send.
    ctx.link.purge();
    if (!send(ctx, bytes)) return std::nullopt;
    return receiveReply(ctx, cancellable);
}

} // namespace

Frame makeFrame(std::span<const std::uint8_t, DownloadBlockSize> block, std::size_t k) {
    Frame frame{};
    std::copy(block.begin(), block.end(), frame.begin());
    const unsigned sum = std::accumulate(block.begin(), block.end(), 0u);
    frame[DownloadBlockSize] = std::uint8_t(sum >> 8);
    frame[DownloadBlockSize + 1] = std::uint8_t(sum & 0xFF);
    frame[DownloadBlockSize + 2] = std::uint8_t(k);
    return frame;
}

std::string readReply(DownloadContext& ctx) {
    return receiveReply(ctx, false);
}

std::optional<std::string> sendAndReceive(DownloadContext& ctx,
                                          std::span<const std::uint8_t> bytes) {
    return exchange(ctx, bytes, false);
}

bool probeSpeed(DownloadContext& ctx, LinkState& state, int bitsPerSecond) {
    ctx.progress.showPhase({DownloadPhase::Step::ConfiguringCradle, bitsPerSecond, 0});
    LineSettings& line = state.lineSettings;
    line.bitsPerSecond = bitsPerSecond;
    line.rts = false;
    (void)ctx.link.applyLineSettings(line);
    pause(ctx, state);
    // A byte left from an earlier probe, at another speed, must not pass as this answer.
    ctx.link.purge();
    const bool sent = sendByte(ctx, ProbeByte);
    pause(ctx, state);
    bool answered = false;
    if (sent) {
        std::uint8_t byte = 0;
        answered = ctx.link.read(std::span(&byte, 1), ctx.clock.now() + ProbeAnswerTime) == 1 &&
                   byte == ProbeByte;
    }
    line.rts = true;
    (void)ctx.link.applyLineSettings(line);
    pause(ctx, state);
    state.pause = PauseAfterProbe;
    return answered;
}

CradleSetup negotiateCradle(DownloadContext& ctx, LinkState& state, int speedIndex) {
    LineSettings& line = state.lineSettings;
    if (const auto current = ctx.link.lineSettings()) line = *current;
    line.bitsPerSecond = CradleSetupSpeed;
    setEightNoneOne(line);
    line.dtr = true;
    line.rts = true;
    (void)ctx.link.applyLineSettings(line);
    state.pause = FirstPause;
    pause(ctx, state);

    // A device that is gone answers at no speed; its pauses would only keep the user waiting.
    // A cancel stops the probing between two speeds.
    const auto found =
        std::find_if(CradleProbeSpeeds.begin(), CradleProbeSpeeds.end(), [&](int speed) {
            return !ctx.link.lost() && !ctx.progress.cancelled() && probeSpeed(ctx, state, speed);
        });
    if (ctx.progress.cancelled()) return CradleSetup::Cancelled;
    if (found == CradleProbeSpeeds.end()) return CradleSetup::NoAnswer;
    // probeSpeed left the speed that answered in the line settings.
    if (*found == CradleProbeSpeeds.front()) state.pause = FirstPause;

    // A command byte that does not reach the cradle leaves it at another speed than the
    // port: the set-up has failed. Bytes still there at once tell that a flood held it up.
    const auto notSent = [&] {
        std::uint8_t byte = 0;
        return ctx.link.read(std::span(&byte, 1), ctx.clock.now()) == 1
                   ? CradleSetup::Flooded
                   : CradleSetup::CommandNotSent;
    };
    line.rts = false;
    (void)ctx.link.applyLineSettings(line);
    pause(ctx, state);
    if (!sendByte(ctx, CradleSelectByte)) return notSent();
    pause(ctx, state);
    std::uint8_t command = CradleSelectByte; // outside the table: select again, keep the speed
    if (const DownloadSpeed* speed = speedAt(speedIndex)) {
        line.bitsPerSecond = speed->bitsPerSecond;
        command = speed->cradleCommand;
    }
    if (!sendByte(ctx, command)) return notSent();
    pause(ctx, state);
    if (!sendByte(ctx, CradleQuitByte)) return notSent();
    pause(ctx, state);
    line.rts = true;
    (void)ctx.link.applyLineSettings(line); // the port follows the cradle to the new speed
    pause(ctx, state);

    line.dataBits = 8;
    line.parity = Parity::None;
    line.ctsOutputFlow = false;
    line.xonXoffOutputFlow = false;
    return CradleSetup::Ready;
}

std::string describeLostDevice(std::string_view device, std::size_t blocksTaken) {
    std::string text = "The device ";
    if (!device.empty()) text += std::string(device) + ' ';
    text += "went away ";
    text += blocksTaken == 0 ? "before block 1" : "after block " + std::to_string(blocksTaken);
    return text + " of " + std::to_string(DownloadBlockCount) + ".";
}

TransferResult runTransfer(DownloadContext& ctx, ApplicationTemplate& tmpl,
                           std::string_view device) {
    // The progress shows from the start, so that a silent terminal is seen to be waited for.
    ctx.progress.open();
    bool ready = false;
    for (int i = 0; i < HandshakeTries && !ready; ++i) {
        ctx.progress.showPhase({DownloadPhase::Step::WaitingForTerminal, i + 1, HandshakeTries});
        ready = isAcknowledgement(exchange(ctx, bytesOf(HandshakeText), true));
        if (ctx.progress.cancelled()) {
            ctx.progress.close();
            return TransferResult::Cancelled;
        }
    }
    if (!ready) {
        ctx.progress.close();
        show(ctx, StringId::Error, StringId::TerminalNotReady, MessageIcon::Exclamation);
        return TransferResult::TerminalNotReady;
    }

    ctx.progress.setValue(0);
    const DownloadImage image = makeDownloadImage(tmpl);
    for (std::size_t k = 0; k < DownloadBlockCount; ++k) {
        ctx.progress.showPhase(
            {DownloadPhase::Step::SendingBlock, int(k) + 1, int(DownloadBlockCount)});
        const Frame frame = makeFrame(image.block(k), k);
        bool taken = false;
        for (int i = 0; i < FrameSends && !taken; ++i) {
            taken = isAcknowledgement(exchange(ctx, frame, true));
            if (ctx.progress.cancelled()) {
                ctx.progress.close();
                return TransferResult::Cancelled;
            }
        }
        if (!taken) {
            ctx.progress.close();
            if (ctx.link.lost()) {
                // Unplugged or hung up: the message says so, not only that the block failed.
                const std::string text =
                    std::string(ctx.strings.loadString(StringId::DownloadFailed, 2)) + "\n" +
                    describeLostDevice(device, k);
                const std::string caption(ctx.strings.loadString(StringId::Error, 1));
                (void)ctx.dialogs.message(caption, text, MessageIcon::Exclamation,
                                          MessageButtons::Ok);
            } else {
                show(ctx, StringId::Error, StringId::DownloadFailed, MessageIcon::Exclamation);
            }
            return TransferResult::BlockRefused;
        }
        ctx.progress.setValue(int(k * 100 / DownloadBlockCount));
    }
    ctx.progress.setValue(100);
    ctx.progress.close();
    show(ctx, StringId::Download, StringId::DownloadedCompletely, MessageIcon::Information);
    return TransferResult::Transferred;
}

namespace {

// The device as the messages name it: "COM3 (/dev/ttyS2)", or the device alone.
std::string whereOf(const DownloadRequest& request) {
    if (request.portName.empty()) return request.device;
    return request.portName + " (" + request.device + ")";
}

// The second line of "Failed to configure IR device!": the device, and what went wrong.
std::string describeCradleFailure(const DownloadRequest& request, CradleSetup setup, bool lost) {
    const std::string where = whereOf(request);
    switch (setup) {
    case CradleSetup::CommandNotSent:
        return where + ": the cradle answered, but its speed command could not be sent.";
    case CradleSetup::Flooded:
        return where + ": the cradle answered, but a flood of incoming bytes blocked its speed "
                       "command.";
    default:
        break;
    }
    if (lost) return where + ": the device went away while the cradle was probed.";
    std::string speeds;
    for (std::size_t i = 0; i < CradleProbeSpeeds.size(); ++i) {
        if (i > 0) speeds += i + 1 == CradleProbeSpeeds.size() ? " or " : ", ";
        speeds += std::to_string(CradleProbeSpeeds[i]);
    }
    return where + ": no cradle answered at " + speeds + " bps.";
}

// Opens the device and sets it up for a transfer; nothing when it is ready, else what failed,
// with its message shown and the port closed.
[[nodiscard]] std::optional<DownloadResult> setUpPort(DownloadContext& ctx, LinkState& state,
                                                      const DownloadRequest& request) {
    // A link left by a virtual terminal that no longer runs, or any pseudo-terminal that no
    // running one holds, may be another program's now: nothing is written to it.
    const DeviceToOpen device = deviceToOpen(ctx.terminals, request.device);
    if (device.refusal) {
        std::string text(ctx.strings.loadString(StringId::CannotOpenComPort, 2));
        text += "\n" + *device.refusal;
        const std::string caption(ctx.strings.loadString(StringId::Error, 1));
        (void)ctx.dialogs.message(caption, text, MessageIcon::Exclamation, MessageButtons::Ok);
        return DownloadResult::PortNotOpened;
    }
    if (!ctx.link.open(device.device)) {
        // The message's first line is the one the user knows; the second says what is wrong.
        std::string text(ctx.strings.loadString(StringId::CannotOpenComPort, 2));
        if (const auto failure = ctx.link.openFailure())
            text += "\n" + describeOpenFailure(request.portName, request.device, *failure);
        const std::string caption(ctx.strings.loadString(StringId::Error, 1));
        (void)ctx.dialogs.message(caption, text, MessageIcon::Exclamation, MessageButtons::Ok);
        return DownloadResult::PortNotOpened;
    }
    ctx.link.setQueueSizes(InputQueueSize, OutputQueueSize);
    LineSettings& line = state.lineSettings;
    if (const DownloadSpeed* speed = speedAt(request.speedIndex))
        line.bitsPerSecond = speed->bitsPerSecond;
    setEightNoneOne(line);

    if (request.throughCradle) {
        ctx.progress.open();
        const CradleSetup setup = negotiateCradle(ctx, state, request.speedIndex);
        if (setup == CradleSetup::Cancelled) {
            ctx.progress.close();
            ctx.link.close();
            return DownloadResult::NotTransferred;
        }
        if (setup != CradleSetup::Ready) {
            ctx.progress.close();
            const std::string text =
                std::string(ctx.strings.loadString(StringId::IrDeviceFailed, 2)) + "\n" +
                describeCradleFailure(request, setup, ctx.link.lost());
            const std::string caption(ctx.strings.loadString(StringId::Error, 1));
            (void)ctx.dialogs.message(caption, text, MessageIcon::Exclamation, MessageButtons::Ok);
            ctx.link.close();
            return setup == CradleSetup::Flooded          ? DownloadResult::CradleCommandFlooded
                   : setup == CradleSetup::CommandNotSent ? DownloadResult::CradleCommandNotSent
                                                          : DownloadResult::CradleNotAnswering;
        }
    }
    if (!ctx.link.applyLineSettings(line)) {
        if (request.throughCradle) ctx.progress.close();
        show(ctx, StringId::Error, StringId::CommStateError, MessageIcon::Exclamation);
        ctx.link.close();
        return DownloadResult::LineSettingsRefused;
    }
    return std::nullopt;
}

} // namespace

DownloadResult downloadApplication(DownloadContext& ctx, LinkState& state,
                                   ApplicationTemplate& tmpl, const DownloadRequest& request) {
    if (const auto failed = setUpPort(ctx, state, request)) return *failed;

    const std::string where = whereOf(request);
    bool transferred = runTransfer(ctx, tmpl, where) == TransferResult::Transferred;
    while (!transferred &&
           ctx.dialogs.message(ctx.strings, StringId::Error, StringId::RetryDownload,
                               MessageIcon::Question, MessageButtons::YesNo) == Answer::Yes) {
        // The device behind the name may be another one now: it was unplugged and plugged in
        // again, and the port that was open leads nowhere.
        ctx.link.purge();
        ctx.link.close();
        ctx.clock.sleepUntil(ctx.clock.now() + request.retryPause);
        transferred = !setUpPort(ctx, state, request) &&
                      runTransfer(ctx, tmpl, where) == TransferResult::Transferred;
    }

    ctx.link.purge();
    ctx.link.close();
    return transferred ? DownloadResult::Transferred : DownloadResult::NotTransferred;
}

} // namespace appgen
