// SPDX-License-Identifier: MIT
#pragma once

#include "StrokeModel.h"

#include <vector>

namespace suminosuke {

using Polyline = std::vector<TwipPoint>;

double Distance(TwipPoint a, TwipPoint b);
double PathLength(const Polyline& line);

// The line's points at `count` equal steps of arc length, both ends
// included. A line of one point, or of no length, gives that point repeated.
Polyline Resampled(const Polyline& line, int count);

// The points of the line that lie at least `spacing` from the last one kept,
// and the last point: what is left of a pointer's trail once its jitter is
// taken out of the length and the angles.
Polyline Thinned(const Polyline& line, double spacing);

// A polyline with the arc length of each of its points, for projecting
// points onto it.
class MeasuredLine {
public:
    MeasuredLine() = default;
    explicit MeasuredLine(Polyline points);

    struct Foot {
        double distance = 0; // from the point to the line
        double along = 0;    // arc length of the nearest point of the line
    };
    Foot project(TwipPoint p) const;
    // The point at the given arc length, clamped to the line.
    TwipPoint at(double along) const;

    const Polyline& points() const { return points_; }
    // The arc length at the line's point i.
    double lengthAt(std::size_t i) const { return lengths_[i]; }
    double length() const { return lengths_.empty() ? 0 : lengths_.back(); }
    // The direction change, in radians, of the line from `from` to `to`
    // (arc lengths), summed over its vertices: 0 for a straight piece.
    double turning(double from, double to) const;

private:
    Polyline points_;
    std::vector<double> lengths_;
};

// How often the line turns back on itself: the places where the direction
// over the `reach` twips before differs by more than `angle` (radians) from
// the direction over the `reach` twips after, a run of such places counting
// once. A rounded turn back counts as well as a sharp one.
int Reversals(const Polyline& line, double angle, double reach);

TwipPoint Centroid(const Polyline& line);

} // namespace suminosuke
