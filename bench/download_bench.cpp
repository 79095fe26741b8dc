// How close a download comes to the speed of its line, and what it costs in CPU: downloads
// over the real serial link to terminals on pseudo-terminals that pace themselves like a
// 115200 bit/s 8N1 line, first to one device, then to eight at once.
//
//   download_bench [REPEATS]
#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/string_loader.h"
#include "base/system_clock.h"
#include "download/download_protocol.h"
#include "download/posix/pseudo_terminal.h"
#include "download/terminal_peer.h"
#include "download/ui/serial_port_link.h"
#include "template/defaults.h"

namespace {

using namespace appgen;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr int LineBitsPerSecond = 115200;
constexpr int BitsPerByte = 10; // start bit, 8 data bits, stop bit
constexpr auto ByteTime =
    std::chrono::nanoseconds(1'000'000'000LL * BitsPerByte / LineBitsPerSecond);

// Every byte of the exchange: the handshake, 120 frames, and 121 "ACK" with carriage return.
constexpr std::size_t ExchangeBytes =
    HandshakeText.size() + DownloadBlockCount * FrameSize + (DownloadBlockCount + 1) * 4;

[[nodiscard]] double lineRateBound() {
    return double(ExchangeBytes) * BitsPerByte / LineBitsPerSecond;
}

// The terminal on the master side. Bytes from the PC count as arrived only once the line
// could have carried them, and each reply leaves only after its own line time.
class PacedTerminal {
  public:
    PacedTerminal() {
        std::string error;
        m_pty = PseudoTerminal::create(error);
        if (!m_pty) {
            std::fprintf(stderr, "download_bench: %s\n", error.c_str());
            std::exit(1);
        }
        m_thread = std::thread([this] { run(); });
    }
    ~PacedTerminal() { m_thread.join(); }
    PacedTerminal(const PacedTerminal&) = delete;
    PacedTerminal& operator=(const PacedTerminal&) = delete;

    [[nodiscard]] const std::string& device() const { return m_pty->slavePath(); }
    [[nodiscard]] bool tookTheImage(const DownloadImage& expected) const {
        return m_done && m_peer.image().bytes == expected.bytes;
    }

  private:
    void run() {
        // The default 50 us of timer slack on each paced reply would count against the PC.
        prctl(PR_SET_TIMERSLACK, 1UL);
        std::vector<std::uint8_t> buffer(4096), replies;
        Clock::time_point lineFree{};
        while (!m_done) {
            const auto got = m_pty->read(buffer, Clock::now() + std::chrono::seconds(10));
            if (got.status != PseudoTerminal::Status::Data) return;
            lineFree = std::max(lineFree, Clock::now()) + ByteTime * got.count;
            replies.clear();
            m_peer.receive(std::span(buffer).first(got.count), 0, replies);
            if (m_peer.stage() == TerminalPeer::Stage::Failed) {
                std::fprintf(stderr, "download_bench: %s\n", m_peer.failure().c_str());
                return;
            }
            if (replies.empty()) continue;
            lineFree += ByteTime * replies.size();
            std::this_thread::sleep_until(lineFree);
            if (!m_pty->write(replies)) return;
            m_done = m_peer.stage() == TerminalPeer::Stage::Done;
        }
        // Wait for the PC to close the line, so that the last reply is read first.
        while (m_pty->read(buffer, Clock::now() + std::chrono::seconds(5)).status ==
               PseudoTerminal::Status::Data) {
        }
    }

    std::unique_ptr<PseudoTerminal> m_pty;
    TerminalPeer m_peer{TerminalPeer::Approach::Direct};
    std::atomic<bool> m_done = false;
    std::thread m_thread;
};

// Answers every message with No and remembers whether any was an error.
class QuietDialogs final : public Dialogs {
  public:
    using Dialogs::message;
    Answer message(std::string_view caption, std::string_view text, MessageIcon,
                   MessageButtons) override {
        if (caption != "Download") {
            std::fprintf(stderr, "download_bench: %.*s: %.*s\n", int(caption.size()),
                         caption.data(), int(text.size()), text.data());
        }
        return Answer::No;
    }
    std::optional<std::filesystem::path> askOpenFile(const FileQuestion&) override { return {}; }
    std::optional<std::filesystem::path> askSaveFile(const FileQuestion&) override { return {}; }
};

[[nodiscard]] double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

[[nodiscard]] double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Run {
    double wall = 0;         // from the first open to the last close
    std::vector<double> cpu; // of each downloading thread
    double processCpu = 0;   // everything, the paced terminals included
    bool ok = true;
};

// The built-in texts and a new template, as a fresh start of the program has them.
struct Start {
    LanguageState language;
    StringLoader strings{language};
    DefaultMessageTables defaults{};
    ApplicationTemplate tmpl{};
    Start() {
        loadDefaultMessages(defaults, strings);
        resetBarcodeSettings(tmpl);
        resetTemplate(tmpl, defaults);
    }
};

Run downloadTo(std::size_t devices, const Start& session) {
    std::vector<std::unique_ptr<PacedTerminal>> terminals;
    for (std::size_t i = 0; i < devices; ++i)
        terminals.push_back(std::make_unique<PacedTerminal>());
    Run run;
    run.cpu.assign(devices, 0);
    std::vector<int> results(devices, 0);
    std::vector<std::function<void()>> jobs;
    for (std::size_t i = 0; i < devices; ++i) {
        jobs.emplace_back([&, i] {
            const double cpuStart = threadCpuSeconds();
            auto tmpl = std::make_unique<ApplicationTemplate>(session.tmpl);
            SystemClock clock;
            SerialPortLink link;
            QuietDialogs dialogs;
            StringLoader strings(session.language);
            NoProgress progress;
            LinkState state;
            DownloadContext ctx{link, clock, dialogs, strings, progress};
            const auto result =
                downloadApplication(ctx, state, *tmpl, {terminals[i]->device(), false, 0});
            results[i] = result == DownloadResult::Transferred;
            run.cpu[i] = threadCpuSeconds() - cpuStart;
        });
    }
    const double processStart = processCpuSeconds();
    const auto start = Clock::now();
    runSerialJobs(jobs);
    run.wall = Seconds(Clock::now() - start).count();
    run.processCpu = processCpuSeconds() - processStart;

    auto copy = std::make_unique<ApplicationTemplate>(session.tmpl);
    const DownloadImage expected = makeDownloadImage(*copy);
    for (std::size_t i = 0; i < devices; ++i)
        run.ok = run.ok && results[i] && terminals[i]->tookTheImage(expected);
    return run;
}

Run bestOf(int repeats, std::size_t devices, const Start& session) {
    Run best;
    best.wall = 1e9;
    for (int i = 0; i < repeats; ++i) {
        const Run r = downloadTo(devices, session);
        if (!r.ok) return r;
        if (r.wall < best.wall) best = r;
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const auto session = std::make_unique<Start>();

    const double bound = lineRateBound();
    std::printf("line-rate bound: %.4f s (%zu bytes at %d bit/s, %d bits a byte)\n", bound,
                ExchangeBytes, LineBitsPerSecond, BitsPerByte);

    const Run one = bestOf(repeats, 1, *session);
    if (!one.ok) {
        std::fprintf(stderr, "download_bench: the download to one device failed\n");
        return 1;
    }
    const double oneCpuShare = one.cpu[0] / one.wall;
    std::printf("one device:    wall %.4f s = %.3f x the bound; download CPU %.4f s = %.2f %% "
                "of wall (process, with the terminal: %.2f %%)\n",
                one.wall, one.wall / bound, one.cpu[0], 100 * oneCpuShare,
                100 * one.processCpu / one.wall);

    const Run eight = bestOf(repeats, 8, *session);
    if (!eight.ok) {
        std::fprintf(stderr, "download_bench: the download to eight devices failed\n");
        return 1;
    }
    const double maxCpu = *std::max_element(eight.cpu.begin(), eight.cpu.end());
    double sumCpu = 0;
    for (const double c : eight.cpu)
        sumCpu += c;
    std::printf("eight devices: wall %.4f s = %.3f x one device; download CPU %.4f s in all, "
                "at most %.2f %% of wall per device (process: %.2f %%)\n",
                eight.wall, eight.wall / one.wall, sumCpu, 100 * maxCpu / eight.wall,
                100 * eight.processCpu / eight.wall);

    const bool nearBound = one.wall <= 1.05 * bound;
    const bool lowCpu = oneCpuShare < 0.05 && maxCpu / eight.wall < 0.05;
    const bool scales = eight.wall <= 1.2 * one.wall;
    std::printf("aims: within 5 %% of the bound %s; CPU under 5 %% of wall %s; eight within "
                "1.2 x one %s\n",
                nearBound ? "met" : "MISSED", lowCpu ? "met" : "MISSED", scales ? "met" : "MISSED");
    return 0;
}
