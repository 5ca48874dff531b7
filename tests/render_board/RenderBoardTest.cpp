// SPDX-License-Identifier: MIT
#include "AnimateStrokes.h"
#include "Clock.h"
#include "DrawingBoard.h"
#include "StrokeTables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace suminosuke;

namespace {

// Time moves on only by waiting, so the drawing runs at once.
class InstantClock : public Clock {
public:
    Duration now() override { return now_; }
    // A due time already past leaves the clock where it is, since the maximum keeps time from
    // running backwards, but the call still counts as a wait.
    void waitUntil(Duration due)
    {
        now_ = std::max(now_, due);
        ++waits;
    }

    int waits = 0;

private:
    Duration now_{0};
};

// Needs three equal channels, and the bound of 230 keeps out the white ground, whose channels are
// 255.
bool isGrey(QRgb pixel) { return qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel) && qRed(pixel) < 230; }

} // namespace

class RenderBoardTest : public QObject {
    Q_OBJECT

private slots:
    void drawsAStrokeFileOnTheBoard();
};

void RenderBoardTest::drawsAStrokeFileOnTheBoard()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    // The stroke file is opened by its bare name, so the test has to stand in its folder until the
    // drawing is finished.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(directory.path()));

    // A horizontal stroke from (300, 300) to (900, 300) twips and a light-red
    // disc at (900, 900).
    QFile file(QStringLiteral("活.mem"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Coordinates in the file are three times the twips named above: 900 / 3 = 300 and 2700 / 3 =
    // 900.
    file.write("1\n1,900,900,2700,900,1,0,150,7,0,0\n2,2700,2700,0,0,4,0,0,3,1,0\n0,99999\n99999\n");
    file.close();

    DrawingBoard board;
    board.setFixedSize(129, 129);
    board.show();
    std::int16_t speedLevel = 5;
    StrokeTables tables;
    InstantClock clock;
    StrokeRenderer renderer = AnimateStrokes("活.mem", speedLevel, tables, board, clock.now());
    // An empty result ends the drawing; otherwise the clock jumps to the time asked for and the
    // renderer is called again.
    while (const NextCall next = renderer.advance(clock.now(), 1))
        clock.waitUntil(*next);
    QDir::setCurrent(previous);

    // The same number as the dots below, one twip apart: 1000.5 - 401.5 + 1 = 600.
    QCOMPARE(clock.waits, 600);
    const QImage picture = board.picture().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), QSize(127, 127));

    // Dots from x = 401.5 to 1000.5 twips at y = 400.5, radius 50: pixels
    // 26.8 to 66.7 across, 23.4 to 30.0 down.
    for (const QPoint dot : {QPoint(28, 26), QPoint(45, 27), QPoint(65, 26), QPoint(45, 24), QPoint(45, 29)})
        QCOMPARE(picture.pixel(dot), qRgb(0, 0, 0));
    // Each point lies just outside the stroke with its radius added. At 15 twips to the pixel it
    // spans (401.5 - 50) / 15 = 23.4 to (1000.5 + 50) / 15 = 70.0 across, so 22 and 72 must be
    // white.
    for (const QPoint beside : {QPoint(22, 26), QPoint(72, 26), QPoint(45, 20), QPoint(45, 34)})
        QCOMPARE(picture.pixel(beside), qRgb(255, 255, 255));

    // The disc: centre 66.7 px, radius 4.7 px.
    QCOMPARE(picture.pixel(67, 67), qRgb(255, 85, 85));

    // The guide lines at y = 64 px, x = 64 px (down to y = 125.5) and y = 125.5 px.
    const auto greyAround = [&](int x, int y, bool across) {
        // A line at 125.5 falls between two pixel rows, so a neighbour on either side may carry
        // the grey.
        for (int d = -1; d <= 1; ++d)
            if (isGrey(picture.pixel(across ? QPoint(x + d, y) : QPoint(x, y + d))))
                return true;
        return false;
    };
    QVERIFY(greyAround(10, 64, false));
    QVERIFY(greyAround(110, 64, false));
    QVERIFY(greyAround(64, 10, true));
    QVERIFY(greyAround(64, 110, true));
    QVERIFY(greyAround(10, 125, false));
    QVERIFY(greyAround(110, 125, false));

    for (const QPoint untouched : {QPoint(0, 0), QPoint(10, 50), QPoint(100, 100), QPoint(126, 118), QPoint(30, 80)})
        QVERIFY2(picture.pixel(untouched) == qRgb(255, 255, 255),
                 qPrintable(QStringLiteral("%1, %2").arg(untouched.x()).arg(untouched.y())));
}

QTEST_MAIN(RenderBoardTest)
#include "RenderBoardTest.moc"
