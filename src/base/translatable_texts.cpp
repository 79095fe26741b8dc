/*
 * Gathers the built-in texts and window labels into one list by id, and writes such a list in the
 * form that parseLanguagePack reads.
 */
#include "base/translatable_texts.h"

#include <algorithm>

#include "base/string_table.h"

namespace appgen {

std::vector<TranslatableText> translatableTexts(std::span<const LabelTable> windowLabels) {
    std::vector<TranslatableText> texts;
    for (const auto& s : builtinStrings())
        texts.push_back({s.id, s.text});
    for (const auto& table : windowLabels)
        for (const auto& l : table.labels)
            texts.push_back({l.packId, l.builtin});
    // The sort must be stable: entries of equal id keep their order, string table before window
    // labels, and unique then keeps the first.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const auto& a, const auto& b) { return a.id < b.id; });
    texts.erase(std::unique(texts.begin(), texts.end(),
                            [](const auto& a, const auto& b) { return a.id == b.id; }),
                texts.end());
    return texts;
}

std::string formatLanguagePack(std::string_view languageName,
                               std::span<const TranslatableText> texts) {
    std::string out(languageName);
    // packNameOf ends the name at this carriage return.
    out += "\r\n";
    for (const auto& t : texts) {
        out += std::to_string(t.id);
        out += '=';
        out += t.text;
        out += "\r\n";
    }
    return out;
}

} // namespace appgen
