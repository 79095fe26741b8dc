/*
 * Turns an ApplicationTemplate into JSON text and back by walking the field lists of its records.
 * dumpValue and readValue pick the form of a member by its C++ type and recurse through dumpRecord
 * and readRecord, so a type added to one needs its matching branch in the other. Reading goes from
 * text to a JsonValue tree, then into a fresh template that is copied to the caller's after the
 * last check has passed. One Builder travels through the read functions and holds the path of the
 * current value and the first error. The form for reading and reviews starts from the plain dump,
 * parsed again and rearranged as a tree.
 */
#include "template/template_json.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/json.h"
#include "template/choice_names.h"
#include "template/template_fields.h"
#include "template/template_file.h"

namespace appgen {

namespace {

// Limits that keep hostile input cheap. A dump is about 100 KB, holds at most about 11300
// values, nests 7 deep and its longest string is a 32-character text.
constexpr JsonLimits TemplateJsonLimits{MaxTemplateJsonSize, 16, 65536, 256};

// A string from the input, quoted and cut for an error message.
std::string quoted(std::string_view utf8) {
    return quoteJson(utf8, 40);
}

// The mask keeps the result at two digits, so 0x0F gives "0x0F" and the four characters and their
// zero fit the buffer.
std::string hexByte(unsigned v) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", v & 0xFFu);
    return text;
}

// ---- Field kinds

template <class T>
inline constexpr bool IsByteArray = false;
template <std::size_t N>
inline constexpr bool IsByteArray<std::uint8_t[N]> = true;
// std::array is a class, so std::is_array_v is false for it; without this specialization such a
// member would run into the static_assert at the end of dumpValue and readValue.
template <std::size_t N>
inline constexpr bool IsByteArray<std::array<std::uint8_t, N>> = true;

// The tables by MessageTableInfos and the wireless tail cover the message block exactly.
constexpr bool messageTablesCoverTheirBlock() {
    std::size_t bytes = sizeof(WirelessTexts::reserved);
    // The product is taken in std::size_t, so it cannot overflow a narrower type of the table
    // description.
    for (const auto& info : MessageTableInfos)
        bytes += std::size_t{info.entries} * info.capacity;
    return bytes == sizeof(MessageTables);
}
// dumpMessages writes the listed tables and the wireless tail and nothing else of the block. A
// byte outside them would be lost on the way through JSON, so a table resized without its
// description stops the build here.
static_assert(messageTablesCoverTheirBlock());

// ---- Dump

template <class T>
inline constexpr bool IsNumberField =
    std::is_same_v<T, std::uint8_t> || std::is_enum_v<T> || std::is_same_v<T, LeU16>;

// B may be char as well as std::uint8_t. The cast to std::uint8_t makes a char of 0xE9 come out as
// 233 where char is signed, not as -23.
template <class B, std::size_t E>
void dumpBytes(JsonWriter& out, std::span<B, E> bytes) {
    out.beginNumbers(bytes.size());
    for (const B b : bytes)
        out.number(static_cast<std::uint8_t>(b));
    out.endArray();
}

// An all-zero array becomes an empty span and so []. A single byte that is not 0 brings back the
// full array, because the position of each byte has to survive. Both branches are spelled as
// std::span<B> since a span of fixed extent E could not be empty.
template <class B, std::size_t E>
void dumpReserved(JsonWriter& out, std::span<B, E> bytes) {
    const bool zero = std::all_of(bytes.begin(), bytes.end(), [](B b) { return b == 0; });
    dumpBytes(out, zero ? std::span<B>() : std::span<B>(bytes));
}

// Decides between the string and the {"bytes": [...]} form. In a field of five bytes, "AB" and
// three zeros is the string "AB"; "AB", a zero, "C" and a zero would lose the "C" as a string and
// goes out as bytes. Five characters without a zero go out as bytes too, matching the length limit
// in readText.
void dumpText(JsonWriter& out, std::span<const char> field) {
    const std::size_t length = textLength(field);
    const bool clean =
        length < field.size() && std::all_of(field.begin() + static_cast<std::ptrdiff_t>(length),
                                             field.end(), [](char c) { return c == '\0'; });
    if (!clean) {
        out.beginObject();
        out.key("bytes");
        dumpBytes(out, field);
        out.endObject();
        return;
    }
    out.string(latin1ToUtf8({field.data(), length}));
}

// Splits the block into the values of the named fields and the bits that no named field covers, so
// that readBarcode can join the two halves again with a plain OR.
void dumpBarcode(JsonWriter& out, const BarcodeSettings& s) {
    out.beginObject();
    for (const auto& f : BarcodeFields) {
        out.key(f.name);
        out.number(s.field(f));
    }
    std::array<std::uint8_t, 24> reserved{};
    // With a mask of 0x0F, a stored 0xE5 leaves 0xE0, written as 224; the 5 is already in the
    // named fields. The cast drops the high bits that ~ sets when it widens the mask to int.
    for (std::size_t i = 0; i < reserved.size(); ++i)
        reserved[i] = static_cast<std::uint8_t>(s.bytes[i] & ~NamedBarcodeBits[i]);
    out.key("reserved");
    dumpReserved(out, std::span<const std::uint8_t>(reserved));
    out.endObject();
}

// The table number serves as the MessageTableId, so the tables come out in the order of their ids.
// Entries go through dumpText one by one, and each may take the string or the bytes form on its
// own.
void dumpMessages(JsonWriter& out, const MessageTables& tables) {
    out.beginObject();
    for (std::size_t t = 0; t < MessageTableCount; ++t) {
        const auto id = static_cast<MessageTableId>(t);
        out.key(tableInfo(id).name);
        out.beginArray();
        for (std::size_t e = 0; e < tableInfo(id).entries; ++e)
            dumpText(out, messageEntry(tables, id, e));
        out.endArray();
    }
    out.key("wirelessReserved");
    dumpReserved(out, std::span<const std::uint8_t>(tables.wireless.reserved));
    out.endObject();
}

// Declared ahead of its body because dumpRecord and dumpValue call each other.
template <class T>
void dumpValue(JsonWriter& out, const T& v);

// Per-line fields are stored as one array per field but written as one object per line. The first
// per-line field met writes all the rows, and the ones after it are skipped.
template <class R>
void dumpRecord(JsonWriter& out, const R& r) {
    out.beginObject();
    bool rowsDone = false;
    // A return inside this lambda ends the visit of one field, not the walk over the record.
    forEachField(r, [&](std::string_view name, auto&& f) {
        using F = std::remove_cvref_t<decltype(f)>;
        if constexpr (IsPerLine<F>) {
            if (rowsDone) return;
            rowsDone = true;
            out.key(rowsKey<R, F>());
            out.beginArray();
            // The Count of the first per-line field sets the number of rows for all of them, so
            // the per-line fields of a record must have as many items as that one.
            for (std::size_t i = 0; i < F::Count; ++i) {
                out.beginObject();
                // The inner walk goes over the whole record again and takes item i of each
                // per-line field, which turns the columns into row i.
                forEachField(r, [&](std::string_view lineField, auto&& g) {
                    if constexpr (IsPerLine<std::remove_cvref_t<decltype(g)>>) {
                        out.key(lineField);
                        dumpValue(out, g.items[i]);
                    }
                });
                out.endObject();
            }
            out.endArray();
        } else {
            out.key(name);
            dumpValue(out, f);
        }
    });
    out.endObject();
}

// The branches are tried from top to bottom and the first that fits decides. The type is known at
// compile time, so a member type without a branch is a build error and not a gap in the dump.
template <class T>
void dumpValue(JsonWriter& out, const T& v) {
    if constexpr (std::is_same_v<T, std::uint8_t>) {
        out.number(v);
    } else if constexpr (std::is_enum_v<T>) {
        // The cast below would cut a wider enum without a word, and the lossless round trip with
        // it.
        static_assert(sizeof(T) == 1);
        out.number(static_cast<std::uint8_t>(v));
    } else if constexpr (std::is_same_v<T, LeU16>) {
        out.number(v.get());
    } else if constexpr (std::is_same_v<T, Ipv4Address>) {
        out.string(dottedAddress(v));
    } else if constexpr (IsText<T>) {
        dumpText(out, v.span());
    } else if constexpr (IsReserved<T>) {
        dumpReserved(out, std::span(v.bytes));
    } else if constexpr (std::is_same_v<T, BarcodeSettings>) {
        dumpBarcode(out, v);
    } else if constexpr (std::is_same_v<T, MessageTables>) {
        dumpMessages(out, v);
    } else if constexpr (HasFieldList<const T>) {
        dumpRecord(out, v);
    } else if constexpr (IsByteArray<T>) {
        dumpBytes(out, std::span(v));
    } else if constexpr (std::is_array_v<T>) {
        // An array of numbers is written as one, in rows beyond 16.
        if constexpr (IsNumberField<std::remove_extent_t<T>>)
            out.beginNumbers(std::extent_v<T>);
        else
            out.beginArray();
        for (const auto& element : v)
            dumpValue(out, element);
        out.endArray();
    } else {
        static_assert(sizeof(T) == 0, "a field type the JSON form does not know");
    }
}

// ---- Build

class Builder {
  public:
    [[nodiscard]] bool failed() const { return !m_error.empty(); }
    [[nodiscard]] const std::string& error() const { return m_error; }

    // Keeps the first problem and drops later ones, since the first names the real place. The path
    // is copied into the message at once, because the scopes shorten it as the callers return.
    // Returning false lets a reader write return b.fail(...).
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
        // Cuts the path back to its length before the segment. Scopes therefore have to end in the
        // reverse order of their creation, which local variables do by themselves; a discarded
        // result would drop the segment at once.
        ~Scope() { m_path.resize(m_length); }

      private:
        std::string& m_path;
        std::size_t m_length;
    };
    // With "forms[0]" as the path, field("lines") gives "forms[0].lines"; the first segment gets
    // no dot in front.
    [[nodiscard]] Scope field(std::string_view name) {
        const std::size_t length = m_path.size();
        if (!m_path.empty()) m_path += '.';
        m_path += name;
        return {m_path, length};
    }
    [[nodiscard]] Scope index(std::size_t i) {
        const std::size_t length = m_path.size();
        // Twenty digits are enough for a 64-bit index. std::to_chars writes no ending zero, so the
        // append takes the range up to the returned end.
        char digits[24];
        m_path += '[';
        m_path.append(digits, std::to_chars(digits, digits + sizeof digits, i).ptr);
        m_path += ']';
        return {m_path, length};
    }

  private:
    std::string m_path;
    std::string m_error;
};

bool readInteger(Builder& b, const JsonValue& j, std::int64_t max, std::int64_t& out) {
    if (j.kind != JsonValue::Kind::Number) return b.fail("expected a number");
    // A number without an integer value is refused like one out of range, and its text is quoted
    // as it stands in the tree. 300 for a byte gives "300 is not a byte"; 70000 for a 16-bit field
    // gives "70000 is out of range 0-65535".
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

// Demands the exact count, which is what lets the callers index j.items up to that count without a
// check of their own.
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

// Counterpart of dumpReserved. For 24 bytes, [] clears them all and 24 numbers are taken as they
// are, while 23 numbers are refused with a message that also mentions []. A value that is no array
// falls through to readBytes, which reports it.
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
    for (std::size_t i = 0; i < j.keys.size(); ++i) {
        const std::string& key = j.keys[i];
        // A dump has the fields in this order; anything else is searched for.
        std::size_t k = i;
        if (k >= names.size() || names[k] != key) {
            const auto it = std::find(names.begin(), names.end(), key);
            if (it == names.end()) return b.fail("unknown field " + quoted(key));
            k = static_cast<std::size_t>(it - names.begin());
        }
        // The mark is set by the place in names and not by the place in the input, so a repeat is
        // found in any order of keys.
        if (seen[k]) return b.fail("duplicate field " + quoted(key));
        seen[k] = true;
    }
    return true;
}

// The member `name`, looked for first at `expected`, the place a dump gives it.
const JsonValue* member(Builder& b, const JsonValue& object, std::string_view name,
                        std::size_t expected = 0) {
    // A wrong guess costs a search and nothing else, so input with its keys in another order reads
    // the same. The pointer returned points into the object and is good as long as the tree is.
    const JsonValue* found = expected < object.keys.size() && object.keys[expected] == name
                                 ? &object.items[expected]
                                 : object.find(name);
    if (!found) b.fail("missing field " + quoted(name));
    return found;
}

bool readText(Builder& b, const JsonValue& j, std::span<char> field) {
    if (j.kind == JsonValue::Kind::Object) {
        constexpr std::string_view names[] = {"bytes"};
        // The object form allows "bytes" alone, and readBytes then asks for exactly as many
        // numbers as the field has bytes.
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
        // The text would end at this zero when it is read from the field again, so what follows
        // would be lost to a reader of the string; the bytes form can express such a field.
        if (cp == 0)
            return b.fail("a string cannot hold \\u0000; write the field as {\"bytes\": [...]}");
        // Code points up to 0xFF map to the byte of the same value: U+00E9 becomes 0xE9, while
        // U+20AC has no byte and is refused by its name.
        if (cp > 0xFF) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", unsigned(cp));
            return b.fail(std::string(name) + " is not a single-byte character");
        }
        latin1 += static_cast<char>(cp);
    }
    // One byte is kept for the ending zero, so a field of 32 bytes takes 31 characters. The count
    // is taken after the conversion, because a character above 0x7F has two bytes in UTF-8 and one
    // in the field.
    if (latin1.size() > field.size() - 1)
        return b.fail("text longer than " + std::to_string(field.size() - 1) + " characters");
    assignText(field, latin1);
    return true;
}

// Takes exactly four decimal numbers with single dots between them, without spaces or signs. `out`
// is written after the whole string has passed, so a refused address leaves it alone.
bool parseAddress(std::string_view s, Ipv4Address& out) {
    std::array<std::uint8_t, 4> octets{};
    for (std::size_t k = 0; k < 4; ++k) {
        if (k > 0) {
            if (s.empty() || s[0] != '.') return false;
            s.remove_prefix(1);
        }
        std::size_t n = 0;
        // Counts up to four digits, one more than allowed, so that "1234" is seen as too long and
        // not as "123" with something behind it.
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
    // Refuses anything behind the fourth number, as in "10.0.0.1.5".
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
    // The named fields and the reserved bits are gathered in two blocks of their own and joined at
    // the end, so each can be checked before they mix.
    BarcodeSettings named{};
    for (std::size_t k = 0; k < BarcodeFields.size(); ++k) {
        const BarcodeField& f = BarcodeFields[k];
        const JsonValue* m = member(b, j, f.name, k);
        if (!m) return false;
        const auto scope = b.field(f.name);
        std::int64_t v;
        if (!readInteger(b, *m, f.maxValue(), v)) return false;
        named.setField(f, static_cast<unsigned>(v));
    }
    const JsonValue* m = member(b, j, "reserved");
    if (!m) return false;
    const auto scope = b.field("reserved");
    BarcodeSettings reserved{};
    if (!readReserved(b, *m, std::span(reserved.bytes))) return false;
    for (std::size_t i = 0; i < 24; ++i) {
        // A reserved bit inside the mask could change a named value in the OR below. With a mask
        // of 0x0F, 224 passes, while 225 sets bit 0 and is refused.
        if (reserved.bytes[i] & NamedBarcodeBits[i]) {
            const auto at = b.index(i);
            return b.fail(std::to_string(reserved.bytes[i]) + " sets bits of named fields (mask " +
                          hexByte(NamedBarcodeBits[i]) + ")");
        }
        out.bytes[i] = static_cast<std::uint8_t>(named.bytes[i] | reserved.bytes[i]);
    }
    return true;
}

// Mirrors dumpMessages. The path scopes make an error read like "messages", the table's name and
// the entry's index in brackets.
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

// First collects the names the object may have, then reads the members in the order of the field
// list. The result is taken from the Builder, since the lambdas have no value to return.
template <class R>
bool readRecord(Builder& b, const JsonValue& j, R& r) {
    std::vector<std::string_view> names;
    std::vector<std::string_view> lineNames;
    forEachField(r, [&](std::string_view name, auto&& f) {
        using F = std::remove_cvref_t<decltype(f)>;
        if constexpr (IsPerLine<F>) {
            // The rows key goes in once, at the place of the first per-line field, which is where
            // dumpRecord writes it; checkMembers then finds a dump's keys without searching.
            if (lineNames.empty()) names.push_back(rowsKey<R, F>());
            lineNames.push_back(name);
        } else {
            names.push_back(name);
        }
    });
    if (!checkMembers(b, j, names)) return false;
    bool rowsDone = false;
    std::size_t next = 0; // the member's place in a dump
    forEachField(r, [&](std::string_view name, auto&& f) {
        using F = std::remove_cvref_t<decltype(f)>;
        // The walk over the fields cannot be broken off, so after a failure the remaining fields
        // are passed over one by one.
        if (b.failed()) return;
        if constexpr (IsPerLine<F>) {
            if (rowsDone) return;
            rowsDone = true;
            // `next` counts members of the JSON object, not fields of the record: all the per-line
            // fields together take one place.
            const JsonValue* rows = member(b, j, rowsKey<R, F>(), next++);
            if (!rows) return;
            const auto scope = b.field(rowsKey<R, F>());
            if (!expectArray(b, *rows, F::Count)) return;
            for (std::size_t i = 0; i < F::Count; ++i) {
                const auto at = b.index(i);
                const JsonValue& row = rows->items[i];
                if (!checkMembers(b, row, lineNames)) return;
                // Starts again at 0 in every row, since each row is an object with its own places.
                std::size_t lineNext = 0;
                forEachField(r, [&](std::string_view lineField, auto&& g) {
                    if constexpr (IsPerLine<std::remove_cvref_t<decltype(g)>>) {
                        if (b.failed()) return;
                        const JsonValue* m = member(b, row, lineField, lineNext++);
                        if (!m) return;
                        const auto inner = b.field(lineField);
                        readValue(b, *m, g.items[i]);
                    }
                });
                if (b.failed()) return;
            }
        } else {
            // Looked up before the scope opens, so a missing field is reported under the path of
            // its record with its name in the message.
            const JsonValue* m = member(b, j, name, next++);
            if (!m) return;
            const auto scope = b.field(name);
            readValue(b, *m, f);
        }
    });
    return !b.failed();
}

// Has the same branches in the same order as dumpValue, so a type is read in the form it was
// written in. A false result means that the Builder holds an error.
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
    JsonWriter out;
    dumpRecord(out, tmpl);
    return out.finish();
}

namespace {

// A member's code of a choice as "11 integer", where the code has a name. Arrays of codes (the
// menu items' targets) stay numbers in a row, as the plain dump has them.
void nameCode(JsonValue& value, const std::string& path) {
    if (value.kind != JsonValue::Kind::Number) return;
    unsigned code = 0;
    const auto [end, ec] =
        std::from_chars(value.text.data(), value.text.data() + value.text.size(), code);
    // The digits have to make up the whole text; a "1.5" would otherwise be taken for code 1.
    if (ec != std::errc() || end != value.text.data() + value.text.size()) return;
    if (const auto name = choiceName(path, code))
        value = JsonValue::string(std::to_string(code) + " " + *name);
}

// Names the codes of choices and moves the members whose path is simulator state out of
// `value` into `apart`, by their paths.
void arrangeForReading(JsonValue& value, const std::string& path, JsonValue& apart) {
    if (value.kind == JsonValue::Kind::Array) {
        for (std::size_t i = 0; i < value.items.size(); ++i)
            arrangeForReading(value.items[i], path + "[" + std::to_string(i) + "]", apart);
        return;
    }
    if (value.kind != JsonValue::Kind::Object) return;
    JsonValue kept = JsonValue::object();
    // Rebuilds the object member by member, so the kept ones stay in their order. A member moved
    // to `apart` goes there whole, under its full path, and neither it nor anything below it gets
    // names for its codes.
    for (std::size_t i = 0; i < value.items.size(); ++i) {
        const std::string member = path.empty() ? value.keys[i] : path + "." + value.keys[i];
        if (isSimulatorState(member)) {
            apart.add(member, std::move(value.items[i]));
            continue;
        }
        nameCode(value.items[i], member);
        // A code that has just been named is a string by now, and this call returns at once for
        // it.
        arrangeForReading(value.items[i], member, apart);
        kept.add(value.keys[i], std::move(value.items[i]));
    }
    value = std::move(kept);
}

} // namespace

std::string templateToJsonStateApart(const ApplicationTemplate& tmpl) {
    // The dump as a tree, read back from its text: this form is for reviews, not for speed.
    JsonValue root;
    std::string error;
    // The parse stands outside the assert so that it still runs when NDEBUG removes the assert;
    // the attribute then keeps the unused result quiet.
    [[maybe_unused]] const bool read =
        parseJson(templateToJson(tmpl), TemplateJsonLimits, root, error);
    assert(read && "a dump always reads back");
    JsonValue apart = JsonValue::object();
    arrangeForReading(root, "", apart);
    // Added after the walk, so the collected members are not arranged a second time.
    root.add("simulatorState", std::move(apart));
    return printJson(root);
}

bool templateFromJson(std::string_view json, ApplicationTemplate& tmpl, std::string& error) {
    JsonValue root;
    if (!parseJson(json, TemplateJsonLimits, root, error)) return false;
    // Everything is read into a template of its own, which is what leaves `tmpl` untouched on each
    // of the failing returns below.
    ApplicationTemplate built{};
    Builder b;
    if (!readValue(b, root, built)) {
        error = b.error();
        return false;
    }
    // A file that the reader refused or took for an older format would not read back.
    if (!readsAsCurrentFormat(built.signature.bytes)) {
        const auto nine = textView(built.signature.span().first(SignatureSize - 1));
        error = "signature: " + quoted(latin1ToUtf8(nine)) +
                " is not read as the current format (\"K4xxRF\" and a version of 130 or more)";
        return false;
    }
    tmpl = built;
    return true;
}

} // namespace appgen
