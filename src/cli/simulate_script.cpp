/*
 * Turns command words into steps and a start time, then plays the steps on a Simulator. Raw
 * arguments are first sorted into options and positional words by parseSimulateArguments, which
 * passes them to simulateArguments; callers that already hold parsed options enter there directly,
 * so both routes share the same checks. The first bad word ends parsing with a reason in why and
 * no result, so a script that is partly wrong yields no steps to play.
 */
#include "cli/simulate_script.h"

#include <chrono>

namespace appgen::cli {

namespace {

std::optional<int> parseInt(std::string_view text, int low, int high) {
    const auto value = parseNumber(text, low, high);
    if (!value) return std::nullopt;
    return int(*value);
}

} // namespace

std::optional<Step> parseStep(std::string_view word) {
    if (word == "tick") return Ticks{1};
    // Everything after the colon is data as it stands, further colons included, and "scan:" alone
    // gives a scan of empty text.
    if (word.substr(0, 5) == "scan:") return Scan{std::string(word.substr(5))};
    if (word.substr(0, 5) == "tick:") {
        const auto n = parseInt(word.substr(5), 1, MaxTicksPerWord);
        if (!n) return {};
        return Ticks{*n};
    }
    // Refusing a leading zero leaves one spelling per key: "7" is accepted, "07" is not.
    if (word.empty() || word.size() > 2 || word.front() == '0')
        return {}; // "1" to "20" and "51" only
    const auto code = parseInt(word, 1, 51);
    // Codes 21 to 50 pass the range above and are refused here.
    if (!code || (*code > 20 && *code != int(KeyCode::FormsChanged))) return {};
    return static_cast<KeyCode>(*code);
}

std::optional<std::tm> parseNow(std::string_view text) {
    // The length is tested first, which keeps the indexes here and the fixed offsets below within
    // the text.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':')
        return {};
    const auto field = [&](std::size_t at, std::size_t length, int low, int high) {
        const std::string_view digits = text.substr(at, length);
        // Digits are checked one by one so that a sign or blank, as in "+5", cannot pass whatever
        // parseNumber accepts.
        for (const char c : digits)
            if (c < '0' || c > '9') return std::optional<int>{};
        return parseInt(digits, low, high);
    };
    const auto year = field(0, 4, 0, 9999), month = field(5, 2, 1, 12), day = field(8, 2, 1, 31),
               hour = field(11, 2, 0, 23), minute = field(14, 2, 0, 59),
               second = field(17, 2, 0, 59);
    if (!year || !month || !day || !hour || !minute || !second) return {};
    using namespace std::chrono;
    const year_month_day date{std::chrono::year{*year}, std::chrono::month{unsigned(*month)},
                              std::chrono::day{unsigned(*day)}};
    // The field ranges allow day 31 in each month; this refuses dates that do not exist, so
    // 2023-02-30 fails and 2024-02-29 passes.
    if (!date.ok()) return {};
    const sys_days days{date};
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 2024-03 is stored as 124 and 2.
    t.tm_year = *year - 1900;
    t.tm_mon = *month - 1;
    t.tm_mday = *day;
    t.tm_hour = *hour;
    t.tm_min = *minute;
    t.tm_sec = *second;
    t.tm_wday = static_cast<int>(weekday{days}.c_encoding());
    // Days since 1 January, counted from 0: 2024-03-01 gives 31 + 29 = 60.
    t.tm_yday = static_cast<int>((days - sys_days{date.year() / January / 1}).count());
    t.tm_isdst = 0;
    return t;
}

std::optional<SimulateArguments> parseSimulateArguments(Args args, std::string& why) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == SimulateFlags[0].name) {
            if (i + 1 == args.size()) {
                why = "--now needs a date and time";
                return std::nullopt;
            }
            // The next argument is taken as the value even if it starts with dashes, and the loop
            // then skips it.
            options.values[arg].push_back(args[++i]);
        } else if (arg.size() > 2 && arg.substr(0, 2) == "--") {
            why = "unknown option " + std::string(arg);
            return std::nullopt;
        } else {
            options.positional.push_back(arg);
        }
    }
    return simulateArguments(options, why);
}

std::optional<SimulateArguments> simulateArguments(const Options& options, std::string& why) {
    const auto& words = options.positional;
    if (words.empty() || words.front().empty()) {
        why = "no template given";
        return std::nullopt;
    }
    SimulateArguments parsed;
    parsed.in = words.front();
    for (std::size_t i = 1; i < words.size(); ++i) {
        const auto step = parseStep(words[i]);
        if (!step) {
            why = "not a key, tick or scan: " + std::string(words[i]);
            return std::nullopt;
        }
        parsed.steps.push_back(*step);
    }
    const auto given = options.values.find(SimulateFlags[0].name);
    // When --now is repeated the last one wins; the default goes through the same parser as a
    // given value.
    const std::string_view nowText =
        given == options.values.end() ? DefaultNow : given->second.back();
    const auto now = parseNow(nowText);
    if (!now) {
        why = "not a date and time: " + std::string(nowText);
        return std::nullopt;
    }
    parsed.now = *now;
    return parsed;
}

void playSteps(Simulator& sim, std::span<const Step> steps,
               const std::function<void()>& afterStep) {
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
            // A word such as "tick:5" advances the simulator five times but is one step, so
            // afterStep runs once, after the fifth tick.
            for (int n = std::get<Ticks>(step).count; n > 0; --n)
                sim.simulatorTick();
        }
        if (afterStep) afterStep();
    }
}

} // namespace appgen::cli
