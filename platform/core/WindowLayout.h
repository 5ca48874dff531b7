// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace suminosuke {

// Layouts are given in twips; 15 twips make one pixel of the design layout
// (96 dpi).
constexpr int TwipsPerPixel = 15;

// One control of a window's design: its name, its caption when the window
// opens, and its place in twips relative to the client area's corner.
struct ControlPlace {
    const char* name;
    const char* caption;
    int left;
    int top;
    int width;
    int height;
};

// A window's design, which every front end lays out: its caption, the size
// of its client area in twips, the screen place of the client area's corner
// and its controls in the order they are made (the keyboard order).
struct WindowLayout {
    const char* name;
    const char* caption;
    int clientWidth;
    int clientHeight;
    int clientLeft;
    int clientTop;
    std::vector<ControlPlace> controls;

    // The control of that name; the design lacking it is the program's own
    // fault.
    const ControlPlace& control(std::string_view controlName) const
    {
        for (const ControlPlace& place : controls)
            if (controlName == place.name)
                return place;
        throw std::logic_error(std::string(name) + " has no control " + std::string(controlName));
    }
};

} // namespace suminosuke
