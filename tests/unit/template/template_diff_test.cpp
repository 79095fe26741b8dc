// The differences between two templates, by the dump's field names, secrets hidden.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "template/template_diff.h"

namespace appgen {
namespace {

using Strings = std::vector<std::string>;

// The two changed fields give the tests a text to start from. The rest is value-initialised, so
// the old side of the expected lines reads 0, "" or 0.0.0.0.
ApplicationTemplate base() {
    ApplicationTemplate t{};
    t.signature.assign("K4xxRF132");
    t.forms[1].prompt[3].assign("Qty:");
    return t;
}

TEST(template_diff, a_template_equals_itself) {
    const ApplicationTemplate t = base();
    EXPECT_EQ(templateDifferences(t, t), Strings{});
}

TEST(template_diff, names_each_changed_field_as_the_dump_does) {
    const ApplicationTemplate a = base();
    ApplicationTemplate b = a;
    // The same number gets its name from its field: 0 is "form 1" in startFrom, "Main menu" in
    // nextTarget and "none" in passDownTarget.
    b.startFrom = 6;
    b.barcode.setCode39(true);
    b.barcode.bytes[8] = 0x40; // a reserved byte
    b.userMenu.itemText[2].assign("Back");
    b.userMenu.reserved[3] = 9;
    b.forms[0].nextTarget = 3;
    b.forms[0].maxLength[3] = 12;
    b.forms[1].prompt[3].assign("Q\"ty\xE9");
    // Lead codes are numbers to the dump, not text, so 'A' must show as 65.
    b.forms[4].leadCode[7][1] = 'A';
    b.lookups[2].fieldName[0].assign("CODE");
    b.lookups[2].reserved[19] = 1;
    messageEntry(b.messages, MessageTableId::TcpipMenu, 5)[0] = 'x';
    b.messages.wireless.reserved[0] = 2;
    b.terminal.a.gs1AiMark[1] = 7;
    // The highest byte is the first octet: 0x0A000001 reads 10.0.0.1.
    b.terminal.b.terminalIp.set(0x0A000001);
    b.terminal.b.serverPort.set(443);
    b.passDown[4].passDownTarget = 1;
    EXPECT_EQ(
        templateDifferences(a, b),
        (Strings{
            "startFrom: 0 form 1 -> 6 user menu", "barcode.code39: 0 -> 1",
            "barcode.reserved[8]: 0 -> 64", "userMenu.itemText[2] (item 3): \"\" -> \"Back\"",
            "userMenu.reserved[3]: 0 -> 9", "forms[0].nextTarget (form 1): 0 Main menu -> 3 form 3",
            "forms[0].lines[3].maxLength (form 1 line 4): 0 -> 12",
            "forms[1].lines[3].prompt (form 2 line 4): \"Qty:\" -> \"Q\\\"ty\\u00E9\"",
            "forms[4].lines[7].leadCode[1] (form 5 line 8): 0 -> 65",
            "lookups[2].fields[0].fieldName (lookup file 3 field 1): \"\" -> \"CODE\"",
            "lookups[2].reserved[19] (lookup file 3): 0 -> 1",
            "messages.tcpipMenu[5]: \"\" -> \"x\"", "messages.wirelessReserved[0]: 0 -> 2",
            "terminal.a.gs1AiMark[1]: 0 -> 7", "terminal.b.terminalIp: \"0.0.0.0\" -> \"10.0.0.1\"",
            "terminal.b.serverPort: 0 -> 443",
            "passDown[4].passDownTarget (form 5): 0 none -> 1 form 1"}));
}

TEST(template_diff, tells_the_simulator_state_apart) {
    struct Case {
        std::string_view line;
        bool state;
    };
    // The whole path has to match, not a part of it: a longer name, a prefix before "forms" or an
    // index that is no digit makes it a design field. The values and a trailing "(form 3)" do not
    // matter.
    const Case cases[] = {
        {"forms[0].currentLine: 0 -> 1", true},   {"forms[4].currentLine: 7 -> 0", true},
        {"userMenu.currentItem: 2 -> 0", true},   {"forms[0].lines[1].maxLength: 13 -> 14", false},
        {"forms[0].currentLines: 0 -> 1", false}, {"xforms[0].currentLine: 0 -> 1", false},
        {"forms[x].currentLine: 0 -> 1", false},  {"userMenu.currentItemCount: 0 -> 1", false},
        {"userMenu.itemCount: 0 -> 1", false},    {"forms[2].currentLine (form 3): 1 -> 0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        EXPECT_EQ(isSimulatorStateDifference(c.line), c.state);
    }
    ApplicationTemplate a = base();
    ApplicationTemplate b = a;
    b.forms[3].currentLine = 2;
    b.userMenu.currentItem = 1;
    // The lines follow the template's storage order, not the order of the assignments above: the
    // user menu comes before the forms.
    const Strings lines = templateDifferences(a, b);
    ASSERT_EQ(lines,
              (Strings{"userMenu.currentItem: 0 -> 1", "forms[3].currentLine (form 4): 0 -> 2"}));
    // Ties the two functions together: the lines as really written, with their "(form 4)", must be
    // recognised, not just the samples typed above.
    for (const std::string& line : lines)
        EXPECT_TRUE(isSimulatorStateDifference(line));
}

TEST(template_diff, shows_bytes_behind_a_text_and_hides_secrets) {
    const ApplicationTemplate a = base();
    ApplicationTemplate b = a;
    // "Qty:" ends at byte 4, so the text reads the same on both sides. The difference is therefore
    // shown as the single byte, 'z' being 122.
    b.forms[1].prompt[3].bytes[10] = 'z'; // behind the text's zero
    b.terminal.b.wepKeys[2][0] = 'K';
    b.terminal.b.eapPassword.assign("hunter22");
    // Only byte 63 is set, behind zeros. Read as a text the passphrase is still empty, so a
    // comparison that stops at the first zero would miss it.
    b.terminal.b.wpaPassphrase[63] = 'P';
    const Strings diff = templateDifferences(a, b);
    EXPECT_EQ(diff,
              (Strings{"forms[1].lines[3].prompt.bytes[10] (form 2 line 4): 0 -> 122",
                       "terminal.b.wepKeys[2]: (changed)", "terminal.b.eapPassword: (changed)",
                       "terminal.b.wpaPassphrase: (changed)"}));
}

// A bit flipped anywhere, reserved bytes included, shows as exactly one field.
TEST(template_diff, every_bit_of_the_template_is_compared) {
    const ApplicationTemplate a = base();
    for (std::size_t at = 0; at < sizeof a; ++at) {
        // The lowest and the highest bit of a byte may belong to different fields where fields are
        // packed, so both are tried.
        for (const unsigned bit : {0x01u, 0x80u}) {
            ApplicationTemplate b = a;
            unsigned char byte;
            std::memcpy(&byte, reinterpret_cast<const unsigned char*>(&a) + at, 1);
            byte = static_cast<unsigned char>(byte ^ bit);
            std::memcpy(reinterpret_cast<unsigned char*>(&b) + at, &byte, 1);
            // None would mean a byte that is not compared; two would mean one change reported
            // twice, for instance as a text and again as a raw byte.
            ASSERT_EQ(templateDifferences(a, b).size(), 1u) << "byte " << at << " bit " << bit;
        }
    }
}

} // namespace
} // namespace appgen
