/*
 * Checks how command line words become the settings of the download, terminal and simulate
 * commands, and how the shared parseOptions sorts flags from positional words. Each parser returns
 * a value that is empty on refusal and then puts the reason into the string passed to it. The
 * tables compare that reason in full, so the wording of a message is part of what is tested.
 * Numeric limits are tried on the last value taken and the first one refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/simulate_script.h"

namespace appgen::cli {
namespace {

using Words = std::vector<std::string_view>;

TEST(download_arguments, reads_devices_in_order_and_the_speed_index) {
    std::string problem;
    const Words words{"a.ATF",    "--device", "COM3",     "--baud",    "19200",
                      "--device", "/dev/x",   "--cradle", "--retries", "4"};
    // The input file and the options come in one list. --device may be repeated, and its values
    // keep their order, while --cradle takes no value.
    const auto parsed = parseDownloadArguments(words, problem);
    ASSERT_TRUE(parsed) << problem;
    EXPECT_EQ(parsed->in, "a.ATF");
    EXPECT_EQ(parsed->devices, (Words{"COM3", "/dev/x"}));
    EXPECT_TRUE(parsed->throughCradle);
    // The index counts from 0 through the speeds 115200, 57600, 38400, 19200 and 9600, so 19200
    // gives 3.
    EXPECT_EQ(parsed->speedIndex, 3);
    EXPECT_EQ(parsed->retries, 4);
}

TEST(download_arguments, refuses_bad_usage_with_the_problem) {
    struct Case {
        Words words;
        std::string_view problem;
    };
    // Each row has one fault. The -1 after --retries is read as its value and refused as a count,
    // not as an unknown option. A second --retries is refused even with the same value, unlike
    // --device, which may be repeated.
    const Case cases[] = {
        {{"a.ATF"}, "missing --device"},
        {{"a", "b", "--device", "x"}, "expects IN, got 2 arguments"},
        {{"a", "--device"}, "--device needs a value"},
        {{"a", "--device", "x", "--fast"}, "unknown option '--fast'"},
        {{"a", "--device", "x", "--retries", "-1"}, "--retries takes a count from 0, not '-1'"},
        {{"a", "--device", "x", "--retries", "1", "--retries", "1"},
         "--retries is given more than once"},
        {{"a", "--device", "x", "--baud", "9600bps"},
         "--baud takes 115200, 57600, 38400, 19200 or 9600, not '9600bps'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        // Declared inside the loop, so a message left by an earlier row can't satisfy this one.
        std::string problem;
        EXPECT_FALSE(parseDownloadArguments(c.words, problem));
        EXPECT_EQ(problem, c.problem);
    }
}

TEST(terminal_arguments, takes_a_hang_up_below_the_last_block_only) {
    std::string problem;
    const Words ok{"--link", "/tmp/k", "--save", "o.img", "--fast", "--hang-up-after", "119"};
    const auto parsed = parseTerminalArguments(ok, problem);
    ASSERT_TRUE(parsed) << problem;
    EXPECT_EQ(parsed->link, "/tmp/k");
    EXPECT_EQ(parsed->save, "o.img");
    // --fast switches pacing off.
    EXPECT_FALSE(parsed->paced);
    EXPECT_EQ(parsed->hangUpAfter, 119);
    // 120 is the first value refused. Both required options are present, so the count is the only
    // fault.
    EXPECT_FALSE(parseTerminalArguments(
        Words{"--link", "k", "--save", "o", "--hang-up-after", "120"}, problem));
    EXPECT_EQ(problem, "--hang-up-after takes a block count from 0 to 119, not '120'");
    EXPECT_FALSE(parseTerminalArguments(Words{"--link", "k"}, problem));
    EXPECT_EQ(problem, "missing --save");
    EXPECT_FALSE(parseTerminalArguments(Words{"--link", "k", "--save", "o", "extra"}, problem));
    EXPECT_EQ(problem, "takes no arguments, got 'extra'");
}

// Without --wait the terminal waits until it is stopped; --wait gives a time in seconds.
TEST(terminal_arguments, takes_a_wait_in_seconds) {
    struct Case {
        std::string_view value;
        std::optional<long> seconds; // nothing: refused
    };
    // Both limits are included: 1 and 86400, the seconds of a day, pass, while 0 and 86401 are
    // refused. An empty second member marks a refusal.
    const Case cases[] = {{"30", 30}, {"1", 1},      {"86400", 86400}, {"0", {}},
                          {"-5", {}}, {"86401", {}}, {"soon", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::string problem;
        const auto parsed =
            parseTerminalArguments(Words{"--link", "k", "--save", "o", "--wait", c.value}, problem);
        ASSERT_EQ(parsed.has_value(), c.seconds.has_value()) << problem;
        if (parsed) {
            // waitSeconds is compared as an optional, so a parser that accepts the option but
            // leaves the time unset fails here.
            EXPECT_EQ(parsed->waitSeconds, c.seconds);
        } else {
            EXPECT_EQ(problem,
                      "--wait takes seconds from 1 to 86400, not '" + std::string(c.value) + "'");
        }
    }
    std::string problem;
    // The result is dereferenced without a check, so these words must stay a valid command line.
    EXPECT_FALSE(parseTerminalArguments(Words{"--link", "k", "--save", "o"}, problem)->waitSeconds)
        << "no limit by default";
}

TEST(com_port_number, names_ports_1_to_255_in_any_case) {
    EXPECT_EQ(comPortNumber("COM1"), 1);
    EXPECT_EQ(comPortNumber("com255"), 255);
    // The whole name has to match: a missing number, a character behind it or a folder in front of
    // it gives no port, just as the numbers 0 and 256 do.
    for (const std::string_view device : {"COM0", "COM256", "COM", "COM3x", "/dev/COM3", "CON3"})
        EXPECT_EQ(comPortNumber(device), std::nullopt) << device;
}

TEST(simulate_arguments, reads_keys_ticks_and_the_moment) {
    std::string why;
    // The first word is the template, and --now with its value may stand among the steps without
    // becoming one. The remaining words are the steps in order.
    const Words words{"-",      "1",  "--now", "2024-02-29T23:59:58",
                      "tick:3", "51", "tick",  "scan:4711 x"};
    const auto parsed = parseSimulateArguments(words, why);
    ASSERT_TRUE(parsed) << why;
    EXPECT_EQ(parsed->in, "-");
    EXPECT_EQ(parsed->now.tm_wday, 4); // a Thursday
    // tm_yday counts from 0, so 29 February is 31 days of January plus 28 of February, which is
    // 59.
    EXPECT_EQ(parsed->now.tm_yday, 59);
    ASSERT_EQ(parsed->steps.size(), 5u);
    EXPECT_EQ(std::get<KeyCode>(parsed->steps[0]), KeyCode(1));
    // tick:3 stays one step with a count of 3, and a bare tick counts 1. That is why six words
    // behind --now's value and before it make five steps at most, not one step per tick.
    EXPECT_EQ(std::get<Ticks>(parsed->steps[1]).count, 3);
    EXPECT_EQ(std::get<KeyCode>(parsed->steps[2]), KeyCode::FormsChanged);
    EXPECT_EQ(std::get<Ticks>(parsed->steps[3]).count, 1);
    // Everything behind the colon is the scanned data, the blank included.
    EXPECT_EQ(std::get<Scan>(parsed->steps[4]).data, "4711 x");
}

TEST(simulate_arguments, refuses_with_the_reason) {
    struct Case {
        Words words;
        std::string_view why;
    };
    // A key must be a known number written without a leading zero, so 01 is refused although 1 is
    // a key. Dates are checked against the calendar: 2023 has no 29 February, and the hour 24
    // doesn't exist.
    const Case cases[] = {
        {{}, "no template given"},
        {{"-", "21"}, "not a key, tick or scan: 21"},
        {{"-", "01"}, "not a key, tick or scan: 01"},
        {{"-", "tick:0"}, "not a key, tick or scan: tick:0"},
        {{"-", "--now"}, "--now needs a date and time"},
        {{"-", "--now", "2023-02-29T00:00:00"}, "not a date and time: 2023-02-29T00:00:00"},
        {{"-", "--now", "2024-01-01T24:00:00"}, "not a date and time: 2024-01-01T24:00:00"},
        {{"-", "--later"}, "unknown option --later"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::string why;
        EXPECT_FALSE(parseSimulateArguments(c.words, why));
        EXPECT_EQ(why, c.why);
    }
}

TEST(options, a_word_of_one_dash_is_a_flag_only_where_the_command_has_it) {
    constexpr Flag flags[] = {{"-o", true, "OUT", "out"}, {"--json", false, {}, "json"}};
    struct Case {
        std::vector<std::string_view> args;
        std::vector<std::string_view> positional, out;
        std::string_view problem;
    };
    // Words with two dashes must be known flags. A word with one dash is a flag only if the table
    // names it, so -x stays positional and --o is refused.
    const Case cases[] = {
        {{"a", "-o", "b.html"}, {"a"}, {"b.html"}, ""},
        {{"-", "-x"}, {"-", "-x"}, {}, ""}, // not its flags: positional, as before
        {{"a", "-o"}, {}, {}, "-o needs a value"},
        {{"a", "--o"}, {}, {}, "unknown option '--o'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.size());
        std::string problem;
        const auto parsed = parseOptions(c.args, flags, problem);
        EXPECT_EQ(problem, c.problem);
        // A refused row has no result to look into, so its empty lists are not compared.
        if (!parsed) continue;
        EXPECT_EQ(parsed->positional, c.positional);
        // A flag that was not given has no entry in values. That counts as an empty list here, to
        // match the table.
        const auto out = parsed->values.find("-o");
        EXPECT_EQ(out == parsed->values.end() ? std::vector<std::string_view>{} : out->second,
                  c.out);
    }
}

} // namespace
} // namespace appgen::cli
