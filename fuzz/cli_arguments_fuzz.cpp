// Any words on appgen-cli's command line, separated by zero bytes, are read by the download,
// terminal and file commands' parsers into values inside their ranges, or refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "download/download_image.h"
#include "download/download_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace appgen::cli;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find('\0', at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end + 1;
    }

    // Every word is a positional argument, a known flag or the value of one.
    constexpr Flag flags[] = {{"--legacy", false}, {"--baud", true}};
    std::string problem;
    if (const auto parsed = parseOptions(words, flags, problem)) {
        std::size_t accounted = parsed->positional.size();
        for (const auto& [flag, values] : parsed->values) {
            if (flag == "--legacy" && values.empty())
                ++accounted; // however often it is given
            else if (flag == "--baud" && !values.empty())
                accounted += 2 * values.size();
            else
                std::abort();
        }
        if (accounted > words.size()) std::abort();
    } else if (problem.empty()) {
        std::abort();
    }

    problem.clear();
    if (const auto download = parseDownloadArguments(words, problem)) {
        if (download->devices.empty()) std::abort();
        if (download->speedIndex < 0 || download->speedIndex >= int(appgen::DownloadSpeeds.size()))
            std::abort();
        if (download->retries < 0 || download->retries > 1'000'000) std::abort();
    } else if (problem.empty()) {
        std::abort();
    }

    problem.clear();
    if (const auto terminal = parseTerminalArguments(words, problem)) {
        if (terminal->hangUpAfter && (*terminal->hangUpAfter < 0 ||
                                      *terminal->hangUpAfter >= long(appgen::DownloadBlockCount)))
            std::abort();
    } else if (problem.empty()) {
        std::abort();
    }

    for (const auto word : words) {
        if (const auto port = comPortNumber(word); port && (*port < 1 || *port > 255)) std::abort();
        if (const auto n = parseNumber(word, -5, 5); n && (*n < -5 || *n > 5)) std::abort();
    }
    return 0;
}
