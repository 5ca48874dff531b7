// SPDX-License-Identifier: MIT
#pragma once

// Reports, on stdout, the time from the moment the bench started this process
// (SUMINOSUKE_BENCH_T0, monotonic nanoseconds) to the end of the first paint
// of a window, then runs `next`.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace suminosuke::bench {

inline long long MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

class FirstPaint : public QObject {
public:
    FirstPaint(QWidget& window, std::function<void()> next) : window_(window), next_(std::move(next))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && widget->window() == &window_) {
            QCoreApplication::instance()->removeEventFilter(this);
            // The whole first frame is painted and flushed before this runs.
            QTimer::singleShot(0, this, [this] {
                const char* start = std::getenv("SUMINOSUKE_BENCH_T0");
                const long long t0 = start ? std::atoll(start) : 0;
                std::printf("first-paint-ns %lld\n", MonotonicNs() - t0);
                std::fflush(stdout);
                next_();
            });
        }
        return false;
    }

private:
    QWidget& window_;
    std::function<void()> next_;
};

} // namespace suminosuke::bench
