// The script of appgen-cli simulate: a template, the moment the terminal's clock shows, and
// the keys and ticks to run, read from the command line and played on a Simulator.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/clock.h"
#include "cli/arguments.h"
#include "simulator/keypad.h"
#include "simulator/simulator.h"

namespace appgen::cli {

// Without --now the clock shows this moment, so that a script always prints the same.
inline constexpr std::string_view DefaultNow = "2027-01-03T14:05:00";
inline constexpr int MaxTicksPerWord = 1000000;

struct Ticks {
    int count;
};
struct Scan {
    std::string data;
};
using Step = std::variant<KeyCode, Ticks, Scan>;

// "1" to "20" a pictured key, "51" the editor's redraw, "tick" or "tick:N" the timer,
// "scan:DATA" a scan of DATA.
[[nodiscard]] std::optional<Step> parseStep(std::string_view word);

// YYYY-MM-DDTHH:MM:SS, a real date and time of day, with its weekday and day of the year.
[[nodiscard]] std::optional<std::tm> parseNow(std::string_view text);

// simulate IN [--now YYYY-MM-DDTHH:MM:SS] [KEY ...]
inline constexpr Flag SimulateFlags[] = {
    {"--now", true, "YYYY-MM-DDTHH:MM:SS",
     "the time the terminal's clock shows (by default 2027-01-03T14:05:00)"},
};
struct SimulateArguments {
    std::string_view in; // "-" for a new template
    std::tm now{};
    std::vector<Step> steps;
};
// The values of options parsed by SimulateFlags with IN and the keys as their positional
// arguments; nothing, with the reason in `why`, for bad usage. The last --now counts.
[[nodiscard]] std::optional<SimulateArguments> simulateArguments(const Options& options,
                                                                 std::string& why);
// The same from the words of a command line, their flags checked first.
[[nodiscard]] std::optional<SimulateArguments> parseSimulateArguments(Args args, std::string& why);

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

// Presses the keys, runs the ticks and scans in order; `afterStep` runs after each step.
void playSteps(Simulator& sim, std::span<const Step> steps, const std::function<void()>& afterStep);

} // namespace appgen::cli
