// SPDX-License-Identifier: MIT
// Prints the median, min and max of reading the screen's available area from
// the X server, as the program does before its application exists without
// --scale, and of making a QGuiApplication to read it, the first pass this
// reading saves. Each is measured in a fresh child process, as at start-up:
// Needs an X server (DISPLAY). The bench stays connected meanwhile, as a
// desktop's window manager does: an X server that loses its last client
// resets itself, and the next client waits for that.

#include "ScreenProbe.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double GoalMilliseconds = 5;
constexpr int Rounds = 15;

double MillisecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The time of `work` in a child process that does nothing else; negative
// where the child failed.
double InChild(const std::function<void()>& work)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const double taken = MillisecondsOf(work);
        _exit(write(channel[1], &taken, sizeof taken) == sizeof taken ? 0 : 1);
    }
    close(channel[1]);
    double taken = -1;
    if (child < 0 || read(channel[0], &taken, sizeof taken) != sizeof taken)
        taken = -1;
    close(channel[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return taken;
}

void report(const char* name, std::vector<double> times, bool hasGoal)
{
    if (times.empty()) {
        std::printf("%-24s no run succeeded\n", name);
        return;
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("%-24s median %7.3f ms  min %7.3f  max %7.3f  (%zu runs)%s\n", name, median, times.front(),
                times.back(), times.size(),
                hasGoal ? (median <= GoalMilliseconds ? "  goal <= 5 ms" : "  goal <= 5 ms missed") : "");
}

} // namespace

int main(int argc, char* argv[])
{
    const auto area = suminosuke::ScreenProbe().availableArea();
    if (!area) {
        std::fprintf(stderr, "bench_scale: no X server (DISPLAY) to read the screen from\n");
        return 1;
    }
    std::printf("screen area read: %g x %g\n", area->width, area->height);
    xcb_connection_t* const present = xcb_connect(nullptr, nullptr);
    // The two in turn, so that the machine's noise falls on both alike.
    std::vector<double> probe, firstPass;
    for (int round = 0; round < Rounds; ++round) {
        const double read = InChild([] {
            if (!suminosuke::ScreenProbe().availableArea())
                _exit(1);
        });
        if (read >= 0)
            probe.push_back(read);
        const double made = InChild([&] {
            int count = argc;
            QGuiApplication app(count, argv);
            QGuiApplication::primaryScreen()->availableGeometry();
        });
        if (made >= 0)
            firstPass.push_back(made);
    }
    xcb_disconnect(present);
    report("screen read from X", probe, true);
    report("first QGuiApplication", firstPass, false);
    return 0;
}
