// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

namespace suminosuke::bench {

// Prints the time from a click on 活's button to the start of its sound on
// the default sink's monitor, median of 5, and the clicks that brought no
// sound before the next one; or why it was not measured.
// runDir holds the stroke files, the voices and speed.dat.
void PrintClickLatency(const std::filesystem::path& clickProgram, const std::filesystem::path& runDir);

} // namespace suminosuke::bench
