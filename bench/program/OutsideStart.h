// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace suminosuke::bench {

// One start of a program as the X server sees it, in milliseconds from the
// moment before it was started.
struct OutsideStart {
    bool measured = false;
    double mappedMs = 0;      // its first top-level window mapped
    double firstDamageMs = 0; // that window's first drawing reaches the server
    double cpuMs = 0;         // CPU of all its threads by the first damage
};

// Starts `command` in `dir` on the X server of DISPLAY and watches, as a
// separate client with the DAMAGE extension, for the first drawing into a
// new top-level window; then ends the program. Its output goes nowhere.
OutsideStart MeasureStartFromOutside(const std::vector<std::string>& command, const std::filesystem::path& dir);

} // namespace suminosuke::bench
