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
// the event loop, and with it repaints the board, at most once every
// FrameInterval: a wait that ends sooner sleeps on to the next turn, and the
// waits for the dots that fall due meanwhile find their time passed and
// return at once. The dots' due times are absolute, so the drawing keeps its
// schedule; a dot comes at most one turn late. The interval is shorter than
// a 60 Hz frame by the slack a busy machine adds to a timer, so every dot
// reaches the screen within one frame of its due time.
class EventLoopClock : public Clock {
public:
    static constexpr Duration FrameInterval = std::chrono::milliseconds(10);

    EventLoopClock();

    Duration now() override;
    void waitUntil(Duration due) override;

private:
    void sleepUntil(Duration wakeAt);
    void turnDone();

    QElapsedTimer elapsed_;
    // The one timer that ends every sleep; it only has to wake the loop.
    QTimer alarm_;
    Duration lastTurn_{};
};

} // namespace suminosuke
