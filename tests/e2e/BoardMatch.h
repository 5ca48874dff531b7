// SPDX-License-Identifier: MIT
#pragma once

// Whether a picture of the drawing board shows the kanji of a stroke file:
// the pixels on the centre line of every grown stroke must be dark, and the
// pixels well away from every stroke, guide line and red mark light; the
// margin between the two takes the antialiased edges. Used on screenshots of
// the running program and on the board's own picture.

#include "StrokeTables.h"

#include <QImage>

namespace suminosuke::test {

// The drawing area inside the board's border, in pixels at factor 1.
constexpr int BoardPixels = 127;

// The same at the program's scale factor.
inline int BoardPixelsAt(double scale) { return int(BoardPixels * scale); }

struct BoardMatch {
    int ink = 0, inkDark = 0, paper = 0, paperLight = 0;

    double inkShare() const { return ink ? 100.0 * inkDark / ink : 0; }
    double paperShare() const { return paper ? 100.0 * paperLight / paper : 0; }
    bool matches() const { return ink >= 50 && inkShare() >= 97 && paperShare() >= 99; }
};

// Compares the BoardPixelsAt(scale) square at (left, top) of the image with
// the loaded tables. The square must lie inside the image.
BoardMatch CompareBoard(const QImage& image, int left, int top, const StrokeTables& tables, double scale = 1);

// The guide lines, each looked at across its run wherever it runs clear of the
// strokes: sharp where it is a band of whole rows (or columns) of pure
// palette 8 with pure white on both sides.
struct GuideLineSharpness {
    int looked = 0, sharp = 0;
    bool allSharp() const { return looked > 100 && sharp == looked; }
};
GuideLineSharpness CheckGuideLines(const QImage& image, int left, int top, const StrokeTables& tables, double scale);

} // namespace suminosuke::test
