/*
 * Checks that an output which is really the input file is reported, whichever name it goes by. The
 * made-up commands differ in how they use OUT: written, written or standard output, resaved, given
 * by a flag, or derived from the input's name. The test fills a folder with files and links, turns
 * each case's words into paths, parses them with parseOptions and passes command and options to
 * sameFileProblem. Its text must match exactly, and be empty where nothing is refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cli/usage.h"
#include "support/temp_dir.h"

namespace appgen::cli {
namespace {

namespace fs = std::filesystem;

int unused(const Command&, Args, const Streams&) {
    return ExitOk;
}
// concat appends to the last path component without a separator, so "dir/in.ATF" gives
// "dir/in.ATF.copy". at(0) throws when there is no positional word.
fs::path besideTheInput(const Options& options) {
    return fs::path(options.positional.at(0)).concat(".copy");
}

constexpr ExitStatus Exits[] = {{0, "success"}};
constexpr UsageItem InWritten[] = {{"IN", "in", Occurs::Once, FileUse::Read},
                                   {"OUT", "out", Occurs::Once, FileUse::Written}};
constexpr UsageItem InOrStdout[] = {{"IN", "in", Occurs::Once, FileUse::Read},
                                    {"OUT", "out", Occurs::Once, FileUse::WrittenOrStandardOutput}};
constexpr UsageItem InResaved[] = {{"IN", "in", Occurs::Once, FileUse::Read},
                                   {"OUT", "out", Occurs::Once, FileUse::Resaved}};
constexpr UsageItem InOnly[] = {{"IN", "in", Occurs::Once, FileUse::Read}};
constexpr Flag ToFlag[] = {{"--to", true, "OUT", "out", FileUse::Written}};

constexpr Command Written{"written", unused, "written IN OUT", "s", InWritten, {}, Exits};
constexpr Command OrStdout{"stdout", unused, "stdout IN OUT", "s", InOrStdout, {}, Exits};
constexpr Command Resaved{"resaved", unused, "resaved IN OUT", "s", InResaved, {}, Exits};
constexpr Command ByFlag{"flag", unused, "flag IN [--to OUT]", "s", InOnly, ToFlag, Exits};
const Command Implied{"implied", unused, "implied IN [--to OUT]", "s", InOnly,
                      ToFlag,    Exits,  besideTheInput};

// A file is the input by any of its names; a file that is not there yet never is.
TEST(same_file, an_output_that_is_an_input_by_any_name_is_refused) {
    const test::TempDir dir;
    const fs::path in = dir.write("in.ATF", "template");
    dir.write("other", "x");
    // The target is relative to the link's own folder, not to the working directory, so it leads
    // to the in.ATF written above.
    fs::create_symlink("in.ATF", dir.path() / "symbolic");
    fs::create_hard_link(in, dir.path() / "hard");
    // This hard link has the very name that besideTheInput derives, so Implied without --to would
    // write to its own input.
    fs::create_hard_link(in, dir.path() / "in.ATF.copy");
    fs::create_symlink("nowhere", dir.path() / "dangling");
    struct Case {
        const Command& row;
        std::vector<std::string> words; // file names in the folder but -, --to
        std::string_view refusedOutput; // empty: nothing is refused
    };
    // Where --to is repeated, the second value, "hard", is the one reported.
    const Case cases[] = {
        {Written, {"in.ATF", "in.ATF"}, "in.ATF"},
        {Written, {"in.ATF", "symbolic"}, "symbolic"},
        {Written, {"in.ATF", "hard"}, "hard"},
        {Written, {"symbolic", "hard"}, "hard"},
        {Written, {"in.ATF", "other"}, ""},
        {Written, {"in.ATF", "missing"}, ""},
        {Written, {"in.ATF", "dangling"}, ""},
        {Written, {"missing", "missing"}, ""},
        {OrStdout, {"in.ATF", "hard"}, "hard"},
        {OrStdout, {"in.ATF", "-"}, ""},
        {Resaved, {"in.ATF", "in.ATF"}, ""},
        {ByFlag, {"in.ATF", "--to", "symbolic"}, "symbolic"},
        {ByFlag, {"in.ATF", "--to", "other", "--to", "hard"}, "hard"},
        {ByFlag, {"in.ATF", "--to", "other"}, ""},
        {ByFlag, {"in.ATF"}, ""},
        {Implied, {"in.ATF"}, "in.ATF.copy"},
        {Implied, {"in.ATF", "--to", "other"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> paths;
        for (const std::string& word : c.words)
            paths.push_back(word == "-" || word == "--to" ? word : (dir.path() / word).string());
        // args holds views into the strings of paths, so paths must be complete here and stay
        // unchanged while args is used.
        const std::vector<std::string_view> args(paths.begin(), paths.end());
        SCOPED_TRACE(std::string(c.row.name) + " " + c.words.at(0) + " " + c.words.back());
        std::string problem;
        const auto options = parseOptions(args, c.row.flags, problem);
        ASSERT_TRUE(options) << problem;
        // The message gives both files as the command line named them; paths[0] is the input
        // because each case puts IN first.
        const std::string expected = c.refusedOutput.empty()
                                         ? ""
                                         : (dir.path() / c.refusedOutput).string() +
                                               " is the input file " + paths[0] +
                                               "; nothing was written";
        EXPECT_EQ(sameFileProblem(c.row, *options), expected);
    }
}

} // namespace
} // namespace appgen::cli
