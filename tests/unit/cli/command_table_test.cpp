/*
 * Runs command lines through dispatch and compares what they print and their exit status with the
 * command table. The tests loop over commands(), so a new row is checked for its help, its refusal
 * of unknown options, its synopsis and its place in the overview without a change here. Output and
 * errors go to two temporary files, which runLine reads back into an Outcome.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_table.h"

namespace appgen::cli {
namespace {

// What a command line printed and its exit status.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Closes the file as well, so it can be called only once for each file. The rewind is needed
// because writing left the position at the end.
std::string contents(std::FILE* file) {
    std::string text;
    std::rewind(file);
    // The character stays an int until it has been compared with EOF. As a char, a byte of 0xFF
    // could be taken for the end.
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += char(c);
    std::fclose(file);
    return text;
}

Outcome runLine(const std::vector<std::string_view>& words) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = dispatch(words, {out, err});
    return {status, contents(out), contents(err)};
}

TEST(command_table, every_command_answers_help_with_its_usage) {
    for (const Command& command : commands()) {
        SCOPED_TRACE(command.name);
        const std::string usage = formatCommandHelp(command);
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
        // Stops the test before dispatch could call through a null pointer.
        ASSERT_NE(command.run, nullptr) << "a row without its handler";
        const Outcome r = runLine({command.name, "--no-such-option"});
        EXPECT_EQ(r.status, ExitUsage);
        EXPECT_EQ(r.out, "");
        const std::string prefix = "appgen-cli " + std::string(command.name) + ": ";
        const std::string pointer = "; see 'appgen-cli " + std::string(command.name) + " --help'\n";
        EXPECT_EQ(r.err.substr(0, prefix.size()), prefix) << r.err;
        ASSERT_GE(r.err.size(), pointer.size()) << r.err;
        EXPECT_EQ(r.err.substr(r.err.size() - pointer.size()), pointer) << r.err;
        // The first line break must be the last character, which proves that the message is a
        // single line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
}

TEST(command_table, the_synopsis_shows_every_flag_and_argument) {
    for (const Command& command : commands()) {
        SCOPED_TRACE(command.name);
        for (const Flag& flag : command.flags)
            EXPECT_NE(command.synopsis.find(flagUsageName(flag)), std::string_view::npos)
                << flag.name;
        for (const UsageItem& argument : command.arguments)
            EXPECT_NE(command.synopsis.find(argument.name), std::string_view::npos)
                << argument.name;
    }
}

TEST(command_table, the_overview_lists_every_command_and_finds_it_by_name) {
    const Outcome r = runLine({"--help"});
    EXPECT_EQ(r.status, ExitOk);
    EXPECT_EQ(r.out, formatOverview(commands()));
    for (const Command& command : commands()) {
        // The line break and two blanks in front and the blank behind make the name match as a
        // whole entry, not as part of a longer name or of a description.
        EXPECT_NE(r.out.find("\n  " + std::string(command.name) + " "), std::string::npos)
            << command.name;
        // Compares addresses: findCommand must return the row of this table, not a copy.
        EXPECT_EQ(findCommand(command.name), &command);
    }
    EXPECT_EQ(findCommand("frobnicate"), nullptr);
}

} // namespace
} // namespace appgen::cli
