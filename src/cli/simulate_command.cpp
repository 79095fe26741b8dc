#include "cli/simulate_command.h"

#include "cli/usage.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "simulator/simulator.h"

namespace appgen::cli {

namespace {

// Without --now the clock shows this moment, so that a script always prints the same.
constexpr const char* DefaultNow = "2027-01-03T14:05:00";

constexpr int MaxTicksPerWord = 1000000;

// A clock standing at one local time; sleeping only moves its steady time.
class FixedClock : public Clock {
  public:
    explicit FixedClock(const std::tm& local) : m_local(local) {}
    [[nodiscard]] time_point now() const override { return m_now; }
    void sleepUntil(time_point deadline) override {
        if (deadline > m_now) m_now = deadline;
    }
    [[nodiscard]] std::tm localTime() const override { return m_local; }

  private:
    time_point m_now{};
    std::tm m_local;
};

// Message boxes of the terminal go to standard output, in order with the screen.
class ScriptDialogs : public Dialogs {
  public:
    explicit ScriptDialogs(std::FILE* out) : m_out(out) {}
    using Dialogs::message;
    Answer message(std::string_view caption, std::string_view text, MessageIcon,
                   MessageButtons buttons) override {
        std::fprintf(m_out, "box: %.*s: %.*s\n", int(caption.size()), caption.data(),
                     int(text.size()), text.data());
        return buttons == MessageButtons::Ok ? Answer::Ok : Answer::Cancel;
    }
    std::optional<std::filesystem::path> askOpenFile(const FileQuestion&) override { return {}; }
    std::optional<std::filesystem::path> askSaveFile(const FileQuestion&) override { return {}; }

  private:
    std::FILE* m_out;
};

struct Ticks {
    int count;
};
struct Scan {
    std::string data;
};
using Step = std::variant<KeyCode, Ticks, Scan>;

std::optional<int> parseNumber(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return {};
    if (value < low || value > high) return {};
    return value;
}

std::optional<Step> parseStep(std::string_view word) {
    if (word == "tick") return Ticks{1};
    if (word.substr(0, 5) == "scan:") return Scan{std::string(word.substr(5))};
    if (word.substr(0, 5) == "tick:") {
        const auto n = parseNumber(word.substr(5), 1, MaxTicksPerWord);
        if (!n) return {};
        return Ticks{*n};
    }
    if (word.empty() || word.size() > 2 || word.front() == '0')
        return {}; // "1" to "20" and "51" only
    const auto code = parseNumber(word, 1, 51);
    if (!code || (*code > 20 && *code != int(KeyCode::FormsChanged))) return {};
    return static_cast<KeyCode>(*code);
}

// YYYY-MM-DDTHH:MM:SS, a real date and time of day.
std::optional<std::tm> parseNow(std::string_view text) {
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':')
        return {};
    const auto field = [&](std::size_t at, std::size_t length, int low, int high) {
        const std::string_view digits = text.substr(at, length);
        for (const char c : digits)
            if (c < '0' || c > '9') return std::optional<int>{};
        return parseNumber(digits, low, high);
    };
    const auto year = field(0, 4, 0, 9999), month = field(5, 2, 1, 12), day = field(8, 2, 1, 31),
               hour = field(11, 2, 0, 23), minute = field(14, 2, 0, 59),
               second = field(17, 2, 0, 59);
    if (!year || !month || !day || !hour || !minute || !second) return {};
    using namespace std::chrono;
    const year_month_day date{std::chrono::year{*year}, std::chrono::month{unsigned(*month)},
                              std::chrono::day{unsigned(*day)}};
    if (!date.ok()) return {};
    const sys_days days{date};
    std::tm t{};
    t.tm_year = *year - 1900;
    t.tm_mon = *month - 1;
    t.tm_mday = *day;
    t.tm_hour = *hour;
    t.tm_min = *minute;
    t.tm_sec = *second;
    t.tm_wday = static_cast<int>(weekday{days}.c_encoding());
    t.tm_yday = static_cast<int>((days - sys_days{date.year() / January / 1}).count());
    t.tm_isdst = 0;
    return t;
}

int usage(const Streams& io, const char* why) {
    return usageError(io.err, "simulate", why);
}

std::string commandName(int command) {
    return command == CommandNew ? "New" : std::to_string(command);
}

void printScreen(std::FILE* out, const Simulator& sim) {
    const LcdScreen& s = sim.screen();
    const std::string_view name = stateName(sim.state());
    std::fprintf(out, "state: %.*s\n", int(name.size()), name.data());
    std::fprintf(out, "screen: %d\n", sim.currentScreen());
    std::fprintf(out, "highlight: %d\n", s.highlightRow);
    std::fprintf(out, "cursor: %d %d\n", s.cursorRow, s.cursorColumn);
    std::fprintf(out, "alpha: %d\n", s.alphaMode ? 1 : 0);
    std::fprintf(out, "pitch: %d\n", s.rowPitch());
    for (std::size_t r = 0; r < s.rows.size(); ++r)
        std::fprintf(out, "row %zu: |%s|\n", r, s.rows[r].c_str());
    if (sim.state() == SimulatorState::MainMenu)
        std::fprintf(out, "clock: |%s|\n", sim.clockText().c_str());
    if (const auto letter = sim.pendingLetter()) std::fprintf(out, "pending: |%c|\n", *letter);
}

} // namespace

int runSimulate(Args args, const Streams& io) {
    std::optional<std::string_view> in;
    std::string_view nowText = DefaultNow;
    std::vector<Step> steps;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--now") {
            if (i + 1 == args.size()) return usage(io, "--now needs a date and time");
            nowText = args[++i];
        } else if (arg.size() > 2 && arg.substr(0, 2) == "--") {
            return usage(io, ("unknown option " + std::string(arg)).c_str());
        } else if (!in) {
            in = arg;
        } else if (const auto step = parseStep(arg)) {
            steps.push_back(*step);
        } else {
            return usage(io, ("not a key, tick or scan: " + std::string(arg)).c_str());
        }
    }
    if (!in || in->empty()) return usage(io, "no template given");
    const auto now = parseNow(nowText);
    if (!now) return usage(io, ("not a date and time: " + std::string(nowText)).c_str());

    CliSession cli(io);
    if (*in != "-" && !cli.readTemplate(std::filesystem::path(*in))) return ExitFailure;

    FixedClock clock(*now);
    ScriptDialogs dialogs(io.out);
    Simulator sim(cli.session->tmpl, clock, dialogs, cli.session->strings);
    const auto reportCommands = [&] {
        for (const int command : sim.takeCommands())
            std::fprintf(io.out, "command: %s\n", commandName(command).c_str());
    };
    sim.restart();
    for (const Step& step : steps) {
        if (const auto* key = std::get_if<KeyCode>(&step)) {
            // The editor's code is not a key on the picture: it reaches the terminal directly.
            if (*key == KeyCode::FormsChanged)
                sim.dispatchKey(*key);
            else
                sim.pressKey(*key);
        } else if (const auto* scan = std::get_if<Scan>(&step)) {
            sim.scan(scan->data);
        } else {
            for (int n = std::get<Ticks>(step).count; n > 0; --n)
                sim.simulatorTick();
        }
        reportCommands();
    }
    printScreen(io.out, sim);
    if (std::fflush(io.out) != 0 || std::ferror(io.out)) {
        std::fprintf(io.err, "appgen-cli: cannot write the output: %s\n", std::strerror(errno));
        return ExitFailure;
    }
    return ExitOk;
}

} // namespace appgen::cli
