// SPDX-License-Identifier: MIT
// How soon the child's ink is on the screen after the pointer moves, as the
// X server sees it: the pointer is moved through the X server (XTEST), as a
// mouse would move it, with the button held, and a tablet's pen is handed to
// Qt in the program as the window system does, at 60 and 240 Hz; a move's
// ink counts as shown at the first DAMAGE notice of the window that covers
// the ink's disc at the move's point. The main window in writing mode at
// factor 2.5 and a plain Qt floor (InkPrograms.h) take turns in every round.
//
//     bench_ink [ROUNDS]     on the X server of DISPLAY (at least 1920 x 1080
//                            for factor 2.5), 5 rounds by default

#include "InkPrograms.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <unistd.h>
#include <vector>

namespace {

constexpr double FrameMs = 1000.0 / 60;
constexpr int Rates[] = {60, 240};
constexpr int StrokesPerRate = 8;
// Moves far enough apart that the previous segment's changed area, which
// reaches past its end by half the ink's width and a little, does not hold
// the next point's disc: 12 pixels at 60 Hz (720 px/s, a child's brisk
// stroke), 6 at 240 Hz.
int StepOf(int rate) { return rate == 60 ? 12 : 6; }
const char* const Devices[] = {"mouse", "pen"};
std::string KeyOf(const char* device, int rate) { return std::string(device) + " " + std::to_string(rate); }

std::int64_t MonotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Damage {
    std::int64_t arrived;
    int x, y, w, h;
};

struct Move {
    std::int64_t sent;
    int x, y; // in the window's pixels
};

class Watcher {
public:
    explicit Watcher(xcb_connection_t* x)
        : x_(x), damageEvent_(xcb_get_extension_data(x, &xcb_damage_id)->first_event + XCB_DAMAGE_NOTIFY)
    {
    }
    // Serves the X connection until `until`, keeping the damage notices.
    void pump(std::int64_t until)
    {
        for (;;) {
            drain();
            const std::int64_t now = MonotonicNs();
            if (now >= until)
                return;
            pollfd fd{xcb_get_file_descriptor(x_), POLLIN, 0};
            const std::int64_t wait = until - now;
            const timespec timeout{time_t(wait / 1000000000), long(wait % 1000000000)};
            ppoll(&fd, 1, &timeout, nullptr);
        }
    }
    void pumpMs(int ms) { pump(MonotonicNs() + std::int64_t(ms) * 1000000); }
    std::vector<Damage> damage;

private:
    void drain()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x_)) {
            if ((event->response_type & 0x7f) == damageEvent_) {
                const auto* notice = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
                damage.push_back({MonotonicNs(), notice->area.x, notice->area.y, notice->area.width,
                                  notice->area.height});
            }
            std::free(event);
        }
    }
    xcb_connection_t* x_;
    int damageEvent_;
};

// The first notice after the move whose area holds the ink's disc there, a
// pixel and a half inside the ink's edge (6 pixels of radius for the 15 of
// the ink at factor 2.5).
double LatencyMs(const Move& move, const std::vector<Damage>& damage, double inkWidth)
{
    const int r = std::max(1, int(inkWidth / 2 - 1.5));
    for (const Damage& d : damage)
        if (d.arrived >= move.sent && d.x <= move.x - r && d.y <= move.y - r && d.x + d.w >= move.x + r + 1 &&
            d.y + d.h >= move.y + r + 1)
            return double(d.arrived - move.sent) * 1e-6;
    return -1;
}

struct Run {
    bool ok = false;
    double factor = 0;
    double inkWidth = 0; // in the window's pixels
    // By device and rate ("mouse 60"): each move's time, and the moves
    // whose ink was never seen.
    std::map<std::string, std::vector<double>> latencyMs;
    std::map<std::string, int> unseen;
    std::vector<double> at(const std::string& key) const
    {
        const auto found = latencyMs.find(key);
        return found == latencyMs.end() ? std::vector<double>() : found->second;
    }
    int unseenAt(const std::string& key) const
    {
        const auto found = unseen.find(key);
        return found == unseen.end() ? 0 : found->second;
    }
    void add(const std::string& key, const std::vector<Move>& moves, const std::vector<Damage>& damage)
    {
        for (const Move& move : moves) {
            const double ms = LatencyMs(move, damage, inkWidth);
            if (ms < 0)
                ++unseen[key];
            else
                latencyMs[key].push_back(ms);
        }
    }
};

struct Child {
    pid_t pid = -1;
    int out = -1, in = -1;
    std::string buffer;
    // Whether a line, or part of one, can be read at once.
    bool ready()
    {
        pollfd fd{out, POLLIN, 0};
        return buffer.find('\n') != std::string::npos || poll(&fd, 1, 0) > 0;
    }
    // The next line the program wrote; empty after 30 s without one.
    std::string line()
    {
        const std::int64_t until = MonotonicNs() + 30000000000LL;
        for (;;) {
            if (const std::size_t eol = buffer.find('\n'); eol != std::string::npos) {
                std::string text = buffer.substr(0, eol);
                buffer.erase(0, eol + 1);
                return text;
            }
            const std::int64_t left = until - MonotonicNs();
            pollfd fd{out, POLLIN, 0};
            if (left <= 0 || poll(&fd, 1, int(left / 1000000)) <= 0)
                return {};
            char chunk[512];
            const ssize_t n = read(out, chunk, sizeof chunk);
            if (n <= 0)
                return {};
            buffer.append(chunk, std::size_t(n));
        }
    }
};

Child Start(const std::string& self, const char* kind)
{
    Child child;
    int out[2], in[2];
    if (pipe(out) != 0 || pipe(in) != 0)
        return child;
    child.pid = fork();
    if (child.pid == 0) {
        dup2(out[1], 1);
        dup2(in[0], 0);
        close(out[0]);
        close(out[1]);
        close(in[0]);
        close(in[1]);
        setenv("SUMINOSUKE_INK_PROGRAM", kind, 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        execl(self.c_str(), self.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    close(in[0]);
    child.out = out[0];
    child.in = in[1];
    return child;
}

void Fake(xcb_connection_t* x, std::uint8_t type, std::uint8_t detail, xcb_window_t root, int rootX, int rootY)
{
    xcb_test_fake_input(x, type, detail, XCB_CURRENT_TIME, root, std::int16_t(rootX), std::int16_t(rootY), 0);
    xcb_flush(x);
}

Run Measure(const std::string& self, const char* kind, xcb_connection_t* x, xcb_window_t root)
{
    Run run;
    Child child = Start(self, kind);
    if (child.pid < 0)
        return run;
    xcb_window_t window = 0;
    int areaX = 0, areaY = 0, areaW = 0, areaH = 0;
    for (std::string text; !(text = child.line()).empty() && text != "ready";) {
        std::istringstream words(text);
        std::string word;
        words >> word;
        if (word == "window") {
            unsigned long long id = 0;
            words >> id;
            window = xcb_window_t(id);
        } else if (word == "area") {
            words >> areaX >> areaY >> areaW >> areaH;
        } else if (word == "factor") {
            words >> run.factor;
        } else if (word == "ink") {
            words >> run.inkWidth;
        }
    }
    Watcher watcher(x);
    bool ready = window != 0 && areaW > 0 && run.inkWidth > 0;
    if (ready) {
        const xcb_damage_damage_t damage = xcb_generate_id(x);
        xcb_damage_create(x, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_translate_coordinates_reply_t* origin =
            xcb_translate_coordinates_reply(x, xcb_translate_coordinates(x, window, root, 0, 0), nullptr);
        ready = origin != nullptr;
        const int left = origin ? origin->dst_x : 0, top = origin ? origin->dst_y : 0;
        std::free(origin);
        for (const int rate : Rates) {
            const std::int64_t period = 1000000000 / rate;
            const int step = StepOf(rate);
            for (int s = 0; ready && s < StrokesPerRate; ++s) {
                const int y = areaY + areaH * (3 + s % 5) / 10;
                const int from = areaX + areaW * 15 / 100, to = areaX + areaW * 85 / 100;
                Fake(x, XCB_MOTION_NOTIFY, 0, root, left + from, top + y);
                watcher.pumpMs(30);
                Fake(x, XCB_BUTTON_PRESS, 1, root, left + from, top + y);
                // The press clears the board's last answer: its repaint is
                // over before the first move.
                watcher.pumpMs(80);
                watcher.damage.clear();
                std::vector<Move> moves;
                const std::int64_t start = MonotonicNs();
                for (int i = 1; from + i * step <= to; ++i) {
                    watcher.pump(start + i * period);
                    // Taken before the request is written: should this
                    // process be preempted in between, the time counts
                    // against the program, never for it.
                    moves.push_back({MonotonicNs(), from + i * step, y});
                    Fake(x, XCB_MOTION_NOTIFY, 0, root, left + from + i * step, top + y);
                }
                watcher.pumpMs(100);
                Fake(x, XCB_BUTTON_RELEASE, 1, root, left + to, top + y);
                run.add(KeyOf("mouse", rate), moves, watcher.damage);
                // The stroke is judged and answered; a lesson that ended
                // starts again.
                watcher.pumpMs(250);
            }
            for (int s = 0; ready && s < StrokesPerRate; ++s) {
                const int y = areaY + areaH * (3 + s % 5) / 10;
                const int from = areaX + areaW * 15 / 100, to = areaX + areaW * 85 / 100;
                watcher.damage.clear();
                const std::string ask = "pen " + std::to_string(rate) + " " + std::to_string(step) + " " +
                                        std::to_string(y) + " " + std::to_string(from) + " " + std::to_string(to) +
                                        "\n";
                ready = write(child.in, ask.data(), ask.size()) == ssize_t(ask.size());
                std::vector<Move> moves;
                const std::int64_t until = MonotonicNs() + 10000000000LL;
                for (bool done = false; ready && !done;) {
                    watcher.pumpMs(2);
                    for (std::string text; child.ready() && !(text = child.line()).empty();) {
                        std::istringstream words(text);
                        std::string word;
                        long long sent = 0;
                        int mx = 0, my = 0;
                        words >> word >> sent >> mx >> my;
                        if (word == "move")
                            moves.push_back({sent, mx, my});
                        done = done || word == "done";
                    }
                    ready = MonotonicNs() < until;
                }
                run.add(KeyOf("pen", rate), moves, watcher.damage);
                watcher.pumpMs(250);
            }
        }
        xcb_damage_destroy(x, damage);
        xcb_flush(x);
    }
    close(child.in);
    int status = 0;
    const std::int64_t until = MonotonicNs() + 20000000000LL;
    while (waitpid(child.pid, &status, WNOHANG) == 0) {
        if (MonotonicNs() > until) {
            kill(child.pid, SIGKILL);
            waitpid(child.pid, &status, 0);
            break;
        }
        watcher.pumpMs(20);
    }
    close(child.out);
    run.ok = ready && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!run.ok)
        std::printf("  the %s program failed (exit status %d)\n", kind, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return run;
}

struct Spread {
    double min = 0, median = 0, max = 0, p99 = 0;
};

Spread SpreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back(),
            values[std::size_t(double(values.size() - 1) * 0.99)]};
}

std::string Shown(const Spread& s)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.2f / %.2f / %.2f", s.min, s.median, s.max);
    return text;
}

const char* const Kinds[] = {"floor", "board"};

} // namespace

int main(int argc, char* argv[])
{
    if (const char* kind = std::getenv("SUMINOSUKE_INK_PROGRAM"))
        return RunInkProgram(kind, argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::printf("bench_ink: no X server (DISPLAY) to measure at\n");
        return 1;
    }
    const std::pair<xcb_extension_t*, const char*> needed[] = {{&xcb_damage_id, "DAMAGE"}, {&xcb_test_id, "XTEST"}};
    for (const auto& [extension, name] : needed) {
        const xcb_query_extension_reply_t* present = xcb_get_extension_data(x, extension);
        if (!present || !present->present) {
            std::printf("bench_ink: the X server lacks the %s extension\n", name);
            return 1;
        }
    }
    std::free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return 1;
    self[n] = '\0';

    // Rounds in turn, the order swapped every round, so that the machine's
    // load of the moment weighs on both alike.
    std::map<std::string, std::vector<Run>> runs;
    bool ok = true;
    for (int round = 0; round < rounds; ++round)
        for (int k = 0; k < 2; ++k) {
            const char* kind = Kinds[(k + round) % 2];
            Run run = Measure(self, kind, x, root);
            ok = ok && run.ok;
            if (run.ok)
                runs[kind].push_back(std::move(run));
        }
    xcb_disconnect(x);
    if (runs["board"].empty() || runs["floor"].empty()) {
        std::printf("bench_ink: no round was measured\n");
        return 1;
    }

    std::printf("the child's ink on the screen after a pointer move: the mouse moved through the X server "
                "(XTEST) with the button held, and a tablet's pen handed to Qt as the window system does "
                "(QWindowSystemInterface, timed just before), to the first DAMAGE notice, at this client, whose "
                "area holds the ink at the point; the main window in writing mode (「見ないで」, 刀) at factor %.2f "
                "against a plain Qt floor (a QWidget without a scale factor, a line of the ink's width into a "
                "QImage per move, then update()); %d strokes per device and rate in each of %d rounds taken in "
                "turn; ms, min / median / max\n",
                runs["board"].front().factor, StrokesPerRate, rounds);
    for (const int rate : Rates)
        for (const char* device : Devices) {
            const std::string key = KeyOf(device, rate);
            // The pen's moves come from a timer in the program, which counts
            // whole milliseconds: 4 ms apart at 240 Hz.
            const double period = std::strcmp(device, "pen") == 0 ? double(1000 / rate) : 1000.0 / rate;
            std::printf("%s, %d Hz, a move every %.1f ms, %d pixels apart:\n", device, rate, period, StepOf(rate));
            std::map<std::string, Spread> all;
            std::map<std::string, int> unseen;
            for (const char* kind : Kinds) {
                std::vector<double> every, medians;
                for (const Run& run : runs[kind]) {
                    const std::vector<double> ms = run.at(key);
                    every.insert(every.end(), ms.begin(), ms.end());
                    medians.push_back(SpreadOf(ms).median);
                    unseen[kind] += run.unseenAt(key);
                }
                all[kind] = SpreadOf(every);
                std::printf("  %-5s every move %s, 99th percentile %.2f; a round's median %s; %zu moves, %d never "
                            "seen\n",
                            kind, Shown(all[kind]).c_str(), all[kind].p99, Shown(SpreadOf(medians)).c_str(),
                            every.size(), unseen[kind]);
            }
            std::vector<double> ratios;
            const std::size_t pairs = std::min(runs["board"].size(), runs["floor"].size());
            for (std::size_t i = 0; i < pairs; ++i)
                ratios.push_back(SpreadOf(runs["board"][i].at(key)).median /
                                 std::max(1e-6, SpreadOf(runs["floor"][i].at(key)).median));
            std::printf("  board / floor, a round's median against the same round's: %s\n",
                        Shown(SpreadOf(ratios)).c_str());
            const bool withinAFrame = all["board"].p99 <= FrameMs && unseen["board"] == 0 && all["board"].max > 0;
            std::printf("  the board's ink within one 60 Hz frame (%.1f ms), 99th percentile of every move: %.2f "
                        "(goal <= %.1f, every move seen)%s\n",
                        FrameMs, all["board"].p99, FrameMs, withinAFrame ? "" : "  missed");
            ok = ok && withinAFrame;
        }
    return ok ? 0 : 1;
}
