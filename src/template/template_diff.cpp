/*
 * Compares two templates and collects one readable line for each difference. templateDifferences
 * hands both templates to a Differ, whose value function drops equal members and picks a branch by
 * the member's type at compile time. Records, arrays and message tables lead back into the same
 * functions with a longer path, until a leaf adds its old and new value to the shared list of
 * lines. The order of the lines is therefore the order of the walk. isSimulatorStateDifference
 * works on a finished line and recovers the path from its start.
 */
#include "template/template_diff.h"

#include <array>
#include <cstring>
#include <optional>
#include <type_traits>

#include "base/json.h"
#include "template/choice_names.h"
#include "template/template_fields.h"
#include "template/wireless_secrets.h"

namespace appgen {

namespace {

// A text as the dump writes it: printable ASCII as it is, other bytes as \u00XX.
[[nodiscard]] std::string quote(std::string_view text) {
    return quoteJson(latin1ToUtf8(text));
}

[[nodiscard]] std::string indexed(const std::string& path, std::size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// The template itself has the empty path, so its members get no leading dot: "" and "forms" give
// "forms", while "userMenu" and "caption" give "userMenu.caption".
[[nodiscard]] std::string member(const std::string& path, std::string_view name) {
    return path.empty() ? std::string(name) : path + "." + std::string(name);
}

template <class T>
[[nodiscard]] bool sameBytes(const T& a, const T& b) {
    // The comparison takes in every byte of the object, so two texts that read the same but differ
    // behind their zero still count as different.
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

class Differ {
  public:
    std::vector<std::string> lines;

    template <class T>
    void value(const std::string& path, const T& a, const T& b) {
        if (sameBytes(a, b)) return;
        // Tested before the type is looked at, so a matching path never reaches a branch that
        // prints values and is not taken apart any further.
        if (isSecretField(path)) {
            lines.push_back(shown(path) + ": (changed)");
        } else if constexpr (std::is_same_v<T, std::uint8_t> || std::is_enum_v<T>) {
            change(path, codeWithName(path, static_cast<unsigned>(a)),
                   codeWithName(path, static_cast<unsigned>(b)));
        } else if constexpr (std::is_same_v<T, LeU16>) {
            change(path, std::to_string(a.get()), std::to_string(b.get()));
        } else if constexpr (std::is_same_v<T, Ipv4Address>) {
            change(path, quote(dottedAddress(a)), quote(dottedAddress(b)));
        } else if constexpr (IsText<T>) {
            text(path, a.span(), b.span());
        } else if constexpr (std::is_same_v<T, BarcodeSettings>) {
            // BarcodeSettings and MessageTables have field lists too, so their branches must stand
            // before the HasFieldList one. Otherwise the barcode settings would come out as plain
            // bytes and the messages as storage blocks.
            barcode(path, a, b);
        } else if constexpr (std::is_same_v<T, MessageTables>) {
            messages(path, a, b);
        } else if constexpr (HasFieldList<const T>) {
            record(path, a, b);
        } else if constexpr (std::is_array_v<T>) {
            for (std::size_t i = 0; i < std::extent_v<T>; ++i)
                if (!sameBytes(a[i], b[i])) value(indexed(path, i), a[i], b[i]);
        } else if constexpr (requires { std::tuple_size<T>::value; }) {
            for (std::size_t i = 0; i < a.size(); ++i)
                if (!sameBytes(a[i], b[i])) value(indexed(path, i), a[i], b[i]);
        } else {
            // The condition depends on T, so it stops the build only when a field of an unhandled
            // type is really compared.
            static_assert(sizeof(T) == 0, "a field type the comparison does not know");
        }
    }

  private:
    // The path with the places its indexes stand for: "forms[1].lines[3] (form 2 line 4)".
    static std::string shown(const std::string& path) {
        const std::string place = pathPlace(path);
        return place.empty() ? path : path + " (" + place + ")";
    }

    void change(const std::string& path, const std::string& a, const std::string& b) {
        lines.push_back(shown(path) + ": " + a + " -> " + b);
    }

    // The text when it differs, else each differing byte behind its zero.
    void text(const std::string& path, std::span<const char> a, std::span<const char> b) {
        if (textView(a) != textView(b)) {
            change(path, quote(textView(a)), quote(textView(b)));
            return;
        }
        // Reached when the texts read the same. For "AB", zero, "x" against "AB", zero, "y" this
        // gives one line, for bytes[3], with 120 -> 121. The cast keeps bytes above 127 from
        // printing as negative numbers.
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                change(indexed(path + ".bytes", i),
                       std::to_string(static_cast<unsigned char>(a[i])),
                       std::to_string(static_cast<unsigned char>(b[i])));
    }

    // The named fields, then the bits that no field names, by byte.
    void barcode(const std::string& path, const BarcodeSettings& a, const BarcodeSettings& b) {
        for (const BarcodeField& f : BarcodeFields)
            if (a.field(f) != b.field(f)) {
                const std::string at = member(path, f.name);
                change(at, codeWithName(at, a.field(f)), codeWithName(at, b.field(f)));
            }
        for (std::size_t i = 0; i < NamedBarcodeBits.size(); ++i) {
            // Named bits are masked out because the loop above has reported them. With a mask of
            // 0xF0, the bytes 0x13 and 0x23 both leave 3 and give no line here.
            const unsigned ra = a.bytes[i] & ~NamedBarcodeBits[i] & 0xFFu;
            const unsigned rb = b.bytes[i] & ~NamedBarcodeBits[i] & 0xFFu;
            if (ra != rb)
                change(indexed(member(path, "reserved"), i), std::to_string(ra),
                       std::to_string(rb));
        }
    }

    // The tables by their names, tcpipMenu as one table of eight, then the wireless tail.
    void messages(const std::string& path, const MessageTables& a, const MessageTables& b) {
        for (std::size_t t = 0; t < MessageTableCount; ++t) {
            const auto id = static_cast<MessageTableId>(t);
            for (std::size_t e = 0; e < tableInfo(id).entries; ++e)
                text(indexed(member(path, tableInfo(id).name), e), messageEntry(a, id, e),
                     messageEntry(b, id, e));
        }
        // The loop over the tables does not reach these bytes, so they are compared on their own.
        value(member(path, "wirelessReserved"), a.wireless.reserved, b.wireless.reserved);
    }

    // The fields of a record in order, the per-line ones as "lines" or "fields" rows at the
    // place of the first of them.
    template <class R>
    void record(const std::string& path, const R& a, const R& b) {
        bool rowsDone = false;
        forEachField(a, [&](std::string_view name, auto&& fa) {
            using F = std::remove_cvref_t<decltype(fa)>;
            if constexpr (IsPerLine<F>) {
                // Leaves only the lambda for this field; the walk goes on to the fields after the
                // per-line ones.
                if (rowsDone) return;
                rowsDone = true;
                const std::string rows = member(path, rowsKey<R, F>());
                // The first per-line field triggers the output for all of them, line by line: all
                // differences of lines[0] come before those of lines[1]. Its Count serves for
                // every per-line field, so none may have fewer items.
                for (std::size_t i = 0; i < F::Count; ++i) {
                    forEachField(a, [&](std::string_view lineField, auto&& ga) {
                        using G = std::remove_cvref_t<decltype(ga)>;
                        if constexpr (IsPerLine<G>) {
                            const auto& la = ga.items[i];
                            // The view is a temporary, but its items refer to the array inside b,
                            // so lb stays valid.
                            const auto& lb = matchingView<G>(b, lineField).items[i];
                            if (!sameBytes(la, lb))
                                value(member(indexed(rows, i), lineField), la, lb);
                        }
                    });
                }
            } else if constexpr (IsReserved<F>) {
                const auto& other = matchingView<F>(b, name).bytes;
                if (!sameBytes(fa.bytes, other)) value(member(path, name), fa.bytes, other);
            } else {
                const F& other = matching<F>(b, name);
                if (!sameBytes(fa, other)) value(member(path, name), fa, other);
            }
        });
    }

    // The field of `r` named `name`, of the type the other record's field has: a member, or
    // one of the views (per-line, reserved) that the field list makes of members.
    template <class F, class R>
    static const F& matching(const R& r, std::string_view name) {
        const F* found = nullptr;
        forEachField(r, [&](std::string_view n, auto&& f) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(f)>, F>)
                if (n == name) found = &f;
        });
        // Name and type come from walking the field list of the same record type, so a field is
        // always found; a name from elsewhere would leave a null pointer here.
        return *found;
    }
    template <class F, class R>
    static F matchingView(const R& r, std::string_view name) {
        // The field list builds each view on the fly, so a copy is kept instead of a pointer. A
        // view holds a reference and cannot start out empty, hence the optional.
        std::optional<F> found;
        forEachField(r, [&](std::string_view n, auto&& f) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(f)>, F>)
                if (n == name) found.emplace(f);
        });
        return *found;
    }
};

} // namespace

std::vector<std::string> templateDifferences(const ApplicationTemplate& before,
                                             const ApplicationTemplate& after) {
    Differ d;
    d.value("", before, after);
    // A member is not moved implicitly on return; without the move the whole list would be copied.
    // Equal templates give an empty list.
    return std::move(d.lines);
}

bool isSimulatorStateDifference(std::string_view line) {
    // The path ends at the space before a place or at the colon: "userMenu.currentItem: 0 -> 2" is
    // cut to "userMenu.currentItem". The cut is needed because isSimulatorState compares the whole
    // path.
    return isSimulatorState(line.substr(0, line.find_first_of(" :")));
}

} // namespace appgen
