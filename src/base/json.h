// A small JSON reader and writer: a document tree, a strict parser with limits that keep
// hostile input cheap, and a stable pretty-printer whose output is ASCII only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace appgen {

struct JsonValue {
    enum class Kind : std::uint8_t { Null, Boolean, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::optional<std::int64_t> integer; // a Number that is an integer of at most 18 digits
    std::string text;                    // a String's text (UTF-8), a Number's spelling
    std::vector<JsonValue> items;        // an Array's elements, an Object's member values
    std::vector<std::string> keys;       // an Object's member names, one per item

    [[nodiscard]] static JsonValue number(std::int64_t v);
    [[nodiscard]] static JsonValue string(std::string utf8);
    [[nodiscard]] static JsonValue array();
    [[nodiscard]] static JsonValue object();
    // Appends a member to an object; members keep the order they are added in.
    void add(std::string_view key, JsonValue value);
    // The first member of that name, or nullptr.
    [[nodiscard]] const JsonValue* find(std::string_view key) const;
};

struct JsonLimits {
    std::size_t maxBytes;       // of the whole document
    int maxDepth;               // of nested arrays and objects
    std::size_t maxValues;      // in the whole document
    std::size_t maxStringBytes; // of one string once decoded
};

// Strict RFC 8259 JSON, plus a leading UTF-8 byte-order mark, which is skipped. Strings must
// be well-formed UTF-8 (no over-long forms, no encoded surrogates, nothing above U+10FFFF)
// and \u escapes of surrogates must come in pairs. On failure `error` is one line: the line
// and column (counted in characters) of the fault, then what is wrong.
[[nodiscard]] bool parseJson(std::string_view text, const JsonLimits& limits, JsonValue& root,
                             std::string& error);

// Pretty-printed with a two-space indent and a final newline. Arrays of numbers stay on one
// line up to 16 numbers and go in rows of 16 beyond, so a changed number changes one line.
[[nodiscard]] std::string printJson(const JsonValue& value);

// Writes the text printJson gives as it goes, without a tree: for large documents made from
// other data. Each value of an object follows its key(); an array of numbers is announced
// with its length, since that decides between one line and rows.
class JsonWriter {
  public:
    void beginObject();
    void key(std::string_view name);
    void endObject();
    void beginArray();
    void beginNumbers(std::size_t count);
    void endArray();
    void number(std::int64_t v);
    void numberText(std::string_view spelling);
    void string(std::string_view utf8);
    void null();
    void boolean(bool v);
    // The document with its final newline; the writer is empty afterwards.
    [[nodiscard]] std::string finish();

  private:
    enum class Level : std::uint8_t { Object, Array, Numbers };
    struct Open {
        Level level;
        std::size_t count; // members or elements so far
        std::size_t total; // of an array of numbers
    };
    void beforeValue();
    void indent(std::size_t levels);
    std::vector<Open> m_open;
    std::string m_out;
};

// A JSON string literal of ASCII only: controls, DEL and everything above are \u escapes.
// With `maxCodePoints`, a longer text is cut and ends in "..." inside the quotes.
[[nodiscard]] std::string quoteJson(std::string_view utf8, std::size_t maxCodePoints = SIZE_MAX);

void appendUtf8(std::string& out, char32_t codePoint);
// Single-byte text as UTF-8: every byte is its Latin-1 character.
[[nodiscard]] std::string latin1ToUtf8(std::string_view bytes);
// Decodes the code point at `i` of UTF-8 text and steps past it; a byte that starts no
// complete sequence counts as its Latin-1 character.
char32_t nextCodePoint(std::string_view utf8, std::size_t& i);

} // namespace appgen
