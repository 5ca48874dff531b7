// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>

namespace suminosuke {

// The time a front end drives its drawing by. The core never waits on it: a
// front end reads it when its own timer or frame callback fires and hands
// the time to the drawing, which says when it next needs to be called.
class Clock {
public:
    using Duration = std::chrono::nanoseconds;

    virtual ~Clock() = default;

    virtual Duration now() = 0;
};

} // namespace suminosuke
