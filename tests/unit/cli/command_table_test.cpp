/*
 * Checks the command table by running its rows and comparing exit status, standard output and
 * standard error. Whole command lines go through dispatch, while a row's handler can also be
 * called directly, which lets made-up rows cover argument shapes without being in the table. Both
 * ways write to temporary files that are read back into one Outcome. Most checks loop over
 * commands() and derive what they expect from the row itself, so a new command is covered as soon
 * as it has a row. The rules for a well-formed row are checked at compile time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_table.h"
#include "cli/commands.h"
#include "support/temp_dir.h"

namespace appgen::cli {
namespace {

// What a command line printed and its exit status.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Takes over the stream and closes it, so it can be called once per file. The rewind is needed
// because the position is at the end after writing, and c is an int so that EOF stays distinct
// from a byte of 0xFF.
std::string contents(std::FILE* file) {
    std::string text;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += char(c);
    std::fclose(file);
    return text;
}

// The words start at the command, without the program name. The status is fetched in a statement
// of its own because the handler must have finished before contents() reads and closes the
// streams.
Outcome runLine(const std::vector<std::string_view>& words) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = dispatch(words, {out, err});
    return {status, contents(out), contents(err)};
}

// Runs a row's handler on `count` words that are no flags.
Outcome runRow(const Command& command, std::size_t count) {
    // A count that a real command accepts would let its handler go on to work with a file called
    // "word", so for rows of commands() only wrong counts are passed in.
    const std::vector<std::string_view> words(count, "word");
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = command.run(command, words, {out, err});
    return {status, contents(out), contents(err)};
}

// Spells out the whole line: "one" with "takes no arguments" gives "appgen-cli one: takes no
// arguments; see 'appgen-cli one --help'" and a line feed.
std::string usageLine(std::string_view command, std::string_view problem) {
    return "appgen-cli " + std::string(command) + ": " + std::string(problem) +
           "; see 'appgen-cli " + std::string(command) + " --help'\n";
}

// The handler of a made-up row: as every handler starts.
int parseOnly(const Command& command, Args args, const Streams& io) {
    // Stops after parsing, so the status says only whether the words fit the row.
    return parseFor(command, args, io) ? ExitOk : ExitUsage;
}

constexpr ExitStatus MadeUpExits[] = {{0, "success"}, {2, "bad usage"}};
constexpr UsageItem One[] = {{"IN", "in"}};
constexpr UsageItem Three[] = {{"A", "a"}, {"B", "b"}, {"C", "c"}};
constexpr UsageItem Perhaps[] = {{"COMMAND", "a command", Occurs::Optional}};
constexpr UsageItem InPerhapsOut[] = {{"IN", "in"}, {"OUT", "out", Occurs::Optional}};
constexpr UsageItem InThenKeys[] = {{"IN", "in"}, {"KEY", "a key", Occurs::Repeated}};
// This shape and the next are ill-formed on purpose. With an item that may be left out or repeated
// ahead of a required one, a word's position no longer tells which item it is: a single word for
// [A] B stands first but would have to be B.
constexpr UsageItem PerhapsThenOnce[] = {{"A", "a", Occurs::Optional}, {"B", "b"}};
constexpr UsageItem KeysThenIn[] = {{"KEY", "a key", Occurs::Repeated}, {"IN", "in"}};

TEST(command_table, every_command_answers_help_with_its_usage) {
    for (const Command& command : commands()) {
        SCOPED_TRACE(command.name);
        const std::string usage = formatCommandHelp(command);
        // Both ways of asking must give the same text on standard output and leave standard error
        // empty.
        for (const auto& words : {std::vector<std::string_view>{command.name, "--help"},
                                  std::vector<std::string_view>{"help", command.name}}) {
            const Outcome r = runLine(words);
            EXPECT_EQ(r.status, ExitOk);
            EXPECT_EQ(r.out, usage);
            EXPECT_EQ(r.err, "");
        }
    }
}

TEST(command_table, every_command_refuses_an_unknown_option_as_bad_usage) {
    for (const Command& command : commands()) {
        SCOPED_TRACE(command.name);
        ASSERT_NE(command.run, nullptr) << "a row without its handler";
        const Outcome r = runLine({command.name, "--no-such-option"});
        EXPECT_EQ(r.status, ExitUsage);
        EXPECT_EQ(r.out, "");
        const std::string prefix = "appgen-cli " + std::string(command.name) + ": ";
        const std::string pointer = "; see 'appgen-cli " + std::string(command.name) + " --help'\n";
        EXPECT_EQ(r.err.substr(0, prefix.size()), prefix) << r.err;
        // Has to come before the next check: with a shorter text the subtraction would wrap around
        // and substr would throw instead of reporting a failure.
        ASSERT_GE(r.err.size(), pointer.size()) << r.err;
        EXPECT_EQ(r.err.substr(r.err.size() - pointer.size()), pointer) << r.err;
        // The first line feed is also the last character, so the message cannot run over several
        // lines.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
}

TEST(command_table, the_synopsis_shows_every_flag_and_argument) {
    for (const Command& command : commands()) {
        SCOPED_TRACE(command.name);
        // Looks only for the presence of each name; whether the brackets are right is a matter for
        // isComplete below.
        for (const Flag& flag : command.flags)
            EXPECT_NE(command.synopsis.find(flagUsageName(flag)), std::string_view::npos)
                << flag.name;
        for (const UsageItem& argument : command.arguments)
            EXPECT_NE(command.synopsis.find(argument.name), std::string_view::npos)
                << argument.name;
    }
}

// A row's arguments can be told apart by position, and the synopsis brackets those that may
// be left out as the count problem names them.
static_assert(
    isComplete({"range", parseOnly, "range IN [OUT]", "s", InPerhapsOut, {}, MadeUpExits}));
static_assert(
    isComplete({"keys", parseOnly, "keys IN [KEY ...]", "s", InThenKeys, {}, MadeUpExits}));
// OUT may be left out but has no brackets here. The next row has the brackets but lacks the "..."
// of a repeated item.
static_assert(
    !isComplete({"range", parseOnly, "range IN OUT", "s", InPerhapsOut, {}, MadeUpExits}));
static_assert(!isComplete({"keys", parseOnly, "keys IN [KEY]", "s", InThenKeys, {}, MadeUpExits}));
// In this row and the next the synopsis matches the arguments, so it is their order alone that
// makes the row incomplete.
static_assert(!isComplete({"gap", parseOnly, "gap [A] B", "s", PerhapsThenOnce, {}, MadeUpExits}));
static_assert(
    !isComplete({"keys", parseOnly, "keys [KEY ...] IN", "s", KeysThenIn, {}, MadeUpExits}));

// Each shape of arguments: the counts a row takes run its handler, any other is one usage
// line that names the command and what it takes.
TEST(command_table, a_wrong_count_of_arguments_names_what_the_command_takes) {
    struct Case {
        Command row;
        std::size_t given;
        std::string_view problem; // empty: the count is taken
    };
    // Required arguments alone are listed in words, as in "A, B and C"; once one may be left out,
    // the problem uses the synopsis form, as in "IN [OUT]". A count of 1 takes the singular
    // "argument". The 7 words for "keys" are one IN and six KEYs, as a repeated item has no upper
    // bound.
    const Case cases[] = {
        {{"none", parseOnly, "none", "s", {}, {}, MadeUpExits}, 0, ""},
        {{"none", parseOnly, "none", "s", {}, {}, MadeUpExits}, 1, "takes no arguments"},
        {{"one", parseOnly, "one IN", "s", One, {}, MadeUpExits}, 1, ""},
        {{"one", parseOnly, "one IN", "s", One, {}, MadeUpExits}, 0, "expects IN, got 0 arguments"},
        {{"one", parseOnly, "one IN", "s", One, {}, MadeUpExits}, 2, "expects IN, got 2 arguments"},
        {{"three", parseOnly, "three A B C", "s", Three, {}, MadeUpExits},
         1,
         "expects A, B and C, got 1 argument"},
        {{"perhaps", parseOnly, "perhaps [COMMAND]", "s", Perhaps, {}, MadeUpExits}, 0, ""},
        {{"perhaps", parseOnly, "perhaps [COMMAND]", "s", Perhaps, {}, MadeUpExits}, 1, ""},
        {{"perhaps", parseOnly, "perhaps [COMMAND]", "s", Perhaps, {}, MadeUpExits},
         2,
         "expects [COMMAND], got 2 arguments"},
        {{"range", parseOnly, "range IN [OUT]", "s", InPerhapsOut, {}, MadeUpExits}, 2, ""},
        {{"range", parseOnly, "range IN [OUT]", "s", InPerhapsOut, {}, MadeUpExits},
         0,
         "expects IN [OUT], got 0 arguments"},
        {{"range", parseOnly, "range IN [OUT]", "s", InPerhapsOut, {}, MadeUpExits},
         3,
         "expects IN [OUT], got 3 arguments"},
        {{"keys", parseOnly, "keys IN [KEY ...]", "s", InThenKeys, {}, MadeUpExits}, 7, ""},
        {{"keys", parseOnly, "keys IN [KEY ...]", "s", InThenKeys, {}, MadeUpExits},
         0,
         "expects IN [KEY ...], got 0 arguments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row.name) + " given " + std::to_string(c.given));
        const Outcome r = runRow(c.row, c.given);
        // An empty problem stands for success, so it decides the expected status as well as the
        // expected message.
        EXPECT_EQ(r.status, c.problem.empty() ? ExitOk : ExitUsage);
        EXPECT_EQ(r.err, c.problem.empty() ? "" : usageLine(c.row.name, c.problem));
    }
}

// Every command's handler starts by its row: one word too many, or one too few, is the usage
// line naming what the row takes, before anything is read or run.
TEST(command_table, every_command_refuses_a_wrong_count_of_arguments_by_its_row) {
    for (const Command& command : commands()) {
        std::size_t least = 0;
        for (const UsageItem& argument : command.arguments)
            least += argument.occurs == Occurs::Once ? 1 : 0;
        // Looking at the last argument is enough, since a complete row cannot have a repeated one
        // earlier.
        const bool unbounded =
            !command.arguments.empty() && command.arguments.back().occurs == Occurs::Repeated;
        // For IN [OUT] the counts tried are 3 and 0; for IN [KEY ...] only 0, as no count is too
        // many. A row without required arguments has no count that is too few, and the test for
        // least > 0 also keeps the unsigned subtraction from wrapping.
        std::vector<std::size_t> wrong;
        if (!unbounded) wrong.push_back(command.arguments.size() + 1);
        if (least > 0) wrong.push_back(least - 1);
        for (const std::size_t given : wrong) {
            SCOPED_TRACE(std::string(command.name) + " given " + std::to_string(given));
            const Outcome r = runRow(command, given);
            EXPECT_EQ(r.status, ExitUsage);
            EXPECT_EQ(r.out, "");
            // The expected text comes from argumentCountProblem itself, so the checks after it pin
            // the wording separately: the problem starts right after the first ": ", and an empty
            // name must not leave "expects ,".
            EXPECT_EQ(r.err, usageLine(command.name, argumentCountProblem(command, given)));
            const std::string_view problem =
                command.arguments.empty() ? "takes no arguments" : "expects ";
            EXPECT_EQ(r.err.find(problem), r.err.find(": ") + 2) << r.err;
            EXPECT_EQ(r.err.find("expects ,"), std::string::npos) << r.err;
        }
    }
}

// An output that may also go to standard output counts as written, because given a path it can
// overwrite a file.
bool isWritten(FileUse use) {
    return use == FileUse::Written || use == FileUse::WrittenOrStandardOutput;
}

// Every command that reads a file and writes one, by the files its row names: an output that
// is the input, by its path, a symbolic link or a hard link, is refused before anything is
// read or written.
TEST(command_table, no_command_writes_over_its_input) {
    const test::TempDir dir;
    const std::filesystem::path in = dir.write("in.ATF", "the input");
    // The target is relative and resolves against the link's own folder, so it reaches the same
    // file as the full path.
    std::filesystem::create_symlink("in.ATF", dir.path() / "symbolic");
    std::filesystem::create_hard_link(in, dir.path() / "hard");
    // Without this the loop could skip every row and the test would pass having checked nothing.
    bool anyWrites = false;
    for (const Command& command : commands()) {
        // The input is looked for among the arguments only, while an output may be an argument or
        // the value of a flag.
        const bool reads = std::ranges::any_of(
            command.arguments, [](const UsageItem& a) { return a.file == FileUse::Read; });
        const bool writes =
            std::ranges::any_of(command.arguments,
                                [](const UsageItem& a) { return isWritten(a.file); }) ||
            std::ranges::any_of(command.flags, [](const Flag& f) { return isWritten(f.file); });
        if (!reads || !writes) continue;
        anyWrites = true;
        // The hard link is the hardest case: it is no link to resolve and has a path of its own,
        // so comparing paths would not show that it is the input; the files' identity has to be
        // compared.
        for (const std::string_view name : {"in.ATF", "symbolic", "hard"}) {
            SCOPED_TRACE(std::string(command.name) + " onto " + std::string(name));
            const std::string out = (dir.path() / name).string();
            std::vector<std::string_view> words{command.name};
            // Only required arguments are given, so the count is right and the refusal can come
            // from the files alone. The words are views, and both in.native() and out are strings
            // that live past the call, whereas in.string() would be a temporary.
            for (const UsageItem& argument : command.arguments)
                if (argument.occurs == Occurs::Once)
                    words.push_back(argument.file == FileUse::Read ? in.native() : out);
            for (const Flag& flag : command.flags)
                if (isWritten(flag.file)) words.insert(words.end(), {flag.name, out});
            const Outcome r = runLine(words);
            // The words fit the row, so this is ExitFailure and not ExitUsage, and the message
            // carries no command name and no pointer to the help.
            EXPECT_EQ(r.status, ExitFailure);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, "appgen-cli: " + out + " is the input file " + in.string() +
                                 "; nothing was written\n");
            // Reads the input itself after every run, so a command that truncated it before
            // refusing would still be caught.
            std::ifstream file(in, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "the input");
        }
    }
    EXPECT_TRUE(anyWrites) << "the rows name the files their commands read and write";
}

TEST(command_table, the_overview_lists_every_command_and_finds_it_by_name) {
    const Outcome r = runLine({"--help"});
    EXPECT_EQ(r.status, ExitOk);
    EXPECT_EQ(r.out, formatOverview(commands()));
    for (const Command& command : commands()) {
        // The line start, the indent and the blank after the name keep a match from coming from a
        // summary or from a longer name that begins the same way.
        EXPECT_NE(r.out.find("\n  " + std::string(command.name) + " "), std::string::npos)
            << command.name;
        // Compares addresses: the lookup has to return the table's own row and not a copy. This
        // also fails for the later of two rows that share a name, if the first match is returned.
        EXPECT_EQ(findCommand(command.name), &command);
    }
    EXPECT_EQ(findCommand("frobnicate"), nullptr);
}

} // namespace
} // namespace appgen::cli
