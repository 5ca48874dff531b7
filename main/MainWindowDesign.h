// SPDX-License-Identifier: MIT
#pragma once

#include "Application.h"

namespace suminosuke {

// The main window's client area, in twips, and the titles of its menu bar.
constexpr int MainWindowClientWidth = 8985;
constexpr int MainWindowClientHeight = 5250;
QStringList MainWindowMenuTitles();

// The main window's design: its client area under its menu bar. The main
// window and the launcher's message window both come up at the factor this
// design gets on the screen.
WindowDesign MainWindowDesign();

} // namespace suminosuke
