// SPDX-License-Identifier: MIT
#include "EventLoopClock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>

namespace suminosuke {

namespace {

constexpr QEventLoop::ProcessEventsFlags ServedEvents = QEventLoop::ExcludeUserInputEvents;

} // namespace

EventLoopClock::EventLoopClock()
{
    elapsed_.start();
    alarm_.setSingleShot(true);
    alarm_.setTimerType(Qt::PreciseTimer);
}

Clock::Duration EventLoopClock::now() { return Duration(elapsed_.nsecsElapsed()); }

void EventLoopClock::waitUntil(Duration due) { wait(due, Duration::zero()); }

void EventLoopClock::waitUntilNearly(Duration due) { wait(due, Lead); }

void EventLoopClock::wait(Duration due, Duration lead)
{
    const Duration start = now();
    if (due - lead <= start) {
        // Drawing flat out: look after the window once a frame, not per dot.
        if (start - lastTurn_ >= FlatOutInterval) {
            QCoreApplication::processEvents(ServedEvents);
            turnDone(now());
        }
        return;
    }
    sleepUntil(std::max(due - lead, lastTurn_ + FrameInterval));
}

void EventLoopClock::sleepUntil(Duration wakeAt)
{
    // Each pass serves what has come in, or blocks until something does: the
    // alarm at the latest.
    for (Duration left = wakeAt - now(); left > Duration::zero(); left = wakeAt - now()) {
        if (!alarm_.isActive()) {
            // Whole milliseconds, rounded up, so the alarm never rings early.
            alarm_.start(std::chrono::ceil<std::chrono::milliseconds>(left));
        }
        QCoreApplication::processEvents(ServedEvents | QEventLoop::WaitForMoreEvents);
    }
    alarm_.stop();
    // The turns keep to their own beat: a wake-up that came a little late
    // does not put the next one off by as much, so the gaps between the
    // board's updates stay even. One that came very late starts a new beat.
    turnDone(std::max(wakeAt, now() - Lead));
}

void EventLoopClock::turnDone(Duration turn)
{
    lastTurn_ = turn;
    // The event dispatcher looks at the window system's queue only when
    // woken. Input held back in this turn stays queued without a wake-up, so
    // wake it: the input is then handled as soon as the drawing has returned
    // to the event loop, not at the next mouse move.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

} // namespace suminosuke
