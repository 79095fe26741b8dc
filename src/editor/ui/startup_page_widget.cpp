#include "editor/ui/editor_page.h"

namespace appgen {

// The Startup page is not built yet: its tab stays empty and commits nothing.
EditorPage* createStartupPage(EditorContext&, QWidget*) { return nullptr; }

} // namespace appgen
