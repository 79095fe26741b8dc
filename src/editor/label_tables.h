// The editor layer's tables of control texts that a language pack replaces, each with the
// window it belongs to: what `appgen-cli strings` lists. A new table goes in here.
#pragma once

#include <span>

#include "base/translatable_texts.h"

namespace appgen {

[[nodiscard]] std::span<const LabelTable> editorLabelTables();

} // namespace appgen
