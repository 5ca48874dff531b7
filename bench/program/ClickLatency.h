// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace suminosuke::bench {

// Prints the time from a click on 活's button to the start of its sound on
// the default sink's monitor, in clickProgram and in floorProgram (a plain
// program that plays the file through the same API on a click), taken in
// turns over `rounds` rounds: min, median and max of each, the ratio of
// their medians round by round, and the clicks that brought no sound before
// the next one; or why it was not measured. runDir holds the stroke files,
// the voices and speed.dat.
void PrintClickLatency(const std::filesystem::path& clickProgram, const std::filesystem::path& floorProgram,
                       const std::filesystem::path& runDir, int rounds);

// Prints the time from the start of each program to the start of its first
// sound on the default sink's monitor (the greeting), the programs taken in
// turn over `rounds` rounds: min, median and max of each, or why it was not
// measured. Each program runs in runDir and is ended once it has sounded.
void PrintStartToSound(const std::vector<std::pair<std::string, std::filesystem::path>>& programs,
                       const std::filesystem::path& runDir, int rounds);

} // namespace suminosuke::bench
