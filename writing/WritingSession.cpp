// SPDX-License-Identifier: MIT
#include "WritingSession.h"

#include "PaletteIndex.h"
#include "StrokeRenderer.h"
#include "Surface.h"

#include <cmath>
#include <utility>

namespace suminosuke {

namespace {

constexpr double Pi = 3.14159265358979323846;
// The ink is the colour of a pen, apart from the model's black.
constexpr int InkColour = 1;
constexpr int HintColour = LightRed;
constexpr int StartDotColour = 4;
constexpr double StartDotWidth = 200;
// The board's drawing area is 1935 twips less its border; its middle.
constexpr double Middle = 960;

} // namespace

WritingSession::WritingSession(Surface& board, StrokeModel model, WritingMode mode)
    : board_(board), model_(std::move(model)), mode_(mode), lesson_(model_, mode)
{
}

void WritingSession::begin()
{
    trace_.clear();
    penDown_ = false;
    cue_ = Cue::None;
    redraw();
}

void WritingSession::restart()
{
    lesson_.restart();
    begin();
}

void WritingSession::penDown(const TracePoint& point)
{
    if (lesson_.finished())
        return;
    if (cue_ != Cue::None) {
        // The cue stays until the child writes again.
        cue_ = Cue::None;
        redraw();
    }
    trace_.clear();
    penDown_ = true;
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
    board_.drawInk(last.x + BoardOffset, last.y + BoardOffset, point.x, point.y, InkWidth, InkColour);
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
    trace_.clear();
    switch (step.action) {
    case LessonAction::AnimateFromStart:
    case LessonAction::BlinkDueStroke: cue_ = Cue::FromStart; break;
    case LessonAction::ShowHint: cue_ = Cue::Hint; break;
    default: cue_ = Cue::None; break;
    }
    redraw();
    return step;
}

void WritingSession::cancelStroke()
{
    if (!penDown_)
        return;
    penDown_ = false;
    trace_.clear();
    redraw();
}

void WritingSession::redraw()
{
    board_.setBackColour(White);
    board_.clearStrokeNumbers();
    for (const GuideLine& line : GuideLines)
        board_.drawLine(line.x1, line.y1, line.x2, line.y2, DarkGrey);
    const int done = lesson_.due() - 1;
    const int count = int(model_.strokes.size());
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
    if (lesson_.finished() && lesson_.withoutAMiss())
        drawFlowerCircle();
}

void WritingSession::drawStroke(const ModelStroke& stroke, int colour, double width)
{
    for (std::size_t i = 0; i + 1 < stroke.line.size(); ++i) {
        const TwipPoint a = stroke.line[i], b = stroke.line[i + 1];
        board_.drawInk(a.x + BoardOffset, a.y + BoardOffset, b.x + BoardOffset, b.y + BoardOffset, width, colour);
    }
    if (stroke.line.size() == 1) {
        const TwipPoint a = stroke.line.front();
        board_.drawInk(a.x + BoardOffset, a.y + BoardOffset, a.x + BoardOffset, a.y + BoardOffset, width, colour);
    }
}

void WritingSession::drawFlowerCircle()
{
    // A spiral from the middle out, and petals round it, in red.
    constexpr double Width = 45;
    constexpr int Steps = 180;
    constexpr double Turns = 3;
    auto spiral = [](int i) {
        const double angle = 2 * Pi * Turns * i / Steps;
        const double radius = 80 + 560 * i / double(Steps);
        return TwipPoint{Middle + radius * std::cos(angle), Middle + radius * std::sin(angle)};
    };
    for (int i = 0; i < Steps; ++i) {
        const TwipPoint a = spiral(i), b = spiral(i + 1);
        board_.drawInk(a.x, a.y, b.x, b.y, Width, LightRed);
    }
    constexpr int Petals = 8;
    constexpr double PetalCentre = 760, PetalRadius = 140;
    for (int p = 0; p < Petals; ++p) {
        const double towards = 2 * Pi * p / Petals;
        const double cx = Middle + PetalCentre * std::cos(towards), cy = Middle + PetalCentre * std::sin(towards);
        // The outer part of each petal's circle, facing away from the middle.
        constexpr int ArcSteps = 16;
        for (int i = 0; i < ArcSteps; ++i) {
            const double a0 = towards - 0.6 * Pi + 1.2 * Pi * i / ArcSteps;
            const double a1 = towards - 0.6 * Pi + 1.2 * Pi * (i + 1) / ArcSteps;
            board_.drawInk(cx + PetalRadius * std::cos(a0), cy + PetalRadius * std::sin(a0),
                           cx + PetalRadius * std::cos(a1), cy + PetalRadius * std::sin(a1), Width, LightRed);
        }
    }
}

} // namespace suminosuke
