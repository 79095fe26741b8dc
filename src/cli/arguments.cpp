/*
 * Turns a command's words into checked settings in two stages: a general pass sorts them into
 * flags and positional arguments by a flag table, then a pass for the command checks counts and
 * ranges and fills its struct. A failure at either stage returns nothing and puts the reason in
 * `problem`, which success leaves untouched. The results hold views into the caller's words and
 * the flag table, so both must outlive them.
 */
#include "cli/arguments.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "download/download_image.h"
#include "download/download_protocol.h"

namespace appgen::cli {

std::string argumentCountProblem(std::string_view names, std::size_t given) {
    return "expects " + std::string(names) + ", got " + std::to_string(given) +
           (given == 1 ? " argument" : " arguments");
}

std::optional<std::string_view> Options::single(std::string_view flag) const {
    const auto found = values.find(flag);
    // A missing flag and a repeated one both give nothing here; singleValue tells them apart for
    // the user.
    if (found == values.end() || found->second.size() != 1) return std::nullopt;
    return found->second.front();
}

std::optional<Options> parseOptions(Args args, std::span<const Flag> flags, std::string& problem) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const auto flag =
            std::find_if(flags.begin(), flags.end(), [&](const Flag& f) { return f.name == arg; });
        // A short flag ("-o") is one only where the command has it.
        if (flag == flags.end() && (arg.size() <= 2 || arg.substr(0, 2) != "--")) {
            options.positional.push_back(arg);
            continue;
        }
        if (flag == flags.end()) {
            problem = "unknown option '" + std::string(arg) + "'";
            return std::nullopt;
        }
        // The lookup creates the entry even for a flag without a value, and that empty list is
        // what makes has() true for it.
        auto& values = options.values[flag->name];
        if (!flag->takesValue) continue;
        // The next word is taken as the value whatever it looks like: "--device --cradle" gives a
        // device named "--cradle".
        if (++i == args.size()) {
            problem = std::string(arg) + " needs a value";
            return std::nullopt;
        }
        values.push_back(args[i]);
    }
    return options;
}

std::optional<std::string_view> singleValue(const Options& options, std::string_view flag,
                                            std::string& problem) {
    if (!options.has(flag)) {
        problem = "missing " + std::string(flag);
        return std::nullopt;
    }
    const auto value = options.single(flag);
    // The flag is known to be present, so for one that takes a value only a repeat can fail here.
    if (!value) problem = std::string(flag) + " is given more than once";
    return value;
}

std::optional<long> parseNumber(std::string_view text, long min, long max) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must stop exactly at the end of the text, so "9600x" fails although its digits
    // parse; a number too big for long comes back as an error.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < min ||
        value > max)
        return std::nullopt;
    return value;
}

std::optional<int> comPortNumber(std::string_view device) {
    if (device.size() < 4) return std::nullopt;
    for (std::size_t i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(device[i])) != "COM"[i]) return std::nullopt;
    // "com12" leaves "12" and gives 12; "COM0", "COM256" and "COM1x" give nothing.
    const auto number = parseNumber(device.substr(3), 1, 255);
    if (!number) return std::nullopt;
    return int(*number);
}

std::optional<DownloadArguments> parseDownloadArguments(Args args, std::string& problem) {
    const auto options = parseOptions(args, DownloadFlags, problem);
    if (!options) return std::nullopt;
    // Checked before the call below, which takes the first positional argument without looking
    // whether there is one.
    if (options->positional.size() != 1) {
        problem = argumentCountProblem("IN", options->positional.size());
        return std::nullopt;
    }
    return downloadArguments(*options, problem);
}

std::optional<DownloadArguments> downloadArguments(const Options& options, std::string& problem) {
    if (!options.has("--device")) {
        problem = "missing --device";
        return std::nullopt;
    }
    DownloadArguments parsed;
    parsed.in = options.positional.front();
    parsed.devices = options.values.at("--device");
    parsed.throughCradle = options.has("--cradle");
    if (options.has("--baud")) {
        const auto text = singleValue(options, "--baud", problem);
        if (!text) return std::nullopt;
        const auto bps = parseNumber(*text, 1, 1'000'000);
        // Text that is no number leaves `bps` empty and matches no row, so "fast" and "12345" end
        // in the same message.
        const auto speed =
            std::find_if(DownloadSpeeds.begin(), DownloadSpeeds.end(),
                         [&](const DownloadSpeed& s) { return bps && s.bitsPerSecond == *bps; });
        if (speed == DownloadSpeeds.end()) {
            problem = "--baud takes 115200, 57600, 38400, 19200 or 9600, not '" +
                      std::string(*text) + "'";
            return std::nullopt;
        }
        // The row's position in the table is kept, not the speed itself.
        parsed.speedIndex = int(speed - DownloadSpeeds.begin());
    }
    if (options.has("--retries")) {
        const auto text = singleValue(options, "--retries", problem);
        if (!text) return std::nullopt;
        const auto n = parseNumber(*text, 0, 1'000'000);
        if (!n) {
            problem = "--retries takes a count from 0, not '" + std::string(*text) + "'";
            return std::nullopt;
        }
        parsed.retries = *n;
    }
    return parsed;
}

std::optional<TerminalArguments> parseTerminalArguments(Args args, std::string& problem) {
    const auto options = parseOptions(args, TerminalFlags, problem);
    if (!options) return std::nullopt;
    if (!options->positional.empty()) {
        problem = "takes no arguments, got '" + std::string(options->positional[0]) + "'";
        return std::nullopt;
    }
    return terminalArguments(*options, problem);
}

std::optional<TerminalArguments> terminalArguments(const Options& options, std::string& problem) {
    TerminalArguments parsed;
    const auto link = singleValue(options, "--link", problem);
    if (!link) return std::nullopt;
    const auto save = singleValue(options, "--save", problem);
    if (!save) return std::nullopt;
    parsed.link = *link;
    parsed.save = *save;
    parsed.behindCradle = options.has("--cradle");
    parsed.paced = !options.has("--fast");
    if (options.has("--hang-up-after")) {
        const auto text = singleValue(options, "--hang-up-after", problem);
        if (!text) return std::nullopt;
        // The bound follows the block count, but the message below spells out 119; change them
        // together.
        parsed.hangUpAfter = parseNumber(*text, 0, long(DownloadBlockCount) - 1);
        if (!parsed.hangUpAfter) {
            problem = "--hang-up-after takes a block count from 0 to 119, not '" +
                      std::string(*text) + "'";
            return std::nullopt;
        }
    }
    if (options.has("--wait")) {
        const auto text = singleValue(options, "--wait", problem);
        if (!text) return std::nullopt;
        parsed.waitSeconds = parseNumber(*text, 1, MaxWaitSeconds);
        // An empty field otherwise means waiting without limit, so a bad number has to stop here.
        if (!parsed.waitSeconds) {
            problem = "--wait takes seconds from 1 to " + std::to_string(MaxWaitSeconds) +
                      ", not '" + std::string(*text) + "'";
            return std::nullopt;
        }
    }
    return parsed;
}

} // namespace appgen::cli
