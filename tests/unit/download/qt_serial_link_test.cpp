// The QSerialPort link (Windows' COM ports) keeps the contract of the termios link and the
// fake, on a pseudo-terminal here.
#include <QCoreApplication>

#include "download/serial_link_contract.h"
#include "download/ui/serial_port_link.h"

namespace appgen::contract {
namespace {

// QSerialPort wants a thread with an event dispatcher, as the programs give it; nothing here
// runs the event loop.
class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { m_app = std::make_unique<QCoreApplication>(m_argc, m_argv); }
    void TearDown() override { m_app.reset(); }

  private:
    int m_argc = 1;
    char m_name[16] = "link_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QCoreApplication> m_app;
};
[[maybe_unused]] auto* const qtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

INSTANTIATE_TYPED_TEST_SUITE_P(qt, serial_link_contract, PtyRig<QtSerialLink>);
INSTANTIATE_TYPED_TEST_SUITE_P(qt, real_serial_link, QtSerialLink);

// QSerialPort stops writing while its input buffer is full, so the flood holds up the
// cradle's speed command; the message names that as the cause.
TEST(qt_serial_link, a_flood_that_blocks_the_cradle_command_is_named_as_the_cause) {
    const auto run = downloadThroughAFloodingCradle<QtSerialLink>();
    EXPECT_EQ(run.result, DownloadResult::CradleCommandFlooded);
    ASSERT_EQ(run.messages.size(), 1u);
    // The message's second line names the device and what happened.
    EXPECT_TRUE(run.messages[0].starts_with("Error: Failed to configure IR device!\n"))
        << run.messages[0];
    EXPECT_TRUE(run.messages[0].ends_with(
        ": the cradle answered, but a flood of incoming bytes blocked its speed command."))
        << run.messages[0];
}

} // namespace
} // namespace appgen::contract
