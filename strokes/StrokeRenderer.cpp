// SPDX-License-Identifier: MIT
#include "StrokeRenderer.h"

#include "PaletteIndex.h"
#include "Surface.h"

#include <algorithm>

namespace suminosuke {

Clock::Duration PauseDuration(std::int16_t speedLevel)
{
    if (speedLevel <= 1)
        return Clock::Duration::zero();
    return std::min(speedLevel, MaxSpeedLevel) * PauseStepsPerLevel * PauseStep;
}

StrokeRenderer::StrokeRenderer(StrokeTables& tables, std::int16_t speedLevel, Surface& board)
    : tables_(tables), pause_(PauseDuration(speedLevel)), board_(board)
{
}

void StrokeRenderer::PrepareBoard(Clock::Duration now)
{
    board_.setBackColour(White);
    board_.clearStrokeNumbers();
    for (const GuideLine& line : GuideLines)
        board_.drawLine(line.x1, line.y1, line.x2, line.y2, DarkGrey);
    start_ = now;
    dotsDrawn_ = 0;
    finished_ = false;
    paused_ = false;
    strokesToStep_ = 0;
    slot_ = 1;
    rule_ = 0;
    positioned_ = false;
    trailDot_ = 1;
    trailDots_ = 0;
    lastStroke_.reset();
    strokesBegun_ = 0;
}

NextCall StrokeRenderer::advance(Clock::Duration now, long long maxDots)
{
    if (finished_ || paused_)
        return std::nullopt;
    for (;;) {
        if (due() > now || maxDots <= 0)
            return due();
        if (!seek()) {
            finished_ = true;
            return std::nullopt;
        }
        if (nextDotBeginsStroke() && strokesBegun_ > 0 && strokesToStep_ > 0 && --strokesToStep_ == 0) {
            // The stroke stepped through is complete, its last pause over.
            pause(due());
            return std::nullopt;
        }
        if (drawCurrent() == Item::Dot) {
            ++dotsDrawn_;
            --maxDots;
        }
    }
}

bool StrokeRenderer::seek()
{
    if (trailDot_ <= trailDots_ || positioned_)
        return true;
    while (slot_ <= MaxStrokeRecords) {
        StrokeRecord& record = tables_.stroke(slot_);
        if (rule_ == 0) {
            if (record.X1 == EndMark)
                break;
            rule_ = 1;
        }
        switch (rule_++) {
        case 1:
            if (IsGrownStroke(record)) {
                record.Radius = GrownRecordRadius;
                beginTrail(record.X1, record.Y1, record.X2, record.Y2);
            }
            break;
        case 2:
            // Joins the end point of the next slot to this slot's end point.
            // The end slot's end point is left over from some earlier file,
            // so a connector just before it draws nothing, and neither does
            // one in the last slot.
            if (IsConnector(record)) {
                record.Radius = GrownRecordRadius;
                if (slot_ < MaxStrokeRecords && tables_.stroke(slot_ + 1).X1 != EndMark) {
                    const StrokeRecord& next = tables_.stroke(slot_ + 1);
                    beginTrail(next.X2, next.Y2, record.X2, record.Y2);
                }
            }
            break;
        case 3:
            positioned_ = record.Colour == RedLineColour && record.Shape != CircleMarkShape;
            break;
        case 4:
            // An arc when Filled is 0, a disc when it is 1; other values draw nothing.
            positioned_ = record.Shape == CircleMarkShape && (record.Filled == 0 || record.Filled == 1);
            break;
        default:
            ++slot_;
            rule_ = 0;
            break;
        }
        if (trailDot_ <= trailDots_) {
            trailNumber_ = record.Number;
            return true;
        }
        if (positioned_)
            return true;
    }
    slot_ = MaxStrokeRecords + 1;
    return false;
}

StrokeRenderer::Item StrokeRenderer::drawCurrent()
{
    if (trailDot_ <= trailDots_) {
        if (trailDot_ == 1) {
            board_.setFillColour(Black);
            board_.setFillSolid();
            if (nextDotBeginsStroke()) {
                lastStroke_ = trailNumber_;
                showNumber(strokesBegun_++);
            }
        }
        const double i = double(trailDot_++);
        board_.drawCircle(trailX_ + i * stepX_ + 0.5 + BoardOffset, trailY_ + i * stepY_ + 0.5 + BoardOffset,
                          DotRadius);
        return Item::Dot;
    }
    positioned_ = false;
    // rule_ has moved past the rule that positioned the drawing.
    if (rule_ == 4)
        DrawRedLine(slot_);
    else
        DrawCircleMark(slot_);
    return Item::Other;
}

// A trail of dots from one step beyond the start point to the end point,
// one dot per whole twip of length.
void StrokeRenderer::beginTrail(double startX, double startY, double endX, double endY)
{
    trailDot_ = 1;
    trailDots_ = 0;
    if (startX == endX && startY == endY)
        return;
    const long long n = TrailDots(startX, startY, endX, endY);
    if (n == 0)
        return;
    trailDots_ = n;
    trailX_ = startX;
    trailY_ = startY;
    stepX_ = (endX - startX) / double(n);
    stepY_ = (endY - startY) / double(n);
}

void StrokeRenderer::DrawRedLine(int slot)
{
    const StrokeRecord& record = tables_.stroke(slot);
    board_.drawLine(record.X1 + BoardOffset, record.Y1 + BoardOffset, record.X2 + BoardOffset,
                    record.Y2 + BoardOffset, LightRed);
}

void StrokeRenderer::DrawCircleMark(int slot)
{
    const StrokeRecord& record = tables_.stroke(slot);
    board_.setFillColour(LightRed);
    if (record.Filled == 1) {
        board_.setFillSolid();
        board_.drawCircle(record.X1 + BoardOffset, record.Y1 + BoardOffset, DiscRadius);
    } else {
        board_.drawArc(record.X1 + BoardOffset, record.Y1 + BoardOffset, record.Radius, LightRed, record.X2,
                       record.Y2, record.Aspect);
    }
}

void StrokeRenderer::pause(Clock::Duration now)
{
    if (finished_ || paused_)
        return;
    paused_ = true;
    pausedAt_ = now;
}

void StrokeRenderer::resume(Clock::Duration now)
{
    if (!paused_)
        return;
    paused_ = false;
    strokesToStep_ = 0;
    // What was left of the pause at the stop is left of it now.
    start_ += now - pausedAt_;
}

void StrokeRenderer::stepStroke(Clock::Duration now)
{
    if (finished_)
        return;
    if (paused_) {
        resume(now);
        strokesToStep_ = 1;
    } else {
        ++strokesToStep_;
    }
    // Stopped between two strokes, the next one is stepped through whole:
    // the stop comes at the start of the stroke after it.
    if (strokesToStep_ == 1 && strokesBegun_ > 0 && seek() && nextDotBeginsStroke())
        ++strokesToStep_;
}

bool StrokeRenderer::nextDotBeginsStroke() const
{
    return trailDot_ == 1 && trailDots_ > 0 && (!lastStroke_ || *lastStroke_ != trailNumber_);
}

void StrokeRenderer::replay(Clock::Duration now) { PrepareBoard(now); }

void StrokeRenderer::showNumbers(bool shown)
{
    if (shown == numbersShown_)
        return;
    numbersShown_ = shown;
    if (!shown) {
        board_.clearStrokeNumbers();
        return;
    }
    for (std::size_t stroke = 0; stroke < strokesBegun_; ++stroke)
        showNumber(stroke);
}

void StrokeRenderer::showNumber(std::size_t stroke)
{
    if (!numbersShown_)
        return;
    if (!labels_)
        labels_ = PlaceStrokeNumbers(tables_);
    if (stroke >= labels_->size())
        return;
    const StrokeNumberLabel& label = (*labels_)[stroke];
    if (label.width > 0)
        board_.showStrokeNumber(label.left, label.top, label.width, label.height, label.number, LightRed);
}

} // namespace suminosuke
