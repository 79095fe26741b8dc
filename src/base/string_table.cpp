/*
 * Holds the built-in texts in a constant array sorted by id, which lets builtinString use a binary
 * search.
 */
#include "base/string_table.h"

#include <algorithm>

namespace appgen {

namespace {

constexpr BuiltinString Table[] = {
#include "string_table.inc"
};

constexpr bool idsAscend() {
    for (std::size_t i = 1; i < std::size(Table); ++i)
        if (Table[i - 1].id >= Table[i].id) return false;
    return true;
}
// The search relies on this order, so a misplaced or repeated id stops the build.
static_assert(idsAscend(), "string table ids must be unique and ascending");

} // namespace

std::span<const BuiltinString> builtinStrings() {
    return Table;
}

std::string_view builtinString(int id) {
    const auto it = std::lower_bound(std::begin(Table), std::end(Table), id,
                                     [](const BuiltinString& s, int v) { return s.id < v; });
    // The search stops at the first id not below the wanted one: among 10 and 20, 15 lands on 20
    // and gives an empty text.
    return it != std::end(Table) && it->id == id ? it->text : std::string_view{};
}

} // namespace appgen
