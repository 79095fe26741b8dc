// The program's icon, drawn in code: a small hand-held terminal. Drawn once and shared by
// every window.
#pragma once

#include <QIcon>

namespace appgen {
[[nodiscard]] QIcon appIcon();
}
