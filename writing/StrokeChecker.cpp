// SPDX-License-Identifier: MIT
#include "StrokeChecker.h"

#include <algorithm>
#include <cmath>

namespace suminosuke {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Every line is compared at this many points, evenly along it.
constexpr int Samples = FrameEstimate::PointsPerStroke;

// A pointer's trail is thinned to points this far apart before its length and
// its turning are measured, so that jitter adds neither.
constexpr double JitterSpacing = 20;

// How far (mean distance, twips) a child's stroke may lie from the model
// line, once moved onto it, and still have its shape.
constexpr double TraceTolerance = 75;
constexpr double WatchTolerance = 90;
// How far the child's stroke may have to be moved onto the model line: in
// 「なぞる」 the model is under the pen; in 「見ないで」 the first strokes carry
// the child's whole drift, and the allowance shrinks as the fitted frame
// takes it over.
constexpr double TraceShift = 90;
constexpr double WatchShift = 70;
constexpr double WatchDriftShift = 200;
// A shift counts this much, per twip, against a stroke when the strokes
// that the child's line may be are weighed against each other.
constexpr double ShiftWeight = 0.5;

// The child's line must be this much nearer another stroke than the due one
// before it is taken for that stroke.
constexpr double ClearlyNearer = 0.6;

// A stroke that covers less than this share of the model stroke was ended
// too early (a child's ends vary by up to a fifth at either end).
constexpr double MinCoverage = 0.5;
// A stroke that stops before the model's corner and covers less than this
// was split there.
constexpr double MinCoverageAtCorner = 0.85;
// A corner: a direction change of more than this within CornerSpan twips,
// away from the ends, where a hook (はね) is not a corner.
constexpr double CornerTurn = 50 * Pi / 180;
constexpr double CornerSpan = 80;
constexpr double CornerEnds = 0.15;
constexpr double CornerEndsAt = 0.75; // a child may end a fifth short

// Turning back on itself this many more times than the model does is a
// scribble, not a stroke; a turn back is a turn of more than ScribbleTurn
// between the ScribbleReach twips before a point and those after it, on the
// trail thinned as far: neither a pointer's jitter where the pen rests at an
// end nor a wobble makes one.
constexpr int ScribbleReversals = 2;
// A line that fits no stroke and turns back more than the model while
// being this much longer than it, or twice as much longer, is a scribble too.
constexpr double ScribbleLength = 1.5;
constexpr double ScribbleTurn = 110 * Pi / 180;
constexpr double ScribbleReach = 30;

// A trail shorter than this (twips) is a tap, not a stroke.
constexpr double MinStrokeLength = 40;

bool Usable(const TracePoint& p)
{
    constexpr double Far = 1e7;
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < Far && std::fabs(p.y) < Far;
}

std::vector<double> Corners(const MeasuredLine& line)
{
    std::vector<double> corners;
    const double length = line.length();
    const Polyline& points = line.points();
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const double along = line.lengthAt(i);
        if (along < CornerEnds * length || along > CornerEndsAt * length)
            continue;
        if (line.turning(along - CornerSpan / 2, along + CornerSpan / 2) > CornerTurn)
            corners.push_back(along);
    }
    return corners;
}

} // namespace

std::string_view VerdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Correct: return "correct";
    case Verdict::Reversed: return "reversed";
    case Verdict::WrongOrder: return "wrong-order";
    case Verdict::TwoInOne: return "two-in-one";
    case Verdict::TooShort: return "too-short";
    case Verdict::WrongPlace: return "wrong-place";
    case Verdict::WrongShape: return "wrong-shape";
    case Verdict::Scribble: return "scribble";
    }
    return "wrong-shape";
}

StrokeChecker::StrokeChecker(const StrokeModel& model, WritingMode mode) : mode_(mode)
{
    const auto makeStroke = [](Polyline line) {
        Stroke stroke;
        stroke.line = MeasuredLine(std::move(line));
        stroke.samples = Resampled(stroke.line.points(), Samples);
        for (const TwipPoint& p : stroke.line.points()) {
            stroke.left = std::min(stroke.left, p.x);
            stroke.right = std::max(stroke.right, p.x);
            stroke.top = std::min(stroke.top, p.y);
            stroke.bottom = std::max(stroke.bottom, p.y);
        }
        stroke.corners = Corners(stroke.line);
        stroke.reversals = Reversals(stroke.line.points(), ScribbleTurn, ScribbleReach);
        return stroke;
    };
    for (const ModelStroke& s : model.strokes) {
        if (!s.line.empty())
            strokes_.push_back(makeStroke(s.line));
    }
    for (std::size_t k = 0; k + 1 < strokes_.size(); ++k) {
        Polyline joined = strokes_[k].line.points();
        const Polyline& next = strokes_[k + 1].line.points();
        joined.insert(joined.end(), next.begin(), next.end());
        pairs_.push_back(makeStroke(std::move(joined)));
    }
}

void StrokeChecker::accept(const StrokeTrace& trace)
{
    if (finished())
        return;
    if (mode_ == WritingMode::Watch) {
        Polyline points;
        for (const TracePoint& p : trace) {
            if (Usable(p))
                points.push_back({p.x, p.y});
        }
        if (points.size() > MaxTracePoints)
            points = Resampled(points, int(MaxTracePoints));
        frame_.add(Thinned(points, JitterSpacing), strokes_[std::size_t(due_ - 1)].line);
    }
    ++due_;
}

void StrokeChecker::written()
{
    if (!finished())
        ++due_;
}

void StrokeChecker::restart()
{
    due_ = 1;
    frame_.clear();
}

double StrokeChecker::tolerance() const
{
    return mode_ == WritingMode::Trace ? TraceTolerance : WatchTolerance;
}

double StrokeChecker::shiftAllowance() const
{
    if (mode_ == WritingMode::Trace)
        return TraceShift;
    return WatchShift + WatchDriftShift / double(1 + frame_.strokes());
}

StrokeChecker::Match StrokeChecker::movedMatch(const Polyline& child, const Stroke& stroke, double maxShift,
                                               Polyline* moved) const
{
    // The shift that lays the child's points best onto the model line: each
    // point pulled to its nearest point of the line, twice over. From far
    // away the nearest points are the wrong ones: then the line is first
    // moved onto the model's centre.
    double tx = 0, ty = 0;
    if (maxShift == HUGE_VAL) {
        const TwipPoint from = Centroid(child), to = Centroid(stroke.samples);
        tx = to.x - from.x;
        ty = to.y - from.y;
    }
    for (int round = 0; round < 2; ++round) {
        double sx = 0, sy = 0;
        for (const TwipPoint& c : child) {
            const TwipPoint p{c.x + tx, c.y + ty};
            const TwipPoint q = stroke.line.at(stroke.line.project(p).along);
            sx += q.x - p.x;
            sy += q.y - p.y;
        }
        tx += sx / double(child.size());
        ty += sy / double(child.size());
        const double by = std::hypot(tx, ty);
        if (by > maxShift) {
            tx *= maxShift / by;
            ty *= maxShift / by;
        }
    }
    Polyline local;
    Polyline& shifted = moved != nullptr ? *moved : local;
    shifted = child;
    for (TwipPoint& p : shifted) {
        p.x += tx;
        p.y += ty;
    }
    Match m = match(shifted, MeasuredLine(shifted), stroke);
    m.shift = std::hypot(tx, ty);
    return m;
}

Polyline StrokeChecker::inModelFrame(const StrokeTrace& trace) const
{
    Polyline points;
    std::size_t usable = 0;
    for (const TracePoint& p : trace)
        usable += Usable(p) ? 1 : 0;
    // A very long trace is thinned evenly by taking every step-th point.
    const std::size_t step = usable > MaxTracePoints ? (usable + MaxTracePoints - 1) / MaxTracePoints : 1;
    points.reserve(std::min(usable, MaxTracePoints) + 1);
    const auto place = [this](const TracePoint& p) {
        return mode_ == WritingMode::Watch ? frame_.frame().toModel({p.x, p.y}) : TwipPoint{p.x, p.y};
    };
    std::size_t index = 0;
    const TracePoint* last = nullptr;
    for (const TracePoint& p : trace) {
        if (!Usable(p))
            continue;
        last = &p;
        if (index++ % step == 0)
            points.push_back(place(p));
    }
    if (last != nullptr && step > 1)
        points.push_back(place(*last));
    return points;
}

StrokeChecker::Match StrokeChecker::match(const Polyline& child, const MeasuredLine& childLine,
                                          const Stroke& stroke) const
{
    Match m;
    m.from = HUGE_VAL;
    m.to = -HUGE_VAL;
    const std::size_t third = child.size() / 3;
    double early = 0, late = 0;
    for (std::size_t i = 0; i < child.size(); ++i) {
        const MeasuredLine::Foot foot = stroke.line.project(child[i]);
        m.onModel += foot.distance;
        m.from = std::min(m.from, foot.along);
        m.to = std::max(m.to, foot.along);
        if (i < third)
            early += foot.along;
        else if (i >= child.size() - third)
            late += foot.along;
    }
    m.onModel /= double(child.size());
    m.direction = third > 0 ? (late - early) / double(third) : 0;
    for (const TwipPoint& p : stroke.samples)
        m.onChild += childLine.project(p).distance;
    m.onChild /= double(stroke.samples.size());
    return m;
}

Judgement StrokeChecker::check(const StrokeTrace& trace) const
{
    if (strokes_.empty())
        return {Verdict::WrongShape, 0};
    const int k = std::min(due_, strokeCount());
    const Stroke& due = strokes_[std::size_t(k - 1)];
    const Polyline points = inModelFrame(trace);
    const Polyline thinned = Thinned(points, JitterSpacing);
    const double length = PathLength(thinned);
    if (thinned.size() < 2 || length < std::min(MinStrokeLength, 0.5 * due.line.length()))
        return {Verdict::TooShort, k};

    const int reversals = Reversals(Thinned(points, ScribbleReach), ScribbleTurn, ScribbleReach) - due.reversals;

    const Polyline child = Resampled(thinned, Samples);
    const double limit = tolerance();
    const double allowance = shiftAllowance();

    // The strokes still to write that the child's line may be: each weighed
    // by how well the line fits it once moved onto it, and how far.
    double left = HUGE_VAL, right = -HUGE_VAL, top = HUGE_VAL, bottom = -HUGE_VAL;
    for (const TwipPoint& p : child) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    std::vector<Match> matches;
    for (int j = k; j <= strokeCount(); ++j) {
        const Stroke& stroke = strokes_[std::size_t(j - 1)];
        const double gap =
            std::max({stroke.left - right, left - stroke.right, stroke.top - bottom, top - stroke.bottom});
        if (j > k && gap > allowance + 2 * limit) {
            matches.push_back(Match{HUGE_VAL, HUGE_VAL, 0, 0, 0, HUGE_VAL});
            continue;
        }
        matches.push_back(movedMatch(child, stroke, allowance));
    }
    const Match& own = matches.front();
    const auto score = [](const Match& m) { return m.distance() + ShiftWeight * m.shift; };

    if (k < strokeCount()) {
        // Both strokes written in one: the child's line, moved onto the two,
        // lies along them one after the other and fits them better than the
        // first alone, each of them is near it, it is longer than the first
        // and most of the second, and it ends where the second ends and does
        // not start where the second starts (unless the first starts there too).
        const Stroke& pair = pairs_[std::size_t(k - 1)];
        const Stroke& next = strokes_[std::size_t(k)];
        Polyline moved;
        const Match joined = movedMatch(child, pair, allowance, &moved);
        const MeasuredLine movedLine(moved);
        const auto nearChild = [&](const Stroke& s) {
            double sum = 0;
            for (const TwipPoint& p : s.samples)
                sum += movedLine.project(p).distance;
            return sum / double(s.samples.size());
        };
        const Polyline& first = due.line.points();
        const Polyline& second = next.line.points();
        const bool endsOnSecond = Distance(moved.back(), second.back()) < Distance(moved.back(), first.back());
        const bool startsOnSecondOnly =
            Distance(moved.front(), first.front()) >= Distance(moved.front(), second.front()) + limit;
        if (joined.onModel <= limit && joined.direction > 0 && joined.distance() < own.distance() &&
            length > due.line.length() + 0.6 * next.line.length() && nearChild(due) <= limit &&
            nearChild(next) <= limit && endsOnSecond && !startsOnSecondOnly)
            return {Verdict::TwoInOne, k};
    }

    if (reversals >= ScribbleReversals)
        return {Verdict::Scribble, k};

    // The first part of the due stroke, lying right on it, is that stroke
    // ended too early even where it looks like a shorter stroke nearby.
    const double covered = (own.to - own.from) / due.line.length();
    if (own.onModel <= 0.5 * limit && own.shift < 0.5 * allowance && own.direction > 0 && covered < MinCoverage)
        return {Verdict::TooShort, k};

    std::size_t best = 0;
    for (std::size_t i = 1; i < matches.size(); ++i) {
        if (score(matches[i]) < score(matches[best]))
            best = i;
    }
    if (best != 0 && matches[best].distance() <= limit && score(matches[best]) < ClearlyNearer * score(own))
        return {Verdict::WrongOrder, k + int(best)};

    if ((reversals >= 1 && length > ScribbleLength * due.line.length()) ||
        length > 2 * ScribbleLength * due.line.length())
        return {Verdict::Scribble, k};

    if (own.onModel <= limit && own.shift < allowance) {
        const double strokeLength = due.line.length();
        if (own.distance() <= limit && own.direction < 0)
            return {Verdict::Reversed, k};
        if (own.direction >= 0) {
            if (covered < MinCoverage)
                return {Verdict::TooShort, k};
            const bool cornerLeft = std::any_of(due.corners.begin(), due.corners.end(),
                                                [&](double corner) { return own.to < corner + 0.05 * strokeLength; });
            if (cornerLeft && covered < MinCoverageAtCorner)
                return {Verdict::TooShort, k};
            if (own.distance() <= limit)
                return {Verdict::Correct, k};
        }
    }

    // The right shape in the wrong place: moved as far as it takes, the
    // child's line fits.
    if (own.shift >= allowance && movedMatch(child, due, HUGE_VAL).distance() <= limit)
        return {Verdict::WrongPlace, k};
    return {Verdict::WrongShape, k};
}

} // namespace suminosuke
