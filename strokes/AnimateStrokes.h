// SPDX-License-Identifier: MIT
#pragma once

#include "StrokeTables.h"

#include <cstdint>
#include <string>

namespace suminosuke {

class Clock;
class SpeedStorage;
class StrokeFiles;
class Surface;

// Where a drawing reads from: the stored speed level and the stroke files.
struct DrawingSources {
    SpeedStorage& speed;
    StrokeFiles& strokes;
};

// Loads the speed level (while it is 0) and the stroke file, wipes the board
// and draws every record of the stroke table, pausing after each dot as the
// speed level says. Throws FileError when the speed level or the stroke file
// fails; the board is then left untouched.
void AnimateStrokes(const std::string& strokeFileName, std::int16_t& speedLevel, const DrawingSources& sources,
                    StrokeTables& tables, Surface& board, Clock& clock);

// The same with "speed.dat" and the stroke files of the working directory.
void AnimateStrokes(const std::string& strokeFileName, std::int16_t& speedLevel, StrokeTables& tables,
                    Surface& board, Clock& clock);

} // namespace suminosuke
