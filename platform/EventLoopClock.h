#pragma once

#include "Clock.h"

#include <QElapsedTimer>

namespace suminosuke {

// The program's clock. While it waits it keeps the window alive: it serves
// paint, timer and window-system events, but holds user input back until the
// drawing is over, so clicks and keys are handled afterwards, in order.
class EventLoopClock : public Clock {
public:
    EventLoopClock();

    Duration now() override;
    void waitUntil(Duration due) override;

private:
    QElapsedTimer timer_;
};

} // namespace suminosuke
