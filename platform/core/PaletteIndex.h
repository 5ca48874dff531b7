// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

namespace suminosuke {

// The entries of the 16-colour palette that the program uses by name.
enum PaletteIndex : int {
    Black = 0,
    LightGrey = 7,
    DarkGrey = 8,
    LightRed = 12,
    White = 15,
};

// The standard CGA/EGA 16-colour palette, as 0xRRGGBB.
constexpr std::array<std::uint32_t, 16> PaletteColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The colour of a palette index; an index outside 0-15 gives black.
constexpr std::uint32_t PaletteRgb(int index)
{
    return index < 0 || index >= int(PaletteColours.size()) ? PaletteColours[Black]
                                                             : PaletteColours[std::size_t(index)];
}

} // namespace suminosuke
