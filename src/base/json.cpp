/*
 * Turns JSON text into a tree of JsonValue and prints such a tree back as indented, ASCII-only
 * text. Parsing goes through parseJson to a recursive-descent Parser, whose methods share one read
 * position and stop at the first problem, which is then reported by line and column. Printing goes
 * through printValue, which walks the tree and drives a JsonWriter; the writer can also be called
 * directly, with begin and end calls properly nested and a key before each object member. The
 * writer keeps a stack of open containers, from which it works out separators and indentation.
 * Both directions share the UTF-8 helpers and the table of plain characters.
 */
#include "base/json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace appgen {

// Leaves text empty; printValue looks at integer first, so a number made here prints without a
// spelling.
JsonValue JsonValue::number(std::int64_t v) {
    JsonValue j;
    j.kind = Kind::Number;
    j.integer = v;
    return j;
}

JsonValue JsonValue::string(std::string utf8) {
    JsonValue j;
    j.kind = Kind::String;
    j.text = std::move(utf8);
    return j;
}

JsonValue JsonValue::array() {
    JsonValue j;
    j.kind = Kind::Array;
    return j;
}

JsonValue JsonValue::object() {
    JsonValue j;
    j.kind = Kind::Object;
    return j;
}

// Keys and items are parallel: the value at an index belongs to the key at the same index, so the
// two must grow together. A repeated key is not looked for and is stored a second time.
void JsonValue::add(std::string_view key, JsonValue value) {
    keys.emplace_back(key);
    items.push_back(std::move(value));
}

// A linear search, so the first of several equal keys wins. A value without keys, such as an array
// or a number, gives nullptr. The result points into items and lives no longer than this value.
const JsonValue* JsonValue::find(std::string_view key) const {
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return &items[i];
    return nullptr;
}

// The lead byte carries the length and the top bits, each following byte six more. U+20AC, for
// example, takes the three-byte branch and becomes E2 82 AC. Surrogates are not refused here;
// escape() joins or rejects them before calling.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string latin1ToUtf8(std::string_view bytes) {
    std::string utf8;
    // Each Latin-1 byte is its own code point, so E9 becomes C3 A9. The cast to unsigned matters:
    // where char is signed, E9 would be negative, widen to a huge code point and take the
    // four-byte branch.
    for (const char c : bytes)
        appendUtf8(utf8, static_cast<unsigned char>(c));
    return utf8;
}

// Decodes leniently for printing text that may not be well formed; i must be below s.size() and
// moves on by at least one, so a loop over it ends. A stray continuation byte, or a lead byte
// whose sequence runs past the end, is returned as its own value and only that byte is consumed.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (c >= 0x80 && c < 0xC0) n = 1;
    if (i + n > s.size()) n = 1;
    if (n == 1) {
        ++i;
        return c;
    }
    // The shift leaves just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four. E2 82 AC gives 2, then 0x82, then 0x20AC. The following bytes are not checked
    // to be continuation bytes.
    auto cp = static_cast<char32_t>(c & (0x7F >> n));
    for (std::size_t k = 1; k < n; ++k)
        cp = cp << 6 | (byte(i + k) & 0x3F);
    i += n;
    return cp;
}

namespace {

constexpr std::size_t NumbersPerRow = 16;
constexpr char HexDigits[] = "0123456789ABCDEF";

// The bytes a JSON string holds as they are: printable ASCII but the quote and the backslash.
constexpr auto PlainBytes = [] {
    std::array<bool, 256> plain{};
    for (unsigned c = 0x20; c < 0x7F; ++c)
        plain[c] = c != '"' && c != '\\';
    return plain;
}();

// The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
[[nodiscard]] bool isPlain(char c) {
    return PlainBytes[static_cast<unsigned char>(c)];
}

// Four digits from the highest down, zeros included: 0xE9 gives 00E9. Bits above the lowest
// sixteen are dropped, so larger code points must be split into surrogates first.
void appendHex4(std::string& out, char32_t v) {
    for (int shift = 12; shift >= 0; shift -= 4)
        out += HexDigits[(v >> shift) & 0xF];
}

std::string hexByte(unsigned char c) {
    return std::string("0x") + HexDigits[c >> 4] + HexDigits[c & 0xF];
}

// Writes a JSON string of ASCII only: controls, DEL and everything above it are escaped.
void appendQuoted(std::string& out, std::string_view utf8, std::size_t maxCodePoints) {
    out += '"';
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++count) {
        // Tested only while input remains, so text of exactly maxCodePoints characters is printed
        // whole and the dots appear only when something is left out.
        if (count == maxCodePoints) {
            out += "...";
            break;
        }
        // A run of printable ASCII that needs no escape goes in at once.
        std::size_t end = i;
        const std::size_t runEnd = i + std::min(utf8.size() - i, maxCodePoints - count);
        while (end < runEnd && isPlain(utf8[end]))
            ++end;
        if (end > i) {
            out.append(utf8.substr(i, end - i));
            // The loop's own ++count adds one after the continue, so the run adds one less: five
            // characters add four here and one there.
            count += end - i - 1;
            i = end;
            continue;
        }
        const char32_t cp = nextCodePoint(utf8, i);
        if (cp == '"' || cp == '\\') {
            out += '\\';
            // A plain quote or backslash arrives here because the table excludes both from runs.
            out += static_cast<char>(cp);
        } else if (cp >= 0x20 && cp < 0x7F) {
            // Single plain bytes were taken by the run above, so only an overlong sequence gets
            // here: C1 81 decodes to 0x41 and is written as A.
            out += static_cast<char>(cp);
        } else if (cp < 0x10000) {
            out += "\\u";
            appendHex4(out, cp);
        } else {
            out += "\\u";
            appendHex4(out, 0xD800 + ((cp - 0x10000) >> 10));
            out += "\\u";
            appendHex4(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    out += '"';
}

// Recurses once per level of nesting, so the depth of the tree is the depth of the stack used.
void printValue(JsonWriter& out, const JsonValue& v) {
    using Kind = JsonValue::Kind;
    switch (v.kind) {
    case Kind::Null:
        out.null();
        return;
    case Kind::Boolean:
        out.boolean(v.boolean);
        return;
    case Kind::Number:
        // A number without an integer, such as a fraction or one with an exponent, is printed from
        // its stored spelling, so no rounding comes in.
        if (v.integer)
            out.number(*v.integer);
        else
            out.numberText(v.text);
        return;
    case Kind::String:
        out.string(v.text);
        return;
    case Kind::Array: {
        // True for an empty array as well, which then opens as a number array of total 0 and
        // closes as [] on one line. The whole array is checked first because the layout depends on
        // the total, which the writer needs before the first element.
        const bool numbers = std::all_of(v.items.begin(), v.items.end(),
                                         [](const JsonValue& e) { return e.kind == Kind::Number; });
        if (numbers)
            out.beginNumbers(v.items.size());
        else
            out.beginArray();
        for (const JsonValue& e : v.items)
            printValue(out, e);
        out.endArray();
        return;
    }
    case Kind::Object:
        out.beginObject();
        for (std::size_t i = 0; i < v.items.size(); ++i) {
            out.key(v.keys[i]);
            printValue(out, v.items[i]);
        }
        out.endObject();
        return;
    }
}

// Holds a view of the text and a reference to the limits, so both must outlive it. Methods that
// read input return false on failure, and callers return at once, leaving m_pos at the place to
// report.
class Parser {
  public:
    Parser(std::string_view in, const JsonLimits& limits) : m_in(in), m_limits(limits) {}

    // On failure root may already hold the part read so far, so callers should use it only when
    // this returns true.
    bool parse(JsonValue& root, std::string& error) {
        if (m_in.substr(0, 3) == "\xEF\xBB\xBF") m_pos = 3; // a byte order mark some editors add
        if (!value(root, 0) || !atEndOfDocument()) {
            error = position() + ": " + m_problem;
            return false;
        }
        return true;
    }

  private:
    // Only whitespace may follow the root value; this also catches a root such as 01, where
    // number() stops after the zero.
    bool atEndOfDocument() {
        skipSpace();
        return m_pos == m_in.size() || fail("unexpected data after the end of the document");
    }

    bool fail(std::string problem) {
        m_problem = std::move(problem);
        return false;
    }

    // At the end of the input the missing text is the better explanation, so it replaces what was
    // expected. This lets callers test peek() alone and still report a cut-off document properly.
    bool failExpected(std::string_view what) {
        if (m_pos >= m_in.size()) return fail("unexpected end of input");
        return fail(std::string("expected ") + std::string(what));
    }

    // Reads m_in[m_pos] unchecked, so there must be a byte left; value() has made sure of that.
    // Bytes that would not show up well in a message are given in hexadecimal.
    bool failUnexpected() {
        const auto c = static_cast<unsigned char>(m_in[m_pos]);
        if (c > 0x20 && c < 0x7F)
            return fail(std::string("unexpected character '") + static_cast<char>(c) + "'");
        return fail("unexpected byte " + hexByte(c));
    }

    // "line L, column C" of the failure; a column counts characters, not bytes.
    [[nodiscard]] std::string position() const {
        const std::size_t at = std::min(m_pos, m_in.size());
        std::size_t line = 1;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < at; ++i) {
            if (m_in[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        std::size_t column = 1;
        // Continuation bytes have the form 10xxxxxx and are skipped, so a three-byte character
        // moves the column by one.
        for (std::size_t i = lineStart; i < at; ++i)
            if ((static_cast<unsigned char>(m_in[i]) & 0xC0) != 0x80) ++column;
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    [[nodiscard]] bool more() const { return m_pos < m_in.size(); }
    // The zero at the end matches no character of the grammar, so comparisons with it fail without
    // a separate bounds check. A real zero byte in the input looks the same; more() tells the two
    // apart.
    [[nodiscard]] char peek() const { return more() ? m_in[m_pos] : '\0'; }

    void skipSpace() {
        while (more() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++m_pos;
    }

    // Chooses the reader from the first character, which that reader then consumes itself. The
    // depth is the number of containers already open, 0 for the root.
    bool value(JsonValue& out, int depth) {
        skipSpace();
        if (!more()) return failExpected("a value");
        // Containers count as values too: [1,2] uses three.
        if (++m_values > m_limits.maxValues)
            return fail("more than " + std::to_string(m_limits.maxValues) + " values");
        const char c = peek();
        if (c == '{' || c == '[') {
            // Bounds the recursion through object() and array(), so nested input cannot exhaust
            // the stack beyond what the limit allows. With maxDepth 1, [1] passes and [[1]] fails
            // at its second bracket.
            if (depth >= m_limits.maxDepth)
                return fail("nesting deeper than " + std::to_string(m_limits.maxDepth) + " levels");
            return c == '{' ? object(out, depth + 1) : array(out, depth + 1);
        }
        if (c == '"') {
            out.kind = JsonValue::Kind::String;
            return string(out.text);
        }
        if (c == '-' || (c >= '0' && c <= '9')) return number(out);
        if (c == 't' || c == 'f' || c == 'n') return literal(out);
        return failUnexpected();
    }

    // Called with m_pos on the opening brace. Keys and values are appended in turn, so the two
    // lists have equal length once this succeeds; after a failure there may be one key more.
    bool object(JsonValue& out, int depth) {
        out.kind = JsonValue::Kind::Object;
        ++m_pos;
        skipSpace();
        if (peek() == '}') {
            ++m_pos;
            return true;
        }
        for (;;) {
            skipSpace();
            // Also refuses a trailing comma: after {"a":1, the loop expects another quoted name
            // and finds the brace.
            if (peek() != '"') return failExpected("a field name in quotes");
            if (!string(out.keys.emplace_back())) return false;
            skipSpace();
            if (peek() != ':') return failExpected("':' after a field name");
            ++m_pos;
            // The new element is filled in place. Its reference stays good during the recursion
            // because nested values go into the element's own lists, not into this one.
            if (!value(out.items.emplace_back(), depth)) return false;
            skipSpace();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (peek() == '}') {
                ++m_pos;
                return true;
            }
            return failExpected("',' or '}'");
        }
    }

    // Works as object() does, without keys. In [1,] the comma leads back to value(), which reports
    // the bracket as an unexpected character.
    bool array(JsonValue& out, int depth) {
        out.kind = JsonValue::Kind::Array;
        ++m_pos;
        skipSpace();
        if (peek() == ']') {
            ++m_pos;
            return true;
        }
        for (;;) {
            if (!value(out.items.emplace_back(), depth)) return false;
            skipSpace();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (peek() == ']') {
                ++m_pos;
                return true;
            }
            return failExpected("',' or ']'");
        }
    }

    bool literal(JsonValue& out) {
        for (const std::string_view word : {"true", "false", "null"}) {
            // Compares only the word's own length; letters that follow, as in nullx, are left for
            // the caller, which finds no separator or end there and fails.
            if (m_in.substr(m_pos, word.size()) == word) {
                m_pos += word.size();
                out.kind = word == "null" ? JsonValue::Kind::Null : JsonValue::Kind::Boolean;
                out.boolean = word == "true";
                return true;
            }
        }
        return fail("expected true, false or null");
    }

    bool digits() {
        if (!more() || peek() < '0' || peek() > '9') return failExpected("a digit");
        while (more() && peek() >= '0' && peek() <= '9')
            ++m_pos;
        return true;
    }

    // Follows the JSON grammar strictly: a zero ends the whole part, and a point or an exponent
    // needs at least one digit after it. The spelling is stored for every number, the integer only
    // for those written without a fraction or exponent, so 1e3 has none.
    bool number(JsonValue& out) {
        const std::size_t start = m_pos;
        if (peek() == '-') ++m_pos;
        if (peek() == '0') {
            ++m_pos;
        } else if (!digits()) {
            return false;
        }
        bool integral = true;
        if (peek() == '.') {
            ++m_pos;
            if (!digits()) return false;
            integral = false;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++m_pos;
            if (peek() == '+' || peek() == '-') ++m_pos;
            if (!digits()) return false;
            integral = false;
        }
        const std::string_view spelling = m_in.substr(start, m_pos - start);
        out.kind = JsonValue::Kind::Number;
        out.text = spelling.size() > 24 ? std::string(spelling.substr(0, 24)) + "..."
                                        : std::string(spelling);
        // Eighteen digits always fit; longer integers are out of every range anyway.
        const std::size_t digitCount = spelling.size() - (spelling[0] == '-' ? 1 : 0);
        if (integral && digitCount <= 18) {
            std::int64_t v = 0;
            std::from_chars(spelling.data(), spelling.data() + spelling.size(), v);
            out.integer = v;
        }
        return true;
    }

    bool hex4(char32_t& out) {
        out = 0;
        // m_pos advances only past a good digit, so a failure points at the first bad character.
        for (int k = 0; k < 4; ++k, ++m_pos) {
            const char c = peek();
            unsigned d;
            if (c >= '0' && c <= '9')
                d = unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                d = unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                d = unsigned(c - 'A' + 10);
            else
                return failExpected("four hexadecimal digits after \\u");
            out = out << 4 | d;
        }
        return true;
    }

    bool escape(std::string& out) {
        const std::size_t start = m_pos;
        ++m_pos; // the backslash
        const char e = peek();
        // The two lists match by position: n is at index 5 in the first and the newline at index 5
        // in the second. A new escape must go into both at the same place.
        const std::string_view simple = "\"\\/bfnrt";
        const std::string_view meaning = "\"\\/\b\f\n\r\t";
        if (const auto k = simple.find(e); more() && k != std::string_view::npos) {
            out += meaning[k];
            ++m_pos;
            return true;
        }
        if (e != 'u') return more() ? fail("invalid escape") : failExpected("an escape");
        ++m_pos;
        char32_t cp;
        if (!hex4(cp)) return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            char32_t low = 0;
            bool paired = m_in.substr(m_pos, 2) == "\\u";
            if (paired) {
                m_pos += 2;
                // hex4 may have set its own message and moved m_pos; both are overwritten below,
                // so every bad pair is reported alike, at the backslash of its first half.
                paired = hex4(low) && low >= 0xDC00 && low <= 0xDFFF;
            }
            if (!paired) {
                m_pos = start;
                return fail("unpaired surrogate in \\u escape");
            }
            // Reverses the split made when printing: D83D and DE00 give 0x10000 + 0xF400 + 0x200,
            // which is U+1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            m_pos = start;
            return fail("unpaired surrogate in \\u escape");
        }
        appendUtf8(out, cp);
        return true;
    }

    // Length of the well-formed UTF-8 sequence at m_pos, 0 when it is not one.
    [[nodiscard]] std::size_t utf8Sequence() const {
        // Past the end this gives 0, which is outside every range tested below, so a sequence cut
        // off by the end of the input is refused without a length check.
        const auto at = [&](std::size_t k) {
            return m_pos + k < m_in.size() ? static_cast<unsigned char>(m_in[m_pos + k]) : 0u;
        };
        const unsigned c = at(0);
        std::size_t n = 0;
        unsigned low = 0x80, high = 0xBF; // the range of the second byte
        if (c >= 0xC2 && c <= 0xDF)
            n = 2;
        else if (c >= 0xE0 && c <= 0xEF)
            n = 3;
        else if (c >= 0xF0 && c <= 0xF4)
            n = 4;
        else
            return 0;
        // E0 followed by less than A0 would spell a code point below 0x800, which has a shorter
        // form; F0 followed by less than 90 is the same case below 0x10000. C0 and C1 are missing
        // from the lead bytes above for that reason too.
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F; // no encoded surrogates
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F; // nothing above U+10FFFF
        if (at(1) < low || at(1) > high) return 0;
        for (std::size_t k = 2; k < n; ++k)
            if (at(k) < 0x80 || at(k) > 0xBF) return 0;
        return n;
    }

    // Reads a field name or a string value, with m_pos on the opening quote. Each turn of the loop
    // takes one escape, one multi-byte character or one run of ASCII, then checks the size.
    bool string(std::string& out) {
        ++m_pos; // the opening quote
        for (;;) {
            if (!more()) return fail("unterminated string");
            const auto c = static_cast<unsigned char>(peek());
            if (c == '"') {
                ++m_pos;
                return true;
            }
            if (c == '\\') {
                if (!escape(out)) return false;
            } else if (c < 0x20) {
                return fail("control character in a string (write it as \\u00" +
                            hexByte(c).substr(2) + ")");
            } else if (c < 0x80) {
                // The run of plain characters, up to one byte past the limit.
                const std::size_t room = m_limits.maxStringBytes + 1 - out.size();
                std::size_t end = m_pos + 1;
                const std::size_t runEnd = m_pos + std::min(m_in.size() - m_pos, room);
                // DEL is allowed unescaped in JSON input; isPlain leaves it out because the writer
                // escapes it. The first byte of the run was tested above, so the scan starts after
                // it.
                while (end < runEnd && (isPlain(m_in[end]) || m_in[end] == 0x7F))
                    ++end;
                out.append(m_in.substr(m_pos, end - m_pos));
                m_pos = end;
            } else {
                const std::size_t n = utf8Sequence();
                if (n == 0) return fail("invalid UTF-8");
                out.append(m_in.substr(m_pos, n));
                m_pos += n;
            }
            if (out.size() > m_limits.maxStringBytes)
                return fail("string longer than " + std::to_string(m_limits.maxStringBytes) +
                            " bytes");
        }
    }

    std::string_view m_in;
    const JsonLimits& m_limits;
    std::size_t m_pos = 0;
    // Counts over the whole document, not per container, so maxValues limits the total size of the
    // tree.
    std::size_t m_values = 0;
    std::string m_problem;
};

} // namespace

std::string quoteJson(std::string_view utf8, std::size_t maxCodePoints) {
    std::string out;
    appendQuoted(out, utf8, maxCodePoints);
    return out;
}

// The result ends with a newline, added by finish().
std::string printJson(const JsonValue& value) {
    JsonWriter out;
    printValue(out, value);
    return out.finish();
}

void JsonWriter::indent(std::size_t levels) {
    m_out.append(2 * levels, ' ');
}

// What goes before a value: nothing after a key; in an array the separator and the indent.
void JsonWriter::beforeValue() {
    // A root value needs nothing, and for an object member key() has already written the separator
    // and counted the member, so counting here would do it twice.
    if (m_open.empty() || m_open.back().level == Level::Object) return;
    Open& open = m_open.back();
    const std::size_t i = open.count++;
    // Indentation is two spaces for each open container, this one included, so elements sit one
    // step deeper than the closing bracket.
    if (open.level == Level::Array) {
        m_out += i == 0 ? "\n" : ",\n";
        indent(m_open.size());
    } else if (open.total <= NumbersPerRow) {
        if (i > 0) m_out += ", ";
    } else if (i % NumbersPerRow == 0) {
        // Long arrays of numbers go in rows, so a changed number changes one short line.
        m_out += i == 0 ? "\n" : ",\n";
        indent(m_open.size());
    } else {
        m_out += ", ";
    }
}

void JsonWriter::beginObject() {
    beforeValue();
    m_out += '{';
    m_open.push_back({Level::Object, 0, 0});
}

// An object must be the innermost open container; the stack is read without a check. Exactly one
// value should follow, since only the next key writes a comma.
void JsonWriter::key(std::string_view name) {
    m_out += m_open.back().count++ == 0 ? "\n" : ",\n";
    indent(m_open.size());
    appendQuoted(m_out, name, SIZE_MAX);
    m_out += ": ";
}

void JsonWriter::endObject() {
    const bool empty = m_open.back().count == 0;
    m_open.pop_back();
    // An empty object stays {} on one line. The entry was popped first so that the brace lines up
    // with the line that opened the object.
    if (!empty) {
        m_out += '\n';
        indent(m_open.size());
    }
    m_out += '}';
}

void JsonWriter::beginArray() {
    beforeValue();
    m_out += '[';
    m_open.push_back({Level::Array, 0, 0});
}

// The count must equal the number of values that follow, because it fixes the layout at once: up
// to 16 stay on the bracket's line, while 20 make a row of 16 and a row of 4.
void JsonWriter::beginNumbers(std::size_t count) {
    beforeValue();
    m_out += '[';
    m_open.push_back({Level::Numbers, 0, count});
}

void JsonWriter::endArray() {
    const Open open = m_open.back();
    m_open.pop_back();
    // Mirrors the choice in beforeValue: the bracket gets its own line only if the elements were
    // broken over lines.
    if (open.count > 0 && (open.level == Level::Array || open.total > NumbersPerRow)) {
        m_out += '\n';
        indent(m_open.size());
    }
    m_out += ']';
}

void JsonWriter::number(std::int64_t v) {
    beforeValue();
    // The longest value, the lowest 64-bit integer, takes 20 characters with its sign, so to_chars
    // cannot run out of room.
    char digits[24];
    m_out.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
}

// The spelling goes in as it is, without quoting or checking, so it must already be a JSON number.
void JsonWriter::numberText(std::string_view spelling) {
    beforeValue();
    m_out += spelling;
}

void JsonWriter::string(std::string_view utf8) {
    beforeValue();
    appendQuoted(m_out, utf8, SIZE_MAX);
}

void JsonWriter::null() {
    beforeValue();
    m_out += "null";
}

void JsonWriter::boolean(bool v) {
    beforeValue();
    m_out += v ? "true" : "false";
}

// Closes no open containers, so each begin needs its end before this. The text is moved out and
// the stack cleared, which leaves the writer ready for another document.
std::string JsonWriter::finish() {
    m_out += '\n';
    m_open.clear();
    return std::exchange(m_out, {});
}

bool parseJson(std::string_view text, const JsonLimits& limits, JsonValue& root,
               std::string& error) {
    // Checked before any parsing, so an oversized text costs nothing and its message carries no
    // line or column.
    if (text.size() > limits.maxBytes) {
        error = "larger than " + std::to_string(limits.maxBytes) + " bytes";
        return false;
    }
    return Parser(text, limits).parse(root, error);
}

} // namespace appgen
