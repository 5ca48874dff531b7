// SPDX-License-Identifier: MIT
#include "DrawingTimer.h"

#include <algorithm>

namespace suminosuke {

DrawingTimer::DrawingTimer(Clock& clock) : clock_(clock)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { turn(true); });
}

void DrawingTimer::run()
{
    // Asked from inside a turn (a message box of the drawing's end serves
    // events): the turn itself looks again when it is over.
    if (inTurn_)
        return;
    timer_.stop();
    turn(false);
}

void DrawingTimer::turn(bool woken)
{
    if (!advance_)
        return;
    const Duration begin = clock_.now();
    // The turns keep to their own beat: a wake-up that came a little late
    // does not put the next one off by as much, so the gaps between the
    // board's updates stay even. One that came very late starts a new beat.
    lastTurn_ = woken ? std::max(wakeAt_, begin - Lead) : begin;
    inTurn_ = true;
    std::optional<Duration> next;
    for (;;) {
        next = advance_(clock_.now() + Lead, FlatOutDots);
        if (!next || *next - Lead > clock_.now() || clock_.now() - begin >= FlatOutInterval)
            break;
    }
    schedule(next);
    // Shown once the next turn is set: the time the screen takes does not
    // count against the drawing's beat.
    if (show_)
        show_();
    inTurn_ = false;
}

void DrawingTimer::schedule(std::optional<Duration> next)
{
    if (!next) {
        timer_.stop();
        return;
    }
    const Duration now = clock_.now();
    if (*next - Lead <= now) {
        // Flat out: the event loop shows what was drawn, then the next turn.
        wakeAt_ = now;
        timer_.start(0);
        return;
    }
    wakeAt_ = std::max(*next - Lead, lastTurn_ + FrameInterval);
    // Whole milliseconds, rounded up, so the timer never wakes early.
    timer_.start(std::chrono::ceil<std::chrono::milliseconds>(wakeAt_ - now));
}

} // namespace suminosuke
