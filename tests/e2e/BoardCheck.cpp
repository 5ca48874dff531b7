// board-check SCREENSHOT LEFT TOP STROKE_FILE
//
// Tells whether the drawing board in a screenshot shows the kanji of a stroke
// file (see BoardMatch.h). LEFT and TOP give the screen pixel of the board's
// drawing area. Prints what it found; exits 0 when the board matches, 1 when
// it does not, 2 on bad arguments.

#include "BoardMatch.h"
#include "StrokeFile.h"

#include "FileError.h"

#include <cstdio>
#include <cstdlib>

using namespace suminosuke;

int main(int argc, char* argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: board-check SCREENSHOT LEFT TOP STROKE_FILE\n");
        return 2;
    }
    const QImage shot(QString::fromLocal8Bit(argv[1]));
    const int left = std::atoi(argv[2]);
    const int top = std::atoi(argv[3]);
    if (shot.isNull() || left < 0 || top < 0 || left + test::BoardPixels > shot.width() ||
        top + test::BoardPixels > shot.height()) {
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
    const test::BoardMatch m = test::CompareBoard(shot, left, top, tables);
    std::printf("%s: ink %d px, %.1f%% dark; paper %d px, %.1f%% light\n", argv[4], m.ink, m.inkShare(), m.paper,
                m.paperShare());
    return m.matches() ? 0 : 1;
}
