/*
 * Checks the JSON parser, the tree printer, the streaming writer, string quoting and the UTF-8
 * helpers by comparing exact texts. Parsed values are mostly checked by printing them again, so
 * those cases depend on both parseJson and printJson. Each refusal is compared with its whole
 * message, position included. The tree and the writer are held to the same layout: two-space
 * indents, rows of 16 numbers and a final newline.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/json.h"

namespace appgen {
namespace {

// In order: bytes in the document, levels of nesting, values in total and bytes in one string. The
// numbers in the error texts below come from here, so changing one means changing those cases.
constexpr JsonLimits Limits{1u << 20, 16, 65536, 256};

TEST(parse_json, refuses_bad_documents_with_line_and_column) {
    struct Case {
        std::string in;
        std::string_view error;
    };
    // Lines and columns start at 1, and a column is a character, not a byte: in "\xC3\xA9" x the
    // two bytes of the letter count once, which puts x in column 5. An unpaired surrogate is
    // reported at the backslash of its escape, a bad hexadecimal digit at the digit itself. The
    // 100000 brackets give the same error as 17, which shows that the parser stops at the limit
    // instead of recursing on.
    const Case cases[] = {
        {"", "line 1, column 1: unexpected end of input"},
        {"{", "line 1, column 2: unexpected end of input"},
        {"{\"a\" 1}", "line 1, column 6: expected ':' after a field name"},
        {"{\"a\": 1,}", "line 1, column 9: expected a field name in quotes"},
        {"{\n  \"a\": [1 2]}", "line 2, column 11: expected ',' or ']'"},
        {"{}\n x", "line 2, column 2: unexpected data after the end of the document"},
        {"\"\xC3\xA9\" x", "line 1, column 5: unexpected data after the end of the document"},
        {"01", "line 1, column 2: unexpected data after the end of the document"},
        {"-", "line 1, column 2: unexpected end of input"},
        {"1.", "line 1, column 3: unexpected end of input"},
        {"1.e5", "line 1, column 3: expected a digit"},
        {"tru", "line 1, column 1: expected true, false or null"},
        {"'a'", "line 1, column 1: unexpected character '''"},
        {"\xFF", "line 1, column 1: unexpected byte 0xFF"},
        {"\"abc", "line 1, column 5: unterminated string"},
        {"\"\\q\"", "line 1, column 3: invalid escape"},
        {"\"\\u12G4\"", "line 1, column 6: expected four hexadecimal digits after \\u"},
        {"\"\\uD800\"", "line 1, column 2: unpaired surrogate in \\u escape"},
        {"\"\\uD800\\u0041\"", "line 1, column 2: unpaired surrogate in \\u escape"},
        {"\"\\uDC00\"", "line 1, column 2: unpaired surrogate in \\u escape"},
        {"\"a\x01\"", "line 1, column 3: control character in a string (write it as \\u0001)"},
        {"\"\xFF\"", "line 1, column 2: invalid UTF-8"},
        {"\"\xC0\xAF\"", "line 1, column 2: invalid UTF-8"},         // over-long
        {"\"\xED\xA0\x80\"", "line 1, column 2: invalid UTF-8"},     // an encoded surrogate
        {"\"\xF4\x90\x80\x80\"", "line 1, column 2: invalid UTF-8"}, // above U+10FFFF
        {"\"\xE2\x82\"", "line 1, column 2: invalid UTF-8"},         // cut short
        {std::string(17, '['), "line 1, column 17: nesting deeper than 16 levels"},
        {std::string(100000, '['), "line 1, column 17: nesting deeper than 16 levels"},
        {[] {
             // Each level takes five characters, so 16 levels fill columns 1 to 80 and the brace
             // that goes too deep stands in column 81.
             std::string s;
             for (int i = 0; i < 300; ++i)
                 s += "{\"a\":";
             return s;
         }(),
         "line 1, column 81: nesting deeper than 16 levels"},
        {"\"" + std::string(300, 'a') + "\"", "line 1, column 259: string longer than 256 bytes"},
        {"[" +
             [] {
                 // The n-th zero stands in column 2n. The array itself counts as a value, so the
                 // 65536th zero is value 65537 and is refused in column 131072.
                 std::string s;
                 for (int i = 0; i < 70000; ++i)
                     s += "0,";
                 return s;
             }() +
             "0]",
         "line 1, column 131072: more than 65536 values"},
        {std::string((1u << 20) + 1, ' '), "larger than 1048576 bytes"},
        {"\xEF\xBB", "line 1, column 1: unexpected byte 0xEF"}, // half a byte-order mark
        {"\xEF\xBB\xBF\xEF\xBB\xBF{}", "line 1, column 2: unexpected byte 0xEF"},
    };
    // Two positions need care. The string of 300 letters has its 257th in column 258, and the
    // error lies just behind it, in 259. A byte-order mark that is skipped still takes a column,
    // so a second one is refused in column 2. A document over the size limit is refused with no
    // position at all.
    for (const auto& c : cases) {
        // Cut short because some inputs run to a million characters.
        SCOPED_TRACE(c.in.substr(0, 40));
        JsonValue root;
        std::string error;
        EXPECT_FALSE(parseJson(c.in, Limits, root, error));
        EXPECT_EQ(error, c.error);
    }
}

// `depth` empty arrays inside each other, as printJson writes them.
std::string nested(int depth) {
    // nested(3) opens at indents 0 and 2, writes the innermost [] at indent 4, then closes at 2
    // and 0. `depth` has to be at least 1, or the indent turns negative and becomes a huge size.
    std::string out;
    for (int d = 0; d < depth - 1; ++d)
        out += std::string(std::size_t(2 * d), ' ') + "[\n";
    out += std::string(std::size_t(2 * (depth - 1)), ' ') + "[]";
    for (int d = depth - 2; d >= 0; --d)
        out += "\n" + std::string(std::size_t(2 * d), ' ') + "]";
    return out;
}

// What a document reads as, shown by printing it again.
TEST(parse_json, reads_every_kind_of_value) {
    struct Case {
        std::string_view in;
        std::string printed;
    };
    const Case cases[] = {
        {"0", "0"},
        {"-0", "0"},
        {" \t\r\n-42 ", "-42"},
        {"123456789012345678", "123456789012345678"},
        {"1234567890123456789", "1234567890123456789"}, // too long for an integer: its spelling
        {"3.5e+1", "3.5e+1"},
        {"true", "true"},
        {"false", "false"},
        {"null", "null"},
        {"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", "\"\\\"\\\\/\\u0008\\u000C\\u000A\\u000D\\u0009\""},
        {"\"\\u00e9\\u20AC\"", "\"\\u00E9\\u20AC\""},
        {"\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"", "\"\\u00E9\\u20AC\\uD83D\\uDE00\""},
        {"\"\\uD83D\\uDE00\"", "\"\\uD83D\\uDE00\""}, // a surrogate pair is one code point
        {"\xEF\xBB\xBF[]", "[]"},                     // a byte-order mark is skipped
        {"[1,2 , 3]", "[1, 2, 3]"},
        {"{}", "{}"},
        {"{\"a\":{\"b\":[]},\"a\":1}", "{\n  \"a\": {\n    \"b\": []\n  },\n  \"a\": 1\n}"},
        {"[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]", nested(16)}, // as deep as the limit allows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.in));
        JsonValue root;
        std::string error;
        ASSERT_TRUE(parseJson(c.in, Limits, root, error)) << error;
        EXPECT_EQ(printJson(root), c.printed + "\n");
    }
}

TEST(parse_json, keeps_members_in_order_and_finds_the_first_of_a_name) {
    JsonValue root;
    std::string error;
    ASSERT_TRUE(parseJson(R"({"b": 1, "a": "x", "b": 2})", Limits, root, error)) << error;
    ASSERT_EQ(root.kind, JsonValue::Kind::Object);
    // `keys` holds a repeated name twice, in document order, so it must not be taken for a set.
    EXPECT_EQ(root.keys, (std::vector<std::string>{"b", "a", "b"}));
    ASSERT_NE(root.find("b"), nullptr);
    // The first "b" wins over the later one with value 2; a name that is not there gives a null
    // pointer, so callers have to test before reading.
    EXPECT_EQ(root.find("b")->integer, 1);
    EXPECT_EQ(root.find("a")->text, "x");
    EXPECT_EQ(root.find("c"), nullptr);
}

TEST(print_json, puts_short_number_arrays_on_a_line_and_long_ones_in_rows_of_16) {
    JsonValue root = JsonValue::object();
    JsonValue shortRow = JsonValue::array();
    // 16 numbers are the most that stay on one line; the 17 of the next array move to a block of
    // their own, with 116 alone in its second row.
    for (int i = 0; i < 16; ++i)
        shortRow.items.push_back(JsonValue::number(i));
    JsonValue longRow = JsonValue::array();
    for (int i = 0; i < 17; ++i)
        longRow.items.push_back(JsonValue::number(100 + i));
    // One string among the items is enough to lose the number layout: even two items then take a
    // line each.
    JsonValue mixed = JsonValue::array();
    mixed.items.push_back(JsonValue::number(1));
    mixed.items.push_back(JsonValue::string("a"));
    root.add("short", std::move(shortRow));
    root.add("long", std::move(longRow));
    root.add("mixed", std::move(mixed));
    root.add("empty", JsonValue::object());
    EXPECT_EQ(printJson(root),
              "{\n"
              "  \"short\": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15],\n"
              "  \"long\": [\n"
              "    100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, "
              "113, 114, 115,\n"
              "    116\n"
              "  ],\n"
              "  \"mixed\": [\n"
              "    1,\n"
              "    \"a\"\n"
              "  ],\n"
              "  \"empty\": {}\n"
              "}\n");
}

TEST(json_writer, writes_as_it_goes_what_print_json_writes) {
    JsonWriter w;
    w.beginObject();
    w.key("rows");
    // The writer is told the count up front, because whether the numbers stay on the opening line
    // is settled before the first of them is written. With 32 they go into two rows; endArray
    // closes this kind of array too.
    w.beginNumbers(32);
    for (int i = 0; i < 32; ++i)
        w.number(i);
    w.endArray();
    w.key("list");
    w.beginArray();
    w.beginObject();
    w.key("x");
    w.null();
    w.key("n");
    // A count of 0 gives [] with no line break, like an empty array from beginArray.
    w.beginNumbers(0);
    w.endArray();
    w.endObject();
    w.boolean(true);
    // Written as given and without quotes, so the spelling 1.5e3 survives.
    w.numberText("1.5e3");
    w.string("caf\xC3\xA9 \"q\"");
    w.endArray();
    w.key("none");
    w.beginArray();
    w.endArray();
    w.key("empty");
    w.beginObject();
    w.endObject();
    w.endObject();
    EXPECT_EQ(w.finish(), "{\n"
                          "  \"rows\": [\n"
                          "    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,\n"
                          "    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31\n"
                          "  ],\n"
                          "  \"list\": [\n"
                          "    {\n"
                          "      \"x\": null,\n"
                          "      \"n\": []\n"
                          "    },\n"
                          "    true,\n"
                          "    1.5e3,\n"
                          "    \"caf\\u00E9 \\\"q\\\"\"\n"
                          "  ],\n"
                          "  \"none\": [],\n"
                          "  \"empty\": {}\n"
                          "}\n");
    // The first call handed the text over, so only the closing newline is left for an empty
    // document.
    EXPECT_EQ(w.finish(), "\n"); // the writer starts over
}

TEST(quote_json, writes_ascii_only_and_cuts_long_texts) {
    struct Case {
        std::string_view utf8;
        std::size_t max;
        std::string_view quoted;
    };
    // SIZE_MAX means no cut. With max 3, "abcdef" loses its tail and gets three dots, while "abc"
    // just fits and gets none. The slash stays bare, but 0x7F is escaped although JSON would allow
    // it as it is.
    const Case cases[] = {
        {"plain", SIZE_MAX, "\"plain\""},
        {"a\"b\\c/", SIZE_MAX, "\"a\\\"b\\\\c/\""},
        {"\x01\x7F", SIZE_MAX, "\"\\u0001\\u007F\""},
        {"Caf\xC3\xA9", SIZE_MAX, "\"Caf\\u00E9\""},
        {"\xF0\x9F\x98\x80", SIZE_MAX, "\"\\uD83D\\uDE00\""},
        {"\xE9", SIZE_MAX, "\"\\u00E9\""}, // a stray byte is its Latin-1 character
        {"abcdef", 3, "\"abc...\""},
        {"abc", 3, "\"abc\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quoteJson(c.utf8, c.max), c.quoted) << c.utf8;
}

TEST(utf8, encodes_and_decodes_every_length) {
    // The values sit at the edges of the encoded lengths: U+07FF is the last of two bytes, U+0800
    // the first of three, U+10000 the first of four and U+10FFFF the last code point. Zero has to
    // become one real byte, not an empty text.
    for (const char32_t cp : {U'\0', U'A', U'\u00E9', U'\u07FF', U'\u0800', U'\u20AC', U'\uFFFD',
                              U'\U00010000', U'\U0010FFFF'}) {
        std::string text;
        appendUtf8(text, cp);
        std::size_t i = 0;
        EXPECT_EQ(nextCodePoint(text, i), cp);
        // The index must end just past the sequence, as a caller steps through a text with it.
        EXPECT_EQ(i, text.size());
    }
}

} // namespace
} // namespace appgen
