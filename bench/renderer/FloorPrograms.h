// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// The two floors the board's drawing is measured against from outside: the
// least a program can do to show the same dots on the same schedule. Both
// open a window the size of the main window at factor 2.5 (1498 x 920), keep
// a picture of it in client memory, blit one pre-rendered antialiased dot
// into it for each dot that is due, and show the changed area once per
// 60 Hz frame; neither scales.
//   - the plain Qt floor: a QWidget painting a QImage, without a scale factor;
//   - the Xlib floor: a bare X window and XPutImage.
// The caller has worked out where the dots lie, in the window's pixels, and
// how far apart they are due.

struct FloorDot {
    int x, y; // the dot's centre, in whole pixels of the window
};

struct FloorRun {
    std::vector<FloorDot> dots;
    std::int64_t pauseNs = 0;
    int drawings = 0;
    // The board's drawing area in the window's pixels, which each drawing
    // wipes white first, as the board does.
    int boardX = 0, boardY = 0, boardSide = 0;
    // Tells the measuring side the window, and when each drawing starts and
    // ends.
    std::function<void(unsigned long)> window;
    std::function<void()> start, end;
};

constexpr int FloorWidth = 1498;
constexpr int FloorHeight = 920;

// Each returns the process's exit status.
int RunPlainQtFloor(int argc, char* argv[], const FloorRun& run);
int RunXlibFloor(const FloorRun& run);
