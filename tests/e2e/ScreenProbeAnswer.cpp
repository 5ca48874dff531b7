// SPDX-License-Identifier: MIT
// screen-probe-answer: prints what the screen probe reads from the X server
// of DISPLAY, the available area in the desktop's logical pixels as
// "WIDTH HEIGHT", or "none".

#include "ScreenProbe.h"

#include <cstdio>

int main()
{
    const suminosuke::ScreenProbe probe;
    if (const auto area = probe.availableArea())
        std::printf("%.6g %.6g\n", area->width, area->height);
    else
        std::printf("none\n");
    return 0;
}
