// SPDX-License-Identifier: MIT
// Draws the program's stroke files on a drawing board and prints how fast and
// how evenly it goes:
//   level 1: dots per second, against the raw rate of the same dots painted
//            without the stroke files: through the board's own drawCircle,
//            and straight onto an image of the board's size as one
//            antialiased disc out to the outline's outer edge and as fill
//            plus a separate 1-pixel outline;
//   level 5: wall time against the schedule, CPU time against wall time (and
//            the X server's beside it), the longest gap between two turns of
//            the event loop, and how late a dot reaches its place and the
//            screen;
//   the pixels of the board's dots, and of the single disc, against fill plus
//   outline, on 心 and 曜.
// Without QT_QPA_PLATFORM it runs itself twice, on the offscreen platform and,
// when there is a DISPLAY, on the X server (xcb), and prints both. A goal that
// is missed says "missed".
// From outside, the X server's figures are taken in SUMINOSUKE_BENCH_ROUNDS
// rounds (3 unless set); with SUMINOSUKE_BENCH_OUTSIDE_ONLY set, on xcb, the
// bench stops after them; with SUMINOSUKE_BENCH_SILENT set, the board draws
// without its voice, to tell the drawing's cost from the sound's.
// Usage: bench_renderer [stroke folder]

#include "AnimateStrokes.h"
#include "DrawingBoard.h"
#include "DrawingTimer.h"
#include "RealTimeDrawing.h"
#include "OutsideBench.h"
#include "Sound.h"
#include "StrokeRenderer.h"
#include "Surface.h"
#include "Twips.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <unistd.h>

using namespace suminosuke;
using Duration = Clock::Duration;

namespace {

double seconds(Duration d) { return std::chrono::duration<double>(d).count(); }
double milliseconds(Duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

Duration ProcessCpuTime()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

const char* missed(bool met) { return met ? "" : "  missed"; }

// The CPU time of the X server of DISPLAY, when it runs on this machine as
// Xvfb; negative when it cannot be found.
Duration XServerCpuTime()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || QGuiApplication::platformName() != QStringLiteral("xcb"))
        return Duration(-1);
    const pid_t server = XServerPid();
    if (server < 0)
        return Duration(-1);
    std::ifstream stat("/proc/" + std::to_string(server) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stoll(field);
        if (i == 15)
            stime = std::stoll(field);
    }
    const double tick = 1.0 / double(sysconf(_SC_CLK_TCK));
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(double(utime + stime) * tick));
}

struct Dot {
    double x, y;
};

// Passes every call on to the board and notes the dots: where they are, and
// when each was drawn and when each kanji began.
class RecordingSurface : public Surface {
public:
    RecordingSurface(Surface& board, Clock& clock) : board_(board), clock_(clock) {}

    std::vector<Dot> dots;
    std::vector<Duration> dotTimes;
    std::vector<std::size_t> firstDotOfKanji;
    std::vector<Duration> kanjiStarts;

    void setBackColour(int colour) override
    {
        firstDotOfKanji.push_back(dots.size());
        kanjiStarts.push_back(clock_.now());
        board_.setBackColour(colour);
    }
    void setFillColour(int colour) override { board_.setFillColour(colour); }
    void setFillSolid() override { board_.setFillSolid(); }
    void drawLine(double x1, double y1, double x2, double y2, int colour) override
    {
        board_.drawLine(x1, y1, x2, y2, colour);
    }
    void drawCircle(double x, double y, double radius) override
    {
        if (radius == DotRadius) {
            dots.push_back({x, y});
            dotTimes.push_back(clock_.now());
        }
        board_.drawCircle(x, y, radius);
    }
    void drawArc(double x, double y, double radius, int colour, double start, double end, double aspect) override
    {
        board_.drawArc(x, y, radius, colour, start, end, aspect);
    }

private:
    Surface& board_;
    Clock& clock_;
};

// Notes the longest time between two firings of a 1 ms timer: a turn of the
// event loop that came late shows as a long gap.
class TurnProbe {
public:
    explicit TurnProbe(Clock& clock) : clock_(clock)
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const Duration now = clock_.now();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    void start()
    {
        last_ = clock_.now();
        longest_ = Duration::zero();
        timer_.start();
    }
    Duration stop()
    {
        timer_.stop();
        return std::max(longest_, clock_.now() - last_);
    }

private:
    Clock& clock_;
    QTimer timer_;
    Duration last_{};
    Duration longest_{};
};

// Notes when the board was painted.
class PaintTimes : public QObject {
public:
    PaintTimes(QWidget& board, Clock& clock) : clock_(clock) { board.installEventFilter(this); }
    std::vector<Duration> times;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            times.push_back(clock_.now());
        return false;
    }

private:
    Clock& clock_;
};

// A window that counts the clicks that reach it.
class ClickCounter : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

struct Run {
    Duration wall{};
    Duration cpu{};
};

Run DrawAll(const std::vector<std::string>& files, std::int16_t level, Surface& surface, Clock& clock,
            StrokeTables& tables)
{
    const Duration wallStart = clock.now();
    const Duration cpuStart = ProcessCpuTime();
    for (const std::string& file : files) {
        std::int16_t speedLevel = level;
        bench::DrawInRealTime(file, speedLevel, tables, surface, clock);
    }
    return {clock.now() - wallStart, ProcessCpuTime() - cpuStart};
}

// Paints dots onto a white image like the board's picture, in device pixels
// as the board paints them: as one antialiased disc out to the outline's outer
// edge, or as a fill plus a separate 1-pixel outline.
QImage DotImage(const QImage& like)
{
    QImage image(like.size(), like.format());
    image.setDevicePixelRatio(like.devicePixelRatio());
    image.fill(Qt::white);
    return image;
}

void PaintDots(QImage& image, const std::vector<Dot>& dots, bool separateOutline)
{
    const double ratio = image.devicePixelRatio();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    const double r = DotRadius / TwipsPerPixel * ratio;
    painter.setBrush(QBrush(Qt::black));
    painter.setPen(separateOutline ? QPen(Qt::black, ratio) : QPen(Qt::NoPen));
    const double drawn = separateOutline ? r : r + ratio / 2;
    for (const Dot& dot : dots)
        painter.drawEllipse(QPointF((dot.x / TwipsPerPixel + 0.5) * ratio, (dot.y / TwipsPerPixel + 0.5) * ratio),
                            drawn, drawn);
}

// The raw rate of painting the dots.
double RawDotsPerSecond(const std::vector<Dot>& dots, const QImage& like, bool separateOutline, Clock& clock)
{
    QImage image = DotImage(like);
    const Duration start = clock.now();
    PaintDots(image, dots, separateOutline);
    return double(dots.size()) / seconds(clock.now() - start);
}

// The raw rate of the board's own dots, drawn straight through drawCircle.
double BoardDotsPerSecond(const std::vector<Dot>& dots, DrawingBoard& board, Clock& clock)
{
    board.setBackColour(15);
    board.setFillColour(0);
    board.setFillSolid();
    const Duration start = clock.now();
    for (const Dot& dot : dots)
        board.drawCircle(dot.x, dot.y, DotRadius);
    board.picture();
    return double(dots.size()) / seconds(clock.now() - start);
}

// How a picture of dots differs from fill plus outline: over the pixels that
// either inks, how many differ at all and by more than a viewer sees on a
// line's edge (16 grey levels), and the largest difference.
void PrintDifference(const char* kanji, const char* what, const QImage& drawn, const QImage& outlined)
{
    int inked = 0, differing = 0, visible = 0, largest = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const int a = qGray(drawn.pixel(x, y));
            const int b = qGray(outlined.pixel(x, y));
            if (a == 255 && b == 255)
                continue;
            ++inked;
            const int difference = std::abs(a - b);
            differing += difference > 0;
            visible += difference > 16;
            largest = std::max(largest, difference);
        }
    std::printf("dot shape, %s: %s against fill plus outline: %d of %d inked device pixels differ, %d by more than "
                "16 grey levels, at most by %d\n",
                kanji, what, differing, inked, visible, largest);
}

// The dots as the board paints them, and as a single disc each, against fill
// plus outline.
void CompareDotShapes(const char* kanji, const std::vector<Dot>& dots, DrawingBoard& board)
{
    board.setBackColour(15);
    board.setFillColour(0);
    board.setFillSolid();
    for (const Dot& dot : dots)
        board.drawCircle(dot.x, dot.y, DotRadius);
    const QImage painted = board.picture();
    QImage disc = DotImage(painted);
    QImage outlined = DotImage(painted);
    PaintDots(disc, dots, false);
    PaintDots(outlined, dots, true);
    PrintDifference(kanji, "the board's dots", painted, outlined);
    PrintDifference(kanji, "a single disc", disc, outlined);
}

// How late each dot came, against its kanji's schedule, and how late it
// reached the screen.
struct Lateness {
    Duration drawn{};
    Duration shown{};
};

Lateness lateness(const RecordingSurface& recorded, const std::vector<Duration>& paints, Duration pause)
{
    Lateness worst;
    std::size_t kanji = 0;
    auto paint = paints.begin();
    for (std::size_t i = 0; i < recorded.dots.size(); ++i) {
        while (kanji + 1 < recorded.firstDotOfKanji.size() && recorded.firstDotOfKanji[kanji + 1] <= i)
            ++kanji;
        const auto index = std::int64_t(i - recorded.firstDotOfKanji[kanji]);
        const Duration drawnAt = recorded.dotTimes[i];
        // Without a pause a dot is due the moment it is drawn.
        const Duration due = pause == Duration::zero() ? drawnAt : recorded.kanjiStarts[kanji] + index * pause;
        worst.drawn = std::max(worst.drawn, drawnAt - due);
        paint = std::lower_bound(paint, paints.end(), drawnAt);
        if (paint != paints.end())
            worst.shown = std::max(worst.shown, *paint - due);
    }
    return worst;
}

} // namespace

// Runs this bench once more on the given platform and returns whether it
// succeeded.
bool RunOn(const char* platform, char* argv[])
{
    std::fflush(stdout);
    setenv("QT_QPA_PLATFORM", platform, 1);
    std::string command = "'" + std::string(argv[0]) + "'";
    for (char** arg = argv + 1; *arg; ++arg)
        command += " '" + std::string(*arg) + "'";
    return std::system(command.c_str()) == 0;
}

int main(int argc, char* argv[])
{
    // The measured program played a voice: it ends as the program does, past
    // the audio library's destructors.
    if (const int status = RunMeasuredProgram(argc, argv); status >= 0)
        EndProcess(status);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        bool ok = RunOn("offscreen", argv);
        if (std::getenv("DISPLAY")) {
            std::printf("\n");
            ok = RunOn("xcb", argv) && ok;
        } else {
            std::printf("\nno DISPLAY: the measures on the X server are left out\n");
        }
        return ok ? 0 : 1;
    }
    const std::string strokeFolder = argc > 1 ? argv[1] : SUMINOSUKE_STROKE_DIR;
    bool outsideOk = true;
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QStringLiteral("xcb")) {
        const int rounds = qEnvironmentVariableIsSet("SUMINOSUKE_BENCH_ROUNDS")
                               ? std::max(1, qEnvironmentVariableIntValue("SUMINOSUKE_BENCH_ROUNDS"))
                               : 3;
        outsideOk = MeasureFromOutside(argv[0], strokeFolder + "/曜.mem", rounds);
        if (qEnvironmentVariableIsSet("SUMINOSUKE_BENCH_OUTSIDE_ONLY"))
            return outsideOk ? 0 : 1;
        std::printf("\n");
    }
    QApplication app(argc, argv);
    const QString folder = QString::fromStdString(strokeFolder);

    std::vector<std::string> files;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.mem")}, QDir::Files, QDir::Name))
        files.push_back(file.absoluteFilePath().toStdString());
    if (files.empty()) {
        std::fprintf(stderr, "no stroke files (*.mem) in %s\n", qPrintable(folder));
        return 1;
    }

    ClickCounter window;
    window.resize(200, 200);
    auto* board = new DrawingBoard(&window);
    PlaceTwips(board, 300, 300, 1935, 1935);
    window.show();
    QCoreApplication::processEvents();

    ElapsedClock clock;
    StrokeTables tables;

    // Which dots the files make: also a warm-up.
    RecordingSurface census(*board, clock);
    DrawAll(files, 1, census, clock, tables);
    const std::vector<Dot> dots = census.dots;
    if (dots.empty()) {
        std::fprintf(stderr, "AnimateStrokes drew no dots\n");
        return 1;
    }
    std::vector<std::size_t> perKanji;
    for (std::size_t k = 0; k < census.firstDotOfKanji.size(); ++k)
        perKanji.push_back((k + 1 < census.firstDotOfKanji.size() ? census.firstDotOfKanji[k + 1] : dots.size()) -
                           census.firstDotOfKanji[k]);
    std::printf("== platform %s, measured in-process\n", qPrintable(QGuiApplication::platformName()));
    std::printf("stroke files: %zu from %s, drawn with AnimateStrokes on a board of the %s platform (pixel ratio "
                "%.2g)\n",
                files.size(), qPrintable(folder), qPrintable(QGuiApplication::platformName()),
                board->devicePixelRatioF());
    std::printf("dots: %zu in all, %.0f per kanji on average, %zu at most\n", dots.size(),
                double(dots.size()) / double(files.size()), *std::max_element(perKanji.begin(), perKanji.end()));

    // Level 1 against the raw rate: rounds taken in turn and the best of each,
    // since the machine's load comes and goes.
    double boardRate = 0;
    double boardDotsRate = 0;
    double rawRate = 0;
    double outlinedRate = 0;
    Duration level1Wall{};
    for (int round = 0; round < 3; ++round) {
        const Run run = DrawAll(files, 1, *board, clock, tables);
        if (double(dots.size()) / seconds(run.wall) > boardRate) {
            boardRate = double(dots.size()) / seconds(run.wall);
            level1Wall = run.wall;
        }
        boardDotsRate = std::max(boardDotsRate, BoardDotsPerSecond(dots, *board, clock));
        rawRate = std::max(rawRate, RawDotsPerSecond(dots, board->picture(), false, clock));
        outlinedRate = std::max(outlinedRate, RawDotsPerSecond(dots, board->picture(), true, clock));
    }
    std::printf("level 1: %.0f dots/s (%.3f s for all files, stroke reading and painting included; best of 3)\n",
                boardRate, seconds(level1Wall));
    std::printf("level 1: raw rate, best of 3: the board's drawCircle alone %.0f dots/s; on the same image, one "
                "antialiased disc out to the outline's edge %.0f dots/s, fill plus a separate 1-pixel outline %.0f "
                "dots/s\n",
                boardDotsRate, rawRate, outlinedRate);
    std::printf("level 1: rate / raw rate of the board's drawCircle = %.2f\n", boardRate / boardDotsRate);
    std::printf("level 1: rate / raw rate of the single disc = %.2f (goal >= 0.8)%s\n", boardRate / rawRate,
                missed(boardRate / rawRate >= 0.8));
    std::printf("level 1: rate / raw rate of fill plus outline = %.2f\n", boardRate / outlinedRate);

    constexpr double FrameMs = 1000.0 / 60;
    constexpr double GapGoalMs = 20;
    TurnProbe probe(clock);
    {
        RecordingSurface timed(*board, clock);
        PaintTimes paints(*board, clock);
        probe.start();
        DrawAll(files, 1, timed, clock, tables);
        const double gap = milliseconds(probe.stop());
        const Lateness late = lateness(timed, paints.times, Duration::zero());
        std::printf("level 1: longest gap between event-loop turns %.1f ms (goal <= 20 ms)%s\n", gap,
                    missed(gap <= GapGoalMs));
        std::printf("level 1: a dot painted at most %.1f ms after it was drawn (goal: one 60 Hz frame, 16.7 ms)%s\n",
                    milliseconds(late.shown), missed(milliseconds(late.shown) <= FrameMs));
    }

    // Level 5: enough kanji for about ten seconds of schedule.
    const Duration pause = PauseDuration(5);
    std::vector<std::string> slow;
    std::size_t slowDots = 0;
    for (std::size_t k = 0; k < files.size() && slowDots * pause < std::chrono::seconds(10); ++k) {
        slow.push_back(files[k]);
        slowDots += perKanji[k];
    }
    const Duration nominal = std::int64_t(slowDots) * pause;
    const Duration xStart = XServerCpuTime();
    const Run level5 = DrawAll(slow, 5, *board, clock, tables);
    const Duration xCpu = XServerCpuTime() - xStart;
    const double wallRatio = seconds(level5.wall) / seconds(nominal);
    const double cpuRatio = seconds(level5.cpu) / seconds(level5.wall);
    std::printf("level 5: %zu kanji, %zu dots, schedule %.3f s\n", slow.size(), slowDots, seconds(nominal));
    std::printf("level 5: wall / schedule = %.4f (goal 1.00-1.05)%s\n", wallRatio,
                missed(wallRatio >= 1.0 && wallRatio <= 1.05));
    std::printf("level 5: CPU / wall = %.3f (goal <= 0.05)%s", cpuRatio, missed(cpuRatio <= 0.05));
    if (xStart >= Duration::zero())
        std::printf("; the X server's CPU / wall = %.3f beside it", seconds(xCpu) / seconds(level5.wall));
    std::printf("\n");

    RecordingSurface timed(*board, clock);
    PaintTimes paints(*board, clock);
    probe.start();
    const Run probed = DrawAll(slow, 5, timed, clock, tables);
    const double gap = milliseconds(probe.stop());
    const Lateness late = lateness(timed, paints.times, pause);
    std::printf("level 5: longest gap between event-loop turns %.1f ms (goal <= 20 ms)%s, measured with a 1 ms "
                "timer (wall / schedule %.4f)\n",
                gap, missed(gap <= GapGoalMs), seconds(probed.wall) / seconds(nominal));
    std::printf("level 5: a dot drawn at most %.1f ms and painted at most %.1f ms after its due time (goal: one "
                "60 Hz frame, 16.7 ms)%s\n",
                milliseconds(late.drawn), milliseconds(late.shown), missed(milliseconds(late.shown) <= FrameMs));

    // A click during the drawing reaches the window at once and costs no CPU
    // beside the drawing.
    QWindow* handle = window.windowHandle();
    QTimer::singleShot(100, [handle] {
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            handle, QPointF(5, 5), handle->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
            QEvent::MouseButtonPress);
    });
    const Run clicked = DrawAll({slow.front()}, 5, *board, clock, tables);
    const int pressesDuring = window.presses;
    QCoreApplication::processEvents();
    std::printf("level 5 with a click during it: CPU / wall = %.3f; clicks handled during the drawing %d, "
                "after it %d\n",
                seconds(clicked.cpu) / seconds(clicked.wall), pressesDuring, window.presses - pressesDuring);

    for (const char* kanji : {"心", "曜"}) {
        for (std::size_t k = 0; k < files.size(); ++k) {
            if (QFileInfo(QString::fromStdString(files[k])).completeBaseName() != QString::fromUtf8(kanji))
                continue;
            const auto first = dots.begin() + std::ptrdiff_t(census.firstDotOfKanji[k]);
            CompareDotShapes(kanji, std::vector<Dot>(first, first + std::ptrdiff_t(perKanji[k])), *board);
        }
    }
    return outsideOk ? 0 : 1;
}
