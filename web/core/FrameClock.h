// SPDX-License-Identifier: MIT
#pragma once

#include "Clock.h"

#include <functional>

namespace suminosuke::web {

// The renderer's clock in the page. Time is the page's time while it is
// shown: the page stops it while the tab is hidden, so that a drawing goes on
// where it was when the child comes back. A wait hands the shapes drawn so
// far to the page and sleeps until the next animation frame, as often as it
// takes; the page meanwhile takes input, which the selection holds back.
class FrameClock : public Clock {
public:
    // Called before every sleep, to show what was drawn.
    explicit FrameClock(std::function<void()> beforeFrame) : beforeFrame_(std::move(beforeFrame)) {}

    Duration now() override;
    void waitUntil(Duration due) override;

    // The waits so far: the renderer waits once after every dot, so the
    // benchmark takes a drawing's nominal time from them.
    long long waits() const { return waits_; }

private:
    std::function<void()> beforeFrame_;
    long long waits_ = 0;
};

} // namespace suminosuke::web
