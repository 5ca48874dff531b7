// SPDX-License-Identifier: MIT
#pragma once

#include "Scale.h"

#include <optional>

struct xcb_connection_t;

namespace suminosuke {

// The primary screen's available area (the work area the window manager
// leaves beside its panels), read straight from the X server in a few
// requests, before any toolkit is up. Holds its connection until it goes:
// an X server that loses its last client resets itself and refuses
// connections meanwhile, so the probe lives until the application has
// connected.
class ScreenProbe {
public:
    // Connects where the program will run on an X server.
    ScreenProbe();
    ~ScreenProbe();
    ScreenProbe(const ScreenProbe&) = delete;
    ScreenProbe& operator=(const ScreenProbe&) = delete;

    // In the logical pixels of the desktop's own factor (Xft.dpi over 96),
    // without QT_SCALE_FACTOR. None where there is no X server to ask.
    std::optional<Extent> availableArea() const;
    // The desktop's own factor, Xft.dpi over 96; 1 where it says none.
    double desktopFactor() const;

private:
    xcb_connection_t* connection_ = nullptr;
    int screenNumber_ = 0;
};

} // namespace suminosuke
