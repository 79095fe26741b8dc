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
    DownloadArgumentsError error{};
    const Words words{"a.ATF",    "--device", "COM3",     "--baud",    "19200",
                      "--device", "/dev/x",   "--cradle", "--retries", "4"};
    const auto parsed = parseDownloadArguments(words, error);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(error, DownloadArgumentsError::None);
    EXPECT_EQ(parsed->in, "a.ATF");
    EXPECT_EQ(parsed->devices, (Words{"COM3", "/dev/x"}));
    EXPECT_TRUE(parsed->throughCradle);
    EXPECT_EQ(parsed->speedIndex, 3);
    EXPECT_EQ(parsed->retries, 4);
}

TEST(download_arguments, refuses_bad_usage_and_names_a_bad_speed) {
    struct Case {
        std::string_view name;
        Words words;
        DownloadArgumentsError error;
    };
    const Case cases[] = {
        {"no device", {"a.ATF"}, DownloadArgumentsError::Usage},
        {"two templates", {"a", "b", "--device", "x"}, DownloadArgumentsError::Usage},
        {"a flag without its value", {"a", "--device"}, DownloadArgumentsError::Usage},
        {"an unknown flag", {"a", "--device", "x", "--fast"}, DownloadArgumentsError::Usage},
        {"a negative retry count",
         {"a", "--device", "x", "--retries", "-1"},
         DownloadArgumentsError::Usage},
        {"retries given twice",
         {"a", "--device", "x", "--retries", "1", "--retries", "1"},
         DownloadArgumentsError::Usage},
        {"another speed", {"a", "--device", "x", "--baud", "4800"}, DownloadArgumentsError::Speed},
        {"a speed with a suffix",
         {"a", "--device", "x", "--baud", "9600bps"},
         DownloadArgumentsError::Speed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DownloadArgumentsError error{};
        EXPECT_FALSE(parseDownloadArguments(c.words, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(terminal_arguments, takes_a_hang_up_below_the_last_block_only) {
    const Words ok{"--link", "/tmp/k", "--save", "o.img", "--hang-up-after", "119"};
    const auto parsed = parseTerminalArguments(ok);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->link, "/tmp/k");
    EXPECT_EQ(parsed->save, "o.img");
    EXPECT_EQ(parsed->hangUpAfter, 119);
    EXPECT_FALSE(
        parseTerminalArguments(Words{"--link", "k", "--save", "o", "--hang-up-after", "120"}));
    EXPECT_FALSE(parseTerminalArguments(Words{"--link", "k"}));
    EXPECT_FALSE(parseTerminalArguments(Words{"--link", "k", "--save", "o", "extra"}));
}

TEST(com_port_number, names_ports_1_to_255_in_any_case) {
    EXPECT_EQ(comPortNumber("COM1"), 1);
    EXPECT_EQ(comPortNumber("com255"), 255);
    for (const std::string_view device : {"COM0", "COM256", "COM", "COM3x", "/dev/COM3", "CON3"})
        EXPECT_EQ(comPortNumber(device), std::nullopt) << device;
}

TEST(simulate_arguments, reads_keys_ticks_and_the_moment) {
    std::string why;
    const Words words{"-", "1", "--now", "2024-02-29T23:59:58", "tick:3", "51", "tick"};
    const auto parsed = parseSimulateArguments(words, why);
    ASSERT_TRUE(parsed) << why;
    EXPECT_EQ(parsed->in, "-");
    EXPECT_EQ(parsed->now.tm_wday, 4); // a Thursday
    EXPECT_EQ(parsed->now.tm_yday, 59);
    ASSERT_EQ(parsed->steps.size(), 4u);
    EXPECT_EQ(std::get<KeyCode>(parsed->steps[0]), KeyCode(1));
    EXPECT_EQ(std::get<Ticks>(parsed->steps[1]).count, 3);
    EXPECT_EQ(std::get<KeyCode>(parsed->steps[2]), KeyCode::FormsChanged);
    EXPECT_EQ(std::get<Ticks>(parsed->steps[3]).count, 1);
}

TEST(simulate_arguments, refuses_with_the_reason) {
    struct Case {
        Words words;
        std::string_view why;
    };
    const Case cases[] = {
        {{}, "no template given"},
        {{"-", "21"}, "not a key or tick: 21"},
        {{"-", "01"}, "not a key or tick: 01"},
        {{"-", "tick:0"}, "not a key or tick: tick:0"},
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

} // namespace
} // namespace appgen::cli
