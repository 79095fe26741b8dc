/*
 * Checks that a template survives the way to JSON and back byte for byte, and that bad JSON is
 * refused with an exact message. The field lists are first shown to tile each record without gaps,
 * which the dump depends on. Most tests then dump a default, marked or hashed template, replace
 * one piece of the JSON, build again, and compare either the raw bytes or the error. The form with
 * the simulator state apart is compared with the plain dump and must not be readable as input.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "support/default_template.h"
#include "template/template_fields.h"
#include "template/template_json.h"

namespace appgen {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Comparing raw storage rather than fields lets reserved bytes and bytes behind a text's zero
// count as well.
Bytes bytesOf(const ApplicationTemplate& tmpl) {
    Bytes bytes(sizeof tmpl);
    std::memcpy(bytes.data(), &tmpl, sizeof tmpl);
    return bytes;
}

// The vector must hold at least sizeof(ApplicationTemplate) bytes, as the copy does not check its
// length.
std::unique_ptr<ApplicationTemplate> templateOf(const Bytes& bytes) {
    auto tmpl = std::make_unique<ApplicationTemplate>();
    std::memcpy(tmpl.get(), bytes.data(), sizeof *tmpl);
    return tmpl;
}

// Each call hands out a fresh copy, so a test may change its template without touching another's.
std::unique_ptr<ApplicationTemplate> defaultTemplate() {
    const auto fresh = std::make_unique<test::DefaultTemplate>();
    return std::make_unique<ApplicationTemplate>(fresh->tmpl);
}

// Every byte differs from its neighbours, so a dropped, swapped or shifted field shows; most
// texts have no zero at all and some have bytes behind one.
std::unique_ptr<ApplicationTemplate> hashedTemplate() {
    Bytes bytes(sizeof(ApplicationTemplate));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The index plus one, because 0 would stay 0 through every multiplication and shift below.
        // The value depends on nothing but the index, so a failure repeats from run to run.
        auto x = static_cast<std::uint32_t>(i + 1) * 0x9E3779B1u;
        x ^= x >> 15;
        x *= 0x85EBCA77u;
        x ^= x >> 13;
        bytes[i] = static_cast<std::uint8_t>(x);
    }
    std::memcpy(bytes.data(), "K4xxRF132", 9); // a signature the reader takes; a hashed tenth
    return templateOf(bytes);
}

// Where a field list puts a field, and how many bytes it takes.
template <class T, std::size_t N>
std::pair<const void*, std::size_t> storageOf(const PerLine<T, N>& f) {
    // The address has to be that of the items inside the record, not of the view f, since the
    // caller measures it from the record's start.
    return {f.items, sizeof f.items};
}
template <class B, std::size_t N>
std::pair<const void*, std::size_t> storageOf(const ReservedBytes<B, N>& f) {
    return {f.bytes, sizeof f.bytes};
}
// Any other field is its own storage. For the two view types the overloads above are more
// specialised and win.
template <class T>
std::pair<const void*, std::size_t> storageOf(const T& f) {
    return {&f, sizeof f};
}

template <class R>
void expectFieldsTile(const char* record, const R& r) {
    SCOPED_TRACE(record);
    const auto* base = static_cast<const unsigned char*>(static_cast<const void*>(&r));
    // The offset where the next field must begin. A list that skips a field of 4 bytes makes the
    // following one start 4 bytes later than expected, and the trace names it.
    std::size_t next = 0;
    forEachField(r, [&](std::string_view name, const auto& f) {
        SCOPED_TRACE(std::string(name));
        const auto [at, size] = storageOf(f);
        EXPECT_EQ(static_cast<std::size_t>(static_cast<const unsigned char*>(at) - base), next)
            << "a field before this one is missing or out of order";
        next += size;
    });
    // Catches a last field that is missing, which no later field could reveal, and padding at the
    // end of the record.
    EXPECT_EQ(next, sizeof(R));
}

TEST(template_fields, cover_every_record_byte_in_storage_order) {
    // Only addresses and sizes are used, so the values do not matter, and one element of each
    // array stands for the others, which share its type.
    const auto t = std::make_unique<ApplicationTemplate>();
    expectFieldsTile("ApplicationTemplate", *t);
    expectFieldsTile("BarcodeSettings", t->barcode);
    expectFieldsTile("UserMenu", t->userMenu);
    expectFieldsTile("FormRecord", t->forms[0]);
    expectFieldsTile("LookupRecord", t->lookups[0]);
    expectFieldsTile("MessageTables", t->messages);
    expectFieldsTile("WirelessTexts", t->messages.wireless);
    expectFieldsTile("MessageTable", t->messages.wireless.wepDefaultKeyMenu);
    expectFieldsTile("TerminalSettings", t->terminal);
    expectFieldsTile("TerminalSettingsA", t->terminal.a);
    expectFieldsTile("TerminalSettingsB", t->terminal.b);
    expectFieldsTile("PassDownRecord", t->passDown[0]);
}

// Goes from bytes to JSON, to bytes and to JSON again. The byte comparison finds what the dump or
// the build loses; the second dump shows that the same template is written in the same way. A
// failed build leaves this helper only, and the calling test goes on.
void expectRoundTrip(const ApplicationTemplate& original) {
    const std::string json = templateToJson(original);
    Bytes garbage(sizeof(ApplicationTemplate), 0x5A); // build must set every byte
    const auto built = templateOf(garbage);
    std::string error;
    ASSERT_TRUE(templateFromJson(json, *built, error)) << error;
    EXPECT_EQ(bytesOf(*built), bytesOf(original));
    EXPECT_EQ(templateToJson(*built), json) << "the dump of a built template is the same";
}

// Texts with bytes behind their zero, and reserved bytes that are not zero.
std::unique_ptr<ApplicationTemplate> strayBytesTemplate() {
    auto t = defaultTemplate();
    std::memset(t->forms[4].prompt[7].bytes, 'x', 21);
    copyText(t->forms[4].prompt[7].span(), "Qty"); // "Qty", zero, then the old 'x's
    t->lookups[2].fieldName[0].bytes[19] = 1;      // empty text, a stray byte at the end
    t->messages.tcpipMenuLast.entries[3].bytes[15] = 7;
    t->messages.wireless.reserved[3382] = 0x80;
    t->terminal.b.reserved3[0] = 1;
    return t;
}

TEST(template_json, round_trip_gives_back_every_byte) {
    struct Case {
        const char* name;
        // A function rather than a finished template, so that each one is made when its case runs.
        std::unique_ptr<ApplicationTemplate> (*make)();
    };
    const Case cases[] = {
        {"default", defaultTemplate},
        {"hashed", hashedTemplate},
        {"stray bytes", strayBytesTemplate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectRoundTrip(*c.make());
    }
    // A prompt that opens with a brace is written as a list of bytes. Without one, the hashed case
    // would exercise only texts that can be strings.
    const std::string hashed = templateToJson(*hashedTemplate());
    EXPECT_NE(hashed.find("\"prompt\": {\n"), std::string::npos) << "the fixture has dirty texts";
}

TEST(template_json, default_dump_is_readable_and_in_storage_order) {
    const std::string json = templateToJson(*defaultTemplate());
    // Compared from the very first character, so the order of the opening fields and the
    // indentation are fixed as well as the values.
    const std::string_view head = "{\n"
                                  "  \"signature\": \"K4xxRF132\",\n"
                                  "  \"reservedWord\": [0, 0],\n"
                                  "  \"startFrom\": 0,\n"
                                  "  \"barcode\": {\n"
                                  "    \"code39\": 1,\n";
    EXPECT_EQ(json.substr(0, head.size()), head);
    // These may stand anywhere in the dump. A short list stays on one line and a long one breaks
    // after 16 numbers: in the second row of the barcode's reserved bytes the 6 is entry 16 + 4 =
    // 20 and the 3 is entry 22. Reserved bytes that are all zero shrink to [].
    const std::string_view expected[] = {
        "\"mainMenu\": [\n      \"1.Take data \",\n      \"2.Utilities \"\n    ],",
        "\"tcpipMenu\": [\n      \"1.Subnet Mask  \",",
        "      \"8.Next Page    \"\n    ],",
        "\"lines\": [\n        {\n          \"lookupLink\": 0,",
        "\"maxLength\": 50,",
        "\"leadCode\": [0, 0, 0, 0, 0, 0],",
        "\"fields\": [\n        {\n          \"fieldLength\": 0,",
        "\"scanMode\": 6,",
        "\"reserved\": [\n      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,\n"
        "      0, 0, 0, 0, 6, 0, 3, 0\n    ]", // the carried low bits of bytes 20 and 22
        "\"reserved\": [],",
        "\"wirelessReserved\": []\n",
        "\"terminal\": {\n    \"a\": {\n      \"downloadSpeed\": 1,",
        "\"subnetMask\": \"0.0.0.0\",",
        "\"serverPort\": 1024,",
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(std::string(e));
        EXPECT_NE(json.find(e), std::string::npos);
    }
    // The dump ends with a top-level array, the closing brace and one newline.
    EXPECT_EQ(json.substr(json.size() - 6), "  ]\n}\n");
}

TEST(template_json, state_apart_lists_the_simulator_state_last_and_only_there) {
    auto tmpl = defaultTemplate();
    tmpl->forms[2].currentLine = 5;
    tmpl->userMenu.currentItem = 3;
    const std::string plain = templateToJson(*tmpl);
    const std::string apart = templateToJsonStateApart(*tmpl);
    // All six state values are listed, zeros included, with the user menu first and the forms in
    // order. The keys are full paths, so the searches for a bare "currentLine" below cannot hit
    // them.
    const std::string_view tail = "  \"simulatorState\": {\n"
                                  "    \"userMenu.currentItem\": 3,\n"
                                  "    \"forms[0].currentLine\": 0,\n"
                                  "    \"forms[1].currentLine\": 0,\n"
                                  "    \"forms[2].currentLine\": 5,\n"
                                  "    \"forms[3].currentLine\": 0,\n"
                                  "    \"forms[4].currentLine\": 0\n"
                                  "  }\n"
                                  "}\n";
    ASSERT_GT(apart.size(), tail.size());
    EXPECT_EQ(apart.substr(apart.size() - tail.size()), tail);
    EXPECT_EQ(apart.find("\"currentLine\""), std::string::npos);
    EXPECT_EQ(apart.find("\"currentItem\""), std::string::npos);
    EXPECT_NE(plain.find("\"currentLine\": 5"), std::string::npos);
    // Everything else as the plain dump has it: the lines up to the state, without commas,
    // each named code ("dataType": "1 text") as its number.
    auto designLines = [](const std::string& json) {
        // Matches a line whose quoted value is digits, a space and a name, and keeps the digits:
        // "dataType": "1 text" becomes "dataType": 1. Both dumps pass through it, so a text that
        // happens to have this form is changed alike in both.
        static const std::regex named(R"re(^(\s*"\w+": )"(\d+) [^"]*"$)re");
        std::string out;
        for (std::size_t at = 0; at < json.size();) {
            const std::size_t end = json.find('\n', at);
            std::string line = json.substr(at, end - at);
            at = end + 1;
            // The dump with the state apart stops at its state block, the plain one at the closing
            // brace. Inner braces are indented, so a bare "}" can only be the outermost.
            if (line == "  \"simulatorState\": {" || line == "}") break;
            // Drops the state fields that the plain dump keeps among the design fields; the other
            // form has none before its state block.
            if (line.find("\"current") != std::string::npos) continue;
            // Whether a line ends in a comma depends on what follows it, and taking the state out
            // changes that. The last array, for example, has a comma only where the state block
            // comes after it.
            if (line.ends_with(",")) line.pop_back();
            out += std::regex_replace(line, named, "$1$2") + "\n";
        }
        return out;
    };
    EXPECT_EQ(designLines(apart), designLines(plain));
    ApplicationTemplate read{};
    std::string error;
    // The form with the state apart is for reading only; the builder must refuse it.
    EXPECT_FALSE(templateFromJson(apart, read, error));
}

// The form for reading names each code of a choice beside it, and only those.
TEST(template_json, state_apart_names_the_codes_of_choices) {
    auto tmpl = defaultTemplate();
    // Here the user menu is code 1, while for escTarget below it is code 6: the names belong to
    // the field, not to the number.
    tmpl->startFrom = 1;
    tmpl->forms[1].escTarget = TargetUserMenu;
    tmpl->forms[1].dataType[3] = LineDataType::Integer;
    tmpl->forms[1].lookupLink[3] = 19;
    tmpl->forms[1].maxLength[3] = 4;
    // A code without a name stays a bare number, as does maxLength, which is a quantity and not a
    // choice.
    tmpl->forms[1].nextTarget = 9; // no code the editor offers
    const std::string apart = templateToJsonStateApart(*tmpl);
    // The last entry ends at the opening quote: it asks only that scanMode has a name, whichever
    // that is.
    for (const std::string_view line :
         {"\"startFrom\": \"1 user menu\"", "\"escTarget\": \"6 user menu\"",
          "\"dataType\": \"11 integer\"", "\"lookupLink\": \"19 +field 3\"", "\"maxLength\": 4,",
          "\"nextTarget\": 9,", "\"scanMode\": \""}) {
        SCOPED_TRACE(std::string(line));
        EXPECT_NE(apart.find(line), std::string::npos);
    }
}

TEST(template_json, texts_are_strings_when_clean_and_bytes_otherwise) {
    struct Case {
        std::string_view field; // the caption's bytes; the rest of its 21 are zero
        std::string_view json;
    };
    const Case cases[] = {
        {"Menu", "\"caption\": \"Menu\","},
        {"a\"b\\c/", "\"caption\": \"a\\\"b\\\\c/\","},
        {"Caf\xE9", "\"caption\": \"Caf\\u00E9\","},
        {"\x01\t\x7F\x80\xFF", "\"caption\": \"\\u0001\\u0009\\u007F\\u0080\\u00FF\","},
        {"ABCDEFGHIJKLMNOPQRST", "\"caption\": \"ABCDEFGHIJKLMNOPQRST\","}, // 20, then the zero
        {"ABCDEFGHIJKLMNOPQRSTU", "\"caption\": {\n      \"bytes\": [\n        65, 66,"},
        {std::string_view("AB\0C", 4),
         "\"caption\": {\n      \"bytes\": [\n        65, 66, 0, 67, 0,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.json));
        auto t = defaultTemplate();
        // Copies just the given bytes, so the case relies on the default caption being zero.
        std::memcpy(t->userMenu.caption.bytes, c.field.data(), c.field.size());
        const std::string json = templateToJson(*t);
        EXPECT_NE(json.find(c.json), std::string::npos);
        expectRoundTrip(*t);
    }
}

// Replaces the first occurrence only, so the text sought must be unique or its first place the one
// meant: "fields": [ hits lookups[0]. If it is absent the test fails, but the JSON comes back
// unchanged instead of replace throwing on npos.
std::string replaced(std::string json, std::string_view from, std::string_view to) {
    const auto at = json.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) json.replace(at, from.size(), to);
    return json;
}

// The default template with a few values that appear once in its dump.
std::unique_ptr<ApplicationTemplate> markedTemplate() {
    auto t = defaultTemplate();
    t->forms[0].maxLength[3] = 47;
    t->forms[2].leadCode[5] = {1, 2, 3, 4, 5, 6};
    t->userMenu.caption.assign("Menu");
    t->terminal.b.gateway.setOctets({10, 0, 0, 1});
    return t;
}

TEST(template_json, accepts_other_spellings_of_the_same_bytes) {
    struct Case {
        std::string_view from, to;
        std::string_view caption; // what the caption then holds, zero-filled to 21 bytes
    };
    // Different spellings must end in the same bytes. The UTF-8 pair C3 A9 decodes to U+00E9 and
    // is stored as the one byte E9, just like the escape, whose hex digits may be lower case.
    // Reserved zeros may be written out in full instead of as []. A byte order mark, tabs and CRLF
    // line ends are accepted as well.
    const Case cases[] = {
        {"\"Menu\"", "\"Caf\\u00e9\"", "Caf\xE9"},
        {"\"Menu\"", "\"Caf\xC3\xA9\"", "Caf\xE9"}, // UTF-8 as typed in an editor
        {"\"Menu\"", "\"ABCDEFGHIJKLMNOPQRST\"", "ABCDEFGHIJKLMNOPQRST"},
        {"\"Menu\"",
         "{\"bytes\": [77, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]}", "M"},
        {"\"reserved1\": []",
         "\"reserved1\": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
         "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]",
         "Menu"},
        {"{\n  \"signature\"", "\xEF\xBB\xBF{\r\n\t\"signature\"", "Menu"},
    };
    const auto marked = markedTemplate();
    const std::string json = templateToJson(*marked);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.to));
        // Starts from the default and not the marked template, so the marked values can only have
        // come from the JSON.
        auto t = defaultTemplate();
        std::string error;
        ASSERT_TRUE(templateFromJson(replaced(json, c.from, c.to), *t, error)) << error;
        auto expected = markedTemplate();
        // Emptied first, so that a caption shorter than "Menu", such as "M", does not keep the old
        // letters behind it.
        expected->userMenu.caption.clear();
        std::memcpy(expected->userMenu.caption.bytes, c.caption.data(), c.caption.size());
        EXPECT_EQ(bytesOf(*t), bytesOf(*expected));
    }
}

TEST(template_json, rejects_bad_fields_naming_the_path) {
    struct Case {
        std::string_view from, to, error;
    };
    // A path counts from 0 and leads to the innermost element at fault; a missing top-level field
    // has no path. Numbers are judged by spelling too: 1e1 would be 10 and is still refused. A
    // very long number is cut to 24 characters in the message. The extra {} makes nine lookup
    // fields, and the count is reported before the empty entry. For reserved[22], 131 is 0x83, and
    // 0x83 & 0xE0 is 0x80, a bit owned by a named field, whereas the usual 3 touches none of that
    // mask.
    const Case cases[] = {
        {"\"startFrom\": 0,", "\"startFrom\": \"0\",", "startFrom: expected a number"},
        {"\"startFrom\": 0,", "\"startFrom\": null,", "startFrom: expected a number"},
        {"  \"startFrom\": 0,\n", "", "missing field \"startFrom\""},
        {"\"startFrom\": 0,", "\"startFrom\": 0, \"colour\": 1,", "unknown field \"colour\""},
        {"\"startFrom\": 0,", "\"startFrom\": 0, \"startFrom\": 0,",
         "duplicate field \"startFrom\""},
        {"\"maxLength\": 47", "\"maxLength\": 300",
         "forms[0].lines[3].maxLength: 300 is not a byte"},
        {"\"maxLength\": 47", "\"maxLength\": -1", "forms[0].lines[3].maxLength: -1 is not a byte"},
        {"\"maxLength\": 47", "\"maxLength\": 4.5",
         "forms[0].lines[3].maxLength: 4.5 is not a byte"},
        {"\"maxLength\": 47", "\"maxLength\": 1e1",
         "forms[0].lines[3].maxLength: 1e1 is not a byte"},
        {"\"maxLength\": 47", "\"maxLength\": 123456789012345678901234567890",
         "forms[0].lines[3].maxLength: 123456789012345678901234... is not a byte"},
        {"\"maxLength\": 47", "\"maxLength\": 47, \"colour\": 1",
         "forms[0].lines[3]: unknown field \"colour\""},
        {"\"fields\": [", "\"fields\": [{}, ", "lookups[0].fields: expected 8 entries"},
        {"[1, 2, 3, 4, 5, 6]", "[1, 2, 3, 4, 5]", "forms[2].lines[5].leadCode: expected 6 entries"},
        {"[1, 2, 3, 4, 5, 6]", "[1, 2, 3, 4, 5, 600]",
         "forms[2].lines[5].leadCode[5]: 600 is not a byte"},
        {"\"2.Utilities \"", "\"2.Utilities \", \"3.More\"",
         "messages.mainMenu: expected 2 entries"},
        {"\"Menu\"", "\"ABCDEFGHIJKLMNOPQRSTU\"",
         "userMenu.caption: text longer than 20 characters"},
        {"\"Menu\"", "\"\\u20AC\"", "userMenu.caption: U+20AC is not a single-byte character"},
        {"\"Menu\"", "\"Me\\u0000nu\"",
         "userMenu.caption: a string cannot hold \\u0000; write the field as {\"bytes\": [...]}"},
        {"\"Menu\"", "5", "userMenu.caption: expected a string or {\"bytes\": [...]}"},
        {"\"Menu\"", "{\"bytes\": [77]}", "userMenu.caption.bytes: expected 21 entries"},
        {"\"Menu\"", "{\"text\": \"Menu\"}", "userMenu.caption: unknown field \"text\""},
        {"\"reserved1\": []", "\"reserved1\": [1, 2]",
         "terminal.a.reserved1: expected 31 entries or []"},
        {"\"10.0.0.1\"", "\"10.0.0.256\"",
         "terminal.b.gateway: \"10.0.0.256\" is not an IPv4 address"},
        {"\"10.0.0.1\"", "\"10.0.0\"", "terminal.b.gateway: \"10.0.0\" is not an IPv4 address"},
        {"\"10.0.0.1\"", "\"10.0.0.01\"",
         "terminal.b.gateway: \"10.0.0.01\" is not an IPv4 address"},
        {"\"10.0.0.1\"", "\" 10.0.0.1\"",
         "terminal.b.gateway: \" 10.0.0.1\" is not an IPv4 address"},
        {"\"10.0.0.1\"", "167772161", "terminal.b.gateway: expected an IPv4 address string"},
        {"\"serverPort\": 1024", "\"serverPort\": 65536",
         "terminal.b.serverPort: 65536 is out of range 0-65535"},
        {"\"scanMode\": 6", "\"scanMode\": 16", "barcode.scanMode: 16 is out of range 0-15"},
        {"6, 0, 3, 0\n", "6, 0, 131, 0\n",
         "barcode.reserved[22]: 131 sets bits of named fields (mask 0xE0)"},
        {"\"startFrom\": 0,", "\"startFrom\" 0,",
         "line 4, column 15: expected ':' after a field name"},
    };
    const auto marked = markedTemplate();
    const std::string json = templateToJson(*marked);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.to));
        const auto t = defaultTemplate();
        // Taken before the attempt, to show that a build that fails late, as in the terminal
        // block, has not already written the earlier fields.
        const Bytes before = bytesOf(*t);
        std::string error;
        EXPECT_FALSE(templateFromJson(replaced(json, c.from, c.to), *t, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(bytesOf(*t), before) << "a failed build leaves the template alone";
    }
}

// build writes only what the file reader reads back as the current format, whatever the
// tenth signature byte holds.
TEST(template_json, takes_only_signatures_the_reader_reads_as_the_current_format) {
    struct Case {
        std::string_view signature;
        bool accepted;
    };
    // The last three digits are a version, and 130 is the lowest accepted here: the byte list
    // ending in 49, 51, 48 spells 130, while 129 is refused. The tenth byte may be anything, 90
    // and 255 included. Letters, a missing digit or a zero among the digits are refused.
    const Case cases[] = {
        {"\"K4xxRF132\"", true},
        {"\"K4xxRF140\"", true},
        {"{\"bytes\": [75, 52, 120, 120, 82, 70, 49, 51, 50, 90]}", true},
        {"{\"bytes\": [75, 52, 120, 120, 82, 70, 49, 51, 48, 255]}", true},
        {"\"\"", false},
        {"\"XXXXXXXXX\"", false},
        {"\"K300RF100\"", false}, // the older model's: read as six blocks, on request
        {"\"K4xxRF129\"", false}, // an older version: its later blocks would not be read
        {"\"K4xxRFabc\"", false},
        {"\"K4xxRF13\"", false},
        {"{\"bytes\": [75, 52, 120, 120, 82, 70, 0, 51, 50, 0]}", false},
    };
    const std::string json = templateToJson(*defaultTemplate());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.signature));
        auto t = std::make_unique<ApplicationTemplate>();
        std::string error;
        const bool built = templateFromJson(replaced(json, "\"signature\": \"K4xxRF132\"",
                                                     "\"signature\": " + std::string(c.signature)),
                                            *t, error);
        EXPECT_EQ(built, c.accepted) << error;
        if (c.accepted) {
            expectRoundTrip(*t);
        } else {
            // The prefix is 11 characters long: nine letters, the colon and the space.
            EXPECT_EQ(error.substr(0, 11), "signature: ");
            EXPECT_NE(error.find("is not read as the current format"), std::string::npos);
        }
    }
}

TEST(template_json, rejects_blocks_of_the_wrong_shape) {
    struct Case {
        std::string_view passDown, error;
    };
    // The last case has the right count of five, so the check gets past the length and fails on
    // the first entry.
    const Case cases[] = {
        {"{}", "passDown: expected an array"},
        {"[]", "passDown: expected 5 entries"},
        {"[1, 2, 3, 4, 5]", "passDown[0]: expected an object"},
    };
    const std::string json = templateToJson(*defaultTemplate());
    // passDown is the last field of the dump, so the text before it, a new value and a closing
    // brace make a complete document again.
    const std::string head = json.substr(0, json.find("\"passDown\": ["));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.passDown));
        ApplicationTemplate t{};
        std::string error;
        EXPECT_FALSE(
            templateFromJson(head + "\"passDown\": " + std::string(c.passDown) + "}", t, error));
        EXPECT_EQ(error, c.error);
    }
}

// The reader's syntax and limits are the JSON reader's (tests/unit/base/json_test.cpp); here
// only that its errors come through and that the template's limits are the ones set.
TEST(template_json, rejects_bad_syntax_and_documents_beyond_the_limits) {
    struct Case {
        std::string in;
        std::string_view error;
    };
    // Both sides of the depth limit are tried: 17 brackets fail at the 17th, while 16 pass the
    // syntax and fail only because the outermost value is no object. In the long string the quote
    // is column 1 and the 257th letter column 258, so the error stands just after that letter. The
    // input of spaces is one byte over the size limit and is refused for that, not for being
    // empty.
    const Case cases[] = {
        {"{\"a\" 1}", "line 1, column 6: expected ':' after a field name"},
        {std::string(17, '['), "line 1, column 17: nesting deeper than 16 levels"},
        {std::string(16, '[') + std::string(16, ']'), "expected an object"},
        {"\"" + std::string(300, 'a') + "\"", "line 1, column 259: string longer than 256 bytes"},
        {std::string(MaxTemplateJsonSize + 1, ' '), "larger than 4194304 bytes"},
        {"[]", "expected an object"},
        {"{}", "missing field \"signature\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.substr(0, 40));
        ApplicationTemplate t{};
        std::string error;
        EXPECT_FALSE(templateFromJson(c.in, t, error));
        EXPECT_EQ(error, c.error);
    }
}

// Cut and damaged dumps: every one is refused or builds a template, and nothing crashes.
TEST(template_json, survives_truncated_and_damaged_input) {
    const std::string json = templateToJson(*hashedTemplate());
    auto t = std::make_unique<ApplicationTemplate>();
    std::string error;
    // Stops short of size - 1, because a dump that lacks only its final newline is still complete.
    // Every cut made here loses at least the closing brace and must fail.
    for (std::size_t cut = 0; cut + 1 < json.size(); cut += 397) {
        EXPECT_FALSE(templateFromJson(std::string_view(json).substr(0, cut), *t, error)) << cut;
        // The message has to stay on one line even when the input breaks off in the middle of
        // something.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
    for (std::size_t at = 0; at < json.size(); at += 997) {
        // Bytes that open or end a string, a list or an object, start an escape or change a
        // number, together with a zero byte and 0xFF, which does not occur in UTF-8.
        for (const char c : {'\0', '"', '[', '{', '\\', '9', '\xFF'}) {
            std::string damaged = json;
            damaged[at] = c;
            // Some damage still leaves a valid document, such as one digit turned into a 9. The
            // template is then a different one, but it must survive the round trip like any other.
            if (templateFromJson(damaged, *t, error)) expectRoundTrip(*t);
        }
    }
}

} // namespace
} // namespace appgen
