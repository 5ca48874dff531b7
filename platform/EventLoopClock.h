// SPDX-License-Identifier: MIT
#pragma once

#include "Clock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace suminosuke {

// The program's clock. While it waits it keeps the window alive: it serves
// paint, timer and window-system events, but holds user input back until the
// drawing is over, so clicks, keys and close requests are handled afterwards,
// in order.
//
// The renderer waits after every dot, often for less than a millisecond.
// Sleeping that often would cost far more than the dots, so the clock turns
// the event loop, and with it repaints the board, about once a 60 Hz frame:
// a wait that ends sooner than FrameInterval after the last turn sleeps on
// to the next turn, and the waits for the dots that fall due meanwhile find
// their time passed and return at once. The dots' due times are absolute, so
// the drawing keeps its schedule. waitUntilNearly returns up to Lead early,
// so a turn shows the dots due in the next few milliseconds as well: no dot
// reaches the screen more than FrameInterval - Lead after its due time, plus
// what the machine adds to a timer.
//
// Drawing flat out, with no time to wait for, the clock turns the loop every
// FlatOutInterval, so that what is drawn shows within one frame.
class EventLoopClock : public Clock {
public:
    static constexpr Duration FrameInterval = std::chrono::milliseconds(16);
    static constexpr Duration Lead = std::chrono::milliseconds(6);
    static constexpr Duration FlatOutInterval = std::chrono::milliseconds(10);

    EventLoopClock();

    Duration now() override;
    void waitUntil(Duration due) override;
    void waitUntilNearly(Duration due) override;

private:
    void wait(Duration due, Duration lead);
    void sleepUntil(Duration wakeAt);
    void turnDone(Duration turn);

    QElapsedTimer elapsed_;
    // The one timer that ends every sleep; it only has to wake the loop.
    QTimer alarm_;
    Duration lastTurn_{};
};

} // namespace suminosuke
