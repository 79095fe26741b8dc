/*
 * Plays a script of steps on a Simulator and reports the outcome as lines of text. The arguments
 * are checked in full before a template is read, and the input "-" skips reading, so the session
 * keeps the template it was constructed with. Message boxes and terminal requests are printed
 * while the steps run, and the final state and screen follow once at the end. The simulator gets a
 * clock fixed at the parsed time, not the time of the run.
 */
#include "cli/simulate_command.h"

#include "cli/usage.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "cli/simulate_script.h"
#include "simulator/simulator.h"

namespace appgen::cli {

namespace {

// Message boxes of the terminal go to standard output, in order with the screen.
class ScriptDialogs : public Dialogs {
  public:
    explicit ScriptDialogs(std::FILE* out) : m_out(out) {}
    using Dialogs::message;
    // Nobody is there to answer, so a box with just an Ok button gets Ok and any other gets
    // Cancel: a script never confirms a question.
    Answer message(std::string_view caption, std::string_view text, MessageIcon,
                   MessageButtons buttons) override {
        std::fprintf(m_out, "box: %.*s: %.*s\n", int(caption.size()), caption.data(),
                     int(text.size()), text.data());
        return buttons == MessageButtons::Ok ? Answer::Ok : Answer::Cancel;
    }
    std::optional<std::filesystem::path> askOpenFile(const FileQuestion&) override { return {}; }
    std::optional<std::filesystem::path> askSaveFile(const FileQuestion&) override { return {}; }

  private:
    std::FILE* m_out;
};

std::string_view requestName(TerminalRequest request) {
    switch (request) {
    case TerminalRequest::NewTemplate:
        return "New";
    }
    return "?";
}

void printScreen(std::FILE* out, const Simulator& sim) {
    const LcdScreen& s = sim.screen();
    const std::string_view name = stateName(sim.state());
    std::fprintf(out, "state: %.*s\n", int(name.size()), name.data());
    std::fprintf(out, "screen: %d\n", sim.currentScreen());
    std::fprintf(out, "highlight: %d\n", s.highlightRow);
    std::fprintf(out, "cursor: %d %d\n", s.cursorRow, s.cursorColumn);
    std::fprintf(out, "alpha: %d\n", s.alphaMode ? 1 : 0);
    std::fprintf(out, "pitch: %d\n", s.rowPitch());
    // The bars make leading and trailing blanks of a row visible.
    for (std::size_t r = 0; r < s.rows.size(); ++r)
        std::fprintf(out, "row %zu: |%s|\n", r, s.rows[r].c_str());
    if (sim.state() == SimulatorState::MainMenu)
        std::fprintf(out, "clock: |%s|\n", sim.clockText().c_str());
    if (const auto letter = sim.pendingLetter()) std::fprintf(out, "pending: |%c|\n", *letter);
}

} // namespace

int runSimulate(const Command& command, Args args, const Streams& io) {
    const auto options = parseFor(command, args, io);
    if (!options) return options.status();
    std::string why;
    const auto parsed = simulateArguments(*options, why);
    if (!parsed) return usageError(io.err, command.name, why);

    CliSession cli(io);
    if (parsed->in != "-" && !cli.readTemplate(std::filesystem::path(parsed->in)))
        return ExitFailure;

    FixedClock clock(parsed->now);
    ScriptDialogs dialogs(io.out);
    Simulator sim(cli.session->tmpl, clock, dialogs, cli.session->strings);
    sim.restart();
    // Requests are drained after each step, so a command line stands before the output of the next
    // step.
    playSteps(sim, parsed->steps, [&] {
        for (const TerminalRequest request : sim.takeRequests()) {
            const std::string_view name = requestName(request);
            std::fprintf(io.out, "command: %.*s\n", int(name.size()), name.data());
        }
    });
    printScreen(io.out, sim);
    // The results of the earlier prints are ignored; the flush forces out buffered text and ferror
    // remembers a failed write, so a full disk still ends in ExitFailure.
    if (std::fflush(io.out) != 0 || std::ferror(io.out)) {
        std::fprintf(io.err, "appgen-cli: cannot write the output: %s\n", std::strerror(errno));
        return ExitFailure;
    }
    return ExitOk;
}

} // namespace appgen::cli
