/*
 * Tests reading and writing the binary template file: where blocks lie, which of them each format
 * version supplies, and what the user is asked or told. Test files are a byte pattern with a
 * chosen signature, read into a default template and written out again, so one comparison of file
 * bytes covers the whole template. Blocks that a file does not supply must still equal the
 * defaults, which is why several tests save the default bytes first and reset between reads. Open
 * may correct what it reads, while reading as stored keeps a current-format file unchanged.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "support/default_template.h"
#include "support/fake_dialogs.h"
#include "template/template_file.h"

namespace appgen {
namespace {

// Joins a template in its default state with scripted dialogs: answers holds the replies to give,
// and messages collects what was shown. reset() puts the defaults back between two reads.
struct Fixture : test::DefaultTemplate {
    test::FakeDialogs dialogs;

    // Leaves out the read mode and so takes the Open path, which sets the current signature and
    // corrects the start-up options. Tests that need the stored bytes back pass ReadMode::AsStored
    // themselves.
    bool read(std::string_view bytes) {
        return readTemplateBytes(tmpl, std::span(bytes.data(), bytes.size()), dialogs, strings);
    }
    std::string fileBytes() const {
        const auto b = templateFileBytes(tmpl);
        return std::string(b.begin(), b.end());
    }
};

std::unique_ptr<Fixture> fixture() {
    return std::make_unique<Fixture>();
}

// A current-format file whose every byte after the signature is distinct from its neighbours.
std::string patternFile(std::size_t size = TemplateFileSize) {
    std::string bytes(size, '\0');
    // Neighbours differ by 7, or by 8 at each multiple of 251. The i / 251 term keeps the pattern
    // from repeating after 256 bytes: byte 0 would be 0, byte 256 is 1792 + 1 = 0x701, cut to 1. A
    // block read from a wrong offset therefore shows.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    // Ten bytes are the nine characters and the literal's zero, so size must be at least 10.
    std::memcpy(bytes.data(), "K4xxRF132", 10);
    return bytes;
}

TEST(template_file, blocks_lie_at_their_file_offsets) {
    auto f = fixture();
    ApplicationTemplate& t = f->tmpl;
    // The markers sit mostly at the start of a block or of one of its records, so the offsets
    // below give starts and strides: forms begin at 258 and repeat every 567 bytes, lookups at
    // 3093 every 201.
    t.startFrom = 0x5A;
    t.userMenu.fontSize = FontSize{0x21};
    t.forms[1].fontSize = FontSize{0x22};
    t.lookups[2].fieldCount = 0x23;
    t.messages.mainMenu.entries[0].assign("M");
    t.messages.downloadPortMenu.entries[0].assign("D");
    t.terminal.a.downloadSpeed = TerminalDownloadSpeed{0x24};
    t.terminal.b.subnetMask.b[0] = 0x25;
    t.messages.tcpipMenuLast.entries[0].assign("T");
    t.passDown[4].passDownSend = RecordAction{0x26};
    t.messages.wireless.tcpipSettings1Menu.entries[0].assign("W");
    t.messages.wireless.reserved[3382] = 0x27;
    const std::string bytes = f->fileBytes();
    struct Case {
        std::size_t offset;
        char value;
    };
    // File order differs from memory order: the terminal settings at 4741 separate the port texts
    // from the second part of the TCP/IP menu at 5114. Offset 13 is not set above; 0x9B is the
    // first barcode byte of the default template.
    const Case cases[] = {
        {9, '\0'},          {12, 0x5A},         {13, char(0x9B)}, {37, 0x21},   {258 + 567, 0x22},
        {3093 + 402, 0x23}, {3696, 'M'},        {4573, 'D'},      {4741, 0x24}, {4794, 0x25},
        {5114, 'T'},        {5178 + 128, 0x26}, {5338, 'W'},      {10337, 0x27}};
    ASSERT_EQ(bytes.size(), TemplateFileSize);
    EXPECT_EQ(bytes.substr(0, 9), "K4xxRF132");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(bytes[c.offset], c.value);
    }
}

TEST(template_file, current_format_round_trips_every_byte) {
    auto f = fixture();
    const std::string file = patternFile();
    // Open would not do here: the pattern has 116 and 123 at the start-up options, offsets 236 and
    // 237, and such values are corrected.
    ASSERT_TRUE(readTemplateBytes(f->tmpl, file, f->dialogs, f->strings, ReadMode::AsStored));
    EXPECT_EQ(f->fileBytes(), file);
    EXPECT_TRUE(f->dialogs.messages.empty());
}

// Read as stored, a file that reads as the current format keeps all ten signature bytes, so
// that it is written back byte for byte; Open keeps the template's own signature.
TEST(template_file, as_stored_keeps_the_signature_of_a_current_format_file) {
    struct Case {
        std::string_view signature; // ten bytes
        std::string_view asStored;  // what the template's signature then holds
    };
    using namespace std::string_view_literals;
    const Case cases[] = {
        {"K4xxRF132Z"sv, "K4xxRF132Z"sv},
        {"K4xxRF140\0"sv, "K4xxRF140\0"sv},
        {"K4xxRF130\xFF"sv, "K4xxRF130\xFF"sv},
        {"K4xxRF120\0"sv, "K4xxRF132\0"sv}, // an older version is converted
        {"K4xxRF120Z"sv, "K4xxRF132\0"sv},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signature);
        auto f = fixture();
        std::string file = patternFile();
        std::memcpy(file.data(), c.signature.data(), SignatureSize);
        ASSERT_TRUE(readTemplateBytes(f->tmpl, file, f->dialogs, f->strings, ReadMode::AsStored));
        EXPECT_EQ(f->fileBytes().substr(0, SignatureSize), c.asStored);
        // Only a signature that is kept promises an identical file; converting an older version
        // leaves later blocks at their defaults.
        if (c.asStored == c.signature) {
            EXPECT_EQ(f->fileBytes(), file);
        }
        // The reset removes what the first read left, so the second result comes from Open alone.
        f->reset();
        ASSERT_TRUE(f->read(file));
        EXPECT_EQ(f->fileBytes().substr(0, SignatureSize), "K4xxRF132\0"sv) << "Open";
    }
}

TEST(template_file, older_versions_fill_only_the_blocks_they_hold) {
    auto f = fixture();
    const auto defaults = f->fileBytes();
    struct Case {
        const char* signature;
        std::size_t size;
        bool ownTerminal, ownWireless, fixedPortTexts;
    };
    // The number in the signature decides, not the file size: 099 with a full-size file still gets
    // default terminal settings. The rows sit on both sides of each step, 100 and 101 for the
    // terminal block, 120 and 130 for the wireless texts.
    const Case cases[] = {
        {"K4xxRF100", Version100FileSize, false, false, true},
        {"K4xxRF099", TemplateFileSize, false, false, true},
        {"K4xxRFabc", TemplateFileSize, false, false, true}, // no number counts as 0
        {"K4xxRF101", Version129FileSize, true, false, false},
        {"K4xxRF120", TemplateFileSize, true, false, false},
        {"K4xxRF130", TemplateFileSize, true, true, false},
        {"K4xxRF140", TemplateFileSize, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signature);
        f->reset();
        std::string file = patternFile(c.size);
        std::memcpy(file.data(), c.signature, 9);
        ASSERT_TRUE(f->read(file));
        const std::string got = f->fileBytes();
        // Short files are padded so that the substr calls below stay in range; substr throws when
        // its start lies past the end.
        file.resize(TemplateFileSize, '\0');
        EXPECT_EQ(got.substr(0, 10), std::string("K4xxRF132\0", 10)) << "always written current";
        // Every version listed supplies the bytes up to here. The comparison starts at 10 because
        // the signature is rewritten.
        std::string common = file.substr(0, Version100FileSize);
        common[37 + 199] = got[37 + 199]; // the start-up options may have been corrected
        common[37 + 200] = got[37 + 200];
        EXPECT_EQ(got.substr(10, Version100FileSize - 10), common.substr(10));
        // Equality is compared with the flag, so a block taken from the file when it should not be
        // fails too. The 373 bytes from 4741 are the terminal settings; the 5224 from 5114 are the
        // second TCP/IP part, the pass-down records and the wireless texts.
        EXPECT_EQ(got.substr(4741, 373) == file.substr(4741, 373), c.ownTerminal);
        if (!c.ownTerminal) {
            EXPECT_EQ(got.substr(4741, 373), defaults.substr(4741, 373));
        }
        EXPECT_EQ(got.substr(5114, 5224) == file.substr(5114, 5224), c.ownWireless);
        if (!c.ownWireless) {
            EXPECT_EQ(got.substr(5114, 5224), defaults.substr(5114, 5224));
        }
        const auto port7 = f->tmpl.messages.downloadPortMenu.entries[6].view();
        if (c.fixedPortTexts) {
            EXPECT_EQ(port7, "[Enter]: select ");
        } else {
            EXPECT_EQ(got.substr(4573, 168), file.substr(4573, 168));
        }
    }
}

TEST(template_file, corrects_the_start_up_options) {
    struct Case {
        std::uint8_t delimiter, timeout, wantDelimiter, wantTimeout;
    };
    // Delimiters up to 4 stay and 5 or 9 become 0; timeouts of 1 and 99 stay, while 0 and 150
    // become 10. The two are corrected independently, as {5, 99} shows.
    const Case cases[] = {{9, 0, 0, 10}, {4, 150, 4, 10}, {5, 99, 0, 99}, {0, 1, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.timeout));
        auto f = fixture();
        f->tmpl.userMenu.fieldDelimiter = FieldDelimiter{c.delimiter};
        f->tmpl.userMenu.commTimeout = c.timeout;
        const std::string file = f->fileBytes();
        // Clears the values just set, so what is checked after the read came from the file.
        f->reset();
        ASSERT_TRUE(f->read(file));
        EXPECT_EQ(std::uint8_t(f->tmpl.userMenu.fieldDelimiter), c.wantDelimiter);
        EXPECT_EQ(f->tmpl.userMenu.commTimeout, c.wantTimeout);
    }
}

TEST(template_file, older_model_is_converted_only_after_yes) {
    auto f = fixture();
    const std::string defaults = f->fileBytes();
    std::string file = patternFile(LegacyFileSize);
    std::memcpy(file.data(), "K300RF100", 10);

    // The reply must be in place before read, which asks during the call.
    f->dialogs.answers = {Answer::No};
    EXPECT_FALSE(f->read(file));
    EXPECT_EQ(f->fileBytes(), defaults) << "declined: the template stays reset";

    f->dialogs.answers = {Answer::Yes};
    EXPECT_TRUE(f->read(file));
    const std::string got = f->fileBytes();
    // The older file fills everything from 10 up to the message texts at 3696. This range includes
    // the start-up options, so here the pattern's 116 and 123 are expected unchanged.
    EXPECT_EQ(got.substr(10, 3686), file.substr(10, 3686));
    EXPECT_EQ(got.substr(3696), defaults.substr(3696));
    ASSERT_EQ(f->dialogs.messages.size(), 2u);
    EXPECT_EQ(f->dialogs.messages[0], "Error: This file is created by ZER300. Do you want to "
                                      "open it as VOZ4o1 format?");
}

TEST(template_file, refuses_any_other_signature) {
    // Covers empty and too short input, a lower-case first letter, and the older model with
    // another number, which is refused without the conversion question.
    const std::string cases[] = {"",          "K4xx",       "k4xxRF132",
                                 "K300RF101", "GIF89a....", std::string(20, '\0')};
    for (const auto& c : cases) {
        SCOPED_TRACE(c);
        auto f = fixture();
        const std::string defaults = f->fileBytes();
        EXPECT_FALSE(f->read(c));
        EXPECT_EQ(f->dialogs.messages, std::vector<std::string>{"Error: Format mismatch !!!"});
        EXPECT_EQ(f->fileBytes(), defaults);
    }
}

TEST(template_file, a_file_that_ends_early_keeps_the_rest_as_reset) {
    auto f = fixture();
    const std::string defaults = f->fileBytes();
    const std::string file = patternFile();
    // The sizes cut inside blocks as well as between them: 10 is the signature alone, 36 lacks the
    // last barcode byte, 3695 and 10337 stop one byte short of a block's end. A partly present
    // block is thus filled up to the last byte there is.
    for (std::size_t size : {10u, 11u, 36u, 200u, 3695u, 5000u, 10337u}) {
        SCOPED_TRACE(size);
        f->reset();
        ASSERT_TRUE(readTemplateBytes(f->tmpl, std::string_view(file).substr(0, size), f->dialogs,
                                      f->strings, ReadMode::AsStored));
        const std::string got = f->fileBytes();
        EXPECT_EQ(got.substr(10, size - 10), file.substr(10, size - 10));
        EXPECT_EQ(got.substr(size), defaults.substr(size));
    }
}

TEST(save_as, appends_the_extension_unless_the_name_has_it) {
    // Letter case does not matter, but the dot does: "ATF" gets the extension and ".ATF" counts as
    // having it. Another extension is kept and added to, not replaced.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"C:\\a", "C:\\a.ATF"},       {"/x/b.atf", "/x/b.atf"}, {"/x/b.aTf", "/x/b.aTf"},
        {"/x/c.txt", "/x/c.txt.ATF"}, {"ATF", "ATF.ATF"},       {".ATF", ".ATF"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(withTemplateExtension(in), out) << in;
}

} // namespace
} // namespace appgen
