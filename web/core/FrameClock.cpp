// SPDX-License-Identifier: MIT
#include "FrameClock.h"

#include <emscripten.h>

#include <cmath>

namespace {

// The page's shown time in milliseconds (web/site/platform.js).
EM_JS(double, page_shown_time, (), { return Module.platform.shownTime(); });

// Sleeps until the page's next animation frame.
EM_ASYNC_JS(void, page_next_frame, (), { await Module.platform.nextFrame(); });

} // namespace

namespace suminosuke::web {

Clock::Duration FrameClock::now()
{
    return Duration(static_cast<Duration::rep>(std::llround(page_shown_time() * 1e6)));
}

void FrameClock::waitUntil(Duration due)
{
    ++waits_;
    while (now() < due) {
        beforeFrame_();
        page_next_frame();
    }
}

} // namespace suminosuke::web
