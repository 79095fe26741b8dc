#include "editor/ui/editor_page.h"

namespace appgen {

// The Barcode page is not built yet: its tab stays empty and commits nothing.
EditorPage* createBarcodePage(EditorContext&, QWidget*) { return nullptr; }

} // namespace appgen
