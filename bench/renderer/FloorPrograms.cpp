// SPDX-License-Identifier: MIT
#include "FloorPrograms.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <poll.h>

namespace {

// Plays a list of dots on a 60 Hz schedule into a window by two routes, one through a QWidget and
// a QImage, the other through bare Xlib. Both keep the whole picture in client memory, darken it
// with one shared coverage mask for the dots that have come due, and gather the touched pixels in
// a rectangle that goes to the window once per frame. The two run functions wait for the window to
// appear, pass its id to the caller, then put each drawing between the start and end callbacks and
// serve the window in the pauses. Due times count from the moment after the board has been wiped.
constexpr std::int64_t FrameNs = 1000000000 / 60;
// A dot of the board at factor 2.5: 50 twips of radius and half of a pen of
// one pixel round it, in device pixels.
constexpr double DotOuterRadius = (50.0 / 15 + 0.5) * 2.5;
// The radius comes to (3.33 + 0.5) * 2.5 = 9.58, so ten pixels on either side of the middle one
// hold the dot and the mask is 21 x 21. The value is written by hand and must follow a change of
// the radius.
constexpr int DotMargin = 10; // ceil(DotOuterRadius)
constexpr int DotSize = 2 * DotMargin + 1;

std::int64_t MonotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The dot's coverage, 0 to 255 a pixel, centred on the middle pixel's centre:
// 8 x 8 samples a pixel.
std::vector<std::uint8_t> DotCoverage()
{
    std::vector<std::uint8_t> coverage(DotSize * DotSize);
    for (int y = 0; y < DotSize; ++y)
        for (int x = 0; x < DotSize; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 8; ++sy)
                for (int sx = 0; sx < 8; ++sx) {
                    // Samples sit at the middle of their eighths: in the middle column, x = 10,
                    // they run from -0.4375 to 0.4375, so the mask comes out symmetric.
                    const double dx = x + (sx + 0.5) / 8 - (DotMargin + 0.5);
                    const double dy = y + (sy + 0.5) / 8 - (DotMargin + 0.5);
                    inside += dx * dx + dy * dy <= DotOuterRadius * DotOuterRadius;
                }
            // Adding 32 rounds to the nearest step: 32 of 64 samples give 8192 / 64 = 128, and 64
            // give 255, which still fits the byte.
            coverage[std::size_t(y * DotSize + x)] = std::uint8_t((inside * 255 + 32) / 64);
        }
    return coverage;
}

// Changed area, in the window's pixels.
struct Area {
    int left = 0, top = 0, right = -1, bottom = -1; // inclusive
    bool empty() const { return right < left; }
    void add(int l, int t, int r, int b)
    {
        // The first rectangle replaces the empty one, since taking minima with its zeros would
        // stretch the area to the window's corner.
        if (empty()) {
            *this = {l, t, r, b};
            return;
        }
        left = std::min(left, l);
        top = std::min(top, t);
        right = std::max(right, r);
        bottom = std::max(bottom, b);
    }
    void clip(int width, int height)
    {
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, width - 1);
        bottom = std::min(bottom, height - 1);
    }
};

// --- the plain Qt floor ---

class PlainQtFloor : public QWidget {
public:
    PlainQtFloor()
    {
        // paintEvent covers the whole requested rectangle from picture_, so Qt need not erase the
        // background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(FloorWidth, FloorHeight);
        picture_ = QImage(FloorWidth, FloorHeight, QImage::Format_ARGB32_Premultiplied);
        picture_.fill(Qt::white);
        dot_ = QImage(DotSize, DotSize, QImage::Format_ARGB32_Premultiplied);
        const std::vector<std::uint8_t> coverage = DotCoverage();
        for (int y = 0; y < DotSize; ++y) {
            auto* line = reinterpret_cast<QRgb*>(dot_.scanLine(y));
            // Black stays 0, 0, 0 at whatever alpha, so these values already fit the premultiplied
            // format.
            for (int x = 0; x < DotSize; ++x)
                line[x] = qRgba(0, 0, 0, coverage[std::size_t(y * DotSize + x)]);
        }
    }

    void draw(const FloorRun& run)
    {
        QPainter painter(&picture_);
        const QRect board(run.boardX, run.boardY, run.boardSide, run.boardSide);
        painter.fillRect(board, Qt::white);
        // repaint() paints before it returns, where update() would wait for the event loop; the
        // wipe is therefore done before the schedule starts.
        repaint(board);
        const std::int64_t start = MonotonicNs();
        std::size_t next = 0;
        int frame = 0;
        QEventLoop loop;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setSingleShot(true);
        const auto schedule = [&] {
            // The deadline is counted from start and not from the last tick, so a late frame does
            // not push back the ones after it.
            const std::int64_t wait = start + std::int64_t(++frame) * FrameNs - MonotonicNs();
            // Rounded up to whole milliseconds so that the timer does not aim before the frame:
            // 16666666 ns becomes 17 ms. A deadline already past gives 0.
            timer.start(std::max<std::int64_t>(0, (wait + 999999) / 1000000));
        };
        QObject::connect(&timer, &QTimer::timeout, [&] {
            Area changed;
            const std::int64_t now = MonotonicNs();
            // Dot i is due at start + i * pauseNs. With a pause of 5 ms, a tick at 17 ms takes
            // dots 0 to 3, and a late tick catches up in one go.
            for (; next < run.dots.size() && start + std::int64_t(next) * run.pauseNs <= now; ++next) {
                const FloorDot& dot = run.dots[next];
                painter.drawImage(QPoint(dot.x - DotMargin, dot.y - DotMargin), dot_);
                changed.add(dot.x - DotMargin, dot.y - DotMargin, dot.x + DotMargin, dot.y + DotMargin);
            }
            if (!changed.empty())
                repaint(QRect(QPoint(changed.left, changed.top), QPoint(changed.right, changed.bottom)));
            // The loop ends in the same tick that showed the last dot; a run without dots ends at
            // the first tick.
            if (next == run.dots.size())
                loop.quit();
            else
                schedule();
        });
        schedule();
        loop.exec();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.drawImage(event->rect().topLeft(), picture_, event->rect());
    }

private:
    QImage picture_;
    QImage dot_;
};

void QtIdle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// --- the Xlib floor ---

class XlibFloor {
public:
    explicit XlibFloor(Display* display)
        : display_(display), pixels_(std::size_t(FloorWidth) * FloorHeight, 0xffffffffu), coverage_(DotCoverage())
    {
        const int screen = DefaultScreen(display_);
        window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, FloorWidth, FloorHeight, 0, 0,
                                      WhitePixel(display_, screen));
        // Chosen before the window is mapped, or the MapNotify that mapped_ waits for could be
        // missed.
        XSelectInput(display_, window_, ExposureMask | StructureNotifyMask);
        XMapWindow(display_, window_);
        gc_ = XCreateGC(display_, window_, 0, nullptr);
        // The image wraps the vector's memory without copying it, so what blit writes is what the
        // next put sends. pixels_ must keep its size, as a reallocation would leave the image
        // pointing at freed memory.
        image_ = XCreateImage(display_, DefaultVisual(display_, screen), unsigned(DefaultDepth(display_, screen)),
                              ZPixmap, 0, reinterpret_cast<char*>(pixels_.data()), FloorWidth, FloorHeight, 32,
                              FloorWidth * 4);
    }
    ~XlibFloor()
    {
        // XDestroyImage frees the data along with the structure, so the pointer has to be taken
        // out first.
        image_->data = nullptr; // the pixels are the vector's
        XDestroyImage(image_);
        XFreeGC(display_, gc_);
        XDestroyWindow(display_, window_);
    }

    Window window() const { return window_; }

    // Serves the window until `until` on the monotonic clock: puts back what
    // the X server reports exposed.
    void serve(std::int64_t until)
    {
        for (;;) {
            // Xlib may already hold events it has read from the socket, which poll would not
            // report, so the queue is emptied before sleeping.
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == Expose) {
                    const XExposeEvent& e = event.xexpose;
                    put(e.x, e.y, e.x + e.width - 1, e.y + e.height - 1);
                }
                if (event.type == MapNotify)
                    mapped_ = true;
            }
            // Sends what put has queued before the wait. The time is checked after this, so a call
            // whose deadline has passed still handles waiting events.
            XFlush(display_);
            const std::int64_t left = until - MonotonicNs();
            if (left <= 0)
                return;
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            timespec wait{time_t(left / 1000000000), long(left % 1000000000)};
            // Input ends the wait early; the loop then works out the remaining time afresh.
            ppoll(&fd, 1, &wait, nullptr);
        }
    }

    bool mapped() const { return mapped_; }

    void draw(const FloorRun& run)
    {
        // The board must lie wholly inside the picture: this fill does not clip as blit and put
        // do.
        for (int y = run.boardY; y < run.boardY + run.boardSide; ++y)
            std::fill_n(pixels_.begin() + std::ptrdiff_t(y) * FloorWidth + run.boardX, run.boardSide, 0xffffffffu);
        put(run.boardX, run.boardY, run.boardX + run.boardSide - 1, run.boardY + run.boardSide - 1);
        XFlush(display_);
        const std::int64_t start = MonotonicNs();
        std::size_t next = 0;
        for (int frame = 1; next < run.dots.size(); ++frame) {
            // If a frame overran, serve returns at once and the loop moves on to the next
            // deadline, still counted from start.
            serve(start + std::int64_t(frame) * FrameNs);
            Area changed;
            const std::int64_t now = MonotonicNs();
            for (; next < run.dots.size() && start + std::int64_t(next) * run.pauseNs <= now; ++next) {
                const FloorDot& dot = run.dots[next];
                blit(dot.x - DotMargin, dot.y - DotMargin);
                changed.add(dot.x - DotMargin, dot.y - DotMargin, dot.x + DotMargin, dot.y + DotMargin);
            }
            if (!changed.empty()) {
                put(changed.left, changed.top, changed.right, changed.bottom);
                XFlush(display_);
            }
        }
    }

private:
    // A black dot over the picture: each colour times (1 - coverage).
    void blit(int left, int top)
    {
        for (int y = 0; y < DotSize; ++y) {
            if (top + y < 0 || top + y >= FloorHeight)
                continue;
            std::uint32_t* line = pixels_.data() + std::ptrdiff_t(top + y) * FloorWidth;
            for (int x = 0; x < DotSize; ++x) {
                const unsigned keep = 255u - coverage_[std::size_t(y * DotSize + x)];
                if (keep == 255 || left + x < 0 || left + x >= FloorWidth)
                    continue;
                std::uint32_t& p = line[left + x];
                // Adding 127 rounds the division. White under coverage 128 keeps 127: (255 * 127 +
                // 127) / 255 = 127; a second such dot on it leaves 63.
                const auto scaled = [keep](std::uint32_t c) { return (c * keep + 127) / 255; };
                p = 0xff000000u | scaled((p >> 16) & 0xff) << 16 | scaled((p >> 8) & 0xff) << 8 | scaled(p & 0xff);
            }
        }
    }

    void put(int left, int top, int right, int bottom)
    {
        Area area{left, top, right, bottom};
        area.clip(FloorWidth, FloorHeight);
        if (area.empty())
            return;
        // Picture and window share coordinates, so source and target corners are the same. The
        // edges are inclusive, hence the + 1: an exposed width of 100 at x = 0 arrives as 0 to 99.
        XPutImage(display_, window_, gc_, image_, area.left, area.top, area.left, area.top,
                  unsigned(area.right - area.left + 1), unsigned(area.bottom - area.top + 1));
    }

    Display* display_;
    Window window_ = 0;
    GC gc_ = nullptr;
    std::vector<std::uint32_t> pixels_;
    std::vector<std::uint8_t> coverage_;
    XImage* image_ = nullptr;
    bool mapped_ = false;
};

} // namespace

int RunPlainQtFloor(int argc, char* argv[], const FloorRun& run)
{
    QApplication app(argc, argv);
    PlainQtFloor window;
    window.show();
    // Waits up to 500 * 10 ms, about five seconds, and goes on even if the window was not exposed
    // by then.
    for (int i = 0; i < 500 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i)
        QtIdle(10);
    QtIdle(300);
    run.window(window.winId());
    QtIdle(300);
    for (int d = 0; d < run.drawings; ++d) {
        run.start();
        window.draw(run);
        // Events the drawing left in the queue are handled before end(), so their cost counts
        // towards this drawing.
        QCoreApplication::processEvents();
        run.end();
        QtIdle(400);
    }
    return 0;
}

int RunXlibFloor(const FloorRun& run)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    int status = 0;
    {
        // The inner block destroys the floor before XCloseDisplay, because its destructor still
        // talks to the display.
        XlibFloor floor(display);
        for (int i = 0; i < 500 && !floor.mapped(); ++i)
            floor.serve(MonotonicNs() + 10000000);
        floor.serve(MonotonicNs() + 300000000);
        run.window(floor.window());
        floor.serve(MonotonicNs() + 300000000);
        for (int d = 0; d < run.drawings; ++d) {
            run.start();
            floor.draw(run);
            run.end();
            floor.serve(MonotonicNs() + 400000000);
        }
        // A window that was not mapped still goes through the drawings, but the exit status then
        // reports failure.
        status = floor.mapped() ? 0 : 1;
    }
    XCloseDisplay(display);
    return status;
}
