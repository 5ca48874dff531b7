// SPDX-License-Identifier: MIT
#pragma once

#include "Application.h"

namespace suminosuke {

// The titles of the main window's menu bar (MainWindowLayout.h).
QStringList MainWindowMenuTitles();

// The main window's design: its client area under its menu bar. The main
// window and the launcher's message window both come up at the factor this
// design gets on the screen.
WindowDesign MainWindowDesign();

} // namespace suminosuke
