// SPDX-License-Identifier: MIT
// web-board-compare PAGE_BOARD.png STROKE_FILE RATIO
//
// Draws the stroke file on the desktop's drawing board, offscreen, at RATIO
// device pixels per pixel, and compares its drawing area with the page's
// (a PNG of the page's board canvas without its border): the share of dark
// pixels that the two have in common, of those dark in either, must be at
// least 0.97; at a whole RATIO the guide lines of the page's board must be
// sharp too. The
// desktop's board goes beside the page's as NAME-desktop.png. Prints
// what it found; exits 0 on a match, 1 when the boards differ, 2 on bad
// arguments.
#include "AnimateStrokes.h"
#include "BoardMatch.h"
#include "Clock.h"
#include "DrawingBoard.h"
#include "FileError.h"
#include "StrokeFile.h"
#include "StrokeTables.h"

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace suminosuke;

namespace {

bool isDark(QRgb pixel) { return qGray(pixel) < 128; }

constexpr double LeastOverlap = 0.97;
constexpr int BoardPixels = 1935 / 15;

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: web-board-compare PAGE_BOARD.png STROKE_FILE RATIO\n");
        return 2;
    }
    const double ratio = std::atof(argv[3]);
    if (!(ratio >= 1 && ratio <= 8)) {
        std::fprintf(stderr, "web-board-compare: no ratio %s\n", argv[3]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", QByteArray::number(ratio, 'g', 17));
    QApplication app(argc, argv);

    const QImage page = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (page.isNull()) {
        std::fprintf(stderr, "web-board-compare: cannot read %s\n", argv[1]);
        return 2;
    }

    DrawingBoard board;
    board.resize(BoardPixels, BoardPixels);
    std::int16_t speedLevel = 1;
    StrokeTables tables;
    try {
        StrokeRenderer renderer = AnimateStrokes(argv[2], speedLevel, tables, board, {});
        DrawToTheEnd(renderer);
    } catch (const FileError& error) {
        std::fprintf(stderr, "web-board-compare: %s\n", error.what());
        return 2;
    }
    const QImage desktop = board.picture().convertToFormat(QImage::Format_RGB32);
    // Beside the page's, to look at.
    desktop.save(QString::fromLocal8Bit(argv[1]).replace(QStringLiteral(".png"), QStringLiteral("-desktop.png")));
    if (desktop.size() != page.size()) {
        std::printf("sizes differ: page %dx%d, desktop %dx%d\n", page.width(), page.height(), desktop.width(),
                    desktop.height());
        return 1;
    }

    long long both = 0, either = 0, pageDark = 0, desktopDark = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const bool a = isDark(page.pixel(x, y));
            const bool b = isDark(desktop.pixel(x, y));
            both += a && b;
            either += a || b;
            pageDark += a;
            desktopDark += b;
        }
    }
    const double overlap = either ? double(both) / double(either) : 0;
    std::printf("%s at %.4g: dark pixels page %lld, desktop %lld, overlap %.4f\n", argv[2], ratio, pageDark,
                desktopDark, overlap);

    const bool matches = overlap >= LeastOverlap && desktopDark > 50;
    // The guide lines' check knows whole device pixels per pixel only.
    if (ratio != std::floor(ratio))
        return matches ? 0 : 1;
    StrokeTables loaded;
    LoadStrokeFile(argv[2], loaded);
    const test::GuideLineSharpness guides = test::CheckGuideLines(page, 0, 0, loaded, ratio);
    std::printf("guide lines: %d places looked at, %d sharp\n", guides.looked, guides.sharp);
    return matches && guides.allSharp() ? 0 : 1;
}
