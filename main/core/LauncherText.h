// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace suminosuke {

// The launcher's window shows at most this many lines of at most this many
// characters, so that it fits the screen at the largest factor the program
// comes up at.
constexpr std::size_t LongestLauncherLine = 40;
constexpr std::size_t MostLauncherLines = 12;

// The text of a launcher's message as its window shows it: longer lines are
// broken after whole characters (a long path too), and a text that then
// still has too many lines is cut and says so on a line of its own.
std::string ShownLauncherText(std::string_view text);
// The same with lines of at most `longestLine` characters, at most
// `mostLines` of them, for a screen too small for the usual.
std::string ShownLauncherText(std::string_view text, std::size_t longestLine, std::size_t mostLines);

} // namespace suminosuke
