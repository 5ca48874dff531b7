#include "EventLoopClock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace suminosuke {

namespace {

constexpr QEventLoop::ProcessEventsFlags ServedEvents = QEventLoop::ExcludeUserInputEvents;

} // namespace

EventLoopClock::EventLoopClock() { timer_.start(); }

Clock::Duration EventLoopClock::now() { return Duration(timer_.nsecsElapsed()); }

void EventLoopClock::waitUntil(Duration due)
{
    const Duration start = now();
    if (due <= start) {
        // Drawing flat out: look after the window now and then, not per dot.
        if (start - lastTurn_ >= TurnInterval) {
            QCoreApplication::processEvents(ServedEvents);
            turnDone();
        }
        return;
    }
    sleepUntil(std::max(due, lastTurn_ + TurnInterval));
}

void EventLoopClock::sleepUntil(Duration wakeAt)
{
    QEventLoop loop;
    QTimer alarm;
    alarm.setSingleShot(true);
    alarm.setTimerType(Qt::PreciseTimer);
    QObject::connect(&alarm, &QTimer::timeout, &loop, &QEventLoop::quit);
    for (Duration left = wakeAt - now(); left > Duration::zero(); left = wakeAt - now()) {
        // Whole milliseconds, rounded up, so the alarm never rings early.
        alarm.start(std::chrono::ceil<std::chrono::milliseconds>(left));
        loop.exec(ServedEvents);
    }
    turnDone();
}

void EventLoopClock::turnDone()
{
    lastTurn_ = now();
    // The event dispatcher looks at the window system's queue only when
    // woken. Input held back in this turn stays queued without a wake-up, so
    // wake it: the input is then handled as soon as the drawing has returned
    // to the event loop, not at the next mouse move.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

} // namespace suminosuke
