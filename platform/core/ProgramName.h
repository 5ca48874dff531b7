// SPDX-License-Identifier: MIT
#pragma once

namespace suminosuke {

// How the program names itself: in the title of its message boxes, and, in
// letters any terminal shows, at the start of every line it writes on stderr.
constexpr char ProgramName[] = "墨乃介";
constexpr char StderrPrefix[] = "suminosuke: ";

} // namespace suminosuke
