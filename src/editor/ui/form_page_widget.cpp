#include "editor/ui/editor_page.h"

namespace appgen {

// The Form page is not built yet: its tab stays empty and commits nothing.
EditorPage* createFormPage(EditorContext&, QWidget*) { return nullptr; }

} // namespace appgen
