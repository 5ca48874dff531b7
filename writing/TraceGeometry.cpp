// SPDX-License-Identifier: MIT
#include "TraceGeometry.h"

#include <algorithm>
#include <cmath>

namespace suminosuke {

namespace {

// Measures polylines by arc length: how long they are, evenly spaced or thinned copies, nearest
// points, turning and turn-backs. MeasuredLine sums the segment lengths once, when it is built,
// and its queries compare with that table or interpolate in it; Resampled and Reversals build one
// and sample it through at(). Angles come from TurnBetween, the unsigned turn at b from 0 to pi,
// which is 0 when either leg has no length, so a repeated point adds no turn.
double TurnBetween(TwipPoint a, TwipPoint b, TwipPoint c)
{
    const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
    if ((ux == 0 && uy == 0) || (vx == 0 && vy == 0))
        return 0;
    return std::fabs(std::atan2(ux * vy - uy * vx, ux * vx + uy * vy));
}

} // namespace

double Distance(TwipPoint a, TwipPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

double PathLength(const Polyline& line)
{
    double length = 0;
    for (std::size_t i = 1; i < line.size(); ++i)
        length += Distance(line[i - 1], line[i]);
    return length;
}

Polyline Resampled(const Polyline& line, int count)
{
    if (line.empty() || count < 1)
        return {};
    const MeasuredLine measured(line);
    Polyline result;
    result.reserve(std::size_t(count));
    const double total = measured.length();
    for (int i = 0; i < count; ++i)
        result.push_back(measured.at(count == 1 ? 0 : total * i / (count - 1)));
    return result;
}

Polyline Thinned(const Polyline& line, double spacing)
{
    Polyline result;
    for (const TwipPoint& p : line) {
        if (result.empty() || Distance(result.back(), p) >= spacing)
            result.push_back(p);
    }
    if (!line.empty() && result.size() > 1 && (result.back().x != line.back().x || result.back().y != line.back().y)) {
        // The last point ends the stroke: it replaces the kept point closest to it.
        result.back() = line.back();
    } else if (line.size() > 1 && result.size() == 1) {
        // No later point lay `spacing` away from the first. The end is added here, not put in the
        // first's place, so a line of two or more points keeps two.
        result.push_back(line.back());
    }
    return result;
}

MeasuredLine::MeasuredLine(Polyline points) : points_(std::move(points))
{
    // lengths_[i] is the way from the first point to point i, so both vectors have the same size
    // and the lengths never fall.
    lengths_.reserve(points_.size());
    double length = 0;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        if (i > 0)
            length += Distance(points_[i - 1], points_[i]);
        lengths_.push_back(length);
    }
}

MeasuredLine::Foot MeasuredLine::project(TwipPoint p) const
{
    // A line without points leaves this as it is: infinitely far, at 0.
    Foot best{HUGE_VAL, 0};
    if (points_.size() == 1)
        return {Distance(p, points_[0]), 0};
    for (std::size_t i = 1; i < points_.size(); ++i) {
        const TwipPoint a = points_[i - 1], b = points_[i];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double span = dx * dx + dy * dy;
        double f = span > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / span : 0;
        // Beyond an end the nearest point is that end: from (0,0) to (10,0), the point (15,3)
        // gives f = 1.5, held to 1.
        f = std::clamp(f, 0.0, 1.0);
        const double distance = std::hypot(p.x - (a.x + f * dx), p.y - (a.y + f * dy));
        if (distance < best.distance)
            best = {distance, lengths_[i - 1] + f * (lengths_[i] - lengths_[i - 1])};
    }
    return best;
}

TwipPoint MeasuredLine::at(double along) const
{
    if (points_.empty())
        return {};
    // Put as a negation so that NaN gives the first point too.
    if (!(along > 0))
        return points_.front();
    if (along >= lengths_.back())
        return points_.back();
    // The returns above leave `along` strictly inside the line, so i is at least 1 and in range.
    // With lengths 0, 10, 30 and `along` 15, i is 2 and f is 0.25.
    const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), along);
    const std::size_t i = std::size_t(it - lengths_.begin());
    const double span = lengths_[i] - lengths_[i - 1];
    const double f = span > 0 ? (along - lengths_[i - 1]) / span : 0;
    return {points_[i - 1].x + f * (points_[i].x - points_[i - 1].x),
            points_[i - 1].y + f * (points_[i].y - points_[i - 1].y)};
}

double MeasuredLine::turning(double from, double to) const
{
    double sum = 0;
    for (std::size_t i = 1; i + 1 < points_.size(); ++i) {
        if (lengths_[i] > from && lengths_[i] < to)
            sum += TurnBetween(points_[i - 1], points_[i], points_[i + 1]);
    }
    return sum;
}

int Reversals(const Polyline& line, double angle, double reach)
{
    const MeasuredLine measured(line);
    const double length = measured.length();
    const double step = reach / 3;
    int count = 0;
    bool inRun = false;
    // Both legs must fit, so the ends are left out and a line shorter than twice `reach` counts 0.
    // `reach` must be above zero for the loop to move on.
    for (double along = reach; along <= length - reach; along += step) {
        const bool sharp =
            TurnBetween(measured.at(along - reach), measured.at(along), measured.at(along + reach)) > angle;
        count += sharp && !inRun ? 1 : 0;
        inRun = sharp;
    }
    return count;
}

TwipPoint Centroid(const Polyline& line)
{
    TwipPoint sum;
    for (const TwipPoint& p : line) {
        sum.x += p.x;
        sum.y += p.y;
    }
    if (!line.empty()) {
        sum.x /= double(line.size());
        sum.y /= double(line.size());
    }
    return sum;
}

} // namespace suminosuke
