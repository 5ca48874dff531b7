#pragma once

#include <QImage>

namespace suminosuke {

// The program's icon at size × size pixels: a light-grey raised tile with 墨
// in black. Drawn, not loaded, so every size comes from the one design.
QImage drawIcon(int size);

} // namespace suminosuke
