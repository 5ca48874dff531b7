#pragma once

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

// Reads the named stroke file (relative to the working directory) into the
// tables. Throws FileError, naming the file, the line and the problem in
// Japanese, when the file cannot be read or is malformed; what was read
// before the failing field stays in the tables.
void LoadStrokeFile(const std::string& fileName, StrokeTables& tables);

// The same, for a file's content already in memory; fileName only names it in
// error messages.
void ReadStrokeText(std::string_view content, const std::string& fileName, StrokeTables& tables);

} // namespace suminosuke
