#include "cli/download_commands.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/file_io.h"
#include "base/shown_text.h"
#include "base/system_clock.h"
#include "cli/arguments.h"
#include "cli/usage.h"
#include "download/download_image.h"
#include "download/download_protocol.h"
#include "download/line_pace.h"
#include "download/serial_ports.h"
#include "download/terminal_peer.h"
#include "download/virtual_terminals.h"
#include "shell/preferences.h"

// The serial port without Qt on POSIX; Windows' COM ports through QSerialPort.
#ifdef _WIN32
#include <io.h>

#include "download/ui/serial_port_link.h"
#else
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "download/posix/pseudo_terminal.h"
#include "download/posix/system_ports.h"
#include "download/posix/terminal_records.h"
#include "download/posix/termios_link.h"
#endif

namespace appgen::cli {

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
using PortLink = QtSerialLink;
using Terminals = NoVirtualTerminals; // no virtual terminal runs on Windows
std::vector<SerialPortDescription> systemPorts() {
    return qtSerialPorts();
}
bool isTerminal(std::FILE* stream) {
    return _isatty(_fileno(stream)) != 0;
}
#else
bool isTerminal(std::FILE* stream) {
    return isatty(fileno(stream)) != 0;
}
using PortLink = TermiosLink;
using Terminals = RecordedTerminals;
std::vector<SerialPortDescription> systemPorts() {
    return systemSerialPorts();
}
// The termios link needs no thread of a kind of its own.
void runSerialJobs(const std::vector<std::function<void()>>& jobs) {
    std::vector<std::thread> threads;
    threads.reserve(jobs.size());
    for (const auto& job : jobs)
        threads.emplace_back(job);
    for (auto& thread : threads)
        thread.join();
}
#endif

#ifndef _WIN32
// The signal that asked the terminal or the download to stop (one of StopSignalList), or 0.
volatile std::sig_atomic_t stopRequested = 0;
// Where a stop request also wakes a thread that waits for one, or -1.
volatile std::sig_atomic_t stopWakeFd = -1;
extern "C" void requestStop(int signal) {
    stopRequested = signal;
    if (const int fd = stopWakeFd; fd >= 0) {
        const int saved = errno;
        const char byte = 0;
        (void)!::write(fd, &byte, 1);
        errno = saved;
    }
}

// The signals that end a process unless it handles them, apart from those of a fault and
// KILL: each is a request to stop that leaves the link as it was.
constexpr int StopSignalList[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,
                                  SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM};

// While it lives, a stop signal only marks the request: the terminal then ends by its own
// way out, which restores its link, and raises the signal again; the download ends through
// DownloadStop.
class StopSignals {
  public:
    StopSignals() {
        stopRequested = 0;
        for (std::size_t i = 0; i < std::size(StopSignalList); ++i)
            m_previous[i] = std::signal(StopSignalList[i], requestStop);
    }
    ~StopSignals() {
        for (std::size_t i = 0; i < std::size(StopSignalList); ++i)
            std::signal(StopSignalList[i], m_previous[i] == SIG_ERR ? SIG_DFL : m_previous[i]);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    [[nodiscard]] static int requested() { return stopRequested; }

  private:
    void (*m_previous[std::size(StopSignalList)])(int){};
};

// Counts the blocks the terminal has taken in the download's current attempt, for the line
// that tells how far a stopped download came.
class BlockCount final : public DownloadProgress {
  public:
    void open() override {}
    void setValue(int percent) override {
        if (percent == 100) m_taken = DownloadBlockCount;
    }
    void showPhase(const DownloadPhase& phase) override {
        m_taken =
            phase.step == DownloadPhase::Step::SendingBlock ? std::size_t(phase.number - 1) : 0;
    }
    void close() override {}
    [[nodiscard]] bool cancelled() const override { return false; }
    [[nodiscard]] std::size_t taken() const { return m_taken; }

  private:
    std::atomic<std::size_t> m_taken{0};
};

// The link of one device's download while it runs, for a stop signal to put back.
struct LinkInUse {
    std::mutex mutex;
    TermiosLink* link = nullptr;
    BlockCount blocks;
};

// Registers `link` in `slot` for the life of a download job.
class LinkRegistration {
  public:
    LinkRegistration(LinkInUse& slot, TermiosLink& link) : m_slot(slot) {
        const std::lock_guard guard(m_slot.mutex);
        m_slot.link = &link;
    }
    ~LinkRegistration() {
        const std::lock_guard guard(m_slot.mutex);
        m_slot.link = nullptr;
    }
    LinkRegistration(const LinkRegistration&) = delete;
    LinkRegistration& operator=(const LinkRegistration&) = delete;

  private:
    LinkInUse& m_slot;
};

// While it lives (inside StopSignals), a stop signal ends the download at once, from a thread
// of its own: `stop` puts the links back, says how far each download came and ends the
// process. Downloads block in their waits for replies, so they cannot be asked to end.
class DownloadStop {
  public:
    explicit DownloadStop(std::function<void(int)> stop) {
        if (::pipe(m_wake) != 0) return;
        for (const int fd : m_wake)
            (void)::fcntl(fd, F_SETFD, FD_CLOEXEC);
        stopWakeFd = m_wake[1];
        m_watcher = std::thread([this, stop = std::move(stop)] {
            char byte = 0;
            while (::read(m_wake[0], &byte, 1) < 0 && errno == EINTR) {
            }
            if (const int signal = StopSignals::requested()) stop(signal);
        });
        // A signal that came before the wake-up could be written is not lost.
        if (StopSignals::requested()) requestStop(StopSignals::requested());
    }
    ~DownloadStop() {
        if (!m_watcher.joinable()) return;
        const char byte = 1;
        (void)!::write(m_wake[1], &byte, 1); // the downloads are over
        m_watcher.join();
        stopWakeFd = -1;
        ::close(m_wake[0]);
        ::close(m_wake[1]);
    }
    DownloadStop(const DownloadStop&) = delete;
    DownloadStop& operator=(const DownloadStop&) = delete;

  private:
    int m_wake[2] = {-1, -1};
    std::thread m_watcher;
};
#endif

// Automatic retries give a device that went away a moment to come back, and do not spin.
constexpr std::chrono::seconds RetryPause{1};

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
    const auto options = parseFor(command, args, io);
    if (!options) return options.status();
    std::string problem;
    const auto parsed = downloadArguments(*options, problem);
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
#ifndef _WIN32
    const auto inUse = std::make_unique<LinkInUse[]>(runs.size());
#endif
    std::vector<std::function<void()>> jobs;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        auto& run = runs[i];
#ifdef _WIN32
        const auto job = [&run, &session, &io, throughCradle, speedIndex, retries] {
            PortLink link;
            NoProgress progress;
#else
        LinkInUse& slot = inUse[i];
        const auto job = [&run, &session, &io, throughCradle, speedIndex, retries, &slot] {
            PortLink link;
            DownloadProgress& progress = slot.blocks;
            const LinkRegistration registration(slot, link);
#endif
            auto tmpl = std::make_unique<ApplicationTemplate>(session.tmpl);
            SystemClock clock;
            const Terminals terminals;
            StringLoader strings(session.language);
            RetryDialogs dialogs(io.err, retries);
            LinkState state;
            // A device that cannot be locked is used, but never without a word.
            link.onWarning([&io](const std::string& text) {
                std::fprintf(io.err, "appgen-cli: warning: %s\n", text.c_str());
                std::fflush(io.err);
            });
            DownloadContext ctx{link, clock, dialogs, strings, progress, terminals};
            run.result = downloadApplication(
                ctx, state, *tmpl,
                DownloadRequest{run.device, throughCradle, speedIndex, run.portName, RetryPause});
            if (const auto failure = link.openFailure();
                failure && run.result == DownloadResult::PortNotOpened)
                run.openError = failure->reason;
        };
        jobs.emplace_back(job);
    }
#ifdef _WIN32
    runSerialJobs(jobs);
#else
    {
        // A stop signal: each line as it was and no lock left, then how far each download
        // came, and the exit status a shell gives a process that the signal ended.
        const StopSignals signals;
        const DownloadStop stop([&](int signal) {
            for (std::size_t i = 0; i < runs.size(); ++i) {
                inUse[i].mutex.lock(); // kept: the job's link stays until the end
                if (inUse[i].link) inUse[i].link->restoreForExit();
            }
            for (std::size_t i = 0; i < runs.size(); ++i) {
                const std::string where = runs.size() > 1 ? runs[i].name + ": " : "";
                std::fprintf(io.err, "appgen-cli: %sdownload interrupted after block %zu of %zu\n",
                             where.c_str(), inUse[i].blocks.taken(), DownloadBlockCount);
            }
            std::fflush(io.out);
            std::fflush(io.err);
            std::_Exit(128 + signal);
        });
        runSerialJobs(jobs);
    }
#endif

    // Each device's messages come as they happen, from all at once; with several devices a
    // result line for each tells which took the template.
    bool all = true;
    for (const auto& run : runs) {
        const bool taken = run.result == DownloadResult::Transferred;
        all = all && taken;
        if (taken && runs.size() == 1) continue;
        std::string where = run.name;
        if (run.device != run.name) where += " (" + run.device + ")";
        where = shownText(where);
        if (!run.openError.empty())
            std::fprintf(io.err, "appgen-cli: %s %s: %s\n", where.c_str(), describe(run.result),
                         shownText(run.openError).c_str());
        else
            std::fprintf(io.err, "appgen-cli: %s: %s\n", where.c_str(), describe(run.result));
    }
    return all ? ExitOk : ExitFailure;
}

namespace {

#ifndef _WIN32
// The virtual terminal needs a pseudo-terminal: POSIX only.

// PATH as a symbolic link to the pseudo-terminal while the terminal runs, with a record beside
// it naming this process (see TerminalLinkRecord). On the way out the link is put back: a link
// that was there before points where it did, a link made here goes; either only while it still
// leads to this terminal, so a link the user changed meanwhile stays as the user left it.
class DeviceLink {
  public:
    DeviceLink(fs::path path, std::string pty) : m_path(std::move(path)), m_pty(std::move(pty)) {}
    ~DeviceLink() { restore(); }
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    bool make(std::string& error) {
        std::error_code ec;
        const fs::path recordPath = terminalRecordPath(m_path);
        std::optional<std::string> oldRecord;
        if (fs::is_symlink(fs::symlink_status(m_path, ec))) {
            m_previous = fs::read_symlink(m_path, ec).string();
            const auto record = readTerminalRecord(m_path);
            if (record && record->pty == m_previous) {
                if (recordedProcessRuns(*record)) {
                    error = m_path.string() +
                            " is the link of a virtual terminal that runs "
                            "(process " +
                            std::to_string(record->pid) + ")";
                    return false;
                }
                // A terminal that was killed left its link: what was there before it counts.
                m_previous = record->previous;
                oldRecord = formatTerminalRecord(*record);
            }
        }
        auto record = thisProcess();
        if (record) {
            record->pty = m_pty;
            record->previous = m_previous;
            const std::string text = formatTerminalRecord(*record);
            if (!writeOwnFile(recordPath, text, error)) {
                error = "cannot make the link " + m_path.string() + ": " + error;
                return false;
            }
        }
        if (!replaceSymlink(m_path, m_pty, error)) {
            std::string ignored;
            if (oldRecord)
                (void)writeOwnFile(recordPath, *oldRecord, ignored);
            else if (record)
                fs::remove(recordPath, ec);
            return false;
        }
        m_made = true;
        return true;
    }

    void restore() {
        if (!m_made) return;
        m_made = false;
        std::error_code ec;
        if (fs::read_symlink(m_path, ec) == m_pty) {
            std::string ignored;
            if (!m_previous.empty())
                (void)replaceSymlink(m_path, m_previous, ignored);
            else
                fs::remove(m_path, ec);
        }
        fs::remove(terminalRecordPath(m_path), ec);
    }

  private:
    fs::path m_path;
    std::string m_pty;
    std::string m_previous; // the link's target before, or empty
    bool m_made = false;
};

// How long one wait for bytes lasts at most, so that a stop request is seen at once.
constexpr std::chrono::milliseconds StopCheckInterval{100};

// Reads what comes until `deadline` (none: for ever), in short waits; TimedOut also when a
// stop was requested.
PseudoTerminal::ReadResult
readUntil(PseudoTerminal& pty, std::span<std::uint8_t> into,
          std::optional<std::chrono::steady_clock::time_point> deadline) {
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        auto until = now + StopCheckInterval;
        if (deadline) until = std::min(until, *deadline);
        const auto got = pty.read(into, until);
        if (got.status != PseudoTerminal::Status::TimedOut || StopSignals::requested() ||
            (deadline && std::chrono::steady_clock::now() >= *deadline))
            return got;
    }
}

struct TerminalRun {
    fs::path linkPath;
    fs::path out;
    bool paced;
    bool behindCradle;
    std::optional<long> hangUpAfter;
    std::optional<std::chrono::seconds> wait;
};

// Plays the terminal for one download; the link lives as long as this runs.
int serveDownload(CliSession& cli, const TerminalRun& run) {
    const Streams& io = cli.io;
    std::string error;
    const auto pty = PseudoTerminal::create(error);
    if (!pty) {
        cli.error(error);
        return ExitFailure;
    }
    DeviceLink link(run.linkPath, pty->slavePath());
    if (!link.make(error)) {
        cli.error(error);
        return ExitFailure;
    }
    std::fprintf(io.err, "appgen-cli: terminal waiting on %s (%s)\n",
                 shownText(run.linkPath.string()).c_str(), pty->slavePath().c_str());
    std::fflush(io.err);

    TerminalPeer peer(run.behindCradle ? TerminalPeer::Approach::Cradle
                                       : TerminalPeer::Approach::Either);
    LinePace pace;
    // Each paced reply waits in a timed sleep; the system's default slack of 50 us on each
    // would count against the download, 6 ms in a run.
    if (run.paced) (void)prctl(PR_SET_TIMERSLACK, 1UL);
    SystemClock clock;
    PunctualWake wake(clock);
    Clock::time_point replied{};
    std::vector<std::uint8_t> buffer(4096);
    std::vector<std::uint8_t> replies;
    const auto stopped = [&] { return StopSignals::requested() != 0; };
    for (;;) {
        std::optional<std::chrono::steady_clock::time_point> idleEnd;
        if (run.wait) idleEnd = std::chrono::steady_clock::now() + *run.wait;
        const auto got = readUntil(*pty, buffer, idleEnd);
        if (stopped()) return ExitFailure;
        // The bytes began to come a wake-up before this thread saw them, though not before its
        // last reply went.
        const auto arrival = std::max(std::chrono::steady_clock::now() - wake.lateness(), replied);
        if (got.status == PseudoTerminal::Status::TimedOut) {
            cli.error("no bytes for " + std::to_string(run.wait->count()) + " seconds after " +
                      std::to_string(peer.blocksTaken()) + " of 120 blocks; giving up");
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
        if (run.paced && !replies.empty()) wake.sleepUntil(pace.replied(replies.size(), speed));
        if (!replies.empty()) replied = std::chrono::steady_clock::now();
        if (!replies.empty() && !pty->write(replies)) {
            cli.error("the download hung up after " + std::to_string(peer.blocksTaken()) +
                      " of 120 blocks");
            return ExitFailure;
        }
        if (peer.stage() == TerminalPeer::Stage::Failed) {
            cli.error(peer.failure());
            return ExitFailure;
        }
        if (run.hangUpAfter && peer.stage() == TerminalPeer::Stage::Frames &&
            peer.blocksTaken() == std::size_t(*run.hangUpAfter)) {
            std::fprintf(io.err, "appgen-cli: hanging up after %ld blocks, as asked\n",
                         *run.hangUpAfter);
            return ExitOk;
        }
        if (peer.stage() == TerminalPeer::Stage::Done) break;
    }

    const auto& bytes = peer.image().bytes;
    if (!cli.writeBytes(run.out,
                        std::span(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        return ExitFailure;
    // Every frame's checksum was checked as it came: a frame whose sum did not hold ends the
    // download with its reason instead.
    std::fprintf(io.out, "received %zu bytes in %zu blocks, every checksum held; saved to %s\n",
                 bytes.size(), peer.blocksTaken(), shownText(run.out.string()).c_str());
    std::fflush(io.out);
    const auto waitEnd = std::chrono::steady_clock::now() + CloseWaitTime;
    while (!stopped() && readUntil(*pty, buffer, waitEnd).status == PseudoTerminal::Status::Data) {
    }
    return ExitOk;
}
#endif

} // namespace

int runTerminal(const Command& command, Args args, const Streams& io) {
    const auto options = parseFor(command, args, io);
    if (!options) return options.status();
    std::string problem;
    const auto parsed = terminalArguments(*options, problem);
    if (!parsed) return usageError(io.err, command.name, problem);
#ifdef _WIN32
    CliSession cli(io);
    cli.error("the virtual terminal needs a pseudo-terminal, which this system lacks");
    return ExitFailure;
#else
    TerminalRun run{fs::path(parsed->link), fs::path(parsed->save), parsed->paced,
                    parsed->behindCradle,   parsed->hangUpAfter,    std::nullopt};
    if (parsed->waitSeconds) run.wait = std::chrono::seconds(*parsed->waitSeconds);

    CliSession cli(io);
    // Before any wait: a download that the PC reports as done must not be lost at the end.
    std::string error;
    if (!checkWritable(run.out, error)) {
        cli.error("cannot write " + run.out.string() + ": " + error);
        return ExitFailure;
    }
    StopSignals signals;
    const int status = serveDownload(cli, run);
    if (const int signal = StopSignals::requested()) {
        std::fprintf(io.err, "appgen-cli: terminal stopped; %s is as it was before\n",
                     shownText(run.linkPath.string()).c_str());
        std::fflush(io.err);
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    return status;
#endif
}

int runPorts(const Command& command, Args args, const Streams& io) {
    if (const auto parsed = parseFor(command, args, io); !parsed) return parsed.status();
    const auto entries = listPorts(systemPorts(), cliConfigurationDirectory());
    const auto field = [](const std::string& text) { return text.empty() ? "-" : text; };
    // A header for people; scripts reading a pipe get the columns alone, as they always did.
    std::string out = isTerminal(io.out) ? "COM\tDEVICE\tDESCRIPTION\tMANUFACTURER\tSERIAL\n" : "";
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
