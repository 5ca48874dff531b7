// SPDX-License-Identifier: MIT
#pragma once

#include "AnimateStrokes.h"
#include "DrawingTimer.h"

#include <QEventLoop>

namespace suminosuke::bench {

// Draws a stroke file as the program does: from the drawing's timer on the
// event loop, in real time. Returns once the drawing is over.
inline void DrawInRealTime(const std::string& file, std::int16_t& speedLevel, StrokeTables& tables,
                           Surface& surface, Clock& clock)
{
    StrokeRenderer renderer = AnimateStrokes(file, speedLevel, tables, surface, clock.now());
    DrawingTimer timer(clock);
    QEventLoop loop;
    timer.setDrawing([&](Clock::Duration upTo, long long maxDots) {
        const NextCall next = renderer.advance(upTo, maxDots);
        if (!next)
            loop.quit();
        return next;
    });
    timer.run();
    if (!renderer.finished())
        loop.exec();
}

} // namespace suminosuke::bench
