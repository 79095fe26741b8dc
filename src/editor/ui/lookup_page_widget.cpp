#include "editor/ui/editor_page.h"

namespace appgen {

// The Lookup page is not built yet: its tab stays empty and commits nothing.
EditorPage* createLookupPage(EditorContext&, QWidget*) { return nullptr; }

} // namespace appgen
