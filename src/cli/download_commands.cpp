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
#include <thread>
#include <vector>

#include "base/system_clock.h"
#include "cli/usage.h"
#include "download/download_protocol.h"
#include "download/line_pace.h"
#include "download/posix/pseudo_terminal.h"
#include "download/terminal_peer.h"
#include "download/ui/serial_port_link.h"
#include "shell/preferences.h"

namespace appgen::cli {

namespace {

namespace fs = std::filesystem;

// A virtual terminal that hears nothing for this long gives up rather than wait for ever.
constexpr std::chrono::seconds TerminalIdleTime{30};
// After the last block, how long the terminal waits for the PC to close the line: closing
// first could discard the last acknowledgement before the PC has read it.
constexpr std::chrono::seconds CloseWaitTime{10};

// Flags with values ("--baud 9600"), repeatable ones collected in order, and positional
// arguments. Nothing when a flag is unknown or lacks its value, and then the problem in
// `problem`.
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

std::optional<Options> parseOptions(Args args, std::span<const Flag> flags, std::string& problem) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg.size() <= 2 || arg.substr(0, 2) != "--") {
            options.positional.push_back(arg);
            continue;
        }
        const auto flag =
            std::find_if(flags.begin(), flags.end(), [&](const Flag& f) { return f.name == arg; });
        if (flag == flags.end()) {
            problem = "unknown option '" + std::string(arg) + "'";
            return std::nullopt;
        }
        auto& values = options.values[flag->name];
        if (!flag->takesValue) continue;
        if (++i == args.size()) {
            problem = std::string(arg) + " needs a value";
            return std::nullopt;
        }
        values.push_back(args[i]);
    }
    return options;
}

// The single value of `flag`, or the problem with it.
std::optional<std::string_view> singleValue(const Options& options, std::string_view flag,
                                            std::string& problem) {
    if (!options.has(flag)) {
        problem = "missing " + std::string(flag);
        return std::nullopt;
    }
    const auto value = options.single(flag);
    if (!value) problem = std::string(flag) + " is given more than once";
    return value;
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
    case DownloadResult::LineSettingsRefused:
        return "refused the line settings";
    }
    return "not downloaded";
}

} // namespace

int runDownload(Args args, const Streams& io) {
    constexpr Flag flags[] = {
        {"--device", true}, {"--cradle", false}, {"--baud", true}, {"--retries", true}};
    const auto bad = [&](const std::string& problem) {
        return usageError(io.err, "download", problem);
    };
    std::string problem;
    const auto options = parseOptions(args, flags, problem);
    if (!options) return bad(problem);
    if (options->positional.size() != 1)
        return bad(argumentCountProblem("IN", options->positional.size()));
    if (!options->has("--device")) return bad("missing --device");

    int speedIndex = 0;
    if (options->has("--baud")) {
        const auto text = singleValue(*options, "--baud", problem);
        if (!text) return bad(problem);
        const auto bps = parseNumber(*text, 1, 1'000'000);
        const auto speed =
            std::find_if(DownloadSpeeds.begin(), DownloadSpeeds.end(),
                         [&](const DownloadSpeed& s) { return bps && s.bitsPerSecond == *bps; });
        if (speed == DownloadSpeeds.end())
            return bad("--baud takes 115200, 57600, 38400, 19200 or 9600, not '" +
                       std::string(*text) + "'");
        speedIndex = int(speed - DownloadSpeeds.begin());
    }
    long retries = 0;
    if (options->has("--retries")) {
        const auto text = singleValue(*options, "--retries", problem);
        if (!text) return bad(problem);
        const auto n = parseNumber(*text, 0, 1'000'000);
        if (!n) return bad("--retries takes a count from 0, not '" + std::string(*text) + "'");
        retries = *n;
    }

    CliSession cli(io);
    if (!cli.readTemplate(options->positional[0])) return ExitFailure;

    std::vector<DeviceRun> runs;
    std::optional<fs::path> configDirectory;
    for (const auto name : options->values.at("--device")) {
        DeviceRun run{std::string(name), std::string(name), {}, {}, {}};
        if (const auto number = comPortNumber(name)) {
            if (!configDirectory) configDirectory = cliConfigurationDirectory();
            run.device = resolveComPort(*number, *configDirectory);
            run.portName = "COM" + std::to_string(*number);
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
                DownloadRequest{run.device, throughCradle, speedIndex, run.portName});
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
            fs::remove(temporary, ec);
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
    constexpr Flag flags[] = {{"--link", true},
                              {"--save", true},
                              {"--cradle", false},
                              {"--fast", false},
                              {"--hang-up-after", true}};
    const auto bad = [&](const std::string& problem) {
        return usageError(io.err, "terminal", problem);
    };
    std::string problem;
    const auto options = parseOptions(args, flags, problem);
    if (!options) return bad(problem);
    if (!options->positional.empty())
        return bad("takes no arguments, got '" + std::string(options->positional[0]) + "'");
    const auto linkText = singleValue(*options, "--link", problem);
    if (!linkText) return bad(problem);
    const auto saveText = singleValue(*options, "--save", problem);
    if (!saveText) return bad(problem);
    std::optional<long> hangUpAfter;
    if (options->has("--hang-up-after")) {
        const auto text = singleValue(*options, "--hang-up-after", problem);
        if (!text) return bad(problem);
        hangUpAfter = parseNumber(*text, 0, long(DownloadBlockCount) - 1);
        if (!hangUpAfter)
            return bad("--hang-up-after takes a block count from 0 to 119, not '" +
                       std::string(*text) + "'");
    }
    const fs::path linkPath(*linkText);
    const fs::path out(*saveText);
    const bool paced = !options->has("--fast");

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

    TerminalPeer peer(options->has("--cradle") ? TerminalPeer::Approach::Cradle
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

int runPorts(Args args, const Streams& io) {
    if (!args.empty()) return usageError(io.err, "ports", "takes no arguments");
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
