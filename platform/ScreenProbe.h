#pragma once

#include "Scale.h"

#include <optional>

namespace suminosuke {

// The primary screen's available area (the work area the window manager
// leaves beside its panels), read straight from the X server in a few
// requests, before any toolkit is up. In the logical pixels of the desktop's
// own factor (Xft.dpi over 96), without QT_SCALE_FACTOR. None where there is
// no X server to ask, or the program will not run on one.
std::optional<Extent> probeAvailableArea();

} // namespace suminosuke
