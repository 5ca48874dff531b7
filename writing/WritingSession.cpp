// SPDX-License-Identifier: MIT
#include "WritingSession.h"

#include "PaletteIndex.h"
#include "StrokeRenderer.h"
#include "Surface.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace suminosuke {

namespace {

// Runs writing on a board: the pen calls gather a trace and draw its ink, penUp() gives the trace
// to the lesson, and the answer is the board drawn anew, with a cue if one is due. Each repaint
// goes through redraw(), which works from the lesson's due stroke, the mode and cue_, so these
// must be up to date before it is called. Traces are kept without BoardOffset, which is added
// again for drawing. A cue that penUp() starts moves only as advance() is called, and penDown()
// ends it.
constexpr double Pi = 3.14159265358979323846;
// The ink is the colour of a pen, apart from the model's black.
constexpr int InkColour = 1;
constexpr int HintColour = LightRed;
constexpr int StartDotColour = 4;
constexpr double StartDotWidth = 200;
// The board's drawing area is 1935 twips less its border; its middle.
constexpr double Middle = 960;
// The cue's animation: two blinks of the due stroke, then its growth.
constexpr auto Frame = std::chrono::milliseconds(16);
constexpr double BlinkMs = 150;
constexpr int Blinks = 4; // shown, hidden, shown, hidden
// An early stroke's cue takes 4 * 150 + 700 = 1300 ms in all, one without blinks 700 ms.
constexpr double GrowMs = 700;

} // namespace

// The board is only referred to and must outlive the session. The lesson is built from model_, not
// from the parameter, which has been moved from by then; this needs model_ to be declared before
// lesson_.
WritingSession::WritingSession(Surface& board, StrokeModel model, WritingMode mode)
    : board_(board), model_(std::move(model)), mode_(mode), lesson_(model_, mode)
{
}

void WritingSession::begin()
{
    // The lesson's progress and written_ are left alone: only the stroke under the pen and the cue
    // are dropped.
    trace_.clear();
    penDown_ = false;
    cue_ = Cue::None;
    redraw();
}

void WritingSession::restart()
{
    // The lesson goes back first, because begin() draws the board from its due stroke.
    lesson_.restart();
    written_.clear();
    begin();
}

void WritingSession::penDown(const TracePoint& point)
{
    if (lesson_.finished())
        return;
    if (cue_ != Cue::None) {
        // The cue stays until the child writes again.
        cue_ = Cue::None;
        // Otherwise the next advance() would draw the board anew over the ink of the new stroke.
        // The redraw below comes before the first ink for the same reason.
        animating_ = false;
        redraw();
    }
    trace_.clear();
    penDown_ = true;
    // While the pen is down the trace has at least this one point, which penMove() relies on when
    // it takes the last one.
    trace_.push_back({point.x - BoardOffset, point.y - BoardOffset, point.t, point.pressure});
    board_.drawInk(point.x, point.y, point.x, point.y, InkWidth, InkColour);
}

void WritingSession::penMove(const TracePoint& point)
{
    if (!penDown_ || !std::isfinite(point.x) || !std::isfinite(point.y))
        return;
    // A stroke longer than the checker looks at is thinned there; the ink
    // still follows the pen.
    const TracePoint& last = trace_.back();
    // `last` refers into trace_, so it is used before push_back can move the points elsewhere.
    board_.drawInk(last.x + BoardOffset, last.y + BoardOffset, point.x, point.y, InkWidth, InkColour);
    // A full trace stops growing and its last point follows the pen, so the stroke still ends
    // where the pen was lifted.
    if (trace_.size() < 100000)
        trace_.push_back({point.x - BoardOffset, point.y - BoardOffset, point.t, point.pressure});
    else
        trace_.back() = {point.x - BoardOffset, point.y - BoardOffset, point.t, point.pressure};
}

std::optional<LessonStep> WritingSession::penUp()
{
    if (!penDown_)
        return std::nullopt;
    penDown_ = false;
    LessonStep step = lesson_.write(trace_);
    // One entry for each stroke done, an empty one if it was drawn for the child, keeps
    // written_[k] beside the model's stroke k for drawEnd().
    if (step.action == LessonAction::ShowModelStroke)
        written_.push_back(trace_);
    else if (step.action == LessonAction::DrawForChild)
        written_.emplace_back();
    trace_.clear();
    switch (step.action) {
    case LessonAction::AnimateFromStart:
    case LessonAction::BlinkDueStroke:
    // The hint shows how the stroke goes, as the answer to a reversed
    // stroke does, and then stays.
    case LessonAction::ShowHint: cue_ = Cue::FromStart; break;
    default: cue_ = Cue::None; break;
    }
    animating_ = cue_ == Cue::FromStart;
    // Only the answer to an early stroke blinks; the other two cues grow at once.
    blinks_ = step.action == LessonAction::BlinkDueStroke;
    // No time is known here, so the cue's clock starts at the first advance() that draws.
    cueStart_.reset();
    lastFrame_.reset();
    // At 0 a stroke of several points shows nothing but its start dot until advance() lets it
    // grow.
    if (animating_)
        redrawWithCue(0, true);
    else
        redraw();
    return step;
}

void WritingSession::cancelStroke()
{
    if (!penDown_)
        return;
    penDown_ = false;
    // The lesson never hears of the stroke, so it does not count as a miss.
    trace_.clear();
    redraw();
}

std::optional<Clock::Duration> WritingSession::advance(Clock::Duration now, bool draw)
{
    if (!animating_)
        return std::nullopt;
    // Asking changes nothing. Before the first frame the answer is `now`: due at once.
    if (!draw)
        return lastFrame_ ? *lastFrame_ + Frame : now;
    if (!cueStart_)
        cueStart_ = now;
    lastFrame_ = now;
    const double ms = std::chrono::duration<double, std::milli>(now - *cueStart_).count();
    const double blinking = blinks_ ? Blinks * BlinkMs : 0;
    if (ms < blinking) {
        // Even phases are shown: 200 ms is in phase 1, hidden, and 320 ms in phase 2, shown.
        redrawWithCue(1, int(ms / BlinkMs) % 2 == 0);
        return now + Frame;
    }
    // After blinks, 950 ms gives (950 - 600) / 700 = 0.5. The cap makes the last frame the whole
    // stroke, however late it comes.
    const double grown = std::min(1.0, (ms - blinking) / GrowMs);
    redrawWithCue(grown, true);
    if (grown >= 1) {
        // cue_ stays set, so the due stroke remains on the board, and a later redraw() shows it
        // whole.
        animating_ = false;
        return std::nullopt;
    }
    return now + Frame;
}

void WritingSession::redrawWithCue(double grown, bool shown)
{
    const Cue cue = cue_;
    // With the cue set, redraw() would draw the due stroke at full length; it is put back
    // afterwards because the cue is still on.
    cue_ = Cue::None;
    redraw();
    cue_ = cue;
    // due() counts from 1, so this is both the number of strokes done and the index of the due
    // one.
    const int done = lesson_.due() - 1;
    if (done >= int(model_.strokes.size()) || cue_ == Cue::None)
        return;
    const ModelStroke& due = model_.strokes[std::size_t(done)];
    if (shown)
        drawStroke(due, HintColour, ModelStrokeWidth, grown);
    // Drawn in the hidden phases too, so the start stays marked while the stroke blinks.
    if (!due.line.empty()) {
        const TwipPoint start = due.line.front();
        board_.drawInk(start.x + BoardOffset, start.y + BoardOffset, start.x + BoardOffset, start.y + BoardOffset,
                       StartDotWidth, StartDotColour);
    }
}

void WritingSession::redraw()
{
    board_.setBackColour(White);
    board_.clearStrokeNumbers();
    for (const GuideLine& line : GuideLines)
        board_.drawLine(line.x1, line.y1, line.x2, line.y2, DarkGrey);
    if (lesson_.finished()) {
        drawEnd();
        return;
    }
    const int done = lesson_.due() - 1;
    const int count = int(model_.strokes.size());
    // From here the order matters where strokes cross: the faint ones first, the finished ones in
    // black over them, the cue last.
    if (mode_ == WritingMode::Trace && !lesson_.finished())
        for (int k = done; k < count; ++k)
            drawStroke(model_.strokes[std::size_t(k)], LightGrey, ModelStrokeWidth);
    for (int k = 0; k < done && k < count; ++k)
        drawStroke(model_.strokes[std::size_t(k)], Black, ModelStrokeWidth);
    if (cue_ != Cue::None && done < count) {
        const ModelStroke& due = model_.strokes[std::size_t(done)];
        drawStroke(due, HintColour, ModelStrokeWidth);
        if (cue_ == Cue::FromStart && !due.line.empty()) {
            const TwipPoint start = due.line.front();
            board_.drawInk(start.x + BoardOffset, start.y + BoardOffset, start.x + BoardOffset,
                           start.y + BoardOffset, StartDotWidth, StartDotColour);
        }
    }
}

void WritingSession::drawEnd()
{
    constexpr double Half = 0.5, Quarter = Middle / 2;
    // Halves the board about its middle and then shifts it: with `across` at -480, board places 0
    // to 1920 land on 0 to 960, the left half; with 0, as for the height, on 480 to 1440.
    auto place = [](double v, double across) { return Middle + across + Half * (v + BoardOffset - Middle); };
    // Under the child's strokes, so that they stay readable on it.
    if (lesson_.withoutAMiss())
        drawFlowerCircle(Middle - Quarter, 0.75);
    for (std::size_t k = 0; k < model_.strokes.size(); ++k) {
        drawStroke(model_.strokes[k], Black, ModelStrokeWidth * Half, 1, Half, Quarter);
        const StrokeTrace* child = k < written_.size() ? &written_[k] : nullptr;
        // An empty entry has no ink of the child's to show.
        if (!child || child->empty()) {
            // Drawn for the child: the model's stroke, in grey, in its place.
            drawStroke(model_.strokes[k], LightGrey, ModelStrokeWidth * Half, 1, Half, -Quarter);
            continue;
        }
        for (std::size_t i = 0; i + 1 < child->size(); ++i) {
            const TracePoint& a = (*child)[i];
            const TracePoint& b = (*child)[i + 1];
            board_.drawInk(place(a.x, -Quarter), place(a.y, 0), place(b.x, -Quarter), place(b.y, 0), InkWidth * Half,
                           InkColour);
        }
    }
}

void WritingSession::drawStroke(const ModelStroke& stroke, int colour, double width, double grown, double scale,
                                double across)
{
    auto x = [&](double v) { return Middle + across + scale * (v + BoardOffset - Middle); };
    auto y = [&](double v) { return Middle + scale * (v + BoardOffset - Middle); };
    // Measured before scaling, in the stroke table's twips, as the parts below are, so `grown`
    // means the same at every scale.
    double length = 0;
    for (std::size_t i = 0; i + 1 < stroke.line.size(); ++i)
        length += std::hypot(stroke.line[i + 1].x - stroke.line[i].x, stroke.line[i + 1].y - stroke.line[i].y);
    double left = grown * length;
    for (std::size_t i = 0; i + 1 < stroke.line.size() && left > 0; ++i) {
        const TwipPoint a = stroke.line[i];
        TwipPoint b = stroke.line[i + 1];
        const double part = std::hypot(b.x - a.x, b.y - a.y);
        // The growing end lies within this part, which is cut there: two parts of 100 grown to
        // 0.75 leave 50 for the second, so it is drawn half way. `left` then falls below zero and
        // ends the loop.
        if (part > left) {
            b = {a.x + (b.x - a.x) * left / part, a.y + (b.y - a.y) * left / part};
        }
        left -= part;
        board_.drawInk(x(a.x), y(a.y), x(b.x), y(b.y), width, colour);
    }
    // A single point has no parts to draw, so it becomes a dot, whatever `grown` is.
    if (stroke.line.size() == 1) {
        const TwipPoint a = stroke.line.front();
        board_.drawInk(x(a.x), y(a.y), x(a.x), y(a.y), width, colour);
    }
}

void WritingSession::drawFlowerCircle(double middleX, double scale)
{
    // A spiral from the middle out, and a ring of petals round it that
    // touch one another, in red.
    const double width = 45 * std::max(scale, 0.75);
    auto line = [&](double x1, double y1, double x2, double y2) {
        board_.drawInk(middleX + scale * x1, Middle + scale * y1, middleX + scale * x2, Middle + scale * y2, width,
                       LightRed);
    };
    constexpr int Steps = 150;
    // 150 steps over 2.5 turns are 6 degrees each, short enough to look round, while the radius
    // grows evenly from 60 to 330.
    constexpr double Turns = 2.5, Inner = 60, Outer = 330;
    for (int i = 0; i < Steps; ++i) {
        const double a0 = 2 * Pi * Turns * i / Steps, a1 = 2 * Pi * Turns * (i + 1) / Steps;
        const double r0 = Inner + (Outer - Inner) * i / Steps, r1 = Inner + (Outer - Inner) * (i + 1) / Steps;
        line(r0 * std::cos(a0), r0 * std::sin(a0), r1 * std::cos(a1), r1 * std::sin(a1));
    }
    constexpr int Petals = 9, ArcSteps = 14;
    constexpr double Ring = 500;
    // Nine centres stand 40 degrees apart on the ring, 2 * 500 * sin(20°) or about 342 from one
    // another; half of that, about 171, is the radius at which neighbours just touch.
    const double petal = Ring * std::sin(Pi / Petals);
    for (int p = 0; p < Petals; ++p) {
        const double towards = 2 * Pi * p / Petals;
        const double cx = Ring * std::cos(towards), cy = Ring * std::sin(towards);
        // The outer part of each petal's circle, from where it meets the one
        // before to where it meets the next.
        const double from = towards - 0.5 * Pi - Pi / Petals, to = towards + 0.5 * Pi + Pi / Petals;
        // The neighbours' centres lie 90 + 20 degrees to either side of the outward direction, so
        // the arc covers 220 degrees.
        for (int i = 0; i < ArcSteps; ++i) {
            const double a0 = from + (to - from) * i / ArcSteps, a1 = from + (to - from) * (i + 1) / ArcSteps;
            line(cx + petal * std::cos(a0), cy + petal * std::sin(a0), cx + petal * std::cos(a1),
                 cy + petal * std::sin(a1));
        }
    }
}

} // namespace suminosuke
