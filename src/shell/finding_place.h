// Where in the editor sheet a finding of the design check is put right: the page, the form or
// lookup file, and the control that holds what the finding is about.
#pragma once

#include <optional>

#include "editor/editor_sheet_model.h"
#include "shell/design_check.h"

namespace appgen {

// The place of `finding`, by its rule and the numbers of its `where`; nothing for a rule or a
// where this program does not know.
[[nodiscard]] std::optional<EditorPlace> findingPlace(const Finding& finding);

} // namespace appgen
