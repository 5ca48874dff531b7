// Draws the program's stroke files on an offscreen drawing board and prints
// how fast and how evenly it goes:
//   level 1: dots per second, against the raw rate of the same antialiased
//            dots painted straight onto an image of the board's size;
//   level 5: wall time against the schedule, CPU time against wall time, the
//            longest gap between two turns of the event loop, and how late a
//            dot reaches its place and the screen.
// Usage: bench_renderer [stroke folder]

#include "DrawingBoard.h"
#include "EventLoopClock.h"
#include "Renderer.h"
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
#include <ctime>
#include <string>
#include <vector>

using namespace suminosuke;
using Duration = Clock::Duration;

namespace {

double seconds(Duration d) { return std::chrono::duration<double>(d).count(); }
double milliseconds(Duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

Duration processCpuTime()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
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

Run drawAll(const std::vector<std::string>& files, std::int16_t level, Surface& surface, Clock& clock,
            StrokeTables& tables)
{
    const Duration wallStart = clock.now();
    const Duration cpuStart = processCpuTime();
    for (const std::string& file : files) {
        std::int16_t speedLevel = level;
        AnimateStrokes(file, speedLevel, tables, surface, clock);
    }
    return {clock.now() - wallStart, processCpuTime() - cpuStart};
}

// The raw rate: the board's dots (one antialiased disc out to the outline's
// outer edge) painted straight onto an image like the board's picture, in
// device pixels as the board paints them.
double rawDotsPerSecond(const std::vector<Dot>& dots, const QImage& like, bool separateOutline, Clock& clock)
{
    QImage image(like.size(), like.format());
    const double ratio = like.devicePixelRatio();
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    const double r = DotRadius / TwipsPerPixel * ratio;
    painter.setBrush(QBrush(Qt::black));
    painter.setPen(separateOutline ? QPen(Qt::black, ratio) : QPen(Qt::NoPen));
    const double drawn = separateOutline ? r : r + ratio / 2;
    const Duration start = clock.now();
    for (const Dot& dot : dots)
        painter.drawEllipse(QPointF((dot.x / TwipsPerPixel + 0.5) * ratio, (dot.y / TwipsPerPixel + 0.5) * ratio),
                            drawn, drawn);
    return double(dots.size()) / seconds(clock.now() - start);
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
        const Duration due = recorded.kanjiStarts[kanji] + index * pause;
        const Duration drawnAt = recorded.dotTimes[i];
        worst.drawn = std::max(worst.drawn, drawnAt - due);
        paint = std::lower_bound(paint, paints.end(), drawnAt);
        if (paint != paints.end())
            worst.shown = std::max(worst.shown, *paint - due);
    }
    return worst;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(SUMINOSUKE_STROKE_DIR);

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
    placeTwips(board, 300, 300, 1935, 1935);
    window.show();
    QCoreApplication::processEvents();

    EventLoopClock clock;
    StrokeTables tables;

    // Which dots the files make: also a warm-up.
    RecordingSurface census(*board, clock);
    drawAll(files, 1, census, clock, tables);
    const std::vector<Dot> dots = census.dots;
    if (dots.empty()) {
        std::fprintf(stderr, "AnimateStrokes drew no dots\n");
        return 1;
    }
    std::vector<std::size_t> perKanji;
    for (std::size_t k = 0; k < census.firstDotOfKanji.size(); ++k)
        perKanji.push_back((k + 1 < census.firstDotOfKanji.size() ? census.firstDotOfKanji[k + 1] : dots.size()) -
                           census.firstDotOfKanji[k]);
    std::printf("stroke files: %zu from %s, drawn with AnimateStrokes on a board of the %s platform (pixel ratio "
                "%.2g)\n",
                files.size(), qPrintable(folder), qPrintable(QGuiApplication::platformName()),
                board->devicePixelRatioF());
    std::printf("dots: %zu in all, %.0f per kanji on average, %zu at most\n", dots.size(),
                double(dots.size()) / double(files.size()), *std::max_element(perKanji.begin(), perKanji.end()));

    // Level 1 against the raw rate: rounds taken in turn and the best of each,
    // since the machine's load comes and goes.
    double boardRate = 0;
    double rawRate = 0;
    Duration level1Wall{};
    for (int round = 0; round < 3; ++round) {
        const Run run = drawAll(files, 1, *board, clock, tables);
        if (double(dots.size()) / seconds(run.wall) > boardRate) {
            boardRate = double(dots.size()) / seconds(run.wall);
            level1Wall = run.wall;
        }
        rawRate = std::max(rawRate, rawDotsPerSecond(dots, board->picture(), false, clock));
    }
    const double outlinedRate = rawDotsPerSecond(dots, board->picture(), true, clock);
    std::printf("level 1: %.0f dots/s (%.3f s for all files, stroke reading and painting included; best of 3)\n",
                boardRate, seconds(level1Wall));
    std::printf("level 1: raw antialiased dot fill on the same image %.0f dots/s, best of 3 (with a separate "
                "1-pixel outline %.0f dots/s)\n",
                rawRate, outlinedRate);
    std::printf("level 1: rate / raw rate = %.2f (goal >= 0.8)\n", boardRate / rawRate);
    TurnProbe probe(clock);
    probe.start();
    drawAll(files, 1, *board, clock, tables);
    std::printf("level 1: longest gap between event-loop turns %.1f ms\n", milliseconds(probe.stop()));

    // Level 5: enough kanji for about ten seconds of schedule.
    const Duration pause = PauseDuration(5);
    std::vector<std::string> slow;
    std::size_t slowDots = 0;
    for (std::size_t k = 0; k < files.size() && slowDots * pause < std::chrono::seconds(10); ++k) {
        slow.push_back(files[k]);
        slowDots += perKanji[k];
    }
    const Duration nominal = std::int64_t(slowDots) * pause;
    const Run level5 = drawAll(slow, 5, *board, clock, tables);
    std::printf("level 5: %zu kanji, %zu dots, schedule %.3f s\n", slow.size(), slowDots, seconds(nominal));
    std::printf("level 5: wall / schedule = %.4f (goal 1.00-1.05)\n", seconds(level5.wall) / seconds(nominal));
    std::printf("level 5: CPU / wall = %.3f (goal <= 0.2)\n", seconds(level5.cpu) / seconds(level5.wall));

    RecordingSurface timed(*board, clock);
    PaintTimes paints(*board, clock);
    probe.start();
    const Run probed = drawAll(slow, 5, timed, clock, tables);
    const Duration gap = probe.stop();
    const Lateness late = lateness(timed, paints.times, pause);
    std::printf("level 5: longest gap between event-loop turns %.1f ms (goal <= 20 ms), measured with a 1 ms timer "
                "(wall / schedule %.4f)\n",
                milliseconds(gap), seconds(probed.wall) / seconds(nominal));
    std::printf("level 5: a dot drawn at most %.1f ms and painted at most %.1f ms after its due time (goal: one "
                "frame, 16 ms)\n",
                milliseconds(late.drawn), milliseconds(late.shown));

    // A click during the drawing waits, costs no CPU meanwhile, and arrives after.
    QWindow* handle = window.windowHandle();
    QTimer::singleShot(100, [handle] {
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            handle, QPointF(5, 5), handle->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
            QEvent::MouseButtonPress);
    });
    const Run clicked = drawAll({slow.front()}, 5, *board, clock, tables);
    const int pressesDuring = window.presses;
    QCoreApplication::processEvents();
    std::printf("level 5 with a click held back: CPU / wall = %.3f; clicks handled during the drawing %d, "
                "after it %d\n",
                seconds(clicked.cpu) / seconds(clicked.wall), pressesDuring, window.presses - pressesDuring);
    return 0;
}
