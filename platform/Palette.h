// SPDX-License-Identifier: MIT
#pragma once

#include "PaletteIndex.h"

#include <QColor>

namespace suminosuke {

// A colour of the standard CGA/EGA 16-colour palette; an index outside 0-15
// gives black.
QColor PaletteColour(int index);

} // namespace suminosuke
