#include "cli/cli_session.h"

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

bool CliSession::readInput(const std::filesystem::path& path, std::size_t limit,
                           std::string& bytes) const {
    std::string reason;
    if (readRegularFile(path, limit, bytes, reason)) return true;
    error("cannot open " + path.string() + ": " + reason);
    return false;
}

bool CliSession::readTemplate(const std::filesystem::path& path, ReadMode mode) {
    // Read once: a file swapped between a check and a second open could be another one.
    std::string bytes;
    if (!readInput(path, TemplateFileSize, bytes)) return false;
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
