#include "cli/download_commands.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/file_io.h"
#include "base/system_clock.h"
#include "cli/arguments.h"
#include "cli/usage.h"
#include "download/download_protocol.h"
#include "download/line_pace.h"
#include "download/posix/pseudo_terminal.h"
#include "download/serial_ports.h"
#include "download/terminal_peer.h"
#include "download/ui/serial_port_link.h"
#include "shell/preferences.h"

namespace appgen::cli {

namespace {

namespace fs = std::filesystem;

// Automatic retries give a device that went away a moment to come back, and do not spin.
constexpr std::chrono::seconds RetryPause{1};

// A virtual terminal that hears nothing for this long gives up rather than wait for ever.
constexpr std::chrono::seconds TerminalIdleTime{30};
// After the last block, how long the terminal waits for the PC to close the line: closing
// first could discard the last acknowledgement before the PC has read it.
constexpr std::chrono::seconds CloseWaitTime{10};

// Where COMn links live for this program, as for the desktop program.
fs::path cliConfigurationDirectory() {
    std::error_code ec;
    fs::path programDirectory = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec) programDirectory = fs::current_path(ec);
    fs::path base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".config";
    return configurationDirectory(programDirectory, base);
}

// Answers the retry question Yes as often as --retries says, then No.
class RetryDialogs final : public CliDialogs {
  public:
    RetryDialogs(std::FILE* err, long retries) : CliDialogs(err), m_retriesLeft(retries) {}
    using Dialogs::message;
    Answer message(std::string_view caption, std::string_view text, MessageIcon icon,
                   MessageButtons buttons) override {
        if (buttons == MessageButtons::YesNo) {
            answerYes = m_retriesLeft > 0;
            if (answerYes) --m_retriesLeft;
        }
        return CliDialogs::message(caption, text, icon, buttons);
    }

  private:
    long m_retriesLeft;
};

struct DeviceRun {
    std::string name;     // as given
    std::string device;   // what is opened
    std::string portName; // "COM3" when named by its number
    DownloadResult result = DownloadResult::NotTransferred;
    std::string openError;
};

const char* describe(DownloadResult result) {
    switch (result) {
    case DownloadResult::Transferred:
        return "downloaded";
    case DownloadResult::NotTransferred:
        return "not downloaded";
    case DownloadResult::PortNotOpened:
        return "cannot be opened";
    case DownloadResult::CradleNotAnswering:
        return "no cradle answered";
    case DownloadResult::CradleCommandNotSent:
        return "the cradle answered, but its speed command could not be sent";
    case DownloadResult::CradleCommandFlooded:
        return "the cradle answered, but a flood of incoming bytes blocked its speed command";
    case DownloadResult::LineSettingsRefused:
        return "refused the line settings";
    }
    return "not downloaded";
}

} // namespace

int runDownload(const Command& command, Args args, const Streams& io) {
    std::string problem;
    const auto parsed = parseDownloadArguments(args, problem);
    if (!parsed) return usageError(io.err, command.name, problem);
    const int speedIndex = parsed->speedIndex;
    const long retries = parsed->retries;

    CliSession cli(io);
    if (!cli.readTemplate(parsed->in)) return ExitFailure;

    std::vector<DeviceRun> runs;
    std::optional<fs::path> configDirectory;
    for (const auto name : parsed->devices) {
        DeviceRun run{std::string(name), std::string(name), {}, {}, {}};
        if (const auto number = comPortNumber(name)) {
            if (!configDirectory) configDirectory = cliConfigurationDirectory();
            run.device = comPortDevice(*number, *configDirectory);
            run.portName = "COM" + std::to_string(*number);
        }
        runs.push_back(std::move(run));
    }

    // Each device gets its own template, texts, answers and port: nothing is shared but the
    // language, which is only read.
    const bool throughCradle = parsed->throughCradle;
    const Session& session = *cli.session;
    std::vector<std::function<void()>> jobs;
    for (auto& run : runs) {
        jobs.emplace_back([&run, &session, &io, throughCradle, speedIndex, retries] {
            auto tmpl = std::make_unique<ApplicationTemplate>(session.tmpl);
            SystemClock clock;
            SerialPortLink link;
            StringLoader strings(session.language);
            RetryDialogs dialogs(io.err, retries);
            NoProgress progress;
            LinkState state;
            DownloadContext ctx{link, clock, dialogs, strings, progress};
            run.result = downloadApplication(
                ctx, state, *tmpl,
                DownloadRequest{run.device, throughCradle, speedIndex, run.portName, RetryPause});
            if (run.result == DownloadResult::PortNotOpened) run.openError = link.errorText();
        });
    }
    runSerialJobs(jobs);

    bool all = true;
    for (const auto& run : runs) {
        if (run.result == DownloadResult::Transferred) continue;
        all = false;
        std::string where = run.name;
        if (run.device != run.name) where += " (" + run.device + ")";
        if (!run.openError.empty())
            std::fprintf(io.err, "appgen-cli: %s %s: %s\n", where.c_str(), describe(run.result),
                         run.openError.c_str());
        else
            std::fprintf(io.err, "appgen-cli: %s: %s\n", where.c_str(), describe(run.result));
    }
    return all ? ExitOk : ExitFailure;
}

namespace {

// PATH as a symbolic link to the pseudo-terminal, replacing an older link but nothing else;
// removed again when the terminal ends.
class DeviceLink {
  public:
    DeviceLink(fs::path path, const std::string& target)
        : m_path(std::move(path)), m_target(target) {}
    ~DeviceLink() {
        std::error_code ec;
        if (m_made && fs::read_symlink(m_path, ec) == m_target) fs::remove(m_path, ec);
    }
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    bool make(std::string& error) {
        if (!replaceSymlink(m_path, m_target, error)) return false;
        m_made = true;
        return true;
    }

  private:
    fs::path m_path;
    fs::path m_target;
    bool m_made = false;
};

} // namespace

int runTerminal(const Command& command, Args args, const Streams& io) {
    std::string problem;
    const auto parsed = parseTerminalArguments(args, problem);
    if (!parsed) return usageError(io.err, command.name, problem);
    const std::optional<long> hangUpAfter = parsed->hangUpAfter;
    const fs::path linkPath(parsed->link);
    const fs::path out(parsed->save);
    const bool paced = parsed->paced;

    CliSession cli(io);
    std::string error;
    const auto pty = PseudoTerminal::create(error);
    if (!pty) {
        cli.error(error);
        return ExitFailure;
    }
    DeviceLink link(linkPath, pty->slavePath());
    if (!link.make(error)) {
        cli.error(error);
        return ExitFailure;
    }
    std::fprintf(io.err, "appgen-cli: terminal waiting on %s (%s)\n", linkPath.string().c_str(),
                 pty->slavePath().c_str());

    TerminalPeer peer(parsed->behindCradle ? TerminalPeer::Approach::Cradle
                                           : TerminalPeer::Approach::Either);
    LinePace pace;
    std::vector<std::uint8_t> buffer(4096);
    std::vector<std::uint8_t> replies;
    for (;;) {
        const auto got = pty->read(buffer, std::chrono::steady_clock::now() + TerminalIdleTime);
        const auto arrival = std::chrono::steady_clock::now();
        if (got.status == PseudoTerminal::Status::TimedOut) {
            cli.error("no bytes for " + std::to_string(TerminalIdleTime.count()) +
                      " seconds after " + std::to_string(peer.blocksTaken()) +
                      " of 120 blocks; giving up");
            return ExitFailure;
        }
        if (got.status != PseudoTerminal::Status::Data) {
            cli.error("the download hung up after " + std::to_string(peer.blocksTaken()) +
                      " of 120 blocks");
            return ExitFailure;
        }
        replies.clear();
        const int speed = pty->lineSpeed();
        peer.receive(std::span(buffer).first(got.count), speed, replies);
        // The reply goes when a real line would have brought the bytes and then the reply.
        pace.received(got.count, speed, arrival);
        if (paced && !replies.empty())
            std::this_thread::sleep_until(pace.replied(replies.size(), speed));
        if (!replies.empty() && !pty->write(replies)) {
            cli.error("the download hung up after " + std::to_string(peer.blocksTaken()) +
                      " of 120 blocks");
            return ExitFailure;
        }
        if (peer.stage() == TerminalPeer::Stage::Failed) {
            cli.error(peer.failure());
            return ExitFailure;
        }
        if (hangUpAfter && peer.stage() == TerminalPeer::Stage::Frames &&
            peer.blocksTaken() == std::size_t(*hangUpAfter)) {
            std::fprintf(io.err, "appgen-cli: hanging up after %ld blocks, as asked\n",
                         *hangUpAfter);
            return ExitOk;
        }
        if (peer.stage() == TerminalPeer::Stage::Done) break;
    }

    const auto& bytes = peer.image().bytes;
    if (!cli.writeBytes(out, std::span(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        return ExitFailure;
    const auto waitEnd = std::chrono::steady_clock::now() + CloseWaitTime;
    while (pty->read(buffer, waitEnd).status == PseudoTerminal::Status::Data) {
    }
    return ExitOk;
}

int runPorts(const Command& command, Args args, const Streams& io) {
    if (!args.empty()) return usageError(io.err, command.name, "takes no arguments");
    const auto entries = listPorts(availableSerialPorts(), cliConfigurationDirectory());
    const auto field = [](const std::string& text) { return text.empty() ? "-" : text; };
    std::string out;
    for (const auto& entry : entries) {
        std::string numbers;
        for (const int n : entry.comNumbers)
            numbers += (numbers.empty() ? "COM" : ",COM") + std::to_string(n);
        const auto& p = entry.port;
        out += field(numbers) + '\t' + p.device + '\t' +
               (entry.present ? field(p.description) : "(not present)") + '\t' +
               field(p.manufacturer) + '\t' + field(p.serialNumber) + '\n';
    }
    if (std::fputs(out.c_str(), io.out) < 0 || std::fflush(io.out) != 0) {
        std::fprintf(io.err, "appgen-cli: cannot write the output\n");
        return ExitFailure;
    }
    return ExitOk;
}

} // namespace appgen::cli
