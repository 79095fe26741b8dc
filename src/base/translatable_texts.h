// Every text a language pack can set, with its built-in English text: the starting point of
// a translation.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/language_pack.h"

namespace appgen {

// One window's table of control texts, as a layer lists it in its registry
// (`LAYER/label_tables.h`): the window it belongs to and the table's name in the code.
struct LabelTable {
    std::string_view window;
    std::string_view name;
    std::span<const PackLabel> labels;
};

struct TranslatableText {
    int id;
    std::string_view text;
};

// The built-in string table and the windows' tables of control texts, by ascending id; an id
// is listed once, with the first built-in text found for it. The file dialogs' filters and
// patterns (961, 962, 971, 972) are left out: no pack sets them.
[[nodiscard]] std::vector<TranslatableText>
translatableTexts(std::span<const LabelTable> windowLabels);

// The texts as a language pack: the language name, then "id=text" lines, each line ending in
// carriage return and line feed.
[[nodiscard]] std::string formatLanguagePack(std::string_view languageName,
                                             std::span<const TranslatableText> texts);

} // namespace appgen
