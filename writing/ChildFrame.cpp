// SPDX-License-Identifier: MIT
#include "ChildFrame.h"

#include <algorithm>
#include <cmath>

namespace suminosuke {

namespace {

// How strongly the fit holds the scale and rotation to the model's, as the
// weight of a spread of points: one stroke across half the kanji weighs
// about as much as this, so the first stroke moves them only part of the
// way and a few strokes spread over the kanji decide them.
constexpr double PriorWeight = FrameEstimate::PointsPerStroke * 300.0 * 300.0;

// The fit is redone this many times, each time pairing every child point
// with the nearest point of its model stroke in the frame fitted before:
// pairing by the nearest point rather than by the share of the length keeps
// a stroke that ends short or long from reading as a change of scale.
constexpr int Rounds = 3;

} // namespace

ChildFrame::ChildFrame(double scale, double rotation, double shiftX, double shiftY)
    : ar_(scale * std::cos(rotation)), ai_(scale * std::sin(rotation)), tx_(shiftX), ty_(shiftY)
{
}

TwipPoint ChildFrame::toChild(TwipPoint m) const
{
    return {ar_ * m.x - ai_ * m.y + tx_, ai_ * m.x + ar_ * m.y + ty_};
}

TwipPoint ChildFrame::toModel(TwipPoint c) const
{
    const double x = c.x - tx_, y = c.y - ty_;
    const double norm = ar_ * ar_ + ai_ * ai_;
    return {(ar_ * x + ai_ * y) / norm, (ar_ * y - ai_ * x) / norm};
}

double ChildFrame::scale() const
{
    return std::hypot(ar_, ai_);
}

double ChildFrame::rotation() const
{
    return std::atan2(ai_, ar_);
}

void FrameEstimate::add(const Polyline& childPoints, const MeasuredLine& model)
{
    if (childPoints.empty() || model.points().empty())
        return;
    pairs_.push_back({Resampled(childPoints, PointsPerStroke), model});
    fit();
}

void FrameEstimate::clear()
{
    pairs_.clear();
    frame_ = ChildFrame();
}

void FrameEstimate::fit()
{
    ChildFrame frame = frame_;
    for (int round = 0; round < Rounds; ++round) {
        // Pairs (model point m, child point c); every stroke brings the
        // same number of points.
        std::vector<TwipPoint> ms, cs;
        double mx = 0, my = 0, cx = 0, cy = 0;
        for (const Pair& pair : pairs_) {
            for (const TwipPoint& c : pair.child) {
                const TwipPoint m = pair.model.at(pair.model.project(frame.toModel(c)).along);
                ms.push_back(m);
                cs.push_back(c);
                mx += m.x;
                my += m.y;
                cx += c.x;
                cy += c.y;
            }
        }
        const double n = double(ms.size());
        mx /= n;
        my /= n;
        cx /= n;
        cy /= n;
        // c − c̄ ≈ a (m − m̄), a complex, with a pull towards a = 1.
        double sumRe = 0, sumIm = 0, sumNorm = 0;
        for (std::size_t i = 0; i < ms.size(); ++i) {
            const double ux = ms[i].x - mx, uy = ms[i].y - my;
            const double vx = cs[i].x - cx, vy = cs[i].y - cy;
            sumRe += ux * vx + uy * vy;
            sumIm += ux * vy - uy * vx;
            sumNorm += ux * ux + uy * uy;
        }
        double ar = (sumRe + PriorWeight) / (sumNorm + PriorWeight);
        double ai = sumIm / (sumNorm + PriorWeight);
        const double scale = std::clamp(std::hypot(ar, ai), MinScale, MaxScale);
        const double rotation = std::clamp(std::atan2(ai, ar), -MaxRotation, MaxRotation);
        ar = scale * std::cos(rotation);
        ai = scale * std::sin(rotation);
        frame.ar_ = ar;
        frame.ai_ = ai;
        frame.tx_ = cx - (ar * mx - ai * my);
        frame.ty_ = cy - (ai * mx + ar * my);
    }
    frame_ = frame;
}

} // namespace suminosuke
