/*
 * Pins the byte layout of the template records and the bit-level accessors laid over them. Layout
 * tests set fields through typed members, then inspect the raw bytes or measure where a returned
 * view points, so a moved, resized or reordered member fails at a known offset. The barcode tests
 * combine the field descriptors with a table of reserved bits to show that together they use up
 * all 24 bytes. The text tests separate a write that puts a zero in the last byte from one that
 * leaves old bytes behind. Each test builds its own record, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "template/application_template.h"

namespace appgen {
namespace {

// Copies with memcpy, which is defined only for trivially copyable types, so R must stay one.
// sizeof(R) counts padding too, which makes an index into the result the offset within the record.
template <class R>
std::vector<std::uint8_t> bytesOf(const R& record) {
    std::vector<std::uint8_t> bytes(sizeof(R));
    std::memcpy(bytes.data(), &record, sizeof(R));
    return bytes;
}

TEST(record_layout, per_line_fields_land_at_their_file_offsets) {
    // The fields are arrays indexed by line, not one struct per line, so an offset is the array's
    // start plus line times element size: prompt[1] starts at 20 + 1 * 21 = 41 and leadCode[2] at
    // 508 + 2 * 6 = 520.
    FormRecord form{};
    form.lookupLink[7] = 0x11;
    form.prompt[1].assign("AB");
    form.maxLength[3] = 0x33;
    form.initialValue[7].assign("Z");
    form.leadCode[2] = {1, 2, 3, 4, 5, 6};
    form.autoEnter[7] = 0x77;
    form.currentLine = 0x99;
    const auto bytes = bytesOf(form);
    struct Case {
        std::size_t offset;
        std::uint8_t value;
    };
    const Case cases[] = {
        {4 + 7, 0x11},        {20 + 21 + 0, 'A'},  {20 + 21 + 1, 'B'},
        {204 + 3, 0x33},      {220 + 7 * 10, 'Z'}, {508 + 2 * 6, 1},
        {508 + 2 * 6 + 5, 6}, {556 + 7, 0x77},     {566, 0x99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(bytes[c.offset], c.value);
    }
}

TEST(record_layout, numbers_and_addresses_are_little_endian) {
    TerminalSettingsB b{};
    b.subnetMask.setOctets({10, 0, 0, 1});
    b.terminalIp.setOctets({192, 168, 1, 2});
    b.serverPort.set(443);
    const auto bytes = bytesOf(b);
    EXPECT_EQ((std::array<std::uint8_t, 4>{bytes[0], bytes[1], bytes[2], bytes[3]}),
              (std::array<std::uint8_t, 4>{0x01, 0x00, 0x00, 0x0A}));
    EXPECT_EQ((std::array<std::uint8_t, 4>{bytes[4], bytes[5], bytes[6], bytes[7]}),
              (std::array<std::uint8_t, 4>{2, 1, 168, 192}));
    EXPECT_EQ(b.terminalIp.get(), 0xC0A80102u);
    EXPECT_EQ(bytes[20], 187);
    EXPECT_EQ(bytes[21], 1);
}

TEST(record_layout, security_flags_touch_only_their_bits) {
    TerminalSettingsB b{};
    // 0x1E leaves bits 0, 5, 6 and 7 clear, and the four flags must fill just those to give 0xFF.
    // Clearing two of them takes away 0xA0 and leaves 0x5F.
    b.securityFlags = 0x1E; // carried bits
    b.setWpaEnabled(true);
    b.setEapEnabled(true);
    b.setWepEnabled(true);
    b.setOpenSystem(true);
    EXPECT_EQ(b.securityFlags, 0xFF);
    b.setEapEnabled(false);
    b.setOpenSystem(false);
    EXPECT_EQ(b.securityFlags, 0x5F);
    EXPECT_TRUE(b.wpaEnabled() && b.wepEnabled() && !b.eapEnabled() && !b.openSystem());
}

// Each named barcode field sets exactly its own bits, no two fields share a bit, and the
// bits left over are exactly the reserved ones.
TEST(barcode_settings, named_fields_cover_all_but_the_reserved_bits) {
    std::array<std::uint8_t, 24> named{};
    for (const auto& f : BarcodeFields) {
        SCOPED_TRACE(f.name);
        BarcodeSettings s{};
        // 0xFF is more than a narrow field can hold, so setField has to cut the value down to the
        // field's mask; in the zeroed record a bit that spills over shows up.
        s.setField(f, 0xFF);
        const std::uint8_t mask = f.mask();
        for (std::size_t i = 0; i < 24; ++i)
            EXPECT_EQ(s.bytes[i], i == f.byte ? mask : 0) << "byte " << i;
        // Checked before the mask is merged in; afterwards it would find the field's own bits.
        EXPECT_EQ(named[f.byte] & mask, 0) << "overlaps another field";
        named[f.byte] = static_cast<std::uint8_t>(named[f.byte] | mask);
    }
    const std::array<std::uint8_t, 24> reserved{0x00, 0x00, 0x08, 0x00, 0x7B, 0x00, 0x00, 0x01,
                                                0xFF, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00,
                                                0x00, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x1F, 0xFF};
    // The OR shows that no bit is missing from both tables, the AND that none is in both. In byte
    // 20 the reserved part is 0x0F, so the named fields there must add up to exactly 0xF0.
    for (std::size_t i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(named[i] | reserved[i], 0xFF);
        EXPECT_EQ(named[i] & reserved[i], 0x00);
    }
}

TEST(barcode_settings, accessors_read_the_default_bytes) {
    BarcodeSettings s{};
    std::copy(DefaultBarcodeBytes.begin(), DefaultBarcodeBytes.end(), s.bytes);
    EXPECT_TRUE(s.code39() && s.industrial25() && s.interleaved25() && s.codabar() && s.code93() &&
                s.upce() && s.ean8() && s.ean13Upca() && s.code128());
    EXPECT_FALSE(s.italianPharmacode() || s.matrix25() || s.msi() || s.gs1128() ||
                 s.negativeBarcode());
    EXPECT_EQ(s.scanMode(), std::uint8_t(ScanMode::Laser));
    EXPECT_EQ(s.readTimeout(), 3);
    EXPECT_EQ(s.readRedundancy(), 0);
    EXPECT_EQ(s.interleaved25Length(), (LengthQualification{true, 0x7E, 1}));
    EXPECT_EQ(s.industrial25StartStop(), 0);
    EXPECT_EQ(s.interleaved25StartStop(), 1);
    EXPECT_EQ(s.matrix25StartStop(), 2);

    // With the flag false, byte 18 holds the bare 20.
    s.setMsiLength({false, 20, 10});
    EXPECT_EQ(s.bytes[18], 20);
    EXPECT_EQ(s.bytes[19], 10);
    // Byte 20 keeps the mode in its upper four bits: 0x86 is the new mode 8 above the 6 that the
    // default byte already had below.
    s.setScanMode(std::uint8_t(ScanMode::Aiming));
    EXPECT_EQ(s.bytes[20], 0x86) << "the low four bits are carried";
}

TEST(message_tables, entries_address_their_blocks) {
    MessageTables t{};
    struct Case {
        MessageTableId table;
        std::size_t entry;
        std::size_t offset; // within MessageTables
    };
    // An offset is the table's start plus entry times capacity, such as 877 + 7 * 21 = 1024. The
    // TCP/IP menu is split: entries up to 3 follow offset 200, and entry 4 starts a second block
    // at 1045, so one multiplication cannot address it.
    const Case cases[] = {
        {MessageTableId::MainMenu, 1, 16},
        {MessageTableId::TcpipMenu, 3, 200 + 48},
        {MessageTableId::TcpipMenu, 4, 1045},
        {MessageTableId::TcpipMenu, 7, 1045 + 48},
        {MessageTableId::DownloadPortMenu, 7, 877 + 147},
        {MessageTableId::TcpipSettings1Menu, 0, 1109},
        {MessageTableId::IndicatorMessages, 7, 1109 + 1449 + 147},
    };
    const auto* base = reinterpret_cast<const char*>(&t);
    for (const auto& c : cases) {
        SCOPED_TRACE(tableInfo(c.table).name);
        const auto entry = messageEntry(t, c.table, c.entry);
        EXPECT_EQ(entry.data() - base, static_cast<std::ptrdiff_t>(c.offset));
        EXPECT_EQ(entry.size(), tableInfo(c.table).capacity);
    }
    // The main menu has entries 0 and 1, so 2 is one past the end and gives an empty result, not
    // the neighbouring table's bytes.
    EXPECT_TRUE(messageEntry(t, MessageTableId::MainMenu, 2).empty());
}

TEST(message_tables, table_sizes_add_up_to_the_blocks) {
    std::size_t total = 0;
    // Of the 5000 wireless bytes 3383 are reserved and belong to no table, so the sum must be
    // 2726.
    for (const auto& info : MessageTableInfos)
        total += std::size_t{info.entries} * info.capacity;
    EXPECT_EQ(total, 1109u + 5000u - 3383u);
}

TEST(text_field, keeps_at_most_capacity_minus_one) {
    struct Case {
        std::string_view in, stored;
    };
    const Case cases[] = {{"", ""}, {"ABCD", "ABCD"}, {"ABCDE", "ABCD"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        Text<5> t;
        // The old 'x' bytes make sure that the zero found at index 4 was written by assign, even
        // for the empty text.
        std::memset(t.bytes, 'x', sizeof t.bytes);
        t.assign(c.in);
        EXPECT_EQ(t.view(), c.stored);
        EXPECT_EQ(t.bytes[4], '\0');
    }
}

TEST(text_field, copy_leaves_bytes_behind_the_zero) {
    Text<6> t;
    t.assign("ABCDE");
    // copyText writes the text and one zero, then stops: the zero replaces C, while D and E stay.
    // The expected view needs its explicit length because it has a zero inside.
    copyText(t.span(), "xy");
    EXPECT_EQ(std::string_view(t.bytes, 6), std::string_view("xy\0DE\0", 6));
}

} // namespace
} // namespace appgen
