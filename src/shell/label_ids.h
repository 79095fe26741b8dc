// The ids of the windows' texts and controls as the label tables hold them: which are taken
// twice, and which a new text or control takes next (what a contributor asks for).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/string_table.h"
#include "shell/label_tables.h"

namespace appgen {

// Each pack id that two rows, or a row and the built-in string table, give different texts:
// `2001: "Chec&k Design..." (PopupMenuLabels) and "Check" (ShellLabels)`.
[[nodiscard]] std::vector<std::string> packIdClashes(std::span<const BuiltinString> strings,
                                                     std::span<const LabelTable> tables);

// Each control that two rows of one table give different pack ids, unless `severalTexts`
// names it: `MenuPageLabels control 203: "Caption :" (pack 203) and "Font :" (pack 202)`.
[[nodiscard]] std::vector<std::string> controlIdClashes(std::span<const LabelTable> tables,
                                                        std::span<const SeveralTexts> severalTexts);

// The pack id a new text of appgen's own takes: the one after the highest from FirstOwnTextId
// up (FirstOwnTextId when there is none; LanguageTableSize when the range is full).
[[nodiscard]] int nextOwnPackId(std::span<const BuiltinString> strings,
                                std::span<const LabelTable> tables);

// Rows from this control id up are a list's items (its id times 100 plus the item), no
// controls of their own.
inline constexpr int FirstListItemRow = 10000;

// In a hundred of control ids that a window uses (900 to 999 for its labels), the id after
// the highest it uses there; `hundred` + 100 when that is taken.
struct FreeControlId {
    int hundred;
    int next;
};
struct WindowFreeIds {
    std::string_view window;
    std::vector<FreeControlId> free; // by hundred
};
// Each window of the tables and of `untranslated`, in the order they first name it; the
// tables of one window count together.
[[nodiscard]] std::vector<WindowFreeIds>
nextFreeControlIds(std::span<const LabelTable> tables,
                   std::span<const UntranslatedControls> untranslated);

} // namespace appgen
