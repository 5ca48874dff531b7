#pragma once

#include <cstdint>
#include <string>

namespace suminosuke {

constexpr const char* SpeedFileName = "speed.dat";

// Reads the first number of the speed file into speedLevel, but only while
// speedLevel is 0 (not loaded yet). Throws FileError when the file is
// missing, unreadable, holds no number or one outside the 16-bit range.
void LoadSpeedLevel(std::int16_t& speedLevel, const std::string& fileName = SpeedFileName);

// Writes the level as the file's one line. The old file stays intact when
// the write fails; throws FileError naming the file and the reason.
void SaveSpeedLevel(std::int16_t level, const std::string& fileName = SpeedFileName);

} // namespace suminosuke
