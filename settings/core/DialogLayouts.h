// SPDX-License-Identifier: MIT
#pragma once

#include "WindowLayout.h"

namespace suminosuke {

// The designs of the speed dialog (Form5), the notes window (Form3) and the
// version window (Form2), for the desktop's windows and for the page.
const WindowLayout& SpeedDialogLayout();
const WindowLayout& NotesWindowLayout();
const WindowLayout& VersionWindowLayout();

} // namespace suminosuke
