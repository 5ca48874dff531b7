// SPDX-License-Identifier: MIT
#include "Palette.h"

namespace suminosuke {

QColor PaletteColour(int index) { return QColor(QRgb(PaletteRgb(index))); }

} // namespace suminosuke
