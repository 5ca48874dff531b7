#pragma once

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

} // namespace suminosuke
