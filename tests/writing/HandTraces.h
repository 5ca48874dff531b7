// SPDX-License-Identifier: MIT
#pragma once

#include "StrokeChecker.h"
#include "StrokeModel.h"
#include "TraceGeometry.h"

#include <algorithm>
#include <vector>

namespace suminosuke {

// A pen moving along the points at 10 twips a sample, 4 ms apart.
inline StrokeTrace Along(std::vector<TwipPoint> points)
{
    StrokeTrace trace;
    double t = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const TwipPoint a = points[i], b = points[i + 1];
        const int steps = std::max(1, int(Distance(a, b) / 10));
        for (int s = 0; s < steps; ++s) {
            trace.push_back({a.x + (b.x - a.x) * s / steps, a.y + (b.y - a.y) * s / steps, t, -1});
            t += 4;
        }
    }
    trace.push_back({points.back().x, points.back().y, t, -1});
    return trace;
}

inline std::vector<TwipPoint> Reversed(std::vector<TwipPoint> points)
{
    return {points.rbegin(), points.rend()};
}

// A small kanji of three strokes: a horizontal, a vertical crossing it, and
// an L below them with its corner at a third of its length.
inline StrokeModel SmallKanji()
{
    StrokeModel model;
    model.strokes.push_back({1, {{100, 500}, {1500, 500}}});
    model.strokes.push_back({2, {{800, 100}, {800, 1500}}});
    model.strokes.push_back({3, {{200, 1000}, {200, 1600}, {1400, 1600}}});
    return model;
}

} // namespace suminosuke
