// SPDX-License-Identifier: MIT
#pragma once

#include "SpeedStorage.h"

namespace suminosuke {

// Whether the strokes' numbers are shown (「番号」), kept between runs as a
// line of its own beside the speed's: "numbers.dat" on the desktop, the
// page's local storage in a browser. " 1 " followed by CR LF means shown,
// " 0 " not, written as carefully as "speed.dat".
constexpr const char* StrokeNumbersFileName = "numbers.dat";

// What the stored line says. Nothing stored, a line that cannot be read and
// one that says anything else all mean not shown: the numbers are a help
// for the teacher, and no stored line may stop the program.
bool ReadStrokeNumbersShown(SpeedStorage& storage);

// Stores the choice. Throws FileError naming the file when it cannot be
// stored; the old line then stays as it was.
void SaveStrokeNumbersShown(SpeedStorage& storage, bool shown);

} // namespace suminosuke
