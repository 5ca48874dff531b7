// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace suminosuke {

// What the user asked for on the command line and in the environment.
struct CommandLine {
    bool help = false;
    // The scale factor asked for; none means the automatic factor.
    std::optional<double> scale;
    // One line each for stderr, about values that were not taken.
    std::vector<std::string> complaints;
};

// A scale factor as written by the user: a decimal number from MinScale to
// MaxScale, e.g. "1.5"; none for anything else.
std::optional<double> ParseScale(std::string_view text);

// Reads "--help" (or "-h") and "--scale=F" from the arguments, and the
// factor from `scaleVariable` (the value of SUMINOSUKE_SCALE, or null).
// The option wins over the variable; a bad value is complained about and
// leaves the factor automatic. Other arguments are left to Qt.
CommandLine ReadCommandLine(int argc, const char* const argv[], const char* scaleVariable);

// One line each for stderr, in Japanese and English, about the arguments
// that are not the program's own: call it with the arguments that Qt left
// once it took its own options (-platform, -style, …) out.
std::vector<std::string> ComplaintsAboutUnknown(int argc, const char* const argv[]);

// The usage, in Japanese and English, for "--help".
const char* UsageText();

} // namespace suminosuke
