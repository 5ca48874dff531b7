// SPDX-License-Identifier: MIT
#include "StrokeNumbers.h"

#include "StrokeRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace suminosuke {

namespace {

constexpr double Pi = 3.14159265358979323846;
// The drawing area inside the board's border, in twips, and how far inside
// its edge a number stays.
constexpr double AreaSide = 1935 - 2 * 15;
constexpr double EdgeMargin = 15;
// A number keeps this far from any stroke's first dot (its edge included).
constexpr double StartClearance = DotRadius + 10;
// Along every trail, a point this often stands for the stroke when counting
// what a number would cover.
constexpr double SampleSpacing = 25;

struct Box {
    double left, top, right, bottom;
    bool overlaps(const Box& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    double distanceTo(double x, double y) const
    {
        const double dx = std::max({left - x, 0.0, x - right});
        const double dy = std::max({top - y, 0.0, y - bottom});
        return std::hypot(dx, dy);
    }
    bool contains(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

struct Point {
    double x, y;
};

// Where a trail's first dot lies, as the renderer places it.
Point FirstDot(const Trail& trail)
{
    const double n = double(trail.dots);
    return {trail.startX + (trail.endX - trail.startX) / n + 0.5, trail.startY + (trail.endY - trail.startY) / n + 0.5};
}

} // namespace

std::vector<Trail> Trails(const StrokeTables& tables)
{
    std::vector<Trail> trails;
    const auto add = [&](double x1, double y1, double x2, double y2, std::int16_t number) {
        if (x1 == x2 && y1 == y2)
            return;
        const long long dots = TrailDots(x1, y1, x2, y2);
        if (dots > 0)
            trails.push_back({x1 + BoardOffset, y1 + BoardOffset, x2 + BoardOffset, y2 + BoardOffset, dots, number});
    };
    for (int k = 1; k <= MaxStrokeRecords; ++k) {
        const StrokeRecord& record = tables.stroke(k);
        if (record.X1 == EndMark)
            break;
        if (IsGrownStroke(record))
            add(record.X1, record.Y1, record.X2, record.Y2, record.Number);
        if (IsConnector(record) && k < MaxStrokeRecords && tables.stroke(k + 1).X1 != EndMark) {
            const StrokeRecord& next = tables.stroke(k + 1);
            add(next.X2, next.Y2, record.X2, record.Y2, record.Number);
        }
    }
    return trails;
}

double StrokeNumberWidth(int number)
{
    // Half-width digits, about half as wide as they are high, and a little room.
    return double(std::to_string(number).size()) * StrokeNumberHeight * 0.55 + StrokeNumberHeight * 0.2;
}

std::vector<StrokeNumberLabel> PlaceStrokeNumbers(const StrokeTables& tables)
{
    const std::vector<Trail> trails = Trails(tables);
    std::vector<Point> starts;
    std::vector<int> numbers;
    std::vector<Point> samples;
    const Trail* previous = nullptr;
    for (const Trail& trail : trails) {
        if (BeginsStroke(previous, trail.number)) {
            starts.push_back(FirstDot(trail));
            numbers.push_back(trail.number);
        }
        previous = &trail;
        const double length = std::hypot(trail.endX - trail.startX, trail.endY - trail.startY);
        const int count = std::max(1, int(length / SampleSpacing));
        for (int i = 0; i <= count; ++i) {
            const double t = double(i) / count;
            samples.push_back({trail.startX + t * (trail.endX - trail.startX) + 0.5,
                               trail.startY + t * (trail.endY - trail.startY) + 0.5});
        }
    }

    // Candidate places round the first dot, nearest first; the first
    // direction is up and to the left of it, where a textbook puts it.
    static constexpr double Distances[] = {130, 170, 220, 280, 350, 430, 530, 650, 800};
    constexpr int Directions = 16;

    std::vector<StrokeNumberLabel> labels;
    std::vector<Box> placed;
    for (std::size_t s = 0; s < starts.size(); ++s) {
        const Point start = starts[s];
        const double width = StrokeNumberWidth(numbers[s]);
        const double height = StrokeNumberHeight;
        double bestCost = std::numeric_limits<double>::infinity();
        Box best{};
        bool found = false;
        for (const double distance : Distances) {
            for (int d = 0; d < Directions; ++d) {
                // Alternately either side of up-left, widening.
                const int turn = (d + 1) / 2 * (d % 2 == 0 ? 1 : -1);
                const double angle = -3 * Pi / 4 + turn * (2 * Pi / Directions);
                const double cx = start.x + distance * std::cos(angle);
                const double cy = start.y + distance * std::sin(angle);
                const Box box{cx - width / 2, cy - height / 2, cx + width / 2, cy + height / 2};
                if (box.left < EdgeMargin || box.top < EdgeMargin || box.right > AreaSide - EdgeMargin ||
                    box.bottom > AreaSide - EdgeMargin)
                    continue;
                if (std::any_of(starts.begin(), starts.end(),
                                [&](const Point& p) { return box.distanceTo(p.x, p.y) < StartClearance; }))
                    continue;
                const bool overlapsNumber =
                    std::any_of(placed.begin(), placed.end(), [&](const Box& other) { return box.overlaps(other); });
                const auto covered = std::count_if(samples.begin(), samples.end(), [&](const Point& p) {
                    return box.distanceTo(p.x, p.y) < DotRadius;
                });
                const double cost = (overlapsNumber ? 1000.0 : 0.0) + 4.0 * double(covered) + distance / 40 +
                                    0.05 * std::abs(turn);
                if (cost < bestCost) {
                    bestCost = cost;
                    best = box;
                    found = true;
                }
            }
            // Nearer places win unless they cover a stroke.
            if (found && bestCost < distance / 40 + 4)
                break;
        }
        if (!found) {
            // Nowhere on the board keeps clear of the other strokes' starts:
            // the stroke goes without its number.
            labels.push_back({numbers[s], 0, 0, 0, 0, start.x, start.y});
            continue;
        }
        placed.push_back(best);
        labels.push_back({numbers[s], best.left, best.top, width, height, start.x, start.y});
    }
    return labels;
}

} // namespace suminosuke
