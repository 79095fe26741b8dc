// What every appgen-cli command starts from: the built-in English texts, the default terminal
// texts and a freshly reset template, with message boxes going to standard error.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/dialogs.h"
#include "cli/arguments.h"
#include "cli/usage.h"
#include "shell/session.h"
#include "template/template_file.h"

namespace appgen::cli {

// Every message box becomes one line "CAPTION: TEXT" on standard error (a line for each of
// its lines), its control characters shown as \xNN. Questions get the answers the command's
// flags give; file-name questions are never asked.
class CliDialogs : public Dialogs {
  public:
    explicit CliDialogs(std::FILE* err) : m_err(err) {}
    using Dialogs::message;
    Answer message(std::string_view caption, std::string_view text, MessageIcon icon,
                   MessageButtons buttons) override;
    std::optional<std::filesystem::path> askOpenFile(const FileQuestion&) override { return {}; }
    std::optional<std::filesystem::path> askSaveFile(const FileQuestion&) override { return {}; }

    bool answerYes = false; // the answer to Yes/No questions

  private:
    std::FILE* m_err;
};

// What a command reads its input from: a regular file only, or also standard input ("-") and a
// pipe or device open on a descriptor of the process that the user names (/dev/fd/63 of the
// shell's process substitution), read to its end or to the limit. A FIFO in the file system is
// refused either way.
enum class InputFrom { RegularFile, FileOrStream };

struct CliSession {
    explicit CliSession(const Streams& io);

    Streams io;
    std::unique_ptr<Session> session;
    CliDialogs dialogs;

    // Resets the template as Open does, then reads `path` as `mode` says; false (with a
    // message on standard error) when the file is missing, unreadable or refused. A
    // current-format file shorter than a template gets a warning line.
    bool readTemplate(const std::filesystem::path& path, ReadMode mode = ReadMode::Open,
                      InputFrom from = InputFrom::RegularFile);
    // Save's write: normalise, then write the file without losing an older one.
    bool writeTemplate(const std::filesystem::path& path);
    // Writes bytes to a file without losing an older one; false with a message on failure.
    bool writeBytes(const std::filesystem::path& path, std::span<const char> bytes);
    // "appgen-cli: TEXT" on standard error, one line: its control characters (of the names
    // and the bytes of files it quotes) shown as \xNN.
    void error(const std::string& text) const;
    // At most `limit` bytes of a file the command reads, opened once and never waited on:
    // false, with a one-line message giving the system's reason, when it is missing, not a
    // regular file or cannot be read. With FileOrStream, the streams InputFrom names are read
    // too, waiting for their bytes as the user asked.
    bool readInput(const std::filesystem::path& path, std::size_t limit, std::string& bytes,
                   InputFrom from = InputFrom::RegularFile) const;

    TemplateFiles files();
};

} // namespace appgen::cli
