// SPDX-License-Identifier: MIT
#pragma once

#include "Clock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

namespace suminosuke {

// The program's time: a monotonic clock from the program's start.
class ElapsedClock : public Clock {
public:
    ElapsedClock() { elapsed_.start(); }
    Duration now() override { return Duration(elapsed_.nsecsElapsed()); }

private:
    QElapsedTimer elapsed_;
};

// How a window's drawing is driven: the program's from a timer on the event
// loop (DrawingTimer); a test's may run it through at once.
class DrawingDriver {
public:
    using Duration = Clock::Duration;
    // Draws what is due by the time given, at most so many dots, and says
    // when it is next due (nothing: not until something else starts it).
    using Advance = std::function<std::optional<Duration>(Duration upTo, long long maxDots)>;

    virtual ~DrawingDriver() = default;
    virtual Duration now() = 0;
    virtual void setDrawing(Advance advance) = 0;
    // What shows the drawing on the screen: asked once at the end of each
    // turn, however many times the turn asked the drawing, so that the
    // screen is updated in that turn of the event loop and not in one more.
    // A driver that draws at once may leave it to the board.
    virtual void setShow(std::function<void()> show) { (void)show; }
    // Something has changed the drawing (started, stopped, stepped): it is
    // asked at once and from then on as it says.
    virtual void run() = 0;
};

// Drives the drawing from a timer on the normal event loop, so that input
// reaches the window while a kanji is drawn.
//
// The renderer's dots are due often, often less than a millisecond apart.
// Waking for each would cost far more than the dots, so the timer wakes
// about once a 60 Hz frame: a wake-up sooner than FrameInterval after the
// last one is put off to then, and the dots that fell due meanwhile are
// drawn together. The dots' due times are absolute, so the drawing keeps its
// schedule. Each turn draws the dots due in the next Lead as well, so that
// they reach the screen with what came before, in one update instead of
// two: no dot reaches the screen more than FrameInterval - Lead after its
// due time, plus what the machine adds to a timer.
//
// Drawing flat out, with everything due at once, a turn draws for
// FlatOutInterval and then lets the event loop show it and serve input.
class DrawingTimer : public QObject, public DrawingDriver {
public:
    static constexpr Duration FrameInterval = std::chrono::milliseconds(16);
    static constexpr Duration Lead = std::chrono::milliseconds(6);
    static constexpr Duration FlatOutInterval = std::chrono::milliseconds(10);
    // The dots of one call while drawing flat out, between looks at the time.
    static constexpr long long FlatOutDots = 256;

    explicit DrawingTimer(Clock& clock);

    Duration now() override { return clock_.now(); }
    void setDrawing(Advance advance) override { advance_ = std::move(advance); }
    void setShow(std::function<void()> show) override { show_ = std::move(show); }
    void run() override;
    bool active() const { return timer_.isActive(); }

private:
    void turn(bool woken);
    // Sets the timer for the next turn, or stops it when nothing is next.
    void schedule(std::optional<Duration> next);

    Clock& clock_;
    Advance advance_;
    std::function<void()> show_;
    QTimer timer_;
    Duration wakeAt_{};
    Duration lastTurn_{};
    bool inTurn_ = false;
};

} // namespace suminosuke
