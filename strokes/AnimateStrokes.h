#pragma once

#include "StrokeTables.h"

#include <cstdint>
#include <string>

namespace suminosuke {

class Clock;
class Surface;

// Loads the speed level (while it is 0) and the stroke file, wipes the board
// and draws every record of the stroke table, pausing after each dot as the
// speed level says. Throws FileError when "speed.dat" or the stroke file
// fails; the board is then left untouched.
void AnimateStrokes(const std::string& strokeFileName, std::int16_t& speedLevel, StrokeTables& tables,
                    Surface& board, Clock& clock);

} // namespace suminosuke
