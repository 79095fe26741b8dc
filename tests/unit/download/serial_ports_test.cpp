/*
 * Checks, on scratch folders of files and links, how a COM number turns into a device path, how
 * found ports are listed with the numbers that name them, how a number gets linked to a device,
 * and what text the user reads when opening fails. A number goes first to a symbolic link named
 * COM<n> in the configuration folder, and otherwise to /dev/ttyS<n-1>; resolving, listing and
 * mapping share this rule. Found ports and open failures are handed in as filled-in records, so
 * the expected results don't depend on the adapters plugged into the machine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "download/serial_ports.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace appgen {
namespace {

namespace fs = std::filesystem;

TEST(download_com_port, names_its_link_in_the_configuration_folder_else_a_tty) {
    test::TempDir dir;
    const auto device = dir.write("ttyUSB0", "");
    fs::create_symlink(device, dir.path() / "COM3");
    // The answer is the path of the link itself, not the file it leads to, so a caller can still
    // tell which COM name was used.
    EXPECT_EQ(comPortDevice(3, dir.path()), (dir.path() / "COM3").string());
    EXPECT_EQ(comPortDevice(12, dir.path()), "/dev/ttyS11");
    // An empty folder path means there is no place to look for links, so the number goes straight
    // to the tty: 1 gives ttyS0.
    EXPECT_EQ(comPortDevice(1, {}), "/dev/ttyS0");
    EXPECT_EQ(comPortDevice(0, dir.path()), "");
}

TEST(download_com_port, names_a_link_of_the_configuration_directory_or_a_serial_device) {
    test::TempDir dir;
    fs::create_symlink("/dev/null", dir.path() / "COM3");
    // The temporary stream is closed at the end of this statement, so COM5 exists as a regular
    // file before the first lookup.
    std::ofstream(dir.path() / "COM5") << "not a link";
    struct Case {
        int number;
        std::string device;
    };
    // COM numbers count from 1 and ttyS devices from 0, hence 4 gives ttyS3 and 255 gives ttyS254.
    // Zero and negative numbers have no device and give an empty string.
    const Case cases[] = {
        {3, (dir.path() / "COM3").string()},
        {1, "/dev/ttyS0"},
        {4, "/dev/ttyS3"},
        {5, "/dev/ttyS4"}, // only a symbolic link names a device
        {12, "/dev/ttyS11"},
        {255, "/dev/ttyS254"},
        {0, ""},
        {-1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(comPortDevice(c.number, dir.path()), c.device);
    }
    // The same number 3 that found its link above falls back to ttyS2 once no folder is given.
    EXPECT_EQ(comPortDevice(3, {}), "/dev/ttyS2");
}

TEST(download_list_ports, gives_each_port_the_com_numbers_that_name_it) {
    test::TempDir dir;
    const auto usb0 = dir.write("ttyUSB0", "").string();
    const auto usb1 = dir.write("ttyUSB1", "").string();
    const auto cfg = dir.path() / "cfg";
    fs::create_directory(cfg);
    // Two numbers may lead to one device; both must show up on its single entry.
    fs::create_symlink(usb0, cfg / "COM3");
    fs::create_symlink(usb0, cfg / "COM9");
    fs::create_symlink(dir.path() / "pts7", cfg / "COM5"); // a device that is not there
    fs::create_symlink(dir.path() / "pts7", cfg / "COM6");
    const std::vector<SerialPortDescription> found{
        {usb0, "USB-Serial Controller", "Prolific", "A1B2"},
        {usb1, "FT232R", "FTDI", "F00"},
        {"/dev/ttyS1", "", "", ""},
    };
    // Three found ports plus one for the missing pts7 make four entries. COM5 and COM6 both lead
    // to pts7, so they share an entry instead of adding one each, and it follows the found ones,
    // marked as not present.
    const auto entries = listPorts(found, cfg);
    // An assertion that stops the test, as the lines below index up to entries[3].
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].port.description, "USB-Serial Controller");
    EXPECT_EQ(entries[0].comNumbers, (std::vector<int>{3, 9}));
    EXPECT_TRUE(entries[1].comNumbers.empty()) << "no number names the second adapter";
    EXPECT_EQ(entries[2].comNumbers, (std::vector<int>{2})) << "COM2 is /dev/ttyS1 unlinked";
    EXPECT_EQ(entries[3].port.device, (dir.path() / "pts7").string());
    EXPECT_EQ(entries[3].comNumbers, (std::vector<int>{5, 6}));
    EXPECT_FALSE(entries[3].present);
}

TEST(download_map_com_port, links_the_number_to_the_device_and_replaces_only_a_link) {
    test::TempDir dir;
    const auto usb0 = dir.write("ttyUSB0", "").string();
    const auto usb1 = dir.write("ttyUSB1", "").string();
    // Neither "new" nor "cfg" exists yet, so the first mapping has to create both levels.
    const auto cfg = dir.path() / "new" / "cfg";
    std::string error;
    ASSERT_TRUE(mapComPort(4, usb0, cfg, error)) << error;
    EXPECT_EQ(fs::read_symlink(cfg / "COM4"), usb0) << "the folder is made when missing";
    // Mapping a number that is already linked succeeds and moves the link to the new device.
    ASSERT_TRUE(mapComPort(4, usb1, cfg, error)) << error;
    EXPECT_EQ(fs::read_symlink(cfg / "COM4"), usb1);
    EXPECT_EQ(comPortDevice(4, cfg), (cfg / "COM4").string());

    // A regular file under a COM name belongs to the user: mapping must refuse and say why,
    // leaving the file in place.
    dir.write("new/cfg/COM7", "a file of the user's");
    EXPECT_FALSE(mapComPort(7, usb0, cfg, error));
    EXPECT_NE(error.find("not a symbolic link"), std::string::npos) << error;
    // 0 and 256 lie just outside the accepted range of 1 to 255.
    EXPECT_FALSE(mapComPort(0, usb0, cfg, error));
    EXPECT_FALSE(mapComPort(256, usb0, cfg, error));
    // The exact list of names also shows that the refused numbers 0 and 256 left no COM0 or COM256
    // behind.
    const auto names = test::namesIn(cfg);
    EXPECT_EQ(names, (std::vector<std::string>{"COM4", "COM7"})) << "no temporary is left";
}

TEST(download_open_failure, names_the_device_the_reason_and_what_to_do) {
    using Kind = OpenFailure::Kind;
    struct Case {
        const char* name;
        // An empty portName means that the port was given as a device path; the message then
        // starts with the path alone instead of "COM1 (/dev/ttyUSB0)".
        std::string_view portName, device;
        // The fields in order are the kind, the system's reason, the group that may use the device
        // and the program holding it. Each kind uses only some of them: NotFound drops the reason,
        // as the "x" below shows, and Busy ignores the group.
        OpenFailure failure;
        std::string text;
    };
    const Case cases[] = {
        {"a COM number without its device",
         "COM250",
         "/dev/ttyS249",
         {Kind::NotFound, "No such file or directory", "", ""},
         "COM250 names /dev/ttyS249, which does not exist."},
        {"a device path that is not there",
         "",
         "/tmp/k451",
         {Kind::NotFound, "x", "", ""},
         "/tmp/k451 does not exist."},
        {"permission denied, a group that may use it",
         "COM1",
         "/dev/ttyUSB0",
         {Kind::PermissionDenied, "Permission denied", "uucp", ""},
         "COM1 (/dev/ttyUSB0): Permission denied. Only members of the group 'uucp' may use it: "
         "add yourself with 'sudo usermod -aG uucp $USER', then log out and in again."},
        {"permission denied, no group that would help",
         "",
         "/dev/ttyUSB0",
         {Kind::PermissionDenied, "Permission denied", "", ""},
         "/dev/ttyUSB0: Permission denied."},
        {"permission denied, the superuser's group: never suggested",
         "COM3",
         "/dev/ttyS2",
         {Kind::PermissionDenied, "Permission denied", "root", ""},
         "COM3 (/dev/ttyS2): Permission denied."},
        {"busy, the holder known",
         "COM1",
         "/dev/ttyUSB0",
         {Kind::Busy, "Device or resource busy", "dialout", "minicom (process 4242)"},
         "COM1 (/dev/ttyUSB0) is in use by another program: minicom (process 4242). Close it, "
         "then try again."},
        {"busy, the holder not known",
         "",
         "/dev/ttyACM0",
         {Kind::Busy, "Device or resource busy", "", ""},
         "/dev/ttyACM0 is in use by another program. Close it, then try again."},
        {"another reason",
         "COM2",
         "/dev/ttyS1",
         {Kind::Other, "Input/output error", "", ""},
         "COM2 (/dev/ttyS1): Input/output error."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describeOpenFailure(c.portName, c.device, c.failure), c.text);
    }
}

// A link that is there but leads to nothing: the message says where it leads, as the link
// itself exists.
TEST(download_open_failure, names_where_a_dangling_link_leads) {
    test::TempDir dir;
    const fs::path link = dir.path() / "COM2";
    fs::create_symlink("/dev/ttyUSB9-gone", link);
    // A relative target counts from the folder that holds the link, not from the working
    // directory, so the message has to give the full path of "gone" inside the temporary folder.
    fs::create_symlink("gone", dir.path() / "COM3");
    const OpenFailure notFound{OpenFailure::Kind::NotFound, "No such file or directory", "", ""};
    EXPECT_EQ(describeOpenFailure("COM2", link.string(), notFound),
              "COM2 names " + link.string() +
                  ", a link to /dev/ttyUSB9-gone, which does not exist.");
    EXPECT_EQ(describeOpenFailure("", (dir.path() / "COM3").string(), notFound),
              (dir.path() / "COM3").string() + " is a link to " + (dir.path() / "gone").string() +
                  ", which does not exist.");
}

} // namespace
} // namespace appgen
