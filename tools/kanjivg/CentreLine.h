// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace suminosuke {

struct Point {
    double x = 0, y = 0;
};

// A cubic Bézier piece: start, two control points, end.
struct Cubic {
    Point p0, p1, p2, p3;
};

// The pieces of one stroke's centre line, from KanjiVG path data made of
// M, C, c, S and s (several coordinate groups may follow one letter; numbers
// are separated by commas, blanks or the sign of the next number). The line
// must start with one M and have at least one piece. Throws
// std::invalid_argument with a Japanese description of the fault.
std::vector<Cubic> ParseCentreLine(std::string_view pathData);

// Splits the cubic in halves until each part lies within tolerance of its
// chord, and appends the chord ends to points in order (the start point p0
// is not appended). The distance of the control points from the chord bounds
// the distance between curve and chord in both directions.
void FlattenCubic(const Cubic& cubic, double tolerance, std::vector<Point>& points);

// The centre line cut where it last crosses the centre line `other`: the
// pieces before that point, and the piece that holds it split there. Throws
// std::invalid_argument (Japanese text) when the two lines do not cross.
std::vector<Cubic> EndAtLastCrossing(const std::vector<Cubic>& line, const std::vector<Cubic>& other);

// Path data for the pieces, "M x,y C x1,y1 x2,y2 x3,y3 ...", with every
// coordinate written so that ParseCentreLine reads back the same number.
std::string PathData(const std::vector<Cubic>& pieces);

} // namespace suminosuke
