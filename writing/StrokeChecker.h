// SPDX-License-Identifier: MIT
#pragma once

#include "ChildFrame.h"
#include "StrokeModel.h"
#include "TraceGeometry.h"

#include <cmath>
#include <string_view>
#include <vector>

namespace suminosuke {

// One sample of the child's pen, finger or mouse: a place in twips of the
// stroke table, the time in milliseconds and, where the device gives it, the
// pressure from 0 to 1 (negative when there is none).
struct TracePoint {
    double x = 0, y = 0, t = 0, pressure = -1;
};
using StrokeTrace = std::vector<TracePoint>;

enum class Verdict { Correct, Reversed, WrongOrder, TwoInOne, TooShort, WrongPlace, WrongShape, Scribble };

// The verdict's name as the trace-check tool writes it: "correct",
// "reversed", "wrong-order", "two-in-one", "too-short", "wrong-place",
// "wrong-shape", "scribble".
std::string_view VerdictName(Verdict verdict);

struct Judgement {
    Verdict verdict = Verdict::WrongShape;
    // The stroke (from 1) the trace was judged against; for WrongOrder the
    // later stroke that it is.
    int stroke = 0;
};

// 「見ないで」: the child writes on an empty board, anywhere near where the
// kanji goes and at their own size. 「なぞる」: the child writes over the
// faint model, so its place and size are the model's.
enum class WritingMode { Watch, Trace };

// Judges a child's strokes one after the other against a kanji's model, as
// a teacher would: the order, the direction of each stroke as a whole, its
// place and its shape, in the child's own frame (their scale, turn and
// shift, fitted to the strokes accepted so far). The ends of a stroke (とめ,
// はね, はらい) are not judged.
class StrokeChecker {
public:
    // The most points of one trace that are looked at: a longer trace is
    // thinned evenly to this many first, so that no input takes long.
    static constexpr std::size_t MaxTracePoints = 4096;

    StrokeChecker(const StrokeModel& model, WritingMode mode);

    int strokeCount() const { return int(strokes_.size()); }
    // The stroke that is due, from 1; strokeCount() + 1 once all are written.
    int due() const { return due_; }
    bool finished() const { return due_ > strokeCount(); }

    // The verdict on a trace written as the due stroke. Never throws; a trace
    // with no usable point is too short. After the last stroke every trace is
    // judged against the last one.
    Judgement check(const StrokeTrace& trace) const;

    // The due stroke is done: written by the child as `trace` (which then
    // counts for the child's frame), or drawn for them (written()).
    void accept(const StrokeTrace& trace);
    void written();

    // Starts the kanji again from its first stroke.
    void restart();

    const ChildFrame& frame() const { return frame_.frame(); }

private:
    struct Stroke {
        MeasuredLine line;
        Polyline samples;      // the line resampled
        std::vector<double> corners; // arc lengths of the corners where a stroke may be split
        int reversals = 0;     // where the line turns back on itself (a hook)
        double left = HUGE_VAL, right = -HUGE_VAL, top = HUGE_VAL, bottom = -HUGE_VAL;
    };
    struct Match {
        double onModel = 0;  // mean distance of the child's points from the model line
        double onChild = 0;  // mean distance of the model's points from the child's line
        double direction = 0; // > 0 along the model, < 0 against it
        double from = 0, to = 0; // the part of the model line the child's points lie along
        double shift = 0;        // how far the child's line was moved onto the model's
        double distance() const { return (onModel + onChild) / 2; }
    };

    Match match(const Polyline& child, const MeasuredLine& childLine, const Stroke& stroke) const;
    Polyline inModelFrame(const StrokeTrace& trace) const;
    // The child's line moved (by at most maxShift) to where it fits the
    // stroke best, and how well it fits there; the moved line in `moved`.
    Match movedMatch(const Polyline& child, const Stroke& stroke, double maxShift, Polyline* moved = nullptr) const;
    double tolerance() const;
    double shiftAllowance() const;

    std::vector<Stroke> strokes_;
    std::vector<Stroke> pairs_; // stroke k and k + 1 as one line, for k from 1
    WritingMode mode_;
    int due_ = 1;
    FrameEstimate frame_;
};

} // namespace suminosuke
