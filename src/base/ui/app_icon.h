// The program's icon, drawn in code: a small hand-held terminal.
#pragma once

#include <QIcon>

namespace appgen {
[[nodiscard]] QIcon appIcon();
}
