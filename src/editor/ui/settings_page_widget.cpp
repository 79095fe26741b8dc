#include "editor/ui/editor_page.h"

namespace appgen {

// The Settings page is not built yet: its tab stays empty and commits nothing.
EditorPage* createSettingsPage(EditorContext&, QWidget*) { return nullptr; }

} // namespace appgen
