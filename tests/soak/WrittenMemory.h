// SPDX-License-Identifier: MIT
#pragma once

#include <fstream>
#include <string>

namespace suminosuke::testing {

// The memory the process has written, in KiB: heap, stacks and written data.
// The clean pages, read from the libraries and fonts, count as private or
// shared as other processes on the machine happen to map them, and would
// make the figure wander.
inline long WrittenKiB()
{
    std::ifstream rollup("/proc/self/smaps_rollup");
    for (std::string line; std::getline(rollup, line);)
        if (line.rfind("Private_Dirty:", 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    return 0;
}

} // namespace suminosuke::testing
