#include "cli/arguments.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "download/download_image.h"
#include "download/download_protocol.h"

namespace appgen::cli {

bool Arguments::has(std::string_view flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

std::optional<Arguments> parseArguments(Args args, std::span<const std::string_view> known) {
    Arguments parsed;
    for (const auto arg : args) {
        if (arg.size() > 2 && arg.substr(0, 2) == "--") {
            if (std::find(known.begin(), known.end(), arg) == known.end()) return std::nullopt;
            parsed.flags.push_back(arg);
        } else {
            parsed.positional.push_back(arg);
        }
    }
    return parsed;
}

std::optional<std::string_view> Options::single(std::string_view flag) const {
    const auto found = values.find(flag);
    if (found == values.end() || found->second.size() != 1) return std::nullopt;
    return found->second.front();
}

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

std::optional<long> parseNumber(std::string_view text, long min, long max) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < min ||
        value > max)
        return std::nullopt;
    return value;
}

std::optional<int> comPortNumber(std::string_view device) {
    if (device.size() < 4) return std::nullopt;
    for (std::size_t i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(device[i])) != "COM"[i]) return std::nullopt;
    const auto number = parseNumber(device.substr(3), 1, 255);
    if (!number) return std::nullopt;
    return int(*number);
}

std::optional<DownloadArguments> parseDownloadArguments(Args args, DownloadArgumentsError& error) {
    constexpr Flag flags[] = {
        {"--device", true}, {"--cradle", false}, {"--baud", true}, {"--retries", true}};
    error = DownloadArgumentsError::Usage;
    const auto options = parseOptions(args, flags);
    if (!options || options->positional.size() != 1 || !options->has("--device"))
        return std::nullopt;
    DownloadArguments parsed;
    parsed.in = options->positional.front();
    parsed.devices = options->values.at("--device");
    parsed.throughCradle = options->has("--cradle");
    if (options->has("--baud")) {
        const auto text = options->single("--baud");
        const auto bps = text ? parseNumber(*text, 1, 1'000'000) : std::nullopt;
        const auto speed =
            std::find_if(DownloadSpeeds.begin(), DownloadSpeeds.end(),
                         [&](const DownloadSpeed& s) { return bps && s.bitsPerSecond == *bps; });
        if (speed == DownloadSpeeds.end()) {
            error = DownloadArgumentsError::Speed;
            return std::nullopt;
        }
        parsed.speedIndex = int(speed - DownloadSpeeds.begin());
    }
    if (options->has("--retries")) {
        const auto text = options->single("--retries");
        const auto n = text ? parseNumber(*text, 0, 1'000'000) : std::nullopt;
        if (!n) return std::nullopt;
        parsed.retries = *n;
    }
    error = DownloadArgumentsError::None;
    return parsed;
}

std::optional<TerminalArguments> parseTerminalArguments(Args args) {
    constexpr Flag flags[] = {
        {"--link", true}, {"--save", true}, {"--cradle", false}, {"--hang-up-after", true}};
    const auto options = parseOptions(args, flags);
    if (!options || !options->positional.empty() || !options->single("--link") ||
        !options->single("--save"))
        return std::nullopt;
    TerminalArguments parsed;
    parsed.link = *options->single("--link");
    parsed.save = *options->single("--save");
    parsed.behindCradle = options->has("--cradle");
    if (options->has("--hang-up-after")) {
        const auto text = options->single("--hang-up-after");
        parsed.hangUpAfter =
            text ? parseNumber(*text, 0, long(DownloadBlockCount) - 1) : std::nullopt;
        if (!parsed.hangUpAfter) return std::nullopt;
    }
    return parsed;
}

} // namespace appgen::cli
