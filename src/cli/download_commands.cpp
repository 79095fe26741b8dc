#include "cli/download_commands.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/system_clock.h"
#include "download/download_protocol.h"
#include "download/posix/pseudo_terminal.h"
#include "download/terminal_peer.h"
#include "download/ui/serial_port_link.h"
#include "shell/preferences.h"

namespace appgen::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* DownloadUsage =
    "download IN --device PATH [--device PATH ...] [--cradle] [--baud BPS] [--retries N]";
constexpr const char* TerminalUsage =
    "terminal --link PATH --save OUT [--cradle] [--hang-up-after N]";

// Automatic retries give a device that went away a moment to come back, and do not spin.
constexpr std::chrono::seconds RetryPause{1};

// A virtual terminal that hears nothing for this long gives up rather than wait for ever.
constexpr std::chrono::seconds TerminalIdleTime{30};
// After the last block, how long the terminal waits for the PC to close the line: closing
// first could discard the last acknowledgement before the PC has read it.
constexpr std::chrono::seconds CloseWaitTime{10};

int usage(const Streams& io, const char* text) {
    std::fprintf(io.err, "usage: appgen-cli %s\n", text);
    return ExitUsage;
}

// Flags with values ("--baud 9600"), repeatable ones collected in order, and positional
// arguments. Nothing when a flag is unknown or lacks its value.
struct Options {
    std::vector<std::string_view> positional;
    std::map<std::string_view, std::vector<std::string_view>> values;
    [[nodiscard]] bool has(std::string_view flag) const { return values.count(flag) != 0; }
    [[nodiscard]] std::optional<std::string_view> single(std::string_view flag) const {
        const auto found = values.find(flag);
        if (found == values.end() || found->second.size() != 1) return std::nullopt;
        return found->second.front();
    }
};

struct Flag {
    std::string_view name;
    bool takesValue;
};

std::optional<Options> parseOptions(Args args, std::span<const Flag> flags) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg.size() <= 2 || arg.substr(0, 2) != "--") {
            options.positional.push_back(arg);
            continue;
        }
        const auto flag =
            std::find_if(flags.begin(), flags.end(), [&](const Flag& f) { return f.name == arg; });
        if (flag == flags.end()) return std::nullopt;
        auto& values = options.values[flag->name];
        if (!flag->takesValue) continue;
        if (++i == args.size()) return std::nullopt;
        values.push_back(args[i]);
    }
    return options;
}

// A whole decimal number from `min` to `max`.
std::optional<long> parseNumber(std::string_view text, long min, long max) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

// "COMn" (any case) names a COM port by number; anything else is a device path.
std::optional<int> comPortNumber(std::string_view device) {
    if (device.size() < 4) return std::nullopt;
    for (std::size_t i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(device[i])) != "COM"[i]) return std::nullopt;
    const auto number = parseNumber(device.substr(3), 1, 255);
    if (!number) return std::nullopt;
    return int(*number);
}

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
    std::string name;   // as given
    std::string device; // what is opened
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

int runDownload(Args args, const Streams& io) {
    constexpr Flag flags[] = {
        {"--device", true}, {"--cradle", false}, {"--baud", true}, {"--retries", true}};
    const auto options = parseOptions(args, flags);
    if (!options || options->positional.size() != 1 || !options->has("--device"))
        return usage(io, DownloadUsage);

    int speedIndex = 0;
    if (options->has("--baud")) {
        const auto text = options->single("--baud");
        const auto bps = text ? parseNumber(*text, 1, 1'000'000) : std::nullopt;
        const auto speed =
            std::find_if(DownloadSpeeds.begin(), DownloadSpeeds.end(),
                         [&](const DownloadSpeed& s) { return bps && s.bitsPerSecond == *bps; });
        if (speed == DownloadSpeeds.end()) {
            std::fprintf(io.err, "appgen-cli: --baud takes 115200, 57600, 38400, 19200 or 9600\n");
            return usage(io, DownloadUsage);
        }
        speedIndex = int(speed - DownloadSpeeds.begin());
    }
    long retries = 0;
    if (options->has("--retries")) {
        const auto text = options->single("--retries");
        const auto n = text ? parseNumber(*text, 0, 1'000'000) : std::nullopt;
        if (!n) return usage(io, DownloadUsage);
        retries = *n;
    }

    CliSession cli(io);
    if (!cli.readTemplate(options->positional[0])) return ExitFailure;

    std::vector<DeviceRun> runs;
    std::optional<fs::path> configDirectory;
    for (const auto name : options->values.at("--device")) {
        DeviceRun run{std::string(name), std::string(name), {}, {}};
        if (const auto number = comPortNumber(name)) {
            if (!configDirectory) configDirectory = cliConfigurationDirectory();
            run.device = resolveComPort(*number, *configDirectory);
        }
        runs.push_back(std::move(run));
    }

    // Each device gets its own template, texts, answers and port: nothing is shared but the
    // language, which is only read.
    const bool throughCradle = options->has("--cradle");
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
                DownloadRequest{run.device, throughCradle, speedIndex, RetryPause});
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
        std::error_code ec;
        const auto status = fs::symlink_status(m_path, ec);
        if (fs::exists(status) && !fs::is_symlink(status)) {
            error = m_path.string() + " exists and is not a symbolic link";
            return false;
        }
        // Made beside the target and renamed over it, so an old link is replaced at once.
        fs::path temporary = m_path;
        temporary +=
            ".new" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
        fs::create_symlink(m_target, temporary, ec);
        if (!ec) fs::rename(temporary, m_path, ec);
        if (ec) {
            std::error_code ignored; // the clean-up must not overwrite the reason
            fs::remove(temporary, ignored);
            error = "cannot make the link " + m_path.string() + ": " + ec.message();
            return false;
        }
        m_made = true;
        return true;
    }

  private:
    fs::path m_path;
    fs::path m_target;
    bool m_made = false;
};

} // namespace

int runTerminal(Args args, const Streams& io) {
    constexpr Flag flags[] = {
        {"--link", true}, {"--save", true}, {"--cradle", false}, {"--hang-up-after", true}};
    const auto options = parseOptions(args, flags);
    if (!options || !options->positional.empty() || !options->single("--link") ||
        !options->single("--save"))
        return usage(io, TerminalUsage);
    std::optional<long> hangUpAfter;
    if (options->has("--hang-up-after")) {
        const auto text = options->single("--hang-up-after");
        hangUpAfter = text ? parseNumber(*text, 0, long(DownloadBlockCount) - 1) : std::nullopt;
        if (!hangUpAfter) return usage(io, TerminalUsage);
    }
    const fs::path linkPath(*options->single("--link"));
    const fs::path out(*options->single("--save"));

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

    TerminalPeer peer(options->has("--cradle"));
    std::vector<std::uint8_t> buffer(4096);
    std::vector<std::uint8_t> replies;
    for (;;) {
        const auto got = pty->read(buffer, std::chrono::steady_clock::now() + TerminalIdleTime);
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
        peer.receive(std::span(buffer).first(got.count), pty->lineSpeed(), replies);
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

} // namespace appgen::cli
