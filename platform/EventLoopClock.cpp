#include "EventLoopClock.h"

#include <QEventLoop>
#include <QTimer>

namespace suminosuke {

EventLoopClock::EventLoopClock() { timer_.start(); }

Clock::Duration EventLoopClock::now() { return Duration(timer_.nsecsElapsed()); }

void EventLoopClock::waitUntil(Duration due)
{
    QEventLoop loop;
    for (;;) {
        const auto left = due - now();
        if (left <= Duration::zero())
            return;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
        if (ms < 1) {
            loop.processEvents(QEventLoop::ExcludeUserInputEvents);
            continue;
        }
        QTimer::singleShot(std::chrono::milliseconds(ms), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

} // namespace suminosuke
