// SPDX-License-Identifier: MIT
#include "Palette.h"

#include <array>

namespace suminosuke {

QColor PaletteColour(int index)
{
    static constexpr std::array<QRgb, 16> colours = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
    };
    if (index < 0 || index >= int(colours.size()))
        return QColor(Qt::black);
    return QColor(colours[std::size_t(index)]);
}

} // namespace suminosuke
