#include "cli/cli_session.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "base/file_io.h"
#include "base/shown_text.h"
#include "template/template_file.h"

namespace appgen::cli {

Answer CliDialogs::message(std::string_view caption, std::string_view text, MessageIcon,
                           MessageButtons buttons) {
    // The message's own lines stay lines; what they show of names and files is escaped.
    std::string shown = shownText(caption) + ": ";
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        shown += shownText(text.substr(start, end - start));
        if (end == std::string_view::npos) break;
        shown += '\n';
        start = end + 1;
    }
    std::fprintf(m_err, "%s\n", shown.c_str());
    switch (buttons) {
    case MessageButtons::Ok:
        return Answer::Ok;
    case MessageButtons::OkCancel:
        return answerYes ? Answer::Ok : Answer::Cancel;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoDefaultNo:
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
    std::fprintf(io.err, "appgen-cli: %s\n", shownText(text).c_str());
}

TemplateFiles CliSession::files() {
    // Scripts leave the desktop program's recent-file list alone.
    TemplateFiles f = session->files(dialogs);
    f.preferences = nullptr;
    return f;
}

namespace {

// At most `limit` bytes of an open stream, read until its end.
bool readStream(std::FILE* in, std::size_t limit, std::string& bytes, std::string& reason) {
    bytes.assign(limit, '\0');
    std::size_t got = 0;
    while (got < limit) {
        const std::size_t n = std::fread(bytes.data() + got, 1, limit - got, in);
        got += n;
        if (n == 0) break;
    }
    bytes.resize(got);
    if (!std::ferror(in)) return true;
    reason = std::strerror(EIO);
    return false;
}

// Whether `path` names a stream that this process was handed: "-", or a pipe or device open
// on one of its descriptors (/dev/fd/63 of the shell's process substitution, /dev/stdin). A
// FIFO that lies in the file system is no such stream: nobody may ever write to it.
bool isStream(const std::filesystem::path& path) {
    if (path == "-") return true;
    const std::string name = path.string();
    if (!name.starts_with("/dev/fd/") && !name.starts_with("/proc/self/fd/") &&
        name != "/dev/stdin")
        return false;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    return !ec && (std::filesystem::is_fifo(status) || std::filesystem::is_character_file(status));
}

} // namespace

bool CliSession::readInput(const std::filesystem::path& path, std::size_t limit, std::string& bytes,
                           InputFrom from) const {
    std::string reason;
    if (from == InputFrom::FileOrStream && isStream(path)) {
        if (path == "-") {
            if (readStream(stdin, limit, bytes, reason)) return true;
        } else if (std::FILE* in = std::fopen(path.string().c_str(), "rb")) {
            const bool read = readStream(in, limit, bytes, reason);
            std::fclose(in);
            if (read) return true;
        } else {
            reason = std::strerror(errno);
        }
        error("cannot read " + (path == "-" ? std::string("standard input") : path.string()) +
              ": " + reason);
        return false;
    }
    if (readRegularFile(path, limit, bytes, reason)) return true;
    error("cannot open " + path.string() + ": " + reason);
    return false;
}

bool CliSession::readTemplate(const std::filesystem::path& path, ReadMode mode, InputFrom from) {
    // Read once: a file swapped between a check and a second open could be another one.
    std::string bytes;
    if (!readInput(path, TemplateFileSize, bytes, from)) return false;
    resetNewTemplate(session->tmpl, session->defaults);
    session->currentFile = path.string();
    if (!readTemplateBytes(session->tmpl, bytes, dialogs, session->strings, mode)) return false;
    if (bytes.size() < TemplateFileSize && readsAsCurrentFormat(bytes))
        std::fprintf(io.err,
                     "appgen-cli: warning: %s is %zu bytes, shorter than a template (%zu); "
                     "the rest is the defaults\n",
                     shownText(path.string()).c_str(), bytes.size(), TemplateFileSize);
    return true;
}

bool CliSession::writeTemplate(const std::filesystem::path& path) {
    auto f = files();
    return writeTemplateFile(f, path);
}

bool CliSession::writeBytes(const std::filesystem::path& path, std::span<const char> bytes) {
    SaveFailure failure;
    if (writeFileAtomically(path, bytes, failure, session->configDirectory)) return true;
    std::string text = "cannot write " + path.string() + ": " + failure.reason;
    if (failure.state != SaveState::Unchanged) text += ". " + describeSaveState(failure);
    error(text);
    return false;
}

} // namespace appgen::cli
