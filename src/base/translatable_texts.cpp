#include "base/translatable_texts.h"

#include <algorithm>
#include <iterator>

#include "base/string_ids.h"
#include "base/string_table.h"

namespace appgen {

namespace {

// The file dialogs' filters and patterns: the dialogs take them from the built-in table and
// never from a pack, so that the pattern a filter's text shows is the one it filters by.
constexpr StringId BuiltinOnly[] = {StringId::TemplateFilesFilter, StringId::AllFilesFilter,
                                    StringId::TemplateFilesPattern, StringId::AllFilesPattern};

bool isBuiltinOnly(int id) {
    return std::find(std::begin(BuiltinOnly), std::end(BuiltinOnly), StringId(id)) !=
           std::end(BuiltinOnly);
}

} // namespace

std::vector<TranslatableText> translatableTexts(std::span<const LabelTable> windowLabels) {
    std::vector<TranslatableText> texts;
    for (const auto& s : builtinStrings())
        if (!isBuiltinOnly(s.id)) texts.push_back({s.id, s.text});
    for (const auto& table : windowLabels)
        for (const auto& l : table.labels)
            texts.push_back({l.packId, l.builtin});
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
