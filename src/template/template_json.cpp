#include "template/template_json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "template/template_fields.h"

namespace appgen {

namespace {

// Limits that keep hostile input cheap. A dump holds at most about 11300 values, nests 7 deep
// and its longest string is a 32-character text.
constexpr int MaxDepth = 16;
constexpr std::size_t MaxValues = 65536;
constexpr std::size_t MaxStringBytes = 256;
constexpr std::size_t NumbersPerRow = 16;

// ---- The document tree

struct JsonValue {
    enum class Kind : std::uint8_t { Null, Boolean, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::optional<std::int64_t> integer; // a Number that is an integer of at most 18 digits
    std::string text;                    // a String's text (UTF-8), a Number's spelling
    std::vector<JsonValue> items;        // an Array's elements, an Object's member values
    std::vector<std::string> keys;       // an Object's member names, one per item
};

JsonValue jsonNumber(std::int64_t v) {
    JsonValue j;
    j.kind = JsonValue::Kind::Number;
    j.integer = v;
    return j;
}

JsonValue jsonString(std::string s) {
    JsonValue j;
    j.kind = JsonValue::Kind::String;
    j.text = std::move(s);
    return j;
}

JsonValue jsonArray() {
    JsonValue j;
    j.kind = JsonValue::Kind::Array;
    return j;
}

JsonValue jsonObject() {
    JsonValue j;
    j.kind = JsonValue::Kind::Object;
    return j;
}

void addMember(JsonValue& object, std::string_view key, JsonValue value) {
    object.keys.emplace_back(key);
    object.items.push_back(std::move(value));
}

// ---- Characters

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

// Decodes the code point at `i` of a string that the reader has validated (or the dump has
// built) and steps past it; a stray byte counts as its Latin-1 character.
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
    auto cp = static_cast<char32_t>(c & (0x7F >> n));
    for (std::size_t k = 1; k < n; ++k)
        cp = cp << 6 | (byte(i + k) & 0x3F);
    i += n;
    return cp;
}

constexpr char HexDigits[] = "0123456789ABCDEF";

void appendHex4(std::string& out, char32_t v) {
    for (int shift = 12; shift >= 0; shift -= 4)
        out += HexDigits[(v >> shift) & 0xF];
}

std::string hexByte(unsigned char c) {
    return std::string("0x") + HexDigits[c >> 4] + HexDigits[c & 0xF];
}

// Writes a JSON string of ASCII only: controls, DEL and everything above it are escaped.
void appendQuoted(std::string& out, std::string_view utf8, std::size_t maxCodePoints = SIZE_MAX) {
    out += '"';
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++count) {
        if (count == maxCodePoints) {
            out += "...";
            break;
        }
        const char32_t cp = nextCodePoint(utf8, i);
        if (cp == '"' || cp == '\\') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp >= 0x20 && cp < 0x7F) {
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

// A string from the input, quoted and cut for an error message.
std::string quoted(std::string_view utf8) {
    std::string out;
    appendQuoted(out, utf8, 40);
    return out;
}

// ---- Writer

void appendIndent(std::string& out, std::size_t indent) {
    out.append(indent, ' ');
}

void printValue(std::string& out, const JsonValue& v, std::size_t indent) {
    using Kind = JsonValue::Kind;
    switch (v.kind) {
    case Kind::Null:
        out += "null";
        return;
    case Kind::Boolean:
        out += v.boolean ? "true" : "false";
        return;
    case Kind::Number:
        out += v.integer ? std::to_string(*v.integer) : v.text;
        return;
    case Kind::String:
        appendQuoted(out, v.text);
        return;
    case Kind::Array: {
        if (v.items.empty()) {
            out += "[]";
            return;
        }
        const bool numbers = std::all_of(v.items.begin(), v.items.end(),
                                         [](const JsonValue& e) { return e.kind == Kind::Number; });
        if (numbers && v.items.size() <= NumbersPerRow) {
            out += '[';
            for (std::size_t i = 0; i < v.items.size(); ++i) {
                if (i > 0) out += ", ";
                printValue(out, v.items[i], indent);
            }
            out += ']';
            return;
        }
        // Long byte arrays go in rows of 16, so a changed byte changes one short line.
        out += "[\n";
        for (std::size_t i = 0; i < v.items.size(); ++i) {
            const bool rowStart = !numbers || i % NumbersPerRow == 0;
            const bool rowEnd =
                !numbers || i % NumbersPerRow == NumbersPerRow - 1 || i + 1 == v.items.size();
            if (rowStart) appendIndent(out, indent + 2);
            printValue(out, v.items[i], indent + 2);
            if (i + 1 < v.items.size()) out += rowEnd ? "," : ", ";
            if (rowEnd) out += '\n';
        }
        appendIndent(out, indent);
        out += ']';
        return;
    }
    case Kind::Object: {
        if (v.items.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        for (std::size_t i = 0; i < v.items.size(); ++i) {
            appendIndent(out, indent + 2);
            appendQuoted(out, v.keys[i]);
            out += ": ";
            printValue(out, v.items[i], indent + 2);
            if (i + 1 < v.items.size()) out += ',';
            out += '\n';
        }
        appendIndent(out, indent);
        out += '}';
        return;
    }
    }
}

// ---- Reader

class Parser {
  public:
    explicit Parser(std::string_view in) : m_in(in) {}

    bool parse(JsonValue& root, std::string& error) {
        if (m_in.substr(0, 3) == "\xEF\xBB\xBF") m_pos = 3; // a byte order mark some editors add
        if (!value(root, 0) || !atEndOfDocument()) {
            error = position() + ": " + m_problem;
            return false;
        }
        return true;
    }

  private:
    bool atEndOfDocument() {
        skipSpace();
        return m_pos == m_in.size() || fail("unexpected data after the end of the document");
    }

    bool fail(std::string problem) {
        m_problem = std::move(problem);
        return false;
    }

    bool failExpected(std::string_view what) {
        if (m_pos >= m_in.size()) return fail("unexpected end of input");
        return fail(std::string("expected ") + std::string(what));
    }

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
        for (std::size_t i = lineStart; i < at; ++i)
            if ((static_cast<unsigned char>(m_in[i]) & 0xC0) != 0x80) ++column;
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    [[nodiscard]] bool more() const { return m_pos < m_in.size(); }
    [[nodiscard]] char peek() const { return more() ? m_in[m_pos] : '\0'; }

    void skipSpace() {
        while (more() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++m_pos;
    }

    bool value(JsonValue& out, int depth) {
        skipSpace();
        if (!more()) return failExpected("a value");
        if (++m_values > MaxValues)
            return fail("more than " + std::to_string(MaxValues) + " values");
        const char c = peek();
        if (c == '{' || c == '[') {
            if (depth >= MaxDepth)
                return fail("nesting deeper than " + std::to_string(MaxDepth) + " levels");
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
            if (peek() != '"') return failExpected("a field name in quotes");
            std::string key;
            if (!string(key)) return false;
            skipSpace();
            if (peek() != ':') return failExpected("':' after a field name");
            ++m_pos;
            JsonValue member;
            if (!value(member, depth)) return false;
            out.keys.push_back(std::move(key));
            out.items.push_back(std::move(member));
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

    bool array(JsonValue& out, int depth) {
        out.kind = JsonValue::Kind::Array;
        ++m_pos;
        skipSpace();
        if (peek() == ']') {
            ++m_pos;
            return true;
        }
        for (;;) {
            JsonValue element;
            if (!value(element, depth)) return false;
            out.items.push_back(std::move(element));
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
                paired = hex4(low) && low >= 0xDC00 && low <= 0xDFFF;
            }
            if (!paired) {
                m_pos = start;
                return fail("unpaired surrogate in \\u escape");
            }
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
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F; // no encoded surrogates
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F; // nothing above U+10FFFF
        if (at(1) < low || at(1) > high) return 0;
        for (std::size_t k = 2; k < n; ++k)
            if (at(k) < 0x80 || at(k) > 0xBF) return 0;
        return n;
    }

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
                out += static_cast<char>(c);
                ++m_pos;
            } else {
                const std::size_t n = utf8Sequence();
                if (n == 0) return fail("invalid UTF-8");
                out.append(m_in.substr(m_pos, n));
                m_pos += n;
            }
            if (out.size() > MaxStringBytes)
                return fail("string longer than " + std::to_string(MaxStringBytes) + " bytes");
        }
    }

    std::string_view m_in;
    std::size_t m_pos = 0;
    std::size_t m_values = 0;
    std::string m_problem;
};

// ---- Field kinds

template <class T>
inline constexpr bool IsText = false;
template <std::size_t N>
inline constexpr bool IsText<Text<N>> = true;

template <class T>
inline constexpr bool IsPerLine = false;
template <class T, std::size_t N>
inline constexpr bool IsPerLine<PerLine<T, N>> = true;

template <class T>
inline constexpr bool IsReserved = false;
template <class B, std::size_t N>
inline constexpr bool IsReserved<ReservedBytes<B, N>> = true;

template <class T>
inline constexpr bool IsByteArray = false;
template <std::size_t N>
inline constexpr bool IsByteArray<std::uint8_t[N]> = true;
template <std::size_t N>
inline constexpr bool IsByteArray<std::array<std::uint8_t, N>> = true;

// The key of a record's per-line objects (Field, a PerLine, only defers the check to records
// that have per-line fields).
template <class R, class Field>
constexpr std::string_view rowsKey() {
    if constexpr (std::is_same_v<R, FormRecord>)
        return "lines";
    else if constexpr (std::is_same_v<R, LookupRecord>)
        return "fields";
    else
        static_assert(sizeof(Field) == 0, "a record with per-line fields needs a key for them");
}

// ---- Barcode bits

constexpr std::array<std::uint8_t, 24> namedBarcodeBits() {
    std::array<std::uint8_t, 24> mask{};
    for (const auto& f : BarcodeFields)
        mask[f.byte] = static_cast<std::uint8_t>(mask[f.byte] | ((1u << f.width) - 1u) << f.shift);
    return mask;
}
constexpr auto NamedBarcodeBits = namedBarcodeBits();

// Each bit belongs to at most one named field, so the fields and the reserved bits together
// are the bytes, whatever values they hold.
constexpr bool barcodeFieldsAreDisjoint() {
    std::array<unsigned, 24> seen{};
    for (const auto& f : BarcodeFields) {
        if (f.byte >= 24 || f.width == 0 || f.shift + f.width > 8) return false;
        const unsigned bits = ((1u << f.width) - 1u) << f.shift;
        if (seen[f.byte] & bits) return false;
        seen[f.byte] |= bits;
    }
    return true;
}
static_assert(barcodeFieldsAreDisjoint());

// The tables by MessageTableInfos and the wireless tail cover the message block exactly.
constexpr bool messageTablesCoverTheirBlock() {
    std::size_t bytes = sizeof(WirelessTexts::reserved);
    for (const auto& info : MessageTableInfos)
        bytes += std::size_t{info.entries} * info.capacity;
    return bytes == sizeof(MessageTables);
}
static_assert(messageTablesCoverTheirBlock());

// ---- Dump

template <class B, std::size_t E>
JsonValue dumpBytes(std::span<B, E> bytes) {
    JsonValue a = jsonArray();
    a.items.reserve(bytes.size());
    for (const B b : bytes)
        a.items.push_back(jsonNumber(static_cast<std::uint8_t>(b)));
    return a;
}

template <class B, std::size_t E>
JsonValue dumpReserved(std::span<B, E> bytes) {
    if (std::all_of(bytes.begin(), bytes.end(), [](B b) { return b == 0; })) return jsonArray();
    return dumpBytes(bytes);
}

JsonValue dumpText(std::span<const char> field) {
    const std::size_t length = textLength(field);
    const bool clean =
        length < field.size() && std::all_of(field.begin() + static_cast<std::ptrdiff_t>(length),
                                             field.end(), [](char c) { return c == '\0'; });
    if (!clean) {
        JsonValue o = jsonObject();
        addMember(o, "bytes", dumpBytes(field));
        return o;
    }
    std::string utf8;
    for (const char c : field.first(length))
        appendUtf8(utf8, static_cast<unsigned char>(c));
    return jsonString(std::move(utf8));
}

std::string dottedAddress(const Ipv4Address& a) {
    std::string s;
    for (const std::uint8_t octet : a.octets()) {
        if (!s.empty()) s += '.';
        s += std::to_string(octet);
    }
    return s;
}

JsonValue dumpBarcode(const BarcodeSettings& s) {
    JsonValue o = jsonObject();
    for (const auto& f : BarcodeFields)
        addMember(o, f.name, jsonNumber(s.field(f)));
    std::array<std::uint8_t, 24> reserved{};
    for (std::size_t i = 0; i < reserved.size(); ++i)
        reserved[i] = static_cast<std::uint8_t>(s.bytes[i] & ~NamedBarcodeBits[i]);
    addMember(o, "reserved", dumpReserved(std::span<const std::uint8_t>(reserved)));
    return o;
}

JsonValue dumpMessages(const MessageTables& tables) {
    JsonValue o = jsonObject();
    for (std::size_t t = 0; t < MessageTableCount; ++t) {
        const auto id = static_cast<MessageTableId>(t);
        JsonValue entries = jsonArray();
        for (std::size_t e = 0; e < tableInfo(id).entries; ++e)
            entries.items.push_back(dumpText(messageEntry(tables, id, e)));
        addMember(o, tableInfo(id).name, std::move(entries));
    }
    addMember(o, "wirelessReserved",
              dumpReserved(std::span<const std::uint8_t>(tables.wireless.reserved)));
    return o;
}

template <class T>
JsonValue dumpValue(const T& v);

template <class R>
JsonValue dumpRecord(const R& r) {
    JsonValue o = jsonObject();
    bool rowsDone = false;
    forEachField(r, [&](std::string_view name, auto&& f) {
        using F = std::remove_cvref_t<decltype(f)>;
        if constexpr (IsPerLine<F>) {
            if (rowsDone) return;
            rowsDone = true;
            JsonValue rows = jsonArray();
            for (std::size_t i = 0; i < F::Count; ++i) {
                JsonValue row = jsonObject();
                forEachField(r, [&](std::string_view lineField, auto&& g) {
                    if constexpr (IsPerLine<std::remove_cvref_t<decltype(g)>>)
                        addMember(row, lineField, dumpValue(g.items[i]));
                });
                rows.items.push_back(std::move(row));
            }
            addMember(o, rowsKey<R, F>(), std::move(rows));
        } else {
            addMember(o, name, dumpValue(f));
        }
    });
    return o;
}

template <class T>
JsonValue dumpValue(const T& v) {
    if constexpr (std::is_same_v<T, std::uint8_t>) {
        return jsonNumber(v);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == 1);
        return jsonNumber(static_cast<std::uint8_t>(v));
    } else if constexpr (std::is_same_v<T, LeU16>) {
        return jsonNumber(v.get());
    } else if constexpr (std::is_same_v<T, Ipv4Address>) {
        return jsonString(dottedAddress(v));
    } else if constexpr (IsText<T>) {
        return dumpText(v.span());
    } else if constexpr (IsReserved<T>) {
        return dumpReserved(std::span(v.bytes));
    } else if constexpr (std::is_same_v<T, BarcodeSettings>) {
        return dumpBarcode(v);
    } else if constexpr (std::is_same_v<T, MessageTables>) {
        return dumpMessages(v);
    } else if constexpr (HasFieldList<const T>) {
        return dumpRecord(v);
    } else if constexpr (IsByteArray<T>) {
        return dumpBytes(std::span(v));
    } else if constexpr (std::is_array_v<T>) {
        JsonValue a = jsonArray();
        for (const auto& element : v)
            a.items.push_back(dumpValue(element));
        return a;
    } else {
        static_assert(sizeof(T) == 0, "a field type the JSON form does not know");
    }
}

// ---- Build

class Builder {
  public:
    [[nodiscard]] bool failed() const { return !m_error.empty(); }
    [[nodiscard]] const std::string& error() const { return m_error; }

    bool fail(std::string_view problem) {
        if (!failed())
            m_error = m_path.empty() ? std::string(problem) : m_path + ": " + std::string(problem);
        return false;
    }

    // Appends a path segment for as long as the scope lives.
    class Scope {
      public:
        Scope(std::string& path, std::size_t length) : m_path(path), m_length(length) {}
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() { m_path.resize(m_length); }

      private:
        std::string& m_path;
        std::size_t m_length;
    };
    [[nodiscard]] Scope field(std::string_view name) {
        const std::size_t length = m_path.size();
        if (!m_path.empty()) m_path += '.';
        m_path += name;
        return {m_path, length};
    }
    [[nodiscard]] Scope index(std::size_t i) {
        const std::size_t length = m_path.size();
        m_path += '[' + std::to_string(i) + ']';
        return {m_path, length};
    }

  private:
    std::string m_path;
    std::string m_error;
};

bool readInteger(Builder& b, const JsonValue& j, std::int64_t max, std::int64_t& out) {
    if (j.kind != JsonValue::Kind::Number) return b.fail("expected a number");
    if (!j.integer || *j.integer < 0 || *j.integer > max)
        return b.fail(j.text + (max == 0xFF ? " is not a byte"
                                            : " is out of range 0-" + std::to_string(max)));
    out = *j.integer;
    return true;
}

bool readByte(Builder& b, const JsonValue& j, std::uint8_t& out) {
    std::int64_t v;
    if (!readInteger(b, j, 0xFF, v)) return false;
    out = static_cast<std::uint8_t>(v);
    return true;
}

bool expectArray(Builder& b, const JsonValue& j, std::size_t count) {
    if (j.kind != JsonValue::Kind::Array) return b.fail("expected an array");
    if (j.items.size() != count)
        return b.fail("expected " + std::to_string(count) + (count == 1 ? " entry" : " entries"));
    return true;
}

template <class B, std::size_t E>
bool readBytes(Builder& b, const JsonValue& j, std::span<B, E> out) {
    if (!expectArray(b, j, out.size())) return false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto scope = b.index(i);
        std::uint8_t v;
        if (!readByte(b, j.items[i], v)) return false;
        out[i] = static_cast<B>(v);
    }
    return true;
}

template <class B, std::size_t E>
bool readReserved(Builder& b, const JsonValue& j, std::span<B, E> out) {
    if (j.kind == JsonValue::Kind::Array && j.items.empty()) {
        std::fill(out.begin(), out.end(), B{0});
        return true;
    }
    if (j.kind == JsonValue::Kind::Array && j.items.size() != out.size())
        return b.fail("expected " + std::to_string(out.size()) + " entries or []");
    return readBytes(b, j, out);
}

// Every member of the object is one of `names`, and none is there twice.
bool checkMembers(Builder& b, const JsonValue& j, std::span<const std::string_view> names) {
    if (j.kind != JsonValue::Kind::Object) return b.fail("expected an object");
    std::vector<bool> seen(names.size());
    for (const std::string& key : j.keys) {
        const auto it = std::find(names.begin(), names.end(), key);
        if (it == names.end()) return b.fail("unknown field " + quoted(key));
        const auto k = static_cast<std::size_t>(it - names.begin());
        if (seen[k]) return b.fail("duplicate field " + quoted(key));
        seen[k] = true;
    }
    return true;
}

const JsonValue* member(Builder& b, const JsonValue& object, std::string_view name) {
    for (std::size_t i = 0; i < object.keys.size(); ++i)
        if (object.keys[i] == name) return &object.items[i];
    b.fail("missing field " + quoted(name));
    return nullptr;
}

bool readText(Builder& b, const JsonValue& j, std::span<char> field) {
    if (j.kind == JsonValue::Kind::Object) {
        constexpr std::string_view names[] = {"bytes"};
        if (!checkMembers(b, j, names)) return false;
        const JsonValue* bytes = member(b, j, "bytes");
        if (!bytes) return false;
        const auto scope = b.field("bytes");
        return readBytes(b, *bytes, field);
    }
    if (j.kind != JsonValue::Kind::String) return b.fail("expected a string or {\"bytes\": [...]}");
    std::string latin1;
    for (std::size_t i = 0; i < j.text.size();) {
        const char32_t cp = nextCodePoint(j.text, i);
        if (cp == 0)
            return b.fail("a string cannot hold \\u0000; write the field as {\"bytes\": [...]}");
        if (cp > 0xFF) {
            std::string hex;
            appendHex4(hex, cp);
            if (cp > 0xFFFF) hex = std::string(1, HexDigits[(cp >> 16) & 0xF]) + hex;
            return b.fail("U+" + hex + " is not a single-byte character");
        }
        latin1 += static_cast<char>(cp);
    }
    if (latin1.size() > field.size() - 1)
        return b.fail("text longer than " + std::to_string(field.size() - 1) + " characters");
    assignText(field, latin1);
    return true;
}

bool parseAddress(std::string_view s, Ipv4Address& out) {
    std::array<std::uint8_t, 4> octets{};
    for (std::size_t k = 0; k < 4; ++k) {
        if (k > 0) {
            if (s.empty() || s[0] != '.') return false;
            s.remove_prefix(1);
        }
        std::size_t n = 0;
        while (n < s.size() && n < 4 && s[n] >= '0' && s[n] <= '9')
            ++n;
        // No leading zeros: "010" reads as octal to some tools.
        if (n == 0 || n > 3 || (n > 1 && s[0] == '0')) return false;
        unsigned v = 0;
        for (std::size_t i = 0; i < n; ++i)
            v = v * 10 + unsigned(s[i] - '0');
        if (v > 255) return false;
        octets[k] = static_cast<std::uint8_t>(v);
        s.remove_prefix(n);
    }
    if (!s.empty()) return false;
    out.setOctets(octets);
    return true;
}

bool readBarcode(Builder& b, const JsonValue& j, BarcodeSettings& out) {
    std::vector<std::string_view> names;
    for (const auto& f : BarcodeFields)
        names.push_back(f.name);
    names.push_back("reserved");
    if (!checkMembers(b, j, names)) return false;
    BarcodeSettings named{};
    for (const auto& f : BarcodeFields) {
        const JsonValue* m = member(b, j, f.name);
        if (!m) return false;
        const auto scope = b.field(f.name);
        std::int64_t v;
        if (!readInteger(b, *m, (std::int64_t{1} << f.width) - 1, v)) return false;
        named.setField(f, static_cast<unsigned>(v));
    }
    const JsonValue* m = member(b, j, "reserved");
    if (!m) return false;
    const auto scope = b.field("reserved");
    BarcodeSettings reserved{};
    if (!readReserved(b, *m, std::span(reserved.bytes))) return false;
    for (std::size_t i = 0; i < 24; ++i) {
        if (reserved.bytes[i] & NamedBarcodeBits[i]) {
            const auto at = b.index(i);
            return b.fail(std::to_string(reserved.bytes[i]) + " sets bits of named fields (mask " +
                          hexByte(NamedBarcodeBits[i]) + ")");
        }
        out.bytes[i] = static_cast<std::uint8_t>(named.bytes[i] | reserved.bytes[i]);
    }
    return true;
}

bool readMessages(Builder& b, const JsonValue& j, MessageTables& out) {
    std::vector<std::string_view> names;
    for (const auto& info : MessageTableInfos)
        names.push_back(info.name);
    names.push_back("wirelessReserved");
    if (!checkMembers(b, j, names)) return false;
    for (std::size_t t = 0; t < MessageTableCount; ++t) {
        const auto id = static_cast<MessageTableId>(t);
        const JsonValue* m = member(b, j, tableInfo(id).name);
        if (!m) return false;
        const auto scope = b.field(tableInfo(id).name);
        if (!expectArray(b, *m, tableInfo(id).entries)) return false;
        for (std::size_t e = 0; e < m->items.size(); ++e) {
            const auto at = b.index(e);
            if (!readText(b, m->items[e], messageEntry(out, id, e))) return false;
        }
    }
    const JsonValue* m = member(b, j, "wirelessReserved");
    if (!m) return false;
    const auto scope = b.field("wirelessReserved");
    return readReserved(b, *m, std::span(out.wireless.reserved));
}

template <class T>
bool readValue(Builder& b, const JsonValue& j, T& out);

template <class R>
bool readRecord(Builder& b, const JsonValue& j, R& r) {
    std::vector<std::string_view> names;
    std::vector<std::string_view> lineNames;
    forEachField(r, [&](std::string_view name, auto&& f) {
        using F = std::remove_cvref_t<decltype(f)>;
        if constexpr (IsPerLine<F>) {
            if (lineNames.empty()) names.push_back(rowsKey<R, F>());
            lineNames.push_back(name);
        } else {
            names.push_back(name);
        }
    });
    if (!checkMembers(b, j, names)) return false;
    bool rowsDone = false;
    forEachField(r, [&](std::string_view name, auto&& f) {
        using F = std::remove_cvref_t<decltype(f)>;
        if (b.failed()) return;
        if constexpr (IsPerLine<F>) {
            if (rowsDone) return;
            rowsDone = true;
            const JsonValue* rows = member(b, j, rowsKey<R, F>());
            if (!rows) return;
            const auto scope = b.field(rowsKey<R, F>());
            if (!expectArray(b, *rows, F::Count)) return;
            for (std::size_t i = 0; i < F::Count; ++i) {
                const auto at = b.index(i);
                const JsonValue& row = rows->items[i];
                if (!checkMembers(b, row, lineNames)) return;
                forEachField(r, [&](std::string_view lineField, auto&& g) {
                    if constexpr (IsPerLine<std::remove_cvref_t<decltype(g)>>) {
                        if (b.failed()) return;
                        const JsonValue* m = member(b, row, lineField);
                        if (!m) return;
                        const auto inner = b.field(lineField);
                        readValue(b, *m, g.items[i]);
                    }
                });
                if (b.failed()) return;
            }
        } else {
            const JsonValue* m = member(b, j, name);
            if (!m) return;
            const auto scope = b.field(name);
            readValue(b, *m, f);
        }
    });
    return !b.failed();
}

template <class T>
bool readValue(Builder& b, const JsonValue& j, T& out) {
    if constexpr (std::is_same_v<T, std::uint8_t>) {
        return readByte(b, j, out);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == 1);
        std::uint8_t v;
        if (!readByte(b, j, v)) return false;
        out = static_cast<T>(v); // any byte: a file may hold codes the editor does not offer
        return true;
    } else if constexpr (std::is_same_v<T, LeU16>) {
        std::int64_t v;
        if (!readInteger(b, j, 0xFFFF, v)) return false;
        out.set(static_cast<std::uint16_t>(v));
        return true;
    } else if constexpr (std::is_same_v<T, Ipv4Address>) {
        if (j.kind != JsonValue::Kind::String) return b.fail("expected an IPv4 address string");
        if (!parseAddress(j.text, out)) return b.fail(quoted(j.text) + " is not an IPv4 address");
        return true;
    } else if constexpr (IsText<T>) {
        return readText(b, j, out.span());
    } else if constexpr (IsReserved<T>) {
        return readReserved(b, j, std::span(out.bytes));
    } else if constexpr (std::is_same_v<T, BarcodeSettings>) {
        return readBarcode(b, j, out);
    } else if constexpr (std::is_same_v<T, MessageTables>) {
        return readMessages(b, j, out);
    } else if constexpr (HasFieldList<T>) {
        return readRecord(b, j, out);
    } else if constexpr (IsByteArray<T>) {
        return readBytes(b, j, std::span(out));
    } else if constexpr (std::is_array_v<T>) {
        if (!expectArray(b, j, std::extent_v<T>)) return false;
        for (std::size_t i = 0; i < std::extent_v<T>; ++i) {
            const auto at = b.index(i);
            if (!readValue(b, j.items[i], out[i])) return false;
        }
        return true;
    } else {
        static_assert(sizeof(T) == 0, "a field type the JSON form does not know");
    }
}

} // namespace

std::string templateToJson(const ApplicationTemplate& tmpl) {
    std::string out;
    printValue(out, dumpRecord(tmpl), 0);
    out += '\n';
    return out;
}

bool templateFromJson(std::string_view json, ApplicationTemplate& tmpl, std::string& error) {
    JsonValue root;
    if (!Parser(json).parse(root, error)) return false;
    ApplicationTemplate built{};
    Builder b;
    if (!readValue(b, root, built)) {
        error = b.error();
        return false;
    }
    tmpl = built;
    return true;
}

} // namespace appgen
