#include "cli/cli_session.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "base/file_io.h"
#include "template/template_file.h"

namespace appgen::cli {

Answer CliDialogs::message(std::string_view caption, std::string_view text, MessageIcon,
                           MessageButtons buttons) {
    std::fprintf(m_err, "%.*s: %.*s\n", int(caption.size()), caption.data(), int(text.size()),
                 text.data());
    switch (buttons) {
    case MessageButtons::Ok:
        return Answer::Ok;
    case MessageButtons::OkCancel:
        return answerYes ? Answer::Ok : Answer::Cancel;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return answerYes ? Answer::Yes : Answer::No;
    }
    return Answer::Cancel;
}

CliSession::CliSession(const Streams& streams)
    : io(streams), session(std::make_unique<Session>()), dialogs(streams.err) {
    startSession(*session);
}

void CliSession::error(const std::string& text) const {
    std::fprintf(io.err, "appgen-cli: %s\n", text.c_str());
}

TemplateFiles CliSession::files() {
    // Scripts leave the desktop program's recent-file list alone.
    TemplateFiles f = session->files(dialogs);
    f.preferences = nullptr;
    return f;
}

bool CliSession::checkReadable(const std::filesystem::path& path) const {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        error("cannot open " + path.string() + ": no such file");
        return false;
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        error("cannot open " + path.string() + ": not a regular file");
        return false;
    }
    if (!std::ifstream(path, std::ios::binary)) {
        error("cannot open " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

bool CliSession::readTemplate(const std::filesystem::path& path, ReadMode mode, bool warnShort) {
    if (!checkReadable(path)) return false;
    resetBarcodeSettings(session->tmpl);
    resetTemplate(session->tmpl, session->defaults);
    session->currentFile = path.string();
    const std::string bytes = readFilePrefix(path, TemplateFileSize);
    if (!readTemplateBytes(session->tmpl, bytes, dialogs, session->strings, mode)) return false;
    if (warnShort && bytes.size() < TemplateFileSize && readsAsCurrentFormat(bytes))
        std::fprintf(io.err,
                     "appgen-cli: warning: %s is %zu bytes, shorter than a template (%zu); "
                     "the rest is the defaults\n",
                     path.string().c_str(), bytes.size(), TemplateFileSize);
    return true;
}

bool CliSession::writeTemplate(const std::filesystem::path& path) {
    auto f = files();
    return writeTemplateFile(f, path);
}

bool CliSession::writeBytes(const std::filesystem::path& path, std::span<const char> bytes) {
    std::string reason;
    if (writeFileAtomically(path, bytes, reason)) return true;
    error("cannot write " + path.string() + ": " + reason);
    return false;
}

bool Arguments::has(std::string_view flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

std::optional<Arguments> parseArguments(std::span<const std::string_view> args,
                                        std::span<const std::string_view> known,
                                        std::string* problem) {
    Arguments parsed;
    for (const auto arg : args) {
        if (arg.size() > 2 && arg.substr(0, 2) == "--") {
            if (std::find(known.begin(), known.end(), arg) == known.end()) {
                if (problem) *problem = "unknown option '" + std::string(arg) + "'";
                return std::nullopt;
            }
            parsed.flags.push_back(arg);
        } else {
            parsed.positional.push_back(arg);
        }
    }
    return parsed;
}

} // namespace appgen::cli

namespace appgen::cli {

std::string argumentCountProblem(std::string_view names, std::size_t given) {
    return "expects " + std::string(names) + ", got " + std::to_string(given) +
           (given == 1 ? " argument" : " arguments");
}

} // namespace appgen::cli
