// SPDX-License-Identifier: MIT
// The drawing board: its empty state, the wipe, lines, circles and arcs as
// pixels, the fill it keeps between calls, clipping at its border, and the
// picture coming back whenever the widget is painted. Runs at the screen's
// device pixel ratio; the test list runs it once more at ratio 2.

#include "../ScaleForTests.h"
#include "Application.h"
#include "DrawingBoard.h"
#include "DrawingTimer.h"
#include "Twips.h"

#include <QBackingStore>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <qpa/qplatformbackingstore.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace suminosuke;

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr QRgb White = 0xFFFFFF;
constexpr QRgb DarkGrey = 0x555555;
constexpr QRgb LightRed = 0xFF5555;
constexpr QRgb Black = 0x000000;
// A pixel whose device pixels differ (an antialiased edge).
constexpr QRgb Mixed = 0xFFFFFFFF;

// The centre of the board's drawing area: 960 twips, a pixel centre.
constexpr double Centre = 960;
constexpr double CentrePixel = 64.5;

// A board at its design size, shown in a window of its own beside a button
// that holds the keyboard focus.
struct Fixture {
    QWidget window;
    QPushButton* button;
    DrawingBoard* board;

    Fixture() : button(new QPushButton(QStringLiteral("終     了"), &window)), board(new DrawingBoard(&window))
    {
        window.resize(200, 200);
        button->setGeometry(0, 0, 19, 19);
        PlaceTwips(board, 300, 300, 1935, 1935);
        button->setFocus();
        window.show();
    }
};

// The runs of `colour` along a line of pixels: their lengths, in order. A run
// is broken by any other colour.
template <typename At>
QList<int> RunsOf(QRgb colour, int length, At at)
{
    QList<int> runs;
    bool inRun = false;
    for (int i = 0; i < length; ++i) {
        const bool match = (at(i) & 0xFFFFFF) == colour;
        if (match && !inRun)
            runs << 0;
        if (match)
            ++runs.last();
        inRun = match;
    }
    return runs;
}

// The colour of the drawing area's pixel (x, y), when all its device pixels
// agree.
QRgb solid(const DrawingBoard& board, int x, int y)
{
    const QImage& picture = board.picture();
    const int ratio = int(picture.devicePixelRatio());
    const QRgb first = picture.pixel(x * ratio, y * ratio) & 0xFFFFFF;
    for (int dy = 0; dy < ratio; ++dy)
        for (int dx = 0; dx < ratio; ++dx)
            if ((picture.pixel(x * ratio + dx, y * ratio + dy) & 0xFFFFFF) != first)
                return Mixed;
    return first;
}

// The device pixels within a pixel of the point (dx, dy), in pixels from the
// centre of the drawing area.
template <typename Visit>
void around(const DrawingBoard& board, double dx, double dy, Visit visit)
{
    const QImage& picture = board.picture();
    const double ratio = picture.devicePixelRatio();
    const int x = int(std::floor((CentrePixel + dx) * ratio));
    const int y = int(std::floor((CentrePixel + dy) * ratio));
    const int reach = int(ratio);
    for (int py = y - reach; py <= y + reach; ++py)
        for (int px = x - reach; px <= x + reach; ++px)
            visit(QColor(picture.pixel(px, py)));
}

bool reddish(const DrawingBoard& board, double dx, double dy)
{
    bool found = false;
    around(board, dx, dy, [&](QColor c) { found = found || (c.red() > 200 && c.red() - c.green() > 60); });
    return found;
}

bool white(const DrawingBoard& board, double dx, double dy)
{
    bool all = true;
    around(board, dx, dy, [&](QColor c) { all = all && (c.rgb() & 0xFFFFFF) == White; });
    return all;
}

// The drawing area of a rendering of the whole board widget.
QImage drawingArea(const QImage& widgetImage, const DrawingBoard& board)
{
    const int ratio = int(board.picture().devicePixelRatio());
    const QRect area = board.contentsRect();
    return widgetImage.copy(QRect(area.topLeft() * ratio, area.size() * ratio)).convertToFormat(QImage::Format_RGB32);
}

QImage pictureRgb(const DrawingBoard& board) { return board.picture().convertToFormat(QImage::Format_RGB32); }

// Something of everything: guide line, dots, a disc and a pie.
void DrawSample(DrawingBoard& board)
{
    board.setBackColour(15);
    board.drawLine(0, 960, 1932, 960, 8);
    board.setFillColour(0);
    board.setFillSolid();
    for (int i = 0; i < 200; ++i)
        board.drawCircle(300 + 4 * i, 200 + 2.5 * i, 50);
    board.setFillColour(12);
    board.drawCircle(1500, 400, 70);
    board.drawArc(600, 1400, 300, 12, -0.5, -2.5, 1);
}

// Counts the paint events that reach a widget.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

class DrawingBoardTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showsTheDefaultBackgroundUntilTheFirstDrawing();
    void backColourWipesTheWholeArea();
    void linesOnWholePixelsAreSharp();
    void circleOutlineAndFill_data();
    void circleOutlineAndFill();
    void dotsAreSolidDiscs();
    void blackCirclesMatchFillPlusOutline_data();
    void blackCirclesMatchFillPlusOutline();
    void dotsAreTheirSpritesBlendedByThePainter_data();
    void dotsAreTheirSpritesBlendedByThePainter();
    void dotsDrawnAheadMatchDotsDrawnWhenNeeded_data();
    void dotsDrawnAheadMatchDotsDrawnWhenNeeded();
    void arcs_data();
    void arcs();
    void pieIsFilledOnlyOnceTheFillIsSolid();
    void fillColourAndStylePersist();
    void drawingStopsAtTheBorder();
    void unreasonableNumbersDrawNothing();
    void drawingReachesTheScreenWithinTwoTurns();
    void repaintBringsThePictureBack();
    void partialRepaintPaintsThatPart();
    void focusRingShowsWhileTheBoardHasTheFocus();
    void guideLinesAndBorderAreSharpAtEveryFactor_data();
    void guideLinesAndBorderAreSharpAtEveryFactor();
    void borderMeetsThePictureOnTheScreenAtEveryFactor_data();
    void borderMeetsThePictureOnTheScreenAtEveryFactor();
    void changesRepaintTheBoardAlone();
    void drawingIsRepaintedOncePerFrame();

private:
    std::unique_ptr<Fixture> fixture_;
    DrawingBoard& board() { return *fixture_->board; }
};

void DrawingBoardTest::init()
{
    fixture_ = std::make_unique<Fixture>();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture_->window));
}

void DrawingBoardTest::cleanup()
{
    fixture_.reset();
    testing::SetScaleForTests(1);
}

void DrawingBoardTest::showsTheDefaultBackgroundUntilTheFirstDrawing()
{
    QVERIFY(board().picture().isNull());
    const QImage shown = fixture_->window.grab().toImage();
    const int ratio = int(board().devicePixelRatioF());
    const QPoint middle = board().geometry().center() * ratio;
    QCOMPARE(QColor(shown.pixel(middle)), fixture_->window.palette().color(QPalette::Window));
}

void DrawingBoardTest::backColourWipesTheWholeArea()
{
    board().setBackColour(12);
    board().drawLine(0, 0, 1900, 1900, 0);
    board().setBackColour(15);

    const QImage picture = pictureRgb(board());
    QCOMPARE(picture.size(), QSize(127, 127) * board().devicePixelRatioF());
    QCOMPARE(picture.devicePixelRatio(), board().devicePixelRatioF());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            QCOMPARE(picture.pixel(x, y) & 0xFFFFFF, White);
}

void DrawingBoardTest::linesOnWholePixelsAreSharp()
{
    board().setBackColour(15);
    board().drawLine(0, 960, 1932, 960, 8);
    board().drawLine(1500, 0, 1500, 1882, 12);
    for (int x = 0; x < 127; ++x) {
        if (x == 100)
            continue;
        QCOMPARE(solid(board(), x, 63), White);
        QCOMPARE(solid(board(), x, 64), DarkGrey);
        QCOMPARE(solid(board(), x, 65), White);
    }
    for (int y = 0; y < 125; ++y) {
        if (y == 64)
            continue;
        QCOMPARE(solid(board(), 99, y), White);
        QCOMPARE(solid(board(), 100, y), LightRed);
        QCOMPARE(solid(board(), 101, y), White);
    }
}

void DrawingBoardTest::circleOutlineAndFill_data()
{
    QTest::addColumn<int>("fillColour");
    QTest::addColumn<bool>("fillSolid");
    QTest::addColumn<QRgb>("inside");
    QTest::newRow("transparent") << 12 << false << White;
    QTest::newRow("solid light red") << 12 << true << LightRed;
    QTest::newRow("solid black") << 0 << true << Black;
}

void DrawingBoardTest::circleOutlineAndFill()
{
    QFETCH(int, fillColour);
    QFETCH(bool, fillSolid);
    QFETCH(QRgb, inside);
    board().setBackColour(15);
    board().setFillColour(fillColour);
    if (fillSolid)
        board().setFillSolid();
    board().drawCircle(Centre, Centre, 600);

    QCOMPARE(solid(board(), 64, 64), inside);
    QCOMPARE(solid(board(), 64 + 30, 64), inside);
    // The outline is black whatever the fill, one pixel wide on the radius.
    for (const QPoint edge : {QPoint(40, 0), QPoint(-40, 0), QPoint(0, 40), QPoint(0, -40)}) {
        const QColor c = board().picture().pixel(QPoint(64 + edge.x(), 64 + edge.y()) * board().devicePixelRatioF());
        QVERIFY2(c.red() < 100 && c.green() < 100, qPrintable(c.name()));
    }
    QCOMPARE(solid(board(), 64 + 42, 64), White);
}

void DrawingBoardTest::dotsAreSolidDiscs()
{
    board().setBackColour(15);
    board().setFillColour(0);
    board().setFillSolid();
    board().drawCircle(Centre, Centre, 50);
    // Radius 50 twips and the outline's half pixel: 3.8 pixels. The
    // outline's inner edge and the fill's edge are antialiased on their own,
    // so the outermost pixels inside it are nearly black, not quite.
    for (int d = -2; d <= 2; ++d) {
        QCOMPARE(solid(board(), 64 + d, 64), Black);
        QCOMPARE(solid(board(), 64, 64 + d), Black);
    }
    for (const QPoint edge : {QPoint(3, 0), QPoint(-3, 0), QPoint(0, 3), QPoint(0, -3)}) {
        const int grey = qGray(board().picture().pixel((QPoint(64, 64) + edge) * board().devicePixelRatioF()));
        QVERIFY2(grey < 40, qPrintable(QString::number(grey)));
    }
    QCOMPARE(solid(board(), 64 + 5, 64), White);
    QCOMPARE(solid(board(), 64 - 5, 64), White);
    QCOMPARE(solid(board(), 64 + 4, 64 + 4), White);
}

void DrawingBoardTest::blackCirclesMatchFillPlusOutline_data()
{
    // Circles from (300, 200) twips on, each `step` further on.
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("count");
    QTest::addColumn<QPointF>("step");
    QTest::newRow("a stroke of overlapping dots") << 50.0 << 120 << QPointF(7.3, 4.1);
    QTest::newRow("dots apart at many offsets within a pixel") << 50.0 << 24 << QPointF(61.3, 47.9);
    QTest::newRow("a large black disc") << 600.0 << 1 << QPointF();
}

void DrawingBoardTest::blackCirclesMatchFillPlusOutline()
{
    QFETCH(double, radius);
    QFETCH(int, count);
    QFETCH(QPointF, step);
    board().setBackColour(15);
    board().setFillColour(0);
    board().setFillSolid();
    for (int i = 0; i < count; ++i)
        board().drawCircle(300 + i * step.x(), 200 + i * step.y(), radius);
    const QImage picture = pictureRgb(board());

    // The same circles as the painter draws them: the fill, then a black
    // outline one pixel wide on the radius.
    const double ratio = board().devicePixelRatioF();
    QImage expected(picture.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, ratio));
        painter.setBrush(Qt::black);
        for (int i = 0; i < count; ++i)
            painter.drawEllipse(QPointF(((300 + i * step.x()) / TwipsPerPixel + 0.5) * ratio,
                                        ((200 + i * step.y()) / TwipsPerPixel + 0.5) * ratio),
                                radius / TwipsPerPixel * ratio, radius / TwipsPerPixel * ratio);
    }
    // An edge a viewer cannot tell apart: no device pixel more than 16 grey
    // levels off.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int difference = std::abs(qGray(picture.pixel(x, y)) - qGray(expected.pixel(x, y)));
            QVERIFY2(difference <= 16, qPrintable(QStringLiteral("device pixel (%1, %2) is %3 grey levels off")
                                                       .arg(x)
                                                       .arg(y)
                                                       .arg(difference)));
        }
}

void DrawingBoardTest::dotsAreTheirSpritesBlendedByThePainter_data()
{
    QTest::addColumn<double>("factor");
    for (const double factor : {1.0, 1.75, 2.5})
        QTest::addRow("%g", factor) << factor;
}

void DrawingBoardTest::dotsAreTheirSpritesBlendedByThePainter()
{
    // The board blends its black dots into the picture itself. The picture
    // must be the one the painter makes of the same sprite drawn over it, to
    // the bit: over white, grey and light red, and cut off at every edge.
    QFETCH(double, factor);
    fixture_.reset();
    testing::SetScaleForTests(factor);
    fixture_ = std::make_unique<Fixture>();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture_->window));
    board().setBackColour(15);
    board().drawLine(0, 960, 1932, 960, 8);
    board().setFillColour(12);
    board().setFillSolid();
    board().drawCircle(700, 900, 70);
    QImage expected = board().picture();
    expected.detach();
    std::vector<QPointF> dots;
    for (int i = 0; i < 160; ++i)
        dots.emplace_back(500 + i * 3.7, 880 + i * 0.9); // a stroke over the line and the disc
    for (int i = 0; i < 40; ++i)
        dots.emplace_back(-40 + i * 51.3, 1910 - i * 0.7); // along the bottom edge, and past both sides
    for (int i = 0; i < 40; ++i)
        dots.emplace_back(1930 - i * 0.61, -45 + i * 49.9); // down the right edge, from above the top
    board().setFillColour(0);
    for (const QPointF& dot : dots)
        board().drawCircle(dot.x(), dot.y(), 50);

    // The sprite a dot is drawn from: the dot at its centre's place within
    // a device pixel, to a 64th of one below a ratio of 2, a 32nd from there.
    const double ratio = expected.devicePixelRatio();
    const int steps = ratio < 2 ? 64 : 32;
    const double radius = 50.0 / TwipsPerPixel * ratio;
    const int margin = int(std::ceil(radius + ratio / 2));
    QImage sprite(2 * margin + 1, 2 * margin + 1, QImage::Format_ARGB32_Premultiplied);
    expected.setDevicePixelRatio(1);
    {
        QPainter painter(&expected);
        for (const QPointF& dot : dots) {
            const long long stepsX = std::llround((dot.x() / TwipsPerPixel + 0.5) * ratio * steps);
            const long long stepsY = std::llround((dot.y() / TwipsPerPixel + 0.5) * ratio * steps);
            const int x = int(std::floor(double(stepsX) / steps)), y = int(std::floor(double(stepsY) / steps));
            sprite.fill(Qt::transparent);
            QPainter spritePainter(&sprite);
            spritePainter.setRenderHint(QPainter::Antialiasing);
            spritePainter.setPen(QPen(Qt::black, ratio));
            spritePainter.setBrush(Qt::black);
            spritePainter.drawEllipse(QPointF(margin + double(stepsX - (long long)x * steps) / steps,
                                              margin + double(stepsY - (long long)y * steps) / steps),
                                      radius, radius);
            spritePainter.end();
            painter.drawImage(QPoint(x - margin, y - margin), sprite);
        }
    }
    const QImage& picture = board().picture();
    QCOMPARE(picture.size(), expected.size());
    QCOMPARE(picture.format(), expected.format());
    for (int y = 0; y < picture.height(); ++y) {
        const auto* ours = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const auto* painters = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (ours[x] != painters[x])
                QFAIL(qPrintable(QStringLiteral("device pixel (%1, %2) is %3, the painter's %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(ours[x], 8, 16, QLatin1Char('0'))
                                     .arg(painters[x], 8, 16, QLatin1Char('0'))));
    }
}

void DrawingBoardTest::dotsDrawnAheadMatchDotsDrawnWhenNeeded_data()
{
    QTest::addColumn<double>("prepared");
    QTest::newRow("sprites drawn ahead for the dots drawn") << 50.0;
    QTest::newRow("sprites drawn ahead for other dots") << 40.0;
}

void DrawingBoardTest::dotsDrawnAheadMatchDotsDrawnWhenNeeded()
{
    QFETCH(double, prepared);
    Fixture ahead;
    ahead.board->prepareDots(prepared);
    QVERIFY(QTest::qWaitForWindowExposed(&ahead.window));
    // The rows are drawn in turns of the event loop after the first paint.
    for (int turn = 0; turn < 200; ++turn)
        QCoreApplication::processEvents();
    // Dots at many places within a device pixel, on both boards.
    for (DrawingBoard* board : {ahead.board, &this->board()}) {
        board->setBackColour(15);
        board->setFillColour(0);
        board->setFillSolid();
        for (int i = 0; i < 40; ++i)
            board->drawCircle(300 + i * 41.3, 200 + i * 37.9, 50);
    }
    QCOMPARE(pictureRgb(*ahead.board), pictureRgb(board()));
}

using Points = QList<QPointF>;

void DrawingBoardTest::arcs_data()
{
    // Points in pixels from the centre, y growing downwards; radius 900 twips
    // is 60 pixels.
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("aspect");
    QTest::addColumn<Points>("drawn");
    QTest::addColumn<Points>("blank");
    const double d = 60 / std::sqrt(2.0);
    QTest::newRow("quarter from 3 to 12 o'clock")
        << 0.0 << Pi / 2 << 1.0 << Points{{d, -d}, {60, 0}, {0, -60}} << Points{{-d, -d}, {-d, d}, {d, d}, {30, 0}};
    QTest::newRow("past 3 o'clock") << 3 * Pi / 2 << Pi / 2 << 1.0 << Points{{60, 0}, {d, d}, {d, -d}}
                                    << Points{{-60, 0}, {-d, d}};
    QTest::newRow("negative start adds its radius")
        << -Pi / 2 << Pi << 1.0 << Points{{-d, -d}, {0, -30}} << Points{{-30, 0}, {30, 0}, {d, d}};
    QTest::newRow("negative end adds its radius")
        << Pi / 2 << -Pi << 1.0 << Points{{-d, -d}, {-30, 0}} << Points{{0, -30}, {0, 30}};
    QTest::newRow("both negative close a pie")
        << -Pi / 2 << -Pi << 1.0 << Points{{-d, -d}, {0, -30}, {-30, 0}} << Points{{-20, -20}, {d, d}};
    QTest::newRow("equal ends make the whole circle")
        << 1.0 << 1.0 << 1.0 << Points{{60, 0}, {0, -60}, {-60, 0}, {0, 60}} << Points{{0, 0}};
    QTest::newRow("aspect below 1: radius is horizontal")
        << 0.0 << 2 * Pi << 0.5 << Points{{60, 0}, {-60, 0}, {0, -30}, {0, 30}} << Points{{0, -60}, {0, -45}};
    QTest::newRow("aspect above 1: radius is vertical")
        << 0.0 << 2 * Pi << 2.0 << Points{{0, -60}, {0, 60}, {30, 0}, {-30, 0}} << Points{{60, 0}, {45, 0}};
    // The radius to 45 degrees runs along the diagonal, also on an ellipse.
    QTest::newRow("angles are directions on an ellipse")
        << 0.0 << -Pi / 4 << 0.5 << Points{{12, -12}, {20, -20}} << Points{{24, -12}, {0, -30}};
}

void DrawingBoardTest::arcs()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(double, aspect);
    QFETCH(Points, drawn);
    QFETCH(Points, blank);
    board().setBackColour(15);
    board().drawArc(Centre, Centre, 900, 12, start, end, aspect);
    for (const QPointF& p : drawn)
        QVERIFY2(reddish(board(), p.x(), p.y()), qPrintable(QStringLiteral("not drawn at %1, %2").arg(p.x()).arg(p.y())));
    for (const QPointF& p : blank)
        QVERIFY2(white(board(), p.x(), p.y()), qPrintable(QStringLiteral("drawn at %1, %2").arg(p.x()).arg(p.y())));
}

void DrawingBoardTest::pieIsFilledOnlyOnceTheFillIsSolid()
{
    board().setBackColour(15);
    board().setFillColour(12);
    board().drawArc(Centre, Centre, 900, 12, -Pi / 2, -Pi, 1);
    QCOMPARE(solid(board(), 64 - 20, 64 - 20), White);

    board().setFillSolid();
    board().drawArc(Centre, Centre, 900, 12, -Pi / 2, -Pi, 1);
    QCOMPARE(solid(board(), 64 - 20, 64 - 20), LightRed);
    QCOMPARE(solid(board(), 64 + 20, 64 + 20), White);

    // An arc with one radius is not closed and stays unfilled.
    board().drawArc(Centre, Centre, 900, 12, -Pi / 6, Pi / 2, 1);
    board().drawArc(Centre, Centre, 900, 12, Pi / 6, -Pi / 2, 1);
    QCOMPARE(solid(board(), 64 + 15, 64 - 25), White);
}

void DrawingBoardTest::fillColourAndStylePersist()
{
    board().setBackColour(15);
    board().setFillColour(12);
    board().drawCircle(480, 480, 150);
    QCOMPARE(solid(board(), 32, 32), White);

    board().setFillSolid();
    board().drawLine(0, 0, 1900, 0, 8);
    board().setBackColour(15);
    board().drawCircle(480, 480, 150);
    QCOMPARE(solid(board(), 32, 32), LightRed);

    board().setFillColour(0);
    board().drawCircle(1440, 1440, 150);
    QCOMPARE(solid(board(), 96, 96), Black);
    QCOMPARE(solid(board(), 32, 32), LightRed);
}

void DrawingBoardTest::drawingStopsAtTheBorder()
{
    board().setBackColour(15);
    board().setFillColour(12);
    board().setFillSolid();
    board().drawCircle(0, 0, 600);
    board().drawLine(-3000, 960, 9000, 960, 0);

    const QImage shown = board().grab().toImage();
    const int ratio = int(board().devicePixelRatioF());
    const QColor border = board().palette().color(QPalette::WindowText);
    // Border pixels, on the line's row and in the disc's corner, are the frame's.
    for (const QPoint p : {QPoint(0, 0), QPoint(0, 10), QPoint(10, 0), QPoint(0, 65), QPoint(128, 65)})
        QCOMPARE(QColor(shown.pixel(p * ratio)), border);
    QCOMPARE(shown.pixel(QPoint(1, 1) * ratio) & 0xFFFFFF, LightRed);
    QCOMPARE(shown.pixel(QPoint(1, 65) * ratio) & 0xFFFFFF, Black);
    QCOMPARE(shown.pixel(QPoint(127, 65) * ratio) & 0xFFFFFF, Black);
}

void DrawingBoardTest::unreasonableNumbersDrawNothing()
{
    board().setBackColour(15);
    board().setFillSolid();
    const double nan = std::nan("");
    board().drawCircle(nan, 100, 50);
    board().drawCircle(100, 100, HUGE_VAL);
    board().drawLine(0, 0, nan, 0, 0);
    board().drawArc(Centre, Centre, 900, 12, nan, 1, 1);
    board().drawArc(Centre, Centre, 900, 12, 0, 1, 0);
    board().drawArc(Centre, Centre, -900, 12, 0, 1, 1);
    const QImage picture = pictureRgb(board());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            QCOMPARE(picture.pixel(x, y) & 0xFFFFFF, White);

    // Far-off figures neither hang nor break the board.
    board().drawCircle(1e12, 1e12, 1e12);
    board().drawLine(-1e15, -1e15, 1e15, 1e15, 0);
    board().drawArc(-1e12, 5, 1e13, 12, -1, -2, 0.001);
    board().drawLine(0, 960, 1932, 960, 8);
    QCOMPARE(solid(board(), 64, 64), DarkGrey);
}

void DrawingBoardTest::drawingReachesTheScreenWithinTwoTurns()
{
    // One turn of the event loop tells the widget what changed, the next
    // paints it.
    DrawSample(board());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    QBackingStore* store = fixture_->window.backingStore();
    QVERIFY(store && store->handle());
    const QImage screen = store->handle()->toImage();
    const int ratio = int(board().devicePixelRatioF());
    const QRect area(board().mapTo(&fixture_->window, board().contentsRect().topLeft()) * ratio,
                     board().contentsRect().size() * ratio);
    QImage shown = screen.copy(area).convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(ratio);
    QCOMPARE(shown, pictureRgb(board()));
}

void DrawingBoardTest::repaintBringsThePictureBack()
{
    DrawSample(board());
    QCoreApplication::processEvents();
    // As when a window that lay over the board goes away: the board is asked
    // to paint again and must bring its drawing back.
    QCOMPARE(drawingArea(board().grab().toImage(), board()), pictureRgb(board()));
}

void DrawingBoardTest::partialRepaintPaintsThatPart()
{
    DrawSample(board());
    const int ratio = int(board().devicePixelRatioF());
    const QRect part(31, 20, 40, 25); // widget pixels, inside the border
    QPixmap target(board().size() * ratio);
    target.setDevicePixelRatio(ratio);
    target.fill(Qt::green);
    board().render(&target, part.topLeft(), QRegion(part));

    const QImage shown = target.toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = pictureRgb(board());
    const QPoint inside = board().contentsRect().topLeft();
    for (int y = part.top() * ratio; y <= part.bottom() * ratio; ++y)
        for (int x = part.left() * ratio; x <= part.right() * ratio; ++x)
            QCOMPARE(shown.pixel(x, y), picture.pixel(x - inside.x() * ratio, y - inside.y() * ratio));
    QCOMPARE(QColor(shown.pixel(QPoint(part.left() - 1, part.top()) * ratio)), QColor(Qt::green));
    QCOMPARE(QColor(shown.pixel(QPoint(part.right() + 1, part.bottom()) * ratio)), QColor(Qt::green));
}

void DrawingBoardTest::focusRingShowsWhileTheBoardHasTheFocus()
{
    DrawSample(board());
    const QImage picture = pictureRgb(board());
    const int ratio = int(board().devicePixelRatioF());
    const QColor highlight = board().palette().color(QPalette::Highlight);
    const QPoint edge = QPoint(1, 64) * ratio;  // just inside the border, left
    const QPoint inside = QPoint(4, 64) * ratio;

    QCOMPARE(drawingArea(board().grab().toImage(), board()), picture);
    board().setFocus();
    QVERIFY(board().hasFocus());
    const QImage focused = board().grab().toImage();
    QCOMPARE(QColor(focused.pixel(edge)), highlight);
    QCOMPARE(QColor(focused.pixel(QPoint(64, 127) * ratio)), highlight);
    QCOMPARE(focused.pixel(inside) & 0xFFFFFF, picture.pixel(inside - QPoint(ratio, ratio)) & 0xFFFFFF);
    // The ring lies over the picture on the screen only.
    QCOMPARE(pictureRgb(board()), picture);

    fixture_->button->setFocus();
    QCOMPARE(drawingArea(board().grab().toImage(), board()), picture);
}

void DrawingBoardTest::guideLinesAndBorderAreSharpAtEveryFactor_data()
{
    QTest::addColumn<double>("factor");
    for (const double factor : {1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 2.75, 3.0, 4.0})
        QTest::addRow("%g", factor) << factor;
}

void DrawingBoardTest::guideLinesAndBorderAreSharpAtEveryFactor()
{
    QFETCH(double, factor);
    fixture_.reset();
    testing::SetScaleForTests(factor);
    fixture_ = std::make_unique<Fixture>();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture_->window));
    const qreal ratio = board().devicePixelRatioF();
    const int lineWidth = std::max(1, int(std::lround(ratio)));

    // The renderer's three guide lines, the bottom one off the pixel grid
    // (1882 twips = 125.5 pixels).
    board().setBackColour(15);
    board().drawLine(0, 960, 1932, 960, 8);
    board().drawLine(960, 0, 960, 1882, 8);
    board().drawLine(0, 1882, 1932, 1882, 8);
    const QImage picture = pictureRgb(board());
    QVERIFY(picture.width() >= int(127 * ratio) - 1);

    // Down a column and along a row away from the crossing lines: dark grey
    // bands of whole device rows in white, nothing blended between.
    const int column = picture.width() / 4;
    const int row = picture.height() / 4;
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb c = picture.pixel(column, y) & 0xFFFFFF;
        QVERIFY2(c == White || c == DarkGrey, qPrintable(QString::number(y)));
    }
    const auto down = [&](int y) { return picture.pixel(column, y); };
    const auto across = [&](int x) { return picture.pixel(x, row); };
    QCOMPARE(RunsOf(DarkGrey, picture.height(), down), (QList<int>{lineWidth, lineWidth}));
    QCOMPARE(RunsOf(DarkGrey, picture.width(), across), QList<int>{lineWidth});
    // The bottom line stays clear of the border: white rows below it.
    QCOMPARE(picture.pixel(column, picture.height() - 1) & 0xFFFFFF, White);

    // The border: whole device pixels of the frame's colour, then the picture.
    const QImage shown = board().grab().toImage();
    const QRgb frame = board().palette().color(QPalette::WindowText).rgb() & 0xFFFFFF;
    const int middle = shown.height() / 4;
    const auto leftEdge = [&](int x) { return shown.pixel(x, middle); };
    const QList<int> border = RunsOf(frame, shown.width(), leftEdge);
    QVERIFY(!border.isEmpty());
    QCOMPARE(border.first(), std::max(1, int(std::floor(ratio + 1e-6))));
    QCOMPARE(shown.pixel(border.first(), middle) & 0xFFFFFF, White);
}

void DrawingBoardTest::borderMeetsThePictureOnTheScreenAtEveryFactor_data()
{
    QTest::addColumn<double>("factor");
    for (double factor = 1; factor <= 4; factor += 0.25)
        QTest::addRow("%g", factor) << factor;
}

void DrawingBoardTest::borderMeetsThePictureOnTheScreenAtEveryFactor()
{
    // The board first shows empty; the first drawing then wipes it white.
    // On the screen, the border must touch the white area on all four sides,
    // with no line of the window's colour left between them.
    QFETCH(double, factor);
    fixture_.reset();
    testing::SetScaleForTests(factor);
    fixture_ = std::make_unique<Fixture>();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture_->window));
    QCoreApplication::processEvents();
    board().setBackColour(15);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    const QImage screen = fixture_->window.backingStore()->handle()->toImage();
    const qreal ratio = board().devicePixelRatioF();
    const QRgb frame = board().palette().color(QPalette::WindowText).rgb() & 0xFFFFFF;
    const QRectF onScreen(QPointF(board().mapTo(&fixture_->window, QPoint(0, 0))) * ratio,
                          QSizeF(board().size()) * ratio);
    const QPoint middle = onScreen.center().toPoint();
    const auto at = [&](int x, int y) { return screen.pixel(x, y) & 0xFFFFFF; };
    // From just outside the board inwards: the border, then white at once.
    const auto meets = [&](QPoint from, QPoint step) {
        QPoint p = from;
        for (int i = 0; i < 8 && at(p.x(), p.y()) != frame; ++i)
            p += step;
        if (at(p.x(), p.y()) != frame)
            return QStringLiteral("no border");
        while (at(p.x(), p.y()) == frame)
            p += step;
        return at(p.x(), p.y()) == White ? QString() : QStringLiteral("%1 after the border").arg(at(p.x(), p.y()), 6, 16);
    };
    const int left = int(std::floor(onScreen.left())) - 2;
    const int top = int(std::floor(onScreen.top())) - 2;
    const int right = int(std::ceil(onScreen.right())) + 1;
    const int bottom = int(std::ceil(onScreen.bottom())) + 1;
    QCOMPARE(meets(QPoint(left, middle.y()), QPoint(1, 0)), QString());
    QCOMPARE(meets(QPoint(middle.x(), top), QPoint(0, 1)), QString());
    QCOMPARE(meets(QPoint(right, middle.y()), QPoint(-1, 0)), QString());
    QCOMPARE(meets(QPoint(middle.x(), bottom), QPoint(0, -1)), QString());
}

void DrawingBoardTest::changesRepaintTheBoardAlone()
{
    // The board covers what lies beneath it, so the window under it and the
    // controls beside it are not painted again when the board changes.
    auto* neighbour = new QWidget(&fixture_->window);
    neighbour->setGeometry(10, 10, 5, 5);
    neighbour->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    PaintCount window(fixture_->window);
    PaintCount beside(*neighbour);
    PaintCount boardPaints(board());

    DrawSample(board());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(boardPaints.paints > 0);
    QCOMPARE(window.paints, 0);
    QCOMPARE(beside.paints, 0);
}

void DrawingBoardTest::drawingIsRepaintedOncePerFrame()
{
    // A dot every millisecond, as at a slow speed: the board shows the
    // drawing as it grows, but repaints once per turn of the drawing's
    // timer, not per dot, and no more than 100 times a second.
    ElapsedClock clock;
    DrawingTimer timer(clock);
    PaintCount boardPaints(board());
    board().setBackColour(15);
    board().setFillColour(0);
    board().setFillSolid();
    const Clock::Duration start = clock.now();
    constexpr int Dots = 300;
    int drawn = 0;
    timer.setDrawing([&](Clock::Duration upTo, long long maxDots) -> std::optional<Clock::Duration> {
        for (; drawn < Dots && maxDots > 0 && start + drawn * std::chrono::milliseconds(1) <= upTo; --maxDots)
            board().drawCircle(300 + 4 * ++drawn, 900, 50);
        if (drawn == Dots)
            return std::nullopt;
        return start + drawn * std::chrono::milliseconds(1);
    });
    timer.run();
    QTRY_VERIFY(!timer.active());
    const auto turns = (clock.now() - start) / std::chrono::milliseconds(10) + 1;
    QVERIFY2(boardPaints.paints > 1, qPrintable(QString::number(boardPaints.paints)));
    QVERIFY2(boardPaints.paints <= turns, qPrintable(QStringLiteral("%1 paints in %2 turns").arg(boardPaints.paints).arg(turns)));
}

QTEST_MAIN(DrawingBoardTest)
#include "DrawingBoardTest.moc"
