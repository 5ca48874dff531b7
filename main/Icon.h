// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QImage>

namespace suminosuke {

// The program's icon at size × size pixels: a light-grey raised tile with 墨
// in black; 32 × 32 is the design size, in palette colours only. Drawn, not
// loaded, so every size comes from the one design.
QImage DrawIcon(int size);

// The window icon: drawn by drawIcon at whatever size the desktop asks for,
// so it stays sharp at every scale factor.
QIcon ProgramIcon();

} // namespace suminosuke
