// The shell's tables of control texts that a language pack replaces, each with the window it
// belongs to, and the registry of every layer's tables: what `appgen-cli strings` lists. A new
// table goes into its layer's `label_tables.cpp`; a new layer's registry goes in here.
#pragma once

#include <span>
#include <vector>

#include "base/translatable_texts.h"

namespace appgen {

[[nodiscard]] std::span<const LabelTable> shellLabelTables();

// The tables of the shell, the download, the editor and the simulator, in that order.
[[nodiscard]] std::vector<LabelTable> allLabelTables();

// The built-in string table and every registered table, as translatableTexts lists them.
[[nodiscard]] std::vector<TranslatableText> everyTranslatableText();

} // namespace appgen
