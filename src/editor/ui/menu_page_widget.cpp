#include "editor/ui/editor_page.h"

namespace appgen {

// The Menu page is not built yet: its tab stays empty and commits nothing.
EditorPage* createMenuPage(EditorContext&, QWidget*) { return nullptr; }

} // namespace appgen
