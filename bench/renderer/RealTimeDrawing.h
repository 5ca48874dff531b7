// SPDX-License-Identifier: MIT
#pragma once

#include "AnimateStrokes.h"
#include "DrawingTimer.h"

#include <QEventLoop>
#include <QTimer>

namespace suminosuke::bench {

// Draws a stroke file as the program does: started from a turn of the event
// loop, as a click is, and driven from the drawing's timer on it, in real
// time, shown at the end of each turn by `show` where it is given, as the
// program shows its board. Returns once the drawing is over.
inline void DrawInRealTime(const std::string& file, std::int16_t& speedLevel, StrokeTables& tables,
                           Surface& surface, Clock& clock, std::function<void()> show = {})
{
    StrokeRenderer renderer = AnimateStrokes(file, speedLevel, tables, surface, clock.now());
    DrawingTimer timer(clock);
    timer.setShow(std::move(show));
    QEventLoop loop;
    timer.setDrawing([&](Clock::Duration upTo, long long maxDots) {
        const NextCall next = renderer.advance(upTo, maxDots);
        if (!next)
            loop.quit();
        return next;
    });
    QTimer::singleShot(0, &timer, [&] { timer.run(); });
    loop.exec();
}

} // namespace suminosuke::bench
