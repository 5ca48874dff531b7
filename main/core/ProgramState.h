// SPDX-License-Identifier: MIT
#pragma once

#include "StrokeTables.h"

#include <cstdint>
#include <string>

namespace suminosuke {

// The program-wide values, owned by the main window for the whole run and
// handed by reference to whatever needs them. All start at zero or empty.
struct ProgramState {
    std::int16_t speedLevel = 0;   // 0: not loaded from "speed.dat" yet
    std::int16_t workingLevel = 0; // the level the speed dialog shows and steps
    std::string strokeFileName;
    StrokeTables tables;
};

} // namespace suminosuke
