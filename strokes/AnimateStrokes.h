// SPDX-License-Identifier: MIT
#pragma once

#include "StrokeRenderer.h"
#include "StrokeTables.h"

#include <cstdint>
#include <string>

namespace suminosuke {

class SpeedStorage;
class StrokeFiles;
class Surface;

// Where a drawing reads from: the stored speed level and the stroke files.
struct DrawingSources {
    SpeedStorage& speed;
    StrokeFiles& strokes;
};

// Loads the speed level (while it is 0) and the stroke file, wipes the board
// and starts the drawing at `now`; the renderer returned then draws every
// record of the stroke table as its front end's timer asks, pausing after
// each dot as the speed level says. Throws FileError when the speed level or
// the stroke file fails; the board is then left untouched.
StrokeRenderer AnimateStrokes(const std::string& strokeFileName, std::int16_t& speedLevel,
                              const DrawingSources& sources, StrokeTables& tables, Surface& board,
                              Clock::Duration now);

// The same with "speed.dat" and the stroke files of the working directory.
StrokeRenderer AnimateStrokes(const std::string& strokeFileName, std::int16_t& speedLevel, StrokeTables& tables,
                              Surface& board, Clock::Duration now);

// Draws what is left of a drawing at once, without its pauses: the finished
// picture, for the tools and tests that want only that.
void DrawToTheEnd(StrokeRenderer& renderer);

} // namespace suminosuke
