// Any command line of appgen-cli simulate, words separated by blanks or line breaks, parses
// into a real date and keys the terminal has, and the script then plays on a new template.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/simulate_script.h"
#include "fuzz_support.h"

namespace {

// Ticks are cheap but not free: a script of millions would only slow the fuzzing down.
constexpr long MaxStepsPlayed = 20000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static appgen::test::DefaultTemplate state;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find_first_of(" \n", at), text.size());
        if (end > at) words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    std::string why;
    const auto parsed = appgen::cli::parseSimulateArguments(words, why);
    if (!parsed) {
        if (why.empty()) std::abort();
        return 0;
    }
    const std::tm& now = parsed->now;
    if (now.tm_mon < 0 || now.tm_mon > 11 || now.tm_mday < 1 || now.tm_mday > 31 ||
        now.tm_wday < 0 || now.tm_wday > 6 || now.tm_yday < 0 || now.tm_yday > 365 ||
        now.tm_hour > 23 || now.tm_min > 59 || now.tm_sec > 59)
        std::abort();
    long cost = 0;
    for (const auto& step : parsed->steps) {
        if (const auto* key = std::get_if<appgen::KeyCode>(&step)) {
            const int code = int(*key);
            if (code < 1 || (code > 20 && *key != appgen::KeyCode::FormsChanged)) std::abort();
            ++cost;
        } else if (std::holds_alternative<appgen::cli::Scan>(step)) {
            ++cost;
        } else {
            const int ticks = std::get<appgen::cli::Ticks>(step).count;
            if (ticks < 1 || ticks > appgen::cli::MaxTicksPerWord) std::abort();
            cost += ticks;
        }
    }
    if (cost > MaxStepsPlayed) return 0;

    auto tmpl = std::make_unique<appgen::ApplicationTemplate>(state.tmpl);
    appgen::cli::FixedClock clock(now);
    fuzz::FixedDialogs dialogs;
    appgen::Simulator sim(*tmpl, clock, dialogs, state.strings);
    sim.restart();
    appgen::cli::playSteps(sim, parsed->steps, [&] { (void)sim.takeRequests(); });
    return 0;
}
