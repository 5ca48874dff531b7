#pragma once

#include "Clock.h"

#include <QElapsedTimer>

namespace suminosuke {

// The program's clock. While it waits it keeps the window alive: it serves
// paint, timer and window-system events, but holds user input back until the
// drawing is over, so clicks, keys and close requests are handled afterwards,
// in order.
//
// The renderer waits after every dot, often for less than a millisecond.
// Sleeping that often would cost more than the drawing, so the clock turns
// the event loop at most once every TurnInterval: a wait that ends sooner
// sleeps on to the next turn, and the waits for the dots that fall due
// meanwhile find their time passed and return at once. The dots' due times
// are absolute, so the drawing keeps its schedule; a dot comes at most one
// turn late.
class EventLoopClock : public Clock {
public:
    static constexpr Duration TurnInterval = std::chrono::milliseconds(4);

    EventLoopClock();

    Duration now() override;
    void waitUntil(Duration due) override;

private:
    void sleepUntil(Duration wakeAt);
    void turnDone();

    QElapsedTimer timer_;
    Duration lastTurn_{};
};

} // namespace suminosuke
