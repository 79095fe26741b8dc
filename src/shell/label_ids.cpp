/*
 * Finds ids that stand for two different texts and works out which ids can be given out next. Each
 * public function walks the tables it is handed once, in order, keeps the first or highest id seen
 * in a local map, and returns a fresh result. Nothing is shared between calls, so they can run in
 * any order. An empty clash list means that no conflict was found.
 */
#include "shell/label_ids.h"

#include <algorithm>
#include <map>

namespace appgen {

namespace {

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

} // namespace

std::vector<std::string> packIdClashes(std::span<const BuiltinString> strings,
                                       std::span<const LabelTable> tables) {
    struct Seen {
        std::string_view text, where;
    };
    // The first text seen for an id stays the reference, and later ones are compared with it
    // alone. An id repeated with the same text is no clash.
    std::map<int, Seen> seen;
    std::vector<std::string> clashes;
    const auto see = [&](int id, std::string_view text, std::string_view where) {
        const auto [it, first] = seen.try_emplace(id, Seen{text, where});
        if (!first && it->second.text != text)
            clashes.push_back(std::to_string(id) + ": " + quoted(it->second.text) + " (" +
                              std::string(it->second.where) + ") and " + quoted(text) + " (" +
                              std::string(where) + ")");
    };
    // The string table goes first, so its text is the one that label rows are measured against.
    for (const BuiltinString& s : strings)
        see(s.id, s.text, "string table");
    for (const LabelTable& table : tables)
        for (const PackLabel& row : table.labels)
            see(row.packId, row.builtin, table.name);
    return clashes;
}

std::vector<std::string> controlIdClashes(std::span<const LabelTable> tables,
                                          std::span<const SeveralTexts> severalTexts) {
    std::vector<std::string> clashes;
    for (const LabelTable& table : tables) {
        // Made anew for each table, so the same control id in two tables does not clash.
        std::map<int, const PackLabel*> seen;
        for (const PackLabel& row : table.labels) {
            const auto [it, first] = seen.try_emplace(row.control, &row);
            const PackLabel& before = *it->second;
            if (first || before.packId == row.packId) continue;
            // An exception counts for one control of one table, matched by table name and not by
            // window.
            const bool allowed = std::ranges::any_of(severalTexts, [&](const SeveralTexts& s) {
                return s.table == table.name && s.control == row.control;
            });
            if (!allowed)
                clashes.push_back(
                    std::string(table.name) + " control " + std::to_string(row.control) + ": " +
                    quoted(before.builtin) + " (pack " + std::to_string(before.packId) + ") and " +
                    quoted(row.builtin) + " (pack " + std::to_string(row.packId) + ")");
        }
    }
    return clashes;
}

int nextOwnPackId(std::span<const BuiltinString> strings, std::span<const LabelTable> tables) {
    // With no id at or above FirstOwnTextId the result is FirstOwnTextId itself. Gaps below the
    // highest id are not filled.
    int highest = FirstOwnTextId - 1;
    for (const BuiltinString& s : strings)
        highest = std::max(highest, int(s.id));
    for (const LabelTable& table : tables)
        for (const PackLabel& row : table.labels)
            highest = std::max(highest, row.packId);
    // Capped, so LanguageTableSize comes back once the highest id is LanguageTableSize - 1 or
    // more.
    return std::min(highest + 1, LanguageTableSize);
}

std::vector<WindowFreeIds> nextFreeControlIds(std::span<const LabelTable> tables,
                                              std::span<const UntranslatedControls> untranslated) {
    // Keeps the windows in the order they first appear, which the map, sorted by name, would lose.
    std::vector<std::string_view> order;
    std::map<std::string_view, std::map<int, int>> highest; // window: hundred: highest id
    const auto take = [&](std::string_view window, int id) {
        if (id < 0 || id >= FirstListItemRow) return;
        if (std::ranges::find(order, window) == order.end()) order.push_back(window);
        // Integer division gives the hundred: 1207 goes under 1200. After 1201 and 1207 the top is
        // 1207, so 1208 is reported.
        int& top = highest[window].try_emplace(id / 100 * 100, id).first->second;
        top = std::max(top, id);
    };
    for (const LabelTable& table : tables)
        for (const PackLabel& row : table.labels)
            take(table.window, row.control);
    for (const UntranslatedControls& u : untranslated)
        for (int id = u.first; id <= u.last; ++id)
            take(u.window, id);
    std::vector<WindowFreeIds> out;
    for (const std::string_view window : order) {
        WindowFreeIds ids{window, {}};
        for (const auto& [hundred, top] : highest[window])
            ids.free.push_back({hundred, top + 1});
        out.push_back(std::move(ids));
    }
    return out;
}

} // namespace appgen
