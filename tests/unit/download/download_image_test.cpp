/*
 * Checks the byte image made from an ApplicationTemplate for the download. buildDownloadImage lays
 * the parts of the template out at fixed offsets, then convertCodeStrings rewrites the prefix and
 * suffix codes inside the image, for instance "13 10" as the bytes 13 and 10. makeDownloadImage
 * also normalises the template before that. Most tests use Fixture::build, which leaves the
 * normalising out, so that field contents go in just as a test stored them. The last two tests go
 * through makeDownloadImage.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/string_loader.h"
#include "download/download_image.h"
#include "support/default_template.h"
#include "template/defaults.h"

namespace appgen {
namespace {

using namespace std::string_literals;

struct Fixture : test::DefaultTemplate {
    DownloadImage image{};

    void build() {
        // The order matters: the conversion works on the texts already in the image, and building
        // afterwards would write the unconverted texts over them.
        buildDownloadImage(image, tmpl);
        convertCodeStrings(image);
    }

    // Returns exactly n bytes, zeros included, so expected texts have to spell out their closing
    // zero.
    [[nodiscard]] std::string imageText(std::size_t offset, std::size_t n) const {
        std::string s;
        for (std::size_t i = 0; i < n; ++i)
            s.push_back(static_cast<char>(image.bytes[offset + i]));
        return s;
    }
};

// Each call gives a new template and image, so no row of a table sees what an earlier row wrote.
std::unique_ptr<Fixture> fresh() {
    return std::make_unique<Fixture>();
}

// Writes exactly the given bytes into a field, zero behind them; a text as long as the field
// leaves it without a zero.
void storeRaw(std::span<char> field, const std::string& raw) {
    // Clearing the whole field first removes the default text, so no old bytes remain behind a
    // shorter one.
    std::fill(field.begin(), field.end(), '\0');
    std::copy_n(raw.begin(), std::min(raw.size(), field.size()), field.begin());
}

char& firstChar(ApplicationTemplate& t, MessageTableId id, std::size_t entry) {
    return messageEntry(t.messages, id, entry)[0];
}

// Image offsets of a form's fields: the forms start at 247, 567 bytes each.
std::size_t formField(std::size_t form, std::size_t fieldOffset) {
    // Form and field offset count from 0. Offset 2 of the second form is 247 + 567 + 2 = 816, and
    // five forms end at byte 3081.
    return 247 + form * 567 + fieldOffset;
}

TEST(download_image, every_part_lands_at_its_offset) {
    using T = ApplicationTemplate&;
    using Id = MessageTableId;
    using B = std::uint8_t;
    struct Case {
        const char* part;
        std::size_t imageOffset;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*set)(T, B);
    };
    // Names count entries from 1, the indexes in the lambdas from 0. The first and last entries of
    // a table together pin its entry size: the utility menu runs from 3717 to 3717 + 7 * 21 =
    // 3864. The TCP/IP menu is split, with entries 1 to 4 from 3885 and entries 5 to 8 from 5103.
    const Case cases[] = {
        {"barcode byte 0", 2, [](T t, B v) { t.barcode.bytes[0] = v; }},
        {"barcode byte 23", 25, [](T t, B v) { t.barcode.bytes[23] = v; }},
        {"userMenu.hasCaption", 27, [](T t, B v) { t.userMenu.hasCaption = v; }},
        {"userMenu.currentItem", 246, [](T t, B v) { t.userMenu.currentItem = v; }},
        {"form 1 escTarget", 248, [](T t, B v) { t.forms[0].escTarget = v; }},
        {"form 2 nextTarget", 816, [](T t, B v) { t.forms[1].nextTarget = v; }},
        {"form 5 currentLine", 3081, [](T t, B v) { t.forms[4].currentLine = v; }},
        {"lookup 1 keyField", 3083, [](T t, B v) { t.lookups[0].keyField = v; }},
        {"lookup 3 last reserved", 3684, [](T t, B v) { t.lookups[2].reserved[19] = v; }},
        {"mainMenu 1", 3685, [](T t, B v) { firstChar(t, Id::MainMenu, 0) = char(v); }},
        {"mainMenu 2", 3701, [](T t, B v) { firstChar(t, Id::MainMenu, 1) = char(v); }},
        {"utilityMenu 1", 3717, [](T t, B v) { firstChar(t, Id::UtilityMenu, 0) = char(v); }},
        {"utilityMenu 8", 3864, [](T t, B v) { firstChar(t, Id::UtilityMenu, 7) = char(v); }},
        {"tcpipMenu 1", 3885, [](T t, B v) { firstChar(t, Id::TcpipMenu, 0) = char(v); }},
        {"tcpipMenu 4", 3933, [](T t, B v) { firstChar(t, Id::TcpipMenu, 3) = char(v); }},
        {"backlightMenu 1", 3949, [](T t, B v) { firstChar(t, Id::BacklightMenu, 0) = char(v); }},
        {"backlightMenu 4", 4012, [](T t, B v) { firstChar(t, Id::BacklightMenu, 3) = char(v); }},
        {"batteryInfo 1", 4033, [](T t, B v) { firstChar(t, Id::BatteryInfo, 0) = char(v); }},
        {"batteryInfo 4", 4081, [](T t, B v) { firstChar(t, Id::BatteryInfo, 3) = char(v); }},
        {"downloadSpeedMenu 1", 4097,
         [](T t, B v) { firstChar(t, Id::DownloadSpeedMenu, 0) = char(v); }},
        {"downloadSpeedMenu 5", 4181,
         [](T t, B v) { firstChar(t, Id::DownloadSpeedMenu, 4) = char(v); }},
        {"connectingMessages 1", 4202,
         [](T t, B v) { firstChar(t, Id::ConnectingMessages, 0) = char(v); }},
        {"connectingMessages 4", 4250,
         [](T t, B v) { firstChar(t, Id::ConnectingMessages, 3) = char(v); }},
        {"errorMessages 1", 4266, [](T t, B v) { firstChar(t, Id::ErrorMessages, 0) = char(v); }},
        {"errorMessages 8", 4413, [](T t, B v) { firstChar(t, Id::ErrorMessages, 7) = char(v); }},
        {"miscMessages 1", 4434, [](T t, B v) { firstChar(t, Id::MiscMessages, 0) = char(v); }},
        {"miscMessages 8", 4546, [](T t, B v) { firstChar(t, Id::MiscMessages, 7) = char(v); }},
        {"downloadPortMenu 1", 4562,
         [](T t, B v) { firstChar(t, Id::DownloadPortMenu, 0) = char(v); }},
        {"downloadPortMenu 8", 4709,
         [](T t, B v) { firstChar(t, Id::DownloadPortMenu, 7) = char(v); }},
        {"terminal A backlight", 4731, [](T t, B v) { t.terminal.a.backlight = v; }},
        {"terminal A last reserved", 4782, [](T t, B v) { t.terminal.a.reserved2[12] = v; }},
        {"terminal B first byte", 4783, [](T t, B v) { t.terminal.b.subnetMask.b[0] = v; }},
        {"terminal B last reserved", 5102, [](T t, B v) { t.terminal.b.reserved3[39] = v; }},
        {"tcpipMenu 5", 5103, [](T t, B v) { firstChar(t, Id::TcpipMenu, 4) = char(v); }},
        {"tcpipMenu 8", 5151, [](T t, B v) { firstChar(t, Id::TcpipMenu, 7) = char(v); }},
        {"pass-down 1 target", 5168, [](T t, B v) { t.passDown[0].passDownTarget = v; }},
        {"pass-down 5 last reserved", 5326, [](T t, B v) { t.passDown[4].reserved[28] = v; }},
        {"tcpipSettings1Menu 1", 5327,
         [](T t, B v) { firstChar(t, Id::TcpipSettings1Menu, 0) = char(v); }},
        {"indicatorMessages 8", 6923,
         [](T t, B v) { firstChar(t, Id::IndicatorMessages, 7) = char(v); }},
        {"wireless block last reserved", 10326,
         [](T t, B v) { t.messages.wireless.reserved[3382] = v; }},
    };
    const auto f = fresh();
    // Each row gets its own value, so two parts that changed places are noticed. From 0xA0 a byte
    // has room for 96 rows before it wraps to 0.
    B value = 0xA0;
    for (const auto& c : cases)
        c.set(f->tmpl, value++);
    // The image is built once, after all rows are stored, so a part that spills into another one
    // is noticed as well.
    f->build();
    // The second loop counts again from the same start and in the same order, which gives each row
    // the value it stored.
    value = 0xA0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        EXPECT_EQ(f->image.bytes[c.imageOffset], value++);
    }
}

TEST(download_image, message_entries_go_out_padded_to_their_capacity) {
    using Id = MessageTableId;
    struct Case {
        Id table;
        // Counts from 0, while the trace below prints it from 1.
        std::size_t entry;
        // The first zero ends the text of a padded entry. Of AB, a zero and CD, only AB goes out,
        // followed by 18 blanks and a zero.
        std::string stored; // the raw bytes of the field
        // The start of the table plus entry times entry size: entry 2 of the utility menu lies at
        // 3717 + 2 * 21 = 3759.
        std::size_t imageOffset;
        // Padded entries fill their field up to the closing zero: in 21 bytes, AB takes 2, the
        // blanks 18 and the zero 1. An empty entry becomes blanks only.
        std::string sent;
    };
    // All rows go into one template, so an entry that shifts what follows breaks the next row.
    const Case cases[] = {
        {Id::UtilityMenu, 2, "AB", 3759, "AB" + std::string(18, ' ') + '\0'},
        {Id::MainMenu, 1, "", 3701, std::string(15, ' ') + '\0'},
        {Id::TcpipMenu, 5, "123456789012345", 5119, "123456789012345"s + '\0'},
        {Id::ErrorMessages, 0, "ABCDEFGHIJKLMNOPQRST", 4266, "ABCDEFGHIJKLMNOPQRST"s + '\0'},
        {Id::BacklightMenu, 1, "AB\0CD"s, 3970, "AB" + std::string(18, ' ') + '\0'},
        // Fields without a zero: the last character gives way to the zero.
        {Id::DownloadPortMenu, 3, std::string(21, 'Z'), 4625, std::string(20, 'Z') + '\0'},
        {Id::BatteryInfo, 3, std::string(16, 'Y'), 4081, std::string(15, 'Y') + '\0'},
        {Id::DownloadSpeedMenu, 0, "NEXT", 4097, "NEXT" + std::string(16, ' ') + '\0'},
        // The wireless tables go out as stored, stale bytes included.
        {Id::SecurityMenu, 0, "AB\0XY"s, 5495, "AB\0XY\0"s},
    };
    const auto f = fresh();
    // Stored raw, because some rows need bytes behind a zero or a field without any zero.
    for (const auto& c : cases)
        storeRaw(messageEntry(f->tmpl.messages, c.table, c.entry), c.stored);
    f->build();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(tableInfo(c.table).name) + " " + std::to_string(c.entry + 1));
        EXPECT_EQ(f->imageText(c.imageOffset, c.sent.size()), c.sent);
    }
}

TEST(download_image, starts_with_the_version_and_the_start_code) {
    struct Case {
        const char* signature;
        std::uint8_t startFrom;
        std::uint8_t version;
        std::uint8_t startCode;
    };
    // The version is the number that ends the signature, so K4xxRF132 gives 132. The start code is
    // 1 for a startFrom of 0 and 6 for the other values tried, 255 included.
    const Case cases[] = {
        {"K4xxRF132", 0, 132, 1},
        {"K4xxRF132", 1, 132, 6},
        {"K4xxRF140", 6, 140, 6},
        {"K300RF100", 255, 100, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.signature) + " startFrom " + std::to_string(c.startFrom));
        const auto f = fresh();
        f->tmpl.signature.assign(c.signature);
        f->tmpl.startFrom = c.startFrom;
        f->build();
        EXPECT_EQ(f->image.bytes[0], c.version);
        EXPECT_EQ(f->image.bytes[1], c.startCode);
    }
}

TEST(download_image, everything_behind_the_wireless_block_is_zero) {
    const auto f = fresh();
    // A new image is zero already. Filling it with 0xEE first proves that building writes the
    // zeros itself.
    std::fill(f->image.bytes.begin(), f->image.bytes.end(), std::uint8_t{0xEE});
    // A visible value up to the end of the wireless block shows where the block stops and the
    // zeros begin.
    std::memset(f->tmpl.messages.wireless.reserved, 0x77,
                sizeof f->tmpl.messages.wireless.reserved);
    f->build();
    // Blocks count from 0 and hold 100 bytes, so byte 10326 is byte 26 of block 103.
    EXPECT_EQ(f->image.block(103)[26], 0x77) << "byte 10326 ends the wireless block";
    for (std::size_t i = 10327; i < DownloadImageSize; ++i)
        ASSERT_EQ(f->image.bytes[i], 0) << "byte " << i;
    // Block 103 still holds the end of the wireless data, so 104 is the first block that is zero
    // throughout. This loop reads the same bytes through block().
    for (std::size_t k = 104; k < DownloadBlockCount; ++k) {
        SCOPED_TRACE(k);
        const auto block = f->image.block(k);
        EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](auto b) { return b == 0; }));
    }
}

// Takes ints so that the tables can list plain numbers. They must lie between 0 and 255, since the
// cast drops higher bits.
std::vector<std::uint8_t> bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

// A text sent unchanged: its characters and, when shorter than the field, its zero.
std::vector<std::uint8_t> asText(const std::string& s) {
    std::vector<std::uint8_t> out(s.begin(), s.end());
    // A code field has 10 bytes. "4294967361" fills it and gets no zero, while "13,10" gets one.
    if (out.size() < 10) out.push_back(0);
    return out;
}

TEST(convert_code_strings, turns_decimal_codes_into_bytes) {
    enum class Field { Prefix, Suffix };
    struct Case {
        const char* name;
        Field field;
        bool flag;
        std::string stored;
        std::vector<std::uint8_t> sent;
    };
    // Codes are decimal numbers from 0 to 255 with blanks between them. One bad part leaves the
    // whole text as it is, so "300 13" isn't converted in part. A code of 0 is dropped, because a
    // zero ends the result: "0 65" gives 65 and the closing zero. 4294967361 is 2^32 + 65 and
    // would pass for 65 if the number wrapped at 32 bits.
    const Case cases[] = {
        {"two numbers", Field::Prefix, true, "13 10", bytes({13, 10, 0})},
        {"two blanks between", Field::Prefix, true, "13  10", bytes({13, 10, 0})},
        {"leading and trailing blanks", Field::Prefix, true, " 13 10 ", bytes({13, 10, 0})},
        {"comma", Field::Prefix, true, "13,10", asText("13,10")},
        {"tab is not a blank", Field::Prefix, true, "13\t10", asText("13\t10")},
        {"letters", Field::Prefix, true, "CR", asText("CR")},
        {"a number above 255", Field::Prefix, true, "300 13", asText("300 13")},
        {"256", Field::Prefix, true, "256", asText("256")},
        {"255 is a byte", Field::Prefix, true, "255 1", bytes({255, 1, 0})},
        {"a zero is dropped", Field::Prefix, true, "0 65", bytes({65, 0})},
        {"only a zero", Field::Prefix, true, "0", bytes({0})},
        {"leading zeros", Field::Prefix, true, "000000065", bytes({65, 0})},
        {"nine digits", Field::Prefix, true, "999999999", asText("999999999")},
        {"2^32 + 65", Field::Prefix, true, "4294967361", asText("4294967361")},
        {"full field, no zero", Field::Prefix, true, "1 2 3 4 56", bytes({1, 2, 3, 4, 56, 0})},
        {"empty", Field::Prefix, true, "", bytes({0})},
        {"only blanks", Field::Prefix, true, "   ", bytes({0})},
        {"hasPrefix clear", Field::Prefix, false, "13 10", asText("13 10")},
        {"suffix", Field::Suffix, true, "13 10", bytes({13, 10, 0})},
        {"suffix with a comma", Field::Suffix, true, "13,10", asText("13,10")},
        {"hasSuffix clear", Field::Suffix, false, "13 10", asText("13 10")},
    };
    // Both count from 0, so this is the third form and its fourth line. The line has a neighbour
    // behind it, which the test fills below.
    constexpr std::size_t form = 2, line = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto f = fresh();
        FormRecord& r = f->tmpl.forms[form];
        const bool prefix = c.field == Field::Prefix;
        // Prefix and suffix rows share the code below: codes is the field under test, other the
        // opposite one on the same line.
        auto& codes = prefix ? r.prefixCodes : r.suffixCodes;
        auto& other = prefix ? r.suffixCodes : r.prefixCodes;
        (prefix ? r.hasPrefix : r.hasSuffix)[line] = c.flag;
        // Stored raw so that a text of ten characters fills the field and leaves no zero at its
        // end.
        storeRaw(codes[line].span(), c.stored);
        codes[line + 1].assign("7"); // read past a full field, "56" would become "567"
        other[line].assign("65 66"); // its flag is clear: stays text
        f->build();
        const std::size_t at = formField(
            form, (prefix ? offsetof(FormRecord, prefixCodes) : offsetof(FormRecord, suffixCodes)) +
                      line * 10);
        const std::size_t otherAt = formField(
            form, (prefix ? offsetof(FormRecord, suffixCodes) : offsetof(FormRecord, prefixCodes)) +
                      line * 10);
        EXPECT_EQ(f->imageText(at, c.sent.size()), std::string(c.sent.begin(), c.sent.end()));
        // The opposite field keeps its text, which shows that each flag governs only its own
        // field.
        EXPECT_EQ(f->imageText(otherAt, 6), "65 66\0"s);
        // In prefix rows this is the text under test, in suffix rows the opposite field. Either
        // way the conversion must have changed the image only.
        EXPECT_EQ(r.prefixCodes[line].view(), prefix ? c.stored.substr(0, 10) : "65 66")
            << "the template keeps the text";
    }
}

TEST(convert_code_strings, covers_every_line_of_every_form) {
    const auto f = fresh();
    for (FormRecord& r : f->tmpl.forms) {
        for (int i = 0; i < LinesPerForm; ++i) {
            r.hasPrefix[i] = 1;
            // 65 and 66 are the codes of A and B, so a prefix that lands in a suffix field shows
            // at once.
            r.prefixCodes[i].assign("65");
            r.hasSuffix[i] = 1;
            r.suffixCodes[i].assign("66");
        }
    }
    f->build();
    for (std::size_t form = 0; form < 5; ++form) {
        for (std::size_t line = 0; line < 8; ++line) {
            SCOPED_TRACE("form " + std::to_string(form + 1) + " line " + std::to_string(line + 1));
            // Two bytes are compared, the converted character and the zero behind it. Unconverted,
            // the field would start with the digits 65.
            EXPECT_EQ(
                f->imageText(formField(form, offsetof(FormRecord, prefixCodes) + line * 10), 2),
                "A\0"s);
            EXPECT_EQ(
                f->imageText(formField(form, offsetof(FormRecord, suffixCodes) + line * 10), 2),
                "B\0"s);
        }
    }
}

TEST(make_download_image, normalises_the_template_and_converts_only_the_image) {
    const auto f = fresh();
    FormRecord& r = f->tmpl.forms[0];
    r.dataType[0] = LineDataType::Text;
    r.hasPrefix[0] = 1;
    r.prefixCodes[0].assign("13 10");
    r.hasSuffix[0] = 1;
    r.suffixCodes[0].assign("13");
    r.dataType[1] = LineDataType::Integer; // takes no code strings: normalising clears them
    r.hasPrefix[1] = 1;
    r.prefixCodes[1].assign("65");
    f->tmpl.userMenu.itemText[0].assign("ABCD");

    // The copy has to be taken before makeDownloadImage, which normalises the template it is given
    // in place.
    auto normalised = std::make_unique<ApplicationTemplate>(f->tmpl);
    normaliseTemplate(*normalised);
    f->image = makeDownloadImage(f->tmpl);

    // Compares the two templates byte for byte, so any change beyond normalising is found, also in
    // fields that no other check names.
    EXPECT_EQ(std::memcmp(normalised.get(), &f->tmpl, sizeof(ApplicationTemplate)), 0)
        << "the template changes only by normalising";
    EXPECT_EQ(r.prefixCodes[0].view(), "13 10");
    EXPECT_EQ(r.suffixCodes[0].view(), "13");
    // 13 and 10 are carriage return and line feed.
    EXPECT_EQ(f->imageText(formField(0, offsetof(FormRecord, prefixCodes)), 3), "\r\n\0"s);
    EXPECT_EQ(f->imageText(formField(0, offsetof(FormRecord, suffixCodes)), 2), "\r\0"s);
    // The flag of the second line, one byte behind that of the first. It was set to 1 above, and
    // normalising has cleared it.
    EXPECT_EQ(f->image.bytes[formField(0, offsetof(FormRecord, hasPrefix) + 1)], 0);
    // The code field of the second line starts 10 bytes behind the first, and its leading zero
    // makes it empty.
    EXPECT_EQ(f->imageText(formField(0, offsetof(FormRecord, prefixCodes) + 10), 1), "\0"s);
    // The user menu starts at byte 26. This test gives a text to its first item only, and the
    // image must carry a count of 1.
    EXPECT_EQ(f->image.bytes[26 + offsetof(UserMenu, itemCount)], 1);
}

TEST(make_download_image, pads_user_menu_items_to_the_font_width) {
    struct Case {
        FontSize font;
        std::string sent;
    };
    // Small type pads an item to 4 + 12 = 16 characters, large type to 4 + 8 = 12. The closing
    // zero follows directly, so its place moves with the font.
    const Case cases[] = {
        {FontSize::Small, "ABCD" + std::string(12, ' ') + '\0'},
        {FontSize::Large, "ABCD" + std::string(8, ' ') + '\0'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font == FontSize::Small ? "small" : "large");
        const auto f = fresh();
        f->tmpl.userMenu.fontSize = c.font;
        f->tmpl.userMenu.itemText[0].assign("ABCD");
        // Goes through makeDownloadImage instead of build(), so the template is normalised before
        // the image is laid out.
        f->image = makeDownloadImage(f->tmpl);
        EXPECT_EQ(f->imageText(26 + offsetof(UserMenu, itemText), c.sent.size()), c.sent);
    }
}

} // namespace
} // namespace appgen
