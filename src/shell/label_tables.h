// The shell's tables of control texts that a language pack replaces, each with the window it
// belongs to, and the registry of every layer's tables: what `appgen-cli strings` lists. A new
// table goes into its layer's `label_tables.cpp`; a new layer's registry goes in here.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "base/translatable_texts.h"

namespace appgen {

[[nodiscard]] std::span<const LabelTable> shellLabelTables();

// The tables of the shell, the download, the editor and the simulator, in that order.
[[nodiscard]] std::vector<LabelTable> allLabelTables();

// The built-in string table and every registered table, as translatableTexts lists them.
[[nodiscard]] std::vector<TranslatableText> everyTranslatableText();

// A window's controls, `first` to `last`, that carry an id but show no pack's text.
struct UntranslatedControls {
    std::string_view window;
    int first;
    int last;
};
// Every such control of the registered windows, each with its reason: what the label test
// leaves alone and what takes a control id besides the tables' rows.
[[nodiscard]] std::span<const UntranslatedControls> untranslatedControls();

// A control of a table with one text per mode, each its own row.
struct SeveralTexts {
    std::string_view table;
    int control;
};
// Every such control of the registered tables: the only controls two rows may give.
[[nodiscard]] std::span<const SeveralTexts> severalTextControls();

} // namespace appgen
