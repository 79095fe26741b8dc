#include "cli/commands.h"

#include <cerrno>
#include <cstring>

#include "shell/translatable_texts.h"

namespace appgen::cli {

namespace {

// Writes everything or reports why not: a full disk or a closed pipe is a failure.
bool writeAll(std::FILE* stream, std::string_view bytes, std::FILE* err) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() &&
        std::fflush(stream) == 0)
        return true;
    std::fprintf(err, "appgen-cli: cannot write the output: %s\n", std::strerror(errno));
    return false;
}

} // namespace

int runStrings(std::span<const std::string_view> args, const Streams& io) {
    if (!args.empty()) {
        std::fprintf(io.err, "usage: appgen-cli strings\n");
        return ExitUsage;
    }
    const auto texts = translatableTexts();
    return writeAll(io.out, formatLanguagePack("English", texts), io.err) ? ExitOk
                                                                         : ExitFailure;
}

} // namespace appgen::cli
