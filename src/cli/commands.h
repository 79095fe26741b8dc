// The file commands of appgen-cli, and what the commands share. Each handler takes its row of
// the command table, its arguments (without the command name) and the streams to use, and
// returns the exit status: 0 success, 1 failure, 2 bad usage.
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "cli/cli_session.h"

namespace appgen::cli {

// What parseFor gives a handler: the options, or, when the command must not run, the exit
// status it returns at once.
class Parsed {
  public:
    Parsed(Options options) : m_options(std::move(options)) {}
    explicit Parsed(int status) : m_status(status) {}
    explicit operator bool() const { return m_options.has_value(); }
    const Options& operator*() const { return *m_options; }
    const Options* operator->() const { return &*m_options; }
    [[nodiscard]] int status() const { return m_status; }

  private:
    std::optional<Options> m_options;
    int m_status = ExitOk;
};

// Parses the arguments of `command` by its row, as every handler starts. No options, with the
// usage error shown and the status of bad usage, when a flag is not among its flags or lacks
// its value, or the count of positional arguments is not one its arguments allow
// (argumentCountProblem); with the problem shown and the status of failure when the command
// would write over one of its inputs (sameFileProblem), before anything is read.
[[nodiscard]] Parsed parseFor(const Command& command, Args args, const Streams& io);

// Writes everything to `stream` or reports why not on `err`: a full disk or a closed pipe is
// a failure.
[[nodiscard]] bool writeOutput(std::FILE* stream, std::string_view bytes, std::FILE* err);

// Prints the texts of every label table.
int runStrings(const Command& command, Args args, const Streams& io);
int runNew(const Command& command, Args args, const Streams& io);
int runResave(const Command& command, Args args, const Streams& io);
int runImage(const Command& command, Args args, const Streams& io);
int runDump(const Command& command, Args args, const Streams& io);
int runBuild(const Command& command, Args args, const Streams& io);

} // namespace appgen::cli
