// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>
#include <QString>

#include <optional>
#include <string_view>

namespace suminosuke {

// The launcher's window: when a user's start of the program fails before the
// program can run, or the launcher had to repair something, the launcher
// runs the program as
//   suminosuke --launcher-error TEXT    (shows TEXT, exits 1)
//   suminosuke --launcher-notice TEXT   (shows TEXT, exits 0)
// so that a child who started it from the menu sees why, in Japanese; a
// long TEXT is cut (ShownLauncherText) so that the window fits. Returns
// the exit status in that mode, nothing otherwise.
std::optional<int> RunLauncherMessage(int argc, char* argv[]);

// The launcher's text as its window shows it on a screen whose available
// area is `room` (in the application's pixels): cut as ShownLauncherText
// cuts it, and on a screen too small for that window, in shorter and fewer
// lines until the window with its frame and its OK fits.
QString FittingLauncherText(std::string_view text, QSize room);

} // namespace suminosuke
