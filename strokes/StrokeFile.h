// SPDX-License-Identifier: MIT
#pragma once

#include "StrokeSource.h"
#include "StrokeTables.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace suminosuke {

// A stroke file's coordinates are in thirds of a twip.
constexpr int FileUnitsPerTwip = 3;

// The largest coordinate (and radius) a stroke file may hold, in file units,
// either sign. A board-sized file stays within about 6000; the bound is five
// times that, and keeps the longest stroke at about 28,000 dots, under half a
// minute at speed level 5. Beyond it a bad file could keep the board busy for
// hours.
constexpr double MaxFileCoordinate = 30000;

// Stroke files of the program are a few tens of kilobytes; anything beyond
// this is not a stroke file and is not read into memory.
constexpr std::size_t MaxStrokeFileBytes = 4 * 1024 * 1024;

// The most dots that a stroke file's strokes may add up to. The renderer
// pauses after every dot, and no input is served until the drawing is done;
// the longest of the program's own files has 9,111 dots, so this leaves a
// margin of more than three times and still keeps a drawing at speed level 5
// within about half a minute. A single stroke within MaxFileCoordinate has
// at most about 28,300 dots and fits.
constexpr long long MaxDrawnDots = 30000;

// The dots that the renderer grows for the first `records` slots of the
// stroke table (the records that one file loaded).
long long DotsToDraw(const StrokeTables& tables, int records);

// Reads the named stroke file (relative to the working directory) into the
// tables. Throws FileError, naming the file, the line and the problem in
// Japanese, when the file cannot be read, is malformed or has more than
// MaxDrawnDots to draw; what was read before the failing field stays in the
// tables.
void LoadStrokeFile(const std::string& fileName, StrokeTables& tables);

// The same for a file's content that is in memory already, as a browser
// fetches it: the same fields, checks and messages; fileName only names the
// file in them. The guards of opening and reading a file are the caller's.
void ReadStrokeText(std::string_view content, const std::string& fileName, StrokeTables& tables);

// The stroke files of the working directory, read with every guard of
// LoadStrokeFile: a regular file only, never waiting on a FIFO or a device,
// at most MaxStrokeFileBytes.
class WorkingDirectoryStrokeFiles : public StrokeFiles {
public:
    std::string read(const std::string& fileName) override;
};

} // namespace suminosuke
