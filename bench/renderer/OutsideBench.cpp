// SPDX-License-Identifier: MIT
#include "OutsideBench.h"

#include "FloorPrograms.h"

#include "AnimateStrokes.h"
#include "Application.h"
#include "DrawingBoard.h"
#include "DrawingTimer.h"
#include "RealTimeDrawing.h"
#include "Sound.h"
#include "StrokeRenderer.h"
#include "Surface.h"
#include "Twips.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <map>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace suminosuke;

namespace {

constexpr double Factor = 2.5;
constexpr int Level = 5;
constexpr int Drawings = 2;
constexpr double FrameMs = 1000.0 / 60;

std::int64_t MonotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Serves the window for a while without drawing.
void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The main window's client area at factor 1, with kanji buttons beside the
// board as many as the program has, made after the board as there.
void FillLikeTheMainWindow(QWidget& window)
{
    window.resize(599, 350);
    for (int i = 0; i < 160; ++i) {
        auto* button = new QPushButton(QStringLiteral("曜"), &window);
        const int group = i / 20, inGroup = i % 20;
        const int x = (group % 4) * 75 + (group % 4 >= 2 ? 150 : 0) + (inGroup % 4) * 18;
        const int y = 40 + (group / 4) * 100 + (inGroup / 4) * 18;
        button->setGeometry(x % 590, y, 18, 18);
    }
}

// Notes when each dot was drawn.
class DotTimes : public Surface {
public:
    explicit DotTimes(Surface& board) : board_(board) {}
    std::vector<std::int64_t> drawn;
    // The schedule starts once the board is prepared: after the guide lines,
    // the last lines before the first dot.
    std::int64_t scheduleStart = 0;

    void setBackColour(int colour) override { board_.setBackColour(colour); }
    void setFillColour(int colour) override { board_.setFillColour(colour); }
    void setFillSolid() override { board_.setFillSolid(); }
    void drawLine(double x1, double y1, double x2, double y2, int colour) override
    {
        board_.drawLine(x1, y1, x2, y2, colour);
        if (drawn.empty())
            scheduleStart = MonotonicNs();
    }
    void drawCircle(double x, double y, double radius) override
    {
        board_.drawCircle(x, y, radius);
        if (radius == DotRadius)
            drawn.push_back(MonotonicNs());
    }
    void drawArc(double x, double y, double radius, int colour, double start, double end, double aspect) override
    {
        board_.drawArc(x, y, radius, colour, start, end, aspect);
    }

private:
    Surface& board_;
};

// Only notes where the dots lie.
class DotPlaces : public Surface {
public:
    std::vector<QPointF> places;
    void setBackColour(int) override {}
    void setFillColour(int) override {}
    void setFillSolid() override {}
    void drawLine(double, double, double, double, int) override {}
    void drawCircle(double x, double y, double radius) override
    {
        if (radius == DotRadius)
            places.emplace_back(x, y);
    }
    void drawArc(double, double, double, int, double, double, double) override {}
};

// Where the board lies in the main window, in twips.
constexpr int BoardLeft = 3480, BoardTop = 1200, BoardSide = 1935;

// Runs one of the floors with the dots of the stroke file, placed where the
// board at the factor puts them in the window's pixels.
int RunFloor(const char* kind, const char* file, StrokeTables& tables, std::int64_t pauseNs, int argc, char* argv[])
{
    DotPlaces recorder;
    std::int16_t level = 1;
    StrokeRenderer renderer = AnimateStrokes(file, level, tables, recorder, {});
    DrawToTheEnd(renderer);
    const int border = int(std::floor(Factor));
    const double areaX = BoardLeft / TwipsPerPixel * Factor + border;
    const double areaY = BoardTop / TwipsPerPixel * Factor + border;
    FloorRun run;
    for (const QPointF& place : recorder.places)
        run.dots.push_back({int(std::lround(areaX + (place.x() / TwipsPerPixel + 0.5) * Factor)),
                            int(std::lround(areaY + (place.y() / TwipsPerPixel + 0.5) * Factor))});
    run.pauseNs = pauseNs;
    run.drawings = Drawings;
    run.boardX = int(areaX);
    run.boardY = int(areaY);
    run.boardSide = int(BoardSide / TwipsPerPixel * Factor) - 2 * border;
    run.window = [](unsigned long id) {
        std::printf("window %lu\n", id);
        std::fflush(stdout);
    };
    run.start = [] {
        std::printf("start\n");
        std::fflush(stdout);
    };
    run.end = [] {
        std::printf("end\n");
        std::fflush(stdout);
    };
    if (std::strcmp(kind, "xlib-floor") == 0)
        return RunXlibFloor(run);
    qunsetenv("QT_SCALE_FACTOR");
    return RunPlainQtFloor(argc, argv, run);
}

// --- the measuring side ---

struct Usage {
    double cpu = 0; // seconds
    long long switches = 0;
    // System calls that read and write, of all the process's threads.
    long long reads = 0, writes = 0;
};

Usage UsageOf(pid_t pid)
{
    Usage usage;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return usage;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string task = tasks + "/" + entry->d_name;
        std::ifstream schedstat(task + "/schedstat");
        long long runNs = 0;
        if (schedstat >> runNs)
            usage.cpu += double(runNs) * 1e-9;
        std::ifstream status(task + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                usage.switches += std::atoll(line.c_str() + std::strlen("voluntary_ctxt_switches:"));
    }
    closedir(dir);
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    for (std::string name; io >> name;) {
        long long value = 0;
        io >> value;
        if (name == "syscr:")
            usage.reads = value;
        if (name == "syscw:")
            usage.writes = value;
    }
    return usage;
}

struct Drawing {
    double wall = 0, cpu = 0, xCpu = 0, switchesPerSecond = 0, updatesPerSecond = 0;
    double reads = 0, writes = 0; // in the whole drawing
    double longestGapMs = 0;
    int longGaps = 0; // over 25 ms
    double nominal = 0;
    double p99LateMs = 0, worstLateMs = 0, earliestMs = 0;
    std::int64_t start = 0, end = 0;
    std::vector<std::int64_t> updates;
    std::vector<std::pair<std::int64_t, std::int64_t>> dots; // due, drawn
};

struct Measured {
    bool ok = false;
    std::vector<Drawing> drawings;
};

// When the X server noted the damage, on this machine's monotonic clock: the
// server stamps its events with that clock's milliseconds, 32 bits of them.
// Taking the server's stamp rather than the time of arrival here leaves out
// how late this process came to read it.
std::int64_t ServerTime(const xcb_generic_event_t* event)
{
    const std::uint32_t stamp = reinterpret_cast<const xcb_damage_notify_event_t*>(event)->timestamp;
    const std::int64_t nowMs = MonotonicNs() / 1000000;
    const std::int64_t wrap = std::int64_t(1) << 32;
    std::int64_t ms = (nowMs & ~(wrap - 1)) | stamp;
    if (ms > nowMs + wrap / 2)
        ms -= wrap;
    return ms * 1000000;
}

// Damage notices that come within a millisecond of each other belong to one
// update of the screen.
std::vector<std::int64_t> UpdatesIn(const std::vector<std::int64_t>& damage, std::int64_t from, std::int64_t to)
{
    std::vector<std::int64_t> updates;
    for (std::int64_t t : damage)
        if (t >= from && t <= to && (updates.empty() || t - updates.back() > 1000000))
            updates.push_back(t);
    return updates;
}

void finish(Drawing& d, const std::vector<std::int64_t>& damage)
{
    d.updates = UpdatesIn(damage, d.start, d.end + 50000000);
    const std::vector<std::int64_t> during = UpdatesIn(damage, d.start, d.end);
    d.updatesPerSecond = double(during.size()) / d.wall;
    for (std::size_t i = 1; i < during.size(); ++i) {
        const double gap = double(during[i] - during[i - 1]) * 1e-6;
        d.longestGapMs = std::max(d.longestGapMs, gap);
        d.longGaps += gap > 25;
    }
    if (d.dots.empty())
        return;
    std::vector<double> late;
    double earliest = 0;
    for (const auto& [due, drawn] : d.dots) {
        // The server's stamps are whole milliseconds.
        const auto shown = std::lower_bound(d.updates.begin(), d.updates.end(), drawn - drawn % 1000000);
        late.push_back(shown == d.updates.end() ? 1e9 : double(*shown - due) * 1e-6);
        earliest = std::min(earliest, double(drawn - due) * 1e-6);
    }
    std::sort(late.begin(), late.end());
    d.p99LateMs = late[std::size_t(double(late.size() - 1) * 0.99)];
    d.worstLateMs = late.back();
    d.earliestMs = -earliest;
    d.nominal = double(d.dots.size()) * double(PauseDuration(Level).count()) * 1e-9;
    // The gaps count from the first dot's update to the last one's.
    d.longestGapMs = 0;
    d.longGaps = 0;
    const auto shownAfter = [&](std::int64_t drawn) {
        return std::lower_bound(d.updates.begin(), d.updates.end(), drawn - drawn % 1000000);
    };
    const auto first = shownAfter(d.dots.front().second);
    const auto last = shownAfter(d.dots.back().second);
    for (auto it = first; it != d.updates.end() && it != last; ++it) {
        const double gap = double(*(it + 1) - *it) * 1e-6;
        d.longestGapMs = std::max(d.longestGapMs, gap);
        d.longGaps += gap > 25;
    }
}

Measured RunOne(const std::string& self, const std::string& strokeFile, const char* kind, xcb_connection_t* x,
                pid_t xServer)
{
    Measured measured;
    int out[2];
    if (pipe(out) != 0)
        return measured;
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        setenv("SUMINOSUKE_MEASURED", kind, 1);
        setenv("SUMINOSUKE_MEASURED_FILE", strokeFile.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        const std::string voice = std::string(SUMINOSUKE_VOICE_DIR) + "/曜.wav";
        if (access(voice.c_str(), R_OK) == 0 && !std::getenv("SUMINOSUKE_BENCH_SILENT"))
            setenv("SUMINOSUKE_MEASURED_VOICE", voice.c_str(), 1);
        execl(self.c_str(), self.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::vector<std::int64_t> damage;
    std::string buffer;
    Usage childAtStart, xAtStart;
    Drawing current;
    xcb_damage_damage_t watched = 0;
    const int damageEvent = xcb_get_extension_data(x, &xcb_damage_id)->first_event + XCB_DAMAGE_NOTIFY;
    bool open = true;
    while (open) {
        pollfd fds[2] = {{out[0], POLLIN, 0}, {xcb_get_file_descriptor(x), POLLIN, 0}};
        poll(fds, 2, 1000);
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            if ((event->response_type & 0x7f) == damageEvent)
                damage.push_back(ServerTime(event));
            std::free(event);
        }
        if (!(fds[0].revents & (POLLIN | POLLHUP)))
            continue;
        char chunk[4096];
        const ssize_t n = read(out[0], chunk, sizeof chunk);
        if (n <= 0) {
            open = false;
            continue;
        }
        buffer.append(chunk, std::size_t(n));
        for (std::size_t eol; (eol = buffer.find('\n')) != std::string::npos; buffer.erase(0, eol + 1)) {
            std::istringstream line(buffer.substr(0, eol));
            std::string word;
            line >> word;
            if (word == "window") {
                unsigned long id = 0;
                line >> id;
                watched = xcb_generate_id(x);
                xcb_damage_create(x, watched, xcb_drawable_t(id), XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                xcb_flush(x);
            } else if (word == "start") {
                current = Drawing();
                current.start = MonotonicNs();
                childAtStart = UsageOf(child);
                xAtStart = UsageOf(xServer);
            } else if (word == "end") {
                current.end = MonotonicNs();
                const Usage c = UsageOf(child), s = UsageOf(xServer);
                current.wall = double(current.end - current.start) * 1e-9;
                current.cpu = (c.cpu - childAtStart.cpu) / current.wall;
                current.xCpu = (s.cpu - xAtStart.cpu) / current.wall;
                current.switchesPerSecond = double(c.switches - childAtStart.switches) / current.wall;
                current.reads = double(c.reads - childAtStart.reads);
                current.writes = double(c.writes - childAtStart.writes);
                measured.drawings.push_back(current);
            } else if (word == "dot") {
                std::size_t drawing = 0;
                std::int64_t due = 0, drawn = 0;
                line >> drawing >> due >> drawn;
                if (drawing < measured.drawings.size())
                    measured.drawings[drawing].dots.emplace_back(due, drawn);
            }
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Damage that was still on its way.
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
        if ((event->response_type & 0x7f) == damageEvent)
            damage.push_back(ServerTime(event));
        std::free(event);
    }
    std::sort(damage.begin(), damage.end());
    for (Drawing& d : measured.drawings)
        finish(d, damage);
    measured.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && measured.drawings.size() == Drawings;
    return measured;
}

} // namespace

namespace {

// The inodes of the sockets the X server of display `number` listens on.
std::vector<std::string> DisplaySockets(const std::string& number)
{
    std::vector<std::string> inodes;
    std::ifstream unix("/proc/net/unix");
    std::string line;
    std::getline(unix, line);
    while (std::getline(unix, line)) {
        std::istringstream fields(line);
        std::string field, inode, path;
        for (int i = 0; i < 6; ++i)
            fields >> field;
        fields >> inode >> path;
        if (path == "/tmp/.X11-unix/X" + number || path == "@/tmp/.X11-unix/X" + number)
            inodes.push_back("socket:[" + inode + "]");
    }
    return inodes;
}

bool HoldsOneOf(const std::string& pid, const std::vector<std::string>& sockets)
{
    const std::string fds = "/proc/" + pid + "/fd";
    DIR* dir = opendir(fds.c_str());
    bool found = false;
    while (dir && !found) {
        dirent* entry = readdir(dir);
        if (!entry)
            break;
        char target[256];
        const ssize_t n = readlink((fds + "/" + entry->d_name).c_str(), target, sizeof target - 1);
        if (n > 0)
            found = std::find(sockets.begin(), sockets.end(), std::string(target, std::size_t(n))) != sockets.end();
    }
    if (dir)
        closedir(dir);
    return found;
}

} // namespace

pid_t XServerPid()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || display[0] != ':')
        return -1;
    // An Xvfb that picked its display itself (-displayfd) does not name it on
    // its command line: it is the one that listens on the display's socket.
    std::string number = display + 1;
    number = number.substr(0, number.find('.'));
    const std::vector<std::string> sockets = DisplaySockets(number);
    DIR* proc = opendir("/proc");
    pid_t found = -1;
    while (proc && found < 0) {
        dirent* entry = readdir(proc);
        if (!entry)
            break;
        const std::string pid = entry->d_name;
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream cmdline("/proc/" + pid + "/cmdline");
        std::vector<std::string> args;
        for (std::string arg; std::getline(cmdline, arg, '\0');)
            args.push_back(arg);
        if (args.empty() || args[0].find("Xvfb") == std::string::npos)
            continue;
        if (std::find(args.begin(), args.end(), std::string(display)) != args.end() || HoldsOneOf(pid, sockets))
            found = pid_t(std::stol(pid));
    }
    if (proc)
        closedir(proc);
    return found;
}

int RunMeasuredProgram(int argc, char* argv[])
{
    const char* kind = std::getenv("SUMINOSUKE_MEASURED");
    const char* file = std::getenv("SUMINOSUKE_MEASURED_FILE");
    if (!kind || !file)
        return -1;
    StrokeTables tables;
    const std::int64_t pauseNs = PauseDuration(Level).count();
    if (std::strcmp(kind, "board") != 0)
        return RunFloor(kind, file, tables, pauseNs, argc, argv);
    qputenv("QT_SCALE_FACTOR", QByteArray::number(Factor));
    QApplication app(argc, argv);
    SetProgramScaleProperty(app, Factor);
    // Made before the window is shown, as the program makes it: the sound
    // module is then loaded once the window has been painted, before the
    // first drawing, and not during it.
    QtSound sound(QStringLiteral(SUMINOSUKE_SOUND_MODULE));
    QWidget window;
    auto* board = new DrawingBoard(&window);
    PlaceTwips(board, BoardLeft, BoardTop, BoardSide, BoardSide);
    board->prepareDots(DotRadius);
    FillLikeTheMainWindow(window);
    window.show();
    for (int i = 0; i < 500 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i)
        idle(10);
    idle(300);
    std::printf("window %llu\n", (unsigned long long)window.winId());
    std::fflush(stdout);
    idle(300);

    // The board's drawing comes with its voice, as in the program, when the
    // build has made the voices.
    const char* voice = std::getenv("SUMINOSUKE_MEASURED_VOICE");
    ElapsedClock clock;
    std::vector<std::vector<std::int64_t>> drawn(Drawings);
    std::vector<std::int64_t> starts(Drawings);
    for (int d = 0; d < Drawings; ++d) {
        std::printf("start\n");
        std::fflush(stdout);
        if (voice)
            sound.play(QString::fromLocal8Bit(voice));
        DotTimes recorder(*board);
        std::int16_t level = Level;
        bench::DrawInRealTime(file, level, tables, recorder, clock, [board] { board->showChangesNow(); });
        drawn[std::size_t(d)] = recorder.drawn;
        starts[std::size_t(d)] = recorder.scheduleStart;
        QCoreApplication::processEvents();
        std::printf("end\n");
        std::fflush(stdout);
        idle(400);
    }
    for (int d = 0; d < Drawings; ++d) {
        const auto& times = drawn[std::size_t(d)];
        for (std::size_t i = 0; i < times.size(); ++i)
            std::printf("dot %d %" PRId64 " %" PRId64 "\n", d, starts[std::size_t(d)] + std::int64_t(i) * pauseNs, times[i]);
    }
    std::fflush(stdout);
    return 0;
}

namespace {

struct Spread {
    double min = 0, median = 0, max = 0;
};

Spread SpreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

std::string Shown(const Spread& s, const char* format)
{
    char text[128];
    const std::string f = std::string(format) + " / " + format + " / " + format;
    std::snprintf(text, sizeof text, f.c_str(), s.min, s.median, s.max);
    return text;
}

const char* const Kinds[] = {"qt-floor", "xlib-floor", "board"};

} // namespace

bool MeasureFromOutside(const std::string& self, const std::string& strokeFile, int rounds)
{
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::printf("from outside: no X server to measure at\n");
        return true;
    }
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(x, &xcb_damage_id);
    if (!extension || !extension->present) {
        std::printf("from outside: the X server has no DAMAGE extension; left out\n");
        xcb_disconnect(x);
        return true;
    }
    std::free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
    const pid_t xServer = XServerPid();

    // Rounds in turn, so that the machine's load of the moment weighs on
    // each program alike.
    std::map<std::string, std::vector<Measured>> runs;
    bool ok = true;
    for (int round = 0; round < rounds; ++round)
        for (const char* kind : Kinds) {
            Measured m = RunOne(self, strokeFile, kind, x, xServer);
            ok = ok && m.ok;
            if (m.ok)
                runs[kind].push_back(std::move(m));
        }
    xcb_disconnect(x);
    for (const char* kind : Kinds)
        if (runs[kind].empty()) {
            std::printf("from outside: the measured program %s failed\n", kind);
            return false;
        }

    const bool voiced = access((std::string(SUMINOSUKE_VOICE_DIR) + "/曜.wav").c_str(), R_OK) == 0 &&
                        !std::getenv("SUMINOSUKE_BENCH_SILENT");
    std::printf("from outside, on the X server: 曜 at level %d; the board at factor %.2g in a window like the main "
                "window, %s; the plain Qt floor (a %dx%d QImage, one pre-rendered dot blitted per due dot, one flush "
                "per 60 Hz frame, no scale factor) and the Xlib floor (the same with XPutImage); %d rounds taken in "
                "turn; min / median / max%s\n",
                Level, Factor, voiced ? "with its voice" : "without a voice (none built, or SUMINOSUKE_BENCH_SILENT)", FloorWidth, FloorHeight,
                rounds, xServer < 0 ? "; the X server's process was not found, its CPU is left out" : "");
    const char* names[Drawings] = {"first drawing after start", "a later drawing"};
    for (int d = 0; d < Drawings; ++d) {
        const auto figure = [&](const char* kind, double Drawing::*field, double scale = 1) {
            std::vector<double> values;
            for (const Measured& m : runs[kind])
                values.push_back(m.drawings[std::size_t(d)].*field * scale);
            return SpreadOf(values);
        };
        // Each round's board against the same round's floor.
        const auto ratio = [&](const char* floor, const std::function<double(const Drawing&)>& of) {
            std::vector<double> values;
            const std::size_t n = std::min(runs[floor].size(), runs["board"].size());
            for (std::size_t i = 0; i < n; ++i)
                values.push_back(of(runs["board"][i].drawings[std::size_t(d)]) /
                                 std::max(1e-9, of(runs[floor][i].drawings[std::size_t(d)])));
            return SpreadOf(values);
        };
        const auto cpu = [](const Drawing& m) { return m.cpu; };
        const auto xCpu = [](const Drawing& m) { return m.xCpu; };
        const auto both = [](const Drawing& m) { return m.cpu + m.xCpu; };
        std::printf("%s:\n", names[d]);
        for (const char* kind : Kinds)
            std::printf("  %-10s CPU %s %% of a core, the X server beside it %s %%; reads %s, writes %s "
                        "(system calls); voluntary switches / s %s\n",
                        kind, Shown(figure(kind, &Drawing::cpu, 100), "%.2f").c_str(),
                        Shown(figure(kind, &Drawing::xCpu, 100), "%.2f").c_str(),
                        Shown(figure(kind, &Drawing::reads), "%.0f").c_str(),
                        Shown(figure(kind, &Drawing::writes), "%.0f").c_str(),
                        Shown(figure(kind, &Drawing::switchesPerSecond), "%.0f").c_str());
        for (const char* floor : {"qt-floor", "xlib-floor"}) {
            const Spread program = ratio(floor, cpu);
            const bool goal = std::strcmp(floor, "qt-floor") == 0;
            std::printf("  board / %-10s program %s%s, X server %s, both %s\n", floor, Shown(program, "%.2f").c_str(),
                        goal ? (program.median <= 1.3 ? " (goal <= 1.3)" : " (goal <= 1.3)  missed") : "",
                        Shown(ratio(floor, xCpu), "%.2f").c_str(), Shown(ratio(floor, both), "%.2f").c_str());
        }
        std::printf("  updates at the X server / s: board %s, Qt floor %s, Xlib floor %s\n",
                    Shown(figure("board", &Drawing::updatesPerSecond), "%.0f").c_str(),
                    Shown(figure("qt-floor", &Drawing::updatesPerSecond), "%.0f").c_str(),
                    Shown(figure("xlib-floor", &Drawing::updatesPerSecond), "%.0f").c_str());
        int floorLongGaps = 0, boardLongGaps = 0;
        std::vector<double> floorGap;
        for (const Measured& m : runs["qt-floor"]) {
            floorGap.push_back(m.drawings[std::size_t(d)].longestGapMs);
            floorLongGaps += m.drawings[std::size_t(d)].longGaps;
        }
        for (const Measured& m : runs["board"])
            boardLongGaps += m.drawings[std::size_t(d)].longGaps;
        std::vector<double> wall, p99, worstGap, worstLate, early;
        for (const Measured& m : runs["board"]) {
            const Drawing& b = m.drawings[std::size_t(d)];
            wall.push_back(b.wall / b.nominal);
            p99.push_back(b.p99LateMs);
            worstGap.push_back(b.longestGapMs);
            worstLate.push_back(b.worstLateMs);
            early.push_back(b.earliestMs);
        }
        const Spread pace = SpreadOf(wall);
        const Spread late = SpreadOf(p99);
        const Spread gap = SpreadOf(worstGap);
        // The last dot may come the clock's few milliseconds early: 1.00 to
        // two places.
        std::printf("  the board's wall / schedule %s (goal 1.00-1.05)%s\n", Shown(pace, "%.4f").c_str(),
                    pace.median >= 0.995 && pace.median <= 1.05 ? "" : "  missed");
        std::printf("  a dot on the screen after its due time, 99th percentile %s ms (goal <= %.1f)%s; latest %.1f ms; "
                    "drawn at most %.1f ms early\n",
                    Shown(late, "%.1f").c_str(), FrameMs, late.max <= FrameMs ? "" : "  missed",
                    *std::max_element(worstLate.begin(), worstLate.end()), *std::max_element(early.begin(), early.end()));
        std::printf("  longest gap between the board's updates %s ms (goal <= 25)%s; the Qt floor's, worst run %.1f ms; "
                    "gaps over 25 ms in all rounds: board %d, Qt floor %d\n",
                    Shown(gap, "%.1f").c_str(), gap.max <= 25 ? "" : "  missed",
                    *std::max_element(floorGap.begin(), floorGap.end()), boardLongGaps, floorLongGaps);
    }
    return ok;
}
