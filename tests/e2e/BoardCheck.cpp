// SPDX-License-Identifier: MIT
// board-check SCREENSHOT LEFT TOP STROKE_FILE [SCALE]
//
// Tells whether the drawing board in a screenshot shows the kanji of a stroke
// file (see BoardMatch.h). LEFT and TOP give the screen pixel of the board's
// drawing area, SCALE the program's scale factor (1 unless given). With SCALE,
// the guide lines must also be sharp wherever they run clear of the strokes.
// Prints what it found; exits 0 when the board matches, 1 when it does not,
// 2 on bad arguments.

#include "BoardMatch.h"
#include "StrokeFile.h"

#include "FileError.h"

#include <cstdio>
#include <cstdlib>

using namespace suminosuke;

int main(int argc, char* argv[])
{
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: board-check SCREENSHOT LEFT TOP STROKE_FILE [SCALE]\n");
        return 2;
    }
    const QImage shot(QString::fromLocal8Bit(argv[1]));
    const int left = std::atoi(argv[2]);
    const int top = std::atoi(argv[3]);
    const double scale = argc == 6 ? std::atof(argv[5]) : 1;
    if (!(scale >= 1 && scale <= 4)) {
        std::fprintf(stderr, "board-check: no scale %s\n", argv[5]);
        return 2;
    }
    const int boardPixels = test::BoardPixelsAt(scale);
    if (shot.isNull() || left < 0 || top < 0 || left + boardPixels > shot.width() ||
        top + boardPixels > shot.height()) {
        std::fprintf(stderr, "board-check: no board at %d,%d in %s\n", left, top, argv[1]);
        return 2;
    }

    StrokeTables tables;
    try {
        LoadStrokeFile(argv[4], tables);
    } catch (const FileError& error) {
        std::fprintf(stderr, "board-check: %s\n", error.what());
        return 2;
    }
    const test::BoardMatch m = test::CompareBoard(shot, left, top, tables, scale);
    std::printf("%s: ink %d px, %.1f%% dark; paper %d px, %.1f%% light\n", argv[4], m.ink, m.inkShare(), m.paper,
                m.paperShare());
    if (argc == 5 || !m.matches())
        return m.matches() ? 0 : 1;

    const test::GuideLineSharpness guides = test::CheckGuideLines(shot, left, top, tables, scale);
    std::printf("guide lines: %d places looked at, %d sharp\n", guides.looked, guides.sharp);
    return guides.allSharp() ? 0 : 1;
}
