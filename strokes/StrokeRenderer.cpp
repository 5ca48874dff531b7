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

StrokeRenderer::StrokeRenderer(StrokeTables& tables, std::int16_t speedLevel, Surface& board, Clock& clock)
    : tables_(tables), pause_(PauseDuration(speedLevel)), board_(board), clock_(clock), due_(clock.now())
{
}

void StrokeRenderer::PrepareBoard()
{
    board_.setBackColour(White);
    for (const GuideLine& line : GuideLines)
        board_.drawLine(line.x1, line.y1, line.x2, line.y2, DarkGrey);
    due_ = clock_.now();
}

void StrokeRenderer::DrawRecords()
{
    for (int k = 1; k <= MaxStrokeRecords; ++k) {
        StrokeRecord& record = tables_.stroke(k);
        if (record.X1 == EndMark)
            break;
        if (IsGrownStroke(record)) {
            record.Radius = GrownRecordRadius;
            DrawStroke(k);
        }
        if (IsConnector(record)) {
            record.Radius = GrownRecordRadius;
            DrawConnector(k);
        }
        if (record.Colour == RedLineColour && record.Shape != CircleMarkShape)
            DrawRedLine(k);
        // An arc when Filled is 0, a disc when it is 1; other values draw nothing.
        if (record.Shape == CircleMarkShape && (record.Filled == 0 || record.Filled == 1))
            DrawCircleMark(k);
    }
}

void StrokeRenderer::DrawStroke(int slot)
{
    const StrokeRecord& record = tables_.stroke(slot);
    growStroke(record.X1, record.Y1, record.X2, record.Y2);
}

// Joins the end point of the next slot to this slot's end point. The end
// slot's end point is left over from some earlier file, so a connector just
// before it draws nothing, and neither does one in the last slot.
void StrokeRenderer::DrawConnector(int slot)
{
    if (slot >= MaxStrokeRecords)
        return;
    const StrokeRecord& record = tables_.stroke(slot);
    const StrokeRecord& next = tables_.stroke(slot + 1);
    if (next.X1 == EndMark)
        return;
    growStroke(next.X2, next.Y2, record.X2, record.Y2);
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

// The wait happens even without a pause: it is where the clock keeps the
// window alive.
void StrokeRenderer::Pause()
{
    due_ += pause_;
    clock_.waitUntilNearly(due_);
}

// A trail of dots from one step beyond the start point to the end point,
// one dot per whole twip of length.
void StrokeRenderer::growStroke(double startX, double startY, double endX, double endY)
{
    if (startX == endX && startY == endY)
        return;
    const long long n = TrailDots(startX, startY, endX, endY);
    if (n == 0)
        return;
    const double stepX = (endX - startX) / double(n);
    const double stepY = (endY - startY) / double(n);
    board_.setFillColour(Black);
    board_.setFillSolid();
    for (long long i = 1; i <= n; ++i) {
        board_.drawCircle(startX + double(i) * stepX + 0.5 + BoardOffset,
                          startY + double(i) * stepY + 0.5 + BoardOffset, DotRadius);
        Pause();
    }
}

} // namespace suminosuke
