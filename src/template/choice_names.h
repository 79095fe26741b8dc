// The names of the codes that the template stores for its choices, as the editor's lists show
// them in English, and the places (form 2, line 4) that a dump path's indexes stand for: for
// people reading a dump or a comparison of two templates.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace appgen {

// A member of the dump whose numbers are codes of a choice: its key (the last member of its
// paths), the records that hold it as a dump path with [] for any index, and how many codes
// from `first` have a name.
struct ChoiceField {
    std::string_view key;
    std::string_view paths;
    unsigned first;
    unsigned count;
    std::string_view others = {}; // what the codes beyond mean, where they mean anything
};

// Every choice field, in the dump's order.
[[nodiscard]] std::span<const ChoiceField> choiceFields();

// The field's codes with their names, for a table of codes: "0 nil, 1 text, 2 auto(+/-), ...".
[[nodiscard]] std::string listedCodes(const ChoiceField& field);

// The name of `code` in the choice field that ends the dump path `path` ("forms[1].dataType"
// or only "dataType"); nothing when the field is no choice or the code has no name.
[[nodiscard]] std::optional<std::string> choiceName(std::string_view path, unsigned code);

// "11 integer": the code with its name when it has one, else the code alone.
[[nodiscard]] std::string codeWithName(std::string_view path, unsigned code);

// The places that a dump path's indexes stand for, counted from 1: "forms[1].lines[3].dataType"
// gives "form 2 line 4", "lookups[0].fields[7].fieldType" "lookup file 1 field 8",
// "userMenu.itemTarget[2]" "item 3"; a path without such indexes gives "".
[[nodiscard]] std::string pathPlace(std::string_view path);

} // namespace appgen
