// SPDX-License-Identifier: MIT
#include "InkPrograms.h"

#include "Application.h"
#include "Catalogue.h"
#include "DrawingBoard.h"
#include "Form1.h"
#include "MainWindowDesign.h"
#include "ProgramServices.h"
#include "Twips.h"
#include "WritingSession.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QPointingDevice>
#include <QSocketNotifier>
#include <QTabletEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

using namespace suminosuke;

namespace {

// Runs, in a process of its own, one of the two programs the bench measures: the real main window
// put into writing mode, or a minimal widget that draws the same width of line. Both end in the
// same serving loop, which reports the window and its drawing area on stdout, then turns requests
// read from stdin into tablet strokes until stdin closes. Mouse input needs no code here, since it
// reaches the window through the X server. Positions exchanged with the bench are in device
// pixels, so the scaled program converts its layout before reporting it.
constexpr double Factor = 2.5;

void Idle(int ms)
{
    // A nested event loop, not a sleep, so that painting and timers go on while the caller waits.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void WaitUntilExposed(QWidget& window)
{
    // windowHandle() is null until the native window exists, hence the double test. The wait is
    // bounded at 500 turns of 10 ms, about 5 s, after which the program goes on regardless.
    for (int i = 0; i < 500 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i)
        Idle(10);
    // Lets the first paints finish, so that their damage does not mix with the ink's.
    Idle(300);
}

// The bench subtracts these times from its own, which works across the two processes because
// CLOCK_MONOTONIC is one clock for the whole system.
std::int64_t MonotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// A tablet's pen stroke, as the window system hands one to Qt: the bench
// asks for it with "pen RATE STEP Y FROM TO" (the window's pixels), and is
// told each move's time just before it is queued, then "done".
class PenStroke : public QObject {
public:
    // The window must already have its native handle, and rate must be above 0. The object owns
    // itself: it is made with new and deleted after the lift.
    PenStroke(QWidget& window, int rate, int step, int y, int from, int to)
        : window_(*window.windowHandle()), step_(step), y_(y), x_(from), to_(to)
    {
        send(Qt::LeftButton); // the press
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, &PenStroke::move);
        // The 80 ms keep the repaint caused by the press apart from the first move. The division
        // is in whole milliseconds: 60 Hz gives 16 ms, 240 Hz gives 4 ms.
        QTimer::singleShot(80, this, [this, rate] { timer_.start(1000 / rate); });
    }

private:
    void move()
    {
        // Steps before sending, as the press already stood at FROM. From 100 to 130 in steps of
        // 12, the moves are at 112 and 124; 136 is past the end, so the timer stops and the lift
        // comes at 130.
        x_ += step_;
        if (x_ > to_) {
            timer_.stop();
            QTimer::singleShot(100, this, [this] {
                x_ = to_;
                send(Qt::NoButton); // the lift
                std::printf("done\n");
                std::fflush(stdout);
                deleteLater();
            });
            return;
        }
        // The time is taken before the event is queued, so the cost of printing and flushing
        // counts towards the latency. Stdout is a pipe here and would hold the line back without
        // the flush.
        std::printf("move %lld %d %d\n", (long long)MonotonicNs(), x_, y_);
        std::fflush(stdout);
        send(Qt::LeftButton);
    }
    void send(Qt::MouseButtons buttons)
    {
        // In the window's device pixels, as the platform gives them.
        const QPointF local(x_, y_);
        // geometry() is in device-independent pixels, so the window's corner is scaled before the
        // device-pixel position is added to it.
        const QPointF global = local + QPointF(window_.geometry().topLeft()) * window_.devicePixelRatio();
        // Qt tells press, move and release apart by the change in the buttons from one event to
        // the next, so the same call serves all three.
        QWindowSystemInterface::handleTabletEvent(&window_, ulong(MonotonicNs() / 1000000), local, global,
                                                  int(QInputDevice::DeviceType::Stylus),
                                                  int(QPointingDevice::PointerType::Pen), buttons, 0.6, 0, 0, 0, 0,
                                                  0, 1);
    }

    QWindow& window_;
    QTimer timer_;
    int step_, y_, x_, to_;
};

// Tells the bench the window and where to write, then serves the window,
// and the pen strokes it asks for, until the bench closes stdin.
int Serve(QWidget& window, const QRect& area, double factor, double inkWidth)
{
    // "ready" has to come last: the bench stops reading the description there and starts its
    // strokes.
    std::printf("window %llu\narea %d %d %d %d\nfactor %g\nink %g\nready\n", (unsigned long long)window.winId(),
                area.x(), area.y(), area.width(), area.height(), factor, inkWidth);
    std::fflush(stdout);
    QSocketNotifier input(0, QSocketNotifier::Read);
    std::string asked;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char chunk[256];
        const ssize_t n = read(0, chunk, sizeof chunk);
        // End of file is the normal way to finish: the bench closes its end of the pipe, and
        // exec() below returns 0.
        if (n <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        asked.append(chunk, std::size_t(n));
        // One read may bring part of a request or several at once. Complete lines are taken off
        // the front and an unfinished one stays in `asked` for the next read.
        for (std::size_t eol; (eol = asked.find('\n')) != std::string::npos; asked.erase(0, eol + 1)) {
            int rate = 0, step = 0, y = 0, from = 0, to = 0;
            if (std::sscanf(asked.c_str(), "pen %d %d %d %d %d", &rate, &step, &y, &from, &to) == 5 && rate > 0)
                new PenStroke(window, rate, step, y, from, to);
        }
    });
    return QCoreApplication::exec();
}

// --- the board: the main window in writing mode ---

// The folder the main window runs in: 刀's strokes, the fastest speed, no
// record of kanji written.
bool EnterRunFolder()
{
    // mkdtemp() writes the final name into this array. Later steps use relative names, so the
    // change of directory must come first.
    char folder[] = "/tmp/suminosuke-ink.XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0)
        return false;
    if (!QFile::copy(QStringLiteral(SUMINOSUKE_STROKE_DIR "/刀.mem"), QStringLiteral("刀.mem")))
        return false;
    QFile speed(QStringLiteral("speed.dat"));
    if (!speed.open(QIODevice::WriteOnly))
        return false;
    speed.write(" 1 \r\n");
    return true;
}

void LeaveRunFolder()
{
    // The current directory is the sole record of the folder's name, so nothing may change
    // directory in between.
    char folder[4096];
    if (!getcwd(folder, sizeof folder))
        return;
    for (const char* name : {"刀.mem", "speed.dat", "written.dat", "numbers.dat"})
        unlink(name);
    // rmdir() removes just an empty folder, which is why the files go first.
    if (chdir("/") == 0)
        rmdir(folder);
}

int RunBoard(int argc, char* argv[])
{
    if (!EnterRunFolder()) {
        std::fprintf(stderr, "bench_ink: the run folder could not be made\n");
        return 1;
    }
    int status = 1;
    {
        // The inner block destroys the form, the services and the application before the folder is
        // removed and the process ended.
        const ScaledApplication scaled(argc, argv, Factor, MainWindowDesign());
        ProgramServices real(QStringLiteral(SUMINOSUKE_SOUND_MODULE));
        Form1 form(real.services);
        form.show();
        WaitUntilExposed(form);
        QPushButton* katana = nullptr;
        for (const KanjiEntry& entry : KanjiCatalogue())
            if (std::strcmp(entry.kanji, "刀") == 0)
                katana = form.kanjiButtons[std::size_t(entry.button - FirstKanjiButton)];
        katana->click();
        // Sleeps until events arrive, and leaves the loop once the drawing is over; the buttons
        // for writing are clicked after that.
        while (form.drawing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        form.watchButton->click();
        form.writeButton->click();
        if (!form.writing()) {
            std::fprintf(stderr, "bench_ink: writing mode did not start\n");
        } else {
            // The bench's strokes are all misses: after six the lesson ends
            // and starts again, so that every press writes.
            QTimer again;
            // Polled every 20 ms, well inside the 250 ms the bench pauses after a stroke.
            QObject::connect(&again, &QTimer::timeout, [&form] {
                if (form.writeAgainButton->isVisible())
                    form.writeAgainButton->click();
            });
            again.start(20);
            Idle(300);
            DrawingBoard* board = form.Picture1;
            const qreal ratio = board->devicePixelRatioF();
            // The board's place is found relative to the top-level window, the one the bench
            // watches, then scaled to device pixels.
            const QPoint at = board->mapTo(&form, QPoint(0, 0));
            const QRect area(QPointF(at * ratio).toPoint(), QSizeF(board->size() * ratio).toSize());
            status = Serve(form, area, scaled.factor(), InkWidth / TwipsPerPixel * scaled.factor());
        }
    }
    LeaveRunFolder();
    // Ends as the program does, past the audio library's destructors.
    EndProcess(status);
}

// --- the floor ---

// The board's place in the main window at factor 2.5, in pixels, and the
// ink's width there.
constexpr int FloorLeft = int(3480 / TwipsPerPixel * Factor), FloorTop = int(1200 / TwipsPerPixel * Factor);
constexpr int FloorSide = int(1935 / TwipsPerPixel * Factor);
constexpr double FloorInkWidth = InkWidth / TwipsPerPixel * Factor;

class FloorWidget : public QWidget {
public:
    FloorWidget() : picture_(1498, 920, QImage::Format_ARGB32_Premultiplied)
    {
        // paintEvent() fills the whole exposed area from the picture, so Qt need not clear the
        // background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(picture_.size());
        picture_.fill(palette().window().color());
        QPainter(&picture_).fillRect(area(), Qt::white);
    }
    QRect area() const { return {FloorLeft, FloorTop, FloorSide, FloorSide}; }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Starting at the press keeps a new stroke from being joined to the last one; the
        // zero-length line with round caps leaves a dot.
        last_ = event->position();
        segment(last_);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (event->buttons() & Qt::LeftButton)
            segment(event->position());
    }
    void tabletEvent(QTabletEvent* event) override
    {
        if (event->type() == QEvent::TabletPress)
            last_ = event->position();
        if (event->type() != QEvent::TabletRelease)
            segment(event->position());
        // Qt turns a tablet event that is not accepted into a mouse event, which would draw the
        // segment a second time.
        event->accept();
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.drawImage(event->rect(), picture_, event->rect());
    }

private:
    void segment(const QPointF& to)
    {
        QPainter painter(&picture_);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x00, 0x00, 0xAA), FloorInkWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(last_, to);
        const double half = FloorInkWidth / 2 + 1;
        // Normalizing allows strokes to the left or upwards. With ink 15 wide, half is 8.5: a line
        // from (100, 50) to (112, 50) updates x 91 to 121 and y 41 to 59. That holds the bench's
        // disc of radius 6 at 112, while the segment before it, ending at x 109, does not.
        update(QRectF(last_, to).normalized().adjusted(-half, -half, half, half).toAlignedRect());
        last_ = to;
    }

    QImage picture_;
    QPointF last_;
};

int RunFloor(int argc, char* argv[])
{
    // An inherited scale factor would break the one-to-one match of widget units and pixels that
    // the picture and the reported area rely on. It must go before QApplication is made.
    qunsetenv("QT_SCALE_FACTOR");
    QApplication app(argc, argv);
    FloorWidget floor;
    floor.show();
    WaitUntilExposed(floor);
    return Serve(floor, floor.area(), 1, FloorInkWidth);
}

} // namespace

int RunInkProgram(const char* kind, int argc, char* argv[])
{
    // Any kind other than "board" runs the floor.
    return std::strcmp(kind, "board") == 0 ? RunBoard(argc, argv) : RunFloor(argc, argv);
}
