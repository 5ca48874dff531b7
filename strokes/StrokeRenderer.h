// SPDX-License-Identifier: MIT
#pragma once

#include "SpeedSteps.h"
#include "StrokeTables.h"

#include "Clock.h"

#include <array>
#include <cstdint>

namespace suminosuke {

class Surface;

// Every coordinate of a stroke record is drawn this far right and down.
constexpr double BoardOffset = 100;
constexpr double DotRadius = 50;
constexpr double DiscRadius = 70;
// The Radius that the renderer writes into the colour-7 records it grows.
constexpr float GrownRecordRadius = 100;

// The three guide lines, in board twips without the offset: across the
// middle, down the middle to the bottom line, and the bottom line.
struct GuideLine {
    double x1, y1, x2, y2;
};
constexpr std::array<GuideLine, 3> GuideLines{{
    {0, 960, 1932, 960},
    {960, 0, 960, 1882},
    {0, 1882, 1932, 1882},
}};

// A pause is speed level x 1000 counting steps of 0.2 microseconds. Levels of
// 1 and below do not pause; levels above the slowest pause as the slowest,
// the largest whose step count fits 16 bits.
constexpr int PauseStepsPerLevel = 1000;
constexpr Clock::Duration PauseStep{200};
static_assert(MaxSpeedLevel * PauseStepsPerLevel <= INT16_MAX, "the slowest pause must fit 16 bits");

Clock::Duration PauseDuration(std::int16_t speedLevel);

// Draws the stroke table on a surface, one record after the other, on a
// schedule: each dot is due once the pauses of the dots before it have
// passed, so the whole drawing takes (dots x pause) however the waits go.
// Slots are numbered from 1, as in the table.
class StrokeRenderer {
public:
    StrokeRenderer(StrokeTables& tables, std::int16_t speedLevel, Surface& board, Clock& clock);

    // Wipes the board white, draws the three guide lines and starts the
    // schedule.
    void PrepareBoard();
    // Applies the rule table to each slot up to the end slot.
    void DrawRecords();

    void DrawStroke(int slot);
    void DrawConnector(int slot);
    void DrawRedLine(int slot);
    void DrawCircleMark(int slot);
    void Pause();

private:
    void growStroke(double startX, double startY, double endX, double endY);

    StrokeTables& tables_;
    Clock::Duration pause_;
    Surface& board_;
    Clock& clock_;
    Clock::Duration due_;
};

} // namespace suminosuke
