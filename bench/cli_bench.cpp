// What appgen-cli costs as a program, side by side in one run:
//  - each file command against a plain C++ program that reads the same files, prints a line
//    and saves as carefully as the command (the floor of any C++ command doing that I/O), and
//    against the same commands built with Qt loaded, as appgen-cli once was (what dropping Qt
//    saved);
//  - a download to `appgen-cli terminal --link` (paced like a 115200 bit/s line) against the
//    time the exchange's bytes take on such a line.
// Each ratio is printed beside its goal; nothing fails on time.
//
//   cli_bench [RUNS [DOWNLOADS]]      (default 40 runs of each command, 5 downloads)
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "download/download_image.h"
#include "download/download_protocol.h"
#include "download/posix/pseudo_terminal.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr double FileCommandGoal = 1.10;
// The web page reads the runtime's 250 KB and writes a page of about that size.
constexpr double PageGoal = 1.15;
constexpr double DownloadGoal = 1.04;
constexpr int LineBitsPerSecond = 115200;
constexpr int BitsPerByte = 10; // start bit, 8 data bits, stop bit

// Every byte of a direct download: the handshake, 120 frames, 121 "ACK" and carriage return.
constexpr std::size_t ExchangeBytes = appgen::HandshakeText.size() +
                                      appgen::DownloadBlockCount * appgen::FrameSize +
                                      (appgen::DownloadBlockCount + 1) * 4;

// Starts `args` with standard output and error to /dev/null; its process id.
pid_t start(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

// The exit status of a process started by start(); -1 when it did not end normally.
int finish(pid_t pid) {
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Runs `args` to its end: the wall time in milliseconds, or a negative time when it failed
// (exit status above 1: diff and check answer 1 for a finding).
double timed(const std::vector<std::string>& args) {
    const auto begin = Clock::now();
    const int status = finish(start(args));
    const double ms = Milliseconds(Clock::now() - begin).count();
    return status < 0 || status > 1 ? -1 : ms;
}

struct Spread {
    double min = 0, median = 0, max = 0;
};

Spread spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

std::string verdict(double ratio, double goal) {
    char text[64];
    if (ratio <= goal)
        std::snprintf(text, sizeof text, "met");
    else
        std::snprintf(text, sizeof text, "missed by %.1f %%", 100 * (ratio / goal - 1));
    return text;
}

// The median time for one byte to go from this process through a pseudo-terminal to another
// process and back: what each exchange of a download costs beyond the line, as the PC and
// the virtual terminal each wake once for it. Milliseconds; negative when it cannot be made.
double ptyRoundTrip(int trips) {
    std::string error;
    auto pty = appgen::PseudoTerminal::create(error);
    if (!pty) return -1;
    const pid_t child = fork();
    if (child == 0) {
        const int fd = ::open(pty->slavePath().c_str(), O_RDWR | O_NOCTTY);
        for (int i = 0; fd >= 0 && i < trips; ++i) {
            pollfd p{fd, POLLIN, 0};
            char byte = 0;
            if (::poll(&p, 1, 5000) != 1 || ::read(fd, &byte, 1) != 1 || ::write(fd, &byte, 1) != 1)
                break;
        }
        ::_exit(0);
    }
    std::vector<double> times;
    std::uint8_t byte[1] = {'x'};
    for (int i = 0; i < trips; ++i) {
        const auto begin = Clock::now();
        if (!pty->write(byte)) break;
        const auto got = pty->read(byte, Clock::now() + std::chrono::seconds(5));
        if (got.status != appgen::PseudoTerminal::Status::Data) break;
        times.push_back(Milliseconds(Clock::now() - begin).count());
    }
    finish(child);
    if (times.size() < std::size_t(trips)) return -1;
    return spread(times).median;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 40;
    const int downloads = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const std::string cli = APPGEN_CLI;
    const std::string withQt = APPGEN_CLI_WITH_QT;
    const std::string plain = PLAIN_PROGRAM;
    const fs::path samples = APPGEN_SAMPLES_DIR;

    char pattern[] = "/tmp/appgen-cli-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("cli_bench: mkdtemp");
        return 1;
    }
    const fs::path dir = pattern;
    const std::string a = (samples / "inventory_count.ATF").string();
    const std::string b = (samples / "goods_receiving.ATF").string();
    const std::string out = (dir / "out").string();
    const std::string json = (dir / "a.json").string();
    {
        const std::string dump = "'" + cli + "' dump '" + a + "' > '" + json + "'";
        if (std::system(dump.c_str()) != 0) {
            std::fprintf(stderr, "cli_bench: %s failed\n", dump.c_str());
            return 1;
        }
    }

    // The plain program reads the same files, and saves as the command does.
    struct Command {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> plainArgs;
        double goal = FileCommandGoal;
    };
    // The page's runtime beside the program, as `page` finds it.
    const fs::path web = fs::path(cli).parent_path().parent_path() / "share" / "appgen" / "web";
    std::vector<std::string> pageFiles{a};
    for (const char* name :
         {"page.html", "page.js", "page.css", "artwork.json", "appgen_core.js", "appgen_core.wasm"})
        pageFiles.push_back((web / name).string());
    pageFiles.insert(pageFiles.end(), {"--write", out});
    const Command commands[] = {
        {"dump", {"dump", a}, {a}},
        {"build", {"build", json, out}, {json, "--write", out}},
        {"resave", {"resave", a, out}, {a, "--write", out}},
        {"image", {"image", a, out}, {a, "--write", out}},
        {"simulate", {"simulate", a, "1", "2"}, {a}},
        {"check", {"check", a}, {a}},
        {"report", {"report", a}, {a}},
        {"diff", {"diff", a, b}, {a, b}},
        {"page", {"page", a, "-o", out}, pageFiles, PageGoal},
    };
    const std::string programs[] = {cli, plain, withQt};

    std::printf("File commands: %d runs of each, min / median / max ms; ratio of the medians\n",
                runs);
    std::printf("%-9s %-20s %-20s %-20s %-11s %-8s %s\n", "command", "appgen-cli",
                "plain C++ program", "with Qt loaded", "cli/plain", "goal", "");
    for (const auto& c : commands) {
        std::vector<double> times[3];
        for (int r = 0; r < runs; ++r) {
            // In turns, so that a slow moment of the machine falls on all three alike.
            for (int p = 0; p < 3; ++p) {
                std::vector<std::string> args{programs[p]};
                const auto& rest = p == 1 ? c.plainArgs : c.args;
                args.insert(args.end(), rest.begin(), rest.end());
                const double ms = timed(args);
                if (ms < 0) {
                    std::fprintf(stderr, "cli_bench: %s %s failed\n", programs[p].c_str(), c.name);
                    return 1;
                }
                times[p].push_back(ms);
            }
        }
        Spread s[3];
        char cells[3][32];
        for (int p = 0; p < 3; ++p) {
            s[p] = spread(times[p]);
            std::snprintf(cells[p], sizeof cells[p], "%.2f / %.2f / %.2f", s[p].min, s[p].median,
                          s[p].max);
        }
        const double ratio = s[0].median / s[1].median;
        std::printf("%-9s %-20s %-20s %-20s %-11s <= %.2fx  %s (with Qt: %.2fx)\n", c.name,
                    cells[0], cells[1], cells[2],
                    (std::to_string(ratio).substr(0, 4) + "x").c_str(), c.goal,
                    verdict(ratio, c.goal).c_str(), s[2].median / s[1].median);
    }

    // A download to the virtual terminal, paced like a real line.
    const double bound = double(ExchangeBytes) * BitsPerByte / LineBitsPerSecond;
    std::vector<double> walls;
    for (int d = 0; d < downloads; ++d) {
        const fs::path link = dir / "k451";
        const pid_t terminal = start(
            {cli, "terminal", "--link", link.string(), "--save", (dir / "received.bin").string()});
        for (int i = 0; i < 400 && !fs::is_symlink(link); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const double ms = timed({cli, "download", a, "--device", link.string()});
        if (finish(terminal) != 0 || ms < 0) {
            std::fprintf(stderr, "cli_bench: the download to the virtual terminal failed\n");
            return 1;
        }
        walls.push_back(ms / 1000);
    }
    const Spread w = spread(walls);
    const double ratio = w.median / bound;
    std::printf("\nDownload to `appgen-cli terminal --link` at %d bit/s: %d runs, wall min / "
                "median / max %.4f / %.4f / %.4f s\n",
                LineBitsPerSecond, downloads, w.min, w.median, w.max);
    std::printf("line bound %.4f s (%zu bytes, %d bits a byte): ratio %.3fx (best %.3fx), goal "
                "<= %.2fx: %s\n",
                bound, ExchangeBytes, BitsPerByte, ratio, w.min / bound, DownloadGoal,
                verdict(ratio, DownloadGoal).c_str());

    // Where the time beyond the line goes: a wake-up of each side for every exchange.
    const double trip = ptyRoundTrip(200);
    if (trip > 0) {
        const double exchanges = double(appgen::DownloadBlockCount + 1);
        std::printf("a byte's round trip between two processes through a pseudo-terminal here: "
                    "%.3f ms; %.0f exchanges of them, %.1f ms, put the floor at %.3fx\n",
                    trip, exchanges, exchanges * trip, (bound + exchanges * trip / 1000) / bound);
    }

    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
