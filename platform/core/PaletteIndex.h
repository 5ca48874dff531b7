// SPDX-License-Identifier: MIT
#pragma once

namespace suminosuke {

// The entries of the 16-colour palette that the program uses by name.
enum PaletteIndex : int {
    Black = 0,
    LightGrey = 7,
    DarkGrey = 8,
    LightRed = 12,
    White = 15,
};

} // namespace suminosuke
