// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>

namespace suminosuke {

// The renderer's time source. A real clock keeps the window alive while it
// waits; a test clock only records the due times.
class Clock {
public:
    using Duration = std::chrono::nanoseconds;

    virtual ~Clock() = default;

    virtual Duration now() = 0;
    // Returns once now() >= due; returns at once when due has passed.
    virtual void waitUntil(Duration due) = 0;
    // Returns once what is drawn next may show at `due`: a real clock may
    // return a few milliseconds before it, so that what falls due within them
    // reaches the screen with what came before, in one update instead of two.
    // Returns at once when due has passed.
    virtual void waitUntilNearly(Duration due) { waitUntil(due); }
};

} // namespace suminosuke
