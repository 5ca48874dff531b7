// SPDX-License-Identifier: MIT
#include "SyntheticChild.h"

#include "TraceGeometry.h"

#include <algorithm>
#include <cmath>

namespace suminosuke::test {

namespace {

// Turns model strokes into the pen samples of a simulated child, repeatable from a seed. DrawStyle
// draws the size, tilt, offset and hand of a child; SyntheticChild::write bends the model line
// into the attempt asked for, and writeLine samples it with rounded corners, sway, the child's
// frame and jitter. The random numbers form one sequence, so adding, removing or moving a draw
// changes what follows it in that stream. The helpers work on plain lines in model twips; the
// child's frame is applied only at the end.
constexpr double Pi = 3.14159265358979323846;

// The vertex of the line where it turns most, when it turns by more than
// 60° there and both parts hold at least 30 % of the length; -1 otherwise.
int CornerVertex(const Polyline& line)
{
    const MeasuredLine measured(line);
    int best = -1;
    // Starting at the threshold lets the comparison below do both jobs; of equally sharp corners
    // the first one stays.
    double sharpest = 60 * Pi / 180;
    for (std::size_t i = 1; i + 1 < line.size(); ++i) {
        const double along = measured.lengthAt(i);
        // An L with legs of 600 and 1200 twips bends at 33 % of its length and stays in; with legs
        // of 400 and 1400 it bends at 22 % and is passed over.
        if (along < 0.3 * measured.length() || along > 0.7 * measured.length())
            continue;
        // Taken over 40 twips to either side, not at the vertex alone, so a bend spread over close
        // vertices counts as one.
        const double turn = measured.turning(along - 40, along + 40);
        if (turn > sharpest) {
            sharpest = turn;
            best = int(i);
        }
    }
    return best;
}

// The line between two shares of its length.
Polyline Part(const Polyline& line, double from, double to)
{
    const MeasuredLine measured(line);
    const double length = measured.length();
    Polyline part{measured.at(from * length)};
    for (std::size_t i = 1; i + 1 < line.size(); ++i) {
        const double along = measured.lengthAt(i);
        // Strictly between the cuts, so a vertex lying on a cut is not doubled. For shares 0 to
        // 0.25 of an 1800-twip line with its corner at 600, the cut is at 450 and the corner drops
        // out.
        if (along > from * length && along < to * length)
            part.push_back(line[i]);
    }
    part.push_back(measured.at(to * length));
    return part;
}

// Corners cut off, at most `radius` twips from each vertex (a quarter of the
// shorter segment at most), twice over: a child rounds what the model turns
// sharply.
Polyline Rounded(const Polyline& line, double radius)
{
    Polyline current = line;
    for (int round = 0; round < 2; ++round) {
        if (current.size() < 3)
            return current;
        Polyline next{current.front()};
        for (std::size_t i = 1; i + 1 < current.size(); ++i) {
            const TwipPoint a = current[i - 1], b = current[i], c = current[i + 1];
            const double ab = Distance(a, b), bc = Distance(b, c);
            const double cutIn = std::min(radius, 0.25 * ab), cutOut = std::min(radius, 0.25 * bc);
            // A vertex that coincides with a neighbour is dropped, since the divisions below would
            // be by zero.
            if (ab <= 0 || bc <= 0)
                continue;
            // Two points replace the vertex, one before it and one after. With radius 60, the
            // corner (200, 1600) between (200, 1000) and (1400, 1600) becomes (200, 1540) and
            // (260, 1600); the second round then cuts those two in turn.
            next.push_back({b.x + (a.x - b.x) * cutIn / ab, b.y + (a.y - b.y) * cutIn / ab});
            next.push_back({b.x + (c.x - b.x) * cutOut / bc, b.y + (c.y - b.y) * cutOut / bc});
        }
        next.push_back(current.back());
        current = next;
    }
    return current;
}

// The line with its start moved by `start` and its end by `end` (shares of
// its length; > 0 longer, < 0 shorter), straight on where it grows.
Polyline WithEnds(const Polyline& line, double start, double end)
{
    const double length = PathLength(line);
    if (length <= 0 || line.size() < 2)
        return line;
    // Only negative shares shorten here; positive ones are clamped to the full line and add a
    // point below. With start 0.05 and end -0.15 the line keeps its first 85 % and then grows at
    // the front.
    Polyline result = Part(line, std::max(0.0, -start), std::min(1.0, 1 + end));
    if (start > 0) {
        const TwipPoint a = line[0], b = line[1];
        const double d = Distance(a, b);
        result.insert(result.begin(), {a.x - (b.x - a.x) / d * start * length, a.y - (b.y - a.y) / d * start * length});
    }
    // The share is of the whole length, not of the last segment, whose direction it follows: 0.1
    // on a line of 1400 twips adds 140.
    if (end > 0) {
        const TwipPoint a = line[line.size() - 2], b = line.back();
        const double d = Distance(a, b);
        result.push_back({b.x + (b.x - a.x) / d * end * length, b.y + (b.y - a.y) / d * end * length});
    }
    return result;
}

} // namespace

// SplitMix64: the state advances by a fixed step and a scrambled copy is returned. Unsigned
// overflow wraps by definition, so a seed gives the same sequence on every platform.
std::uint64_t ChildRandom::next()
{
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double ChildRandom::uniform(double low, double high)
{
    // The upper 53 bits fit a double exactly and give a share from 0 up to, but not including, 1.
    return low + (high - low) * (double(next() >> 11) * 0x1.0p-53);
}

// Taking 1 minus the draw puts u above 0, so the logarithm stays finite. Each call uses up two
// draws.
double ChildRandom::normal()
{
    // Box–Muller on our own uniform numbers.
    const double u = 1 - uniform(0, 1), v = uniform(0, 1);
    return std::sqrt(-2 * std::log(u)) * std::cos(2 * Pi * v);
}

// Gives 0 to n - 1; n must be positive, as zero would divide by zero.
int ChildRandom::below(int n)
{
    return int(next() % std::uint64_t(n));
}

ChildStyle DrawStyle(ChildRandom& random, WritingMode mode)
{
    ChildStyle style;
    const bool watch = mode == WritingMode::Watch;
    // Half-widths of the ranges: in Watch 15 % in size, 10° and 5 % of KanjiSize, in Trace 3 %, 2°
    // and 1.5 %. Both modes make the same draws, so one seed gives the same child with smaller
    // deviations in Trace.
    const double scale = watch ? 0.15 : 0.03, turn = (watch ? 10 : 2) * Pi / 180, shift = watch ? 0.05 : 0.015;
    style.scale = random.uniform(1 - scale, 1 + scale);
    style.rotation = random.uniform(-turn, turn);
    style.shiftX = random.uniform(-shift, shift) * KanjiSize;
    style.shiftY = random.uniform(-shift, shift) * KanjiSize;
    style.jitter = random.uniform(3, 12);
    style.rateHz = random.uniform(60, 240);
    style.speed = random.uniform(1500, 4000);
    return style;
}

std::string AttemptName(Attempt attempt)
{
    switch (attempt) {
    case Attempt::Right: return "right";
    case Attempt::Swapped: return "swapped";
    case Attempt::Reversed: return "reversed";
    case Attempt::TwoInOne: return "two-in-one";
    case Attempt::Shifted: return "shifted";
    case Attempt::LiftedEarly: return "lifted-early";
    case Attempt::SplitAtCorner: return "split-at-corner";
    case Attempt::Scribble: return "scribble";
    }
    return "?";
}

SyntheticChild::SyntheticChild(const StrokeModel& model, ChildStyle style, ChildRandom& random)
    : model_(model), style_(style), random_(random)
{
}

// Uses the same test as the SplitAtCorner attempt, so it tells beforehand whether write will
// return a trace for it.
bool SyntheticChild::hasCorner(int k) const
{
    return CornerVertex(model_.strokes[std::size_t(k - 1)].line) >= 0;
}

// k counts from 1 and must name an existing stroke: strokes[k - 1] is the due one and strokes[k]
// the next. An empty trace means the attempt cannot be made at this stroke.
StrokeTrace SyntheticChild::write(int k, Attempt attempt)
{
    const int count = int(model_.strokes.size());
    const Polyline& line = model_.strokes[std::size_t(k - 1)].line;
    switch (attempt) {
    case Attempt::Right:
        return writeLine(line, true);
    case Attempt::Swapped:
        return k < count ? writeLine(model_.strokes[std::size_t(k)].line, true) : StrokeTrace{};
    case Attempt::Reversed: {
        Polyline reversed(line.rbegin(), line.rend());
        return writeLine(reversed, true);
    }
    case Attempt::TwoInOne: {
        if (k >= count)
            return {};
        Polyline joined = WithEnds(line, random_.uniform(-0.05, 0.05), random_.uniform(-0.15, 0.15));
        const Polyline next = WithEnds(model_.strokes[std::size_t(k)].line, random_.uniform(-0.05, 0.05),
                                       random_.uniform(-0.15, 0.15));
        // Joined without a lift, so the pen also draws the straight way from the end of one stroke
        // to the start of the next.
        joined.insert(joined.end(), next.begin(), next.end());
        return writeLine(joined, false);
    }
    case Attempt::Shifted: {
        const double angle = random_.uniform(0, 2 * Pi), by = random_.uniform(0.25, 0.35) * KanjiSize;
        Polyline moved = line;
        for (TwipPoint& p : moved) {
            p.x += by * std::cos(angle);
            p.y += by * std::sin(angle);
        }
        return writeLine(moved, true);
    }
    case Attempt::LiftedEarly:
        // The ends stay as cut, because a rough end could lengthen the piece again. Of 1400 twips,
        // 280 to 490 are written.
        return writeLine(Part(line, 0, random_.uniform(0.20, 0.35)), false);
    case Attempt::SplitAtCorner: {
        const int corner = CornerVertex(line);
        if (corner < 0)
            return {};
        // The + 1 keeps the corner vertex itself as the last point.
        return writeLine(Polyline(line.begin(), line.begin() + corner + 1), false);
    }
    case Attempt::Scribble: {
        // Scrubbing back and forth over the stroke's place.
        const TwipPoint centre = Centroid(line);
        // Short strokes still get room to scrub: 200 twips of line give a reach of 120, 1400 give
        // 560.
        const double reach = std::max(120.0, 0.4 * PathLength(line));
        Polyline scrub;
        const int turns = 6 + random_.below(8);
        double heading = random_.uniform(0, 2 * Pi);
        TwipPoint at{centre.x + random_.uniform(-60, 60), centre.y + random_.uniform(-60, 60)};
        scrub.push_back(at);
        for (int i = 0; i < turns; ++i) {
            // Nearly a full reversal, off by up to 0.6 radians (about 34°), for each of 6 to 13
            // legs.
            heading += Pi + random_.uniform(-0.6, 0.6);
            const double step = random_.uniform(0.5, 1.0) * reach;
            TwipPoint to{at.x + step * std::cos(heading), at.y + step * std::sin(heading)};
            if (std::fabs(to.x - centre.x) > reach || std::fabs(to.y - centre.y) > reach) {
                // Out of the stroke's place: the hand turns back instead.
                heading += Pi;
                to = {at.x + step * std::cos(heading), at.y + step * std::sin(heading)};
            }
            at = to;
            scrub.push_back(at);
        }
        return writeLine(scrub, false, turns);
    }
    }
    return {};
}

StrokeTrace SyntheticChild::writeLine(Polyline line, bool roughEnds, int legs)
{
    if (roughEnds) {
        // Always a visible error of 10 to 20 %, too long or too short with equal chance; the start
        // strays by 5 % at most.
        const double end = (random_.coin() ? 1 : -1) * random_.uniform(0.10, 0.20);
        line = WithEnds(line, random_.uniform(-0.05, 0.05), end);
    }
    line = Rounded(line, 60);
    const MeasuredLine measured(line);
    const double length = measured.length();

    // The wobble: a slow sideways sway of 20–30 twips, two waves mixed.
    const double amplitude = random_.uniform(20, 30);
    const double wave1 = random_.uniform(300, 900), wave2 = random_.uniform(120, 300);
    const double phase1 = random_.uniform(0, 2 * Pi), phase2 = random_.uniform(0, 2 * Pi);

    // A hand that turns back stops at each turn: every leg takes a moment
    // more and slows down at both its ends.
    const double duration = std::max(0.05, length / style_.speed) + 0.05 * (legs - 1); // seconds
    // 1000 twips at 2000 twips a second take 0.5 s, at 120 Hz 61 samples. The minimum of 2 keeps
    // the division by samples - 1 valid.
    const int samples = std::max(2, int(duration * style_.rateHz) + 1);
    StrokeTrace trace;
    trace.reserve(std::size_t(samples));
    const double cosR = std::cos(style_.rotation), sinR = std::sin(style_.rotation);
    for (int i = 0; i < samples; ++i) {
        const double f = double(i) / (samples - 1);
        // Slow at both ends, fastest in the middle.
        const double leg = std::min(std::floor(f * legs), double(legs - 1)), g = f * legs - leg;
        // The sine term makes the speed zero at g = 0 and g = 1 and double the average at the
        // middle. With one leg, a quarter of the time covers only about 9 % of the way.
        const double eased = (leg + g - std::sin(2 * Pi * g) / (2 * Pi)) / legs;
        const double along = eased * length;
        const TwipPoint p = measured.at(along);
        const TwipPoint ahead = measured.at(std::min(length, along + 5));
        const TwipPoint behind = measured.at(std::max(0.0, along - 5));
        double nx = -(ahead.y - behind.y), ny = ahead.x - behind.x;
        const double norm = std::hypot(nx, ny);
        // Where both neighbours coincide there is no direction; the normal stays zero and the
        // sample gets no sway.
        if (norm > 0) {
            nx /= norm;
            ny /= norm;
        }
        // The weights add up to 1, so the sway never exceeds the amplitude. It depends on the
        // place along the line, not on the time.
        const double sway = amplitude * (0.7 * std::sin(2 * Pi * along / wave1 + phase1) +
                                         0.3 * std::sin(2 * Pi * along / wave2 + phase2));
        TwipPoint m{p.x + nx * sway, p.y + ny * sway};
        // Into the child's frame, then the pointer's jitter.
        const double dx = m.x - KanjiCentre, dy = m.y - KanjiCentre;
        TwipPoint c{KanjiCentre + style_.scale * (cosR * dx - sinR * dy) + style_.shiftX,
                    KanjiCentre + style_.scale * (sinR * dx + cosR * dy) + style_.shiftY};
        // Clamped to two deviations and halved, so neither coordinate is off by more than the
        // jitter. Added after the frame, it is not scaled with the kanji.
        c.x += std::clamp(random_.normal(), -2.0, 2.0) * style_.jitter / 2;
        c.y += std::clamp(random_.normal(), -2.0, 2.0) * style_.jitter / 2;
        trace.push_back({c.x, c.y, clock_ + f * duration * 1000, 0.5});
    }
    // Milliseconds, like the sample times: the child's next trace starts 400 ms after this one
    // ended.
    clock_ += duration * 1000 + 400;
    return trace;
}

} // namespace suminosuke::test
