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
};

} // namespace suminosuke
