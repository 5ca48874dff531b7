// SPDX-License-Identifier: MIT
#pragma once

#include "SpeedSteps.h"
#include "StrokeNumbers.h"
#include "StrokeTables.h"

#include "Clock.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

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

// When a drawing next needs its front end: at that time, or (nothing) not
// until something else happens: it is done, or stopped.
using NextCall = std::optional<Clock::Duration>;

// No limit on the dots of one call of advance.
constexpr long long AllDueDots = std::numeric_limits<long long>::max();

// Draws the stroke table on a surface, one record after the other, as the
// front end's timer asks: each dot is due once the pauses of the dots before
// it have passed, counted from PrepareBoard, so the whole drawing takes
// (dots x pause) however late the calls come. It never waits; advance draws
// what is due and says when it is next needed. Slots are numbered from 1, as
// in the table.
//
// A teacher may stop it (pause), go on (resume), let it draw to the end of
// the stroke it is in (stepStroke), start it again from the first stroke
// (replay) and show each stroke's number at its first dot (showNumbers).
// These act at once. A stopped drawing keeps its picture and its place.
class StrokeRenderer {
public:
    StrokeRenderer(StrokeTables& tables, std::int16_t speedLevel, Surface& board);

    // Wipes the board white, draws the three guide lines and starts the
    // schedule at `now`.
    void PrepareBoard(Clock::Duration now);
    // Applies the rule table slot after slot, drawing every dot that is due
    // by `now`, and every line and mark that comes before the next dot, but
    // at most maxDots dots. Returns when the next dot (or the end of the last
    // pause) is due; that time may have passed when maxDots cut the call
    // short. Nothing once the drawing is done or while it is stopped.
    NextCall advance(Clock::Duration now, long long maxDots = AllDueDots);
    bool finished() const { return finished_; }

    void pause(Clock::Duration now);
    void resume(Clock::Duration now);
    bool paused() const { return paused_; }
    // Goes on to the end of the stroke whose dot is next, then stops; each
    // further call while it runs adds one more stroke.
    void stepStroke(Clock::Duration now);
    // The whole drawing again from a wiped board, running.
    void replay(Clock::Duration now);
    void showNumbers(bool shown);

private:
    enum class Item { Dot, Other, End };
    // Moves on to the next drawing call, applying the rules on the way;
    // false at the end slot.
    bool seek();
    Item drawCurrent();
    // Whether the drawing rests on the first dot of a stroke of the kanji.
    bool nextDotBeginsStroke() const;
    void beginTrail(double startX, double startY, double endX, double endY);
    void DrawRedLine(int slot);
    void DrawCircleMark(int slot);
    void showNumber(std::size_t stroke);
    Clock::Duration due() const { return start_ + dotsDrawn_ * pause_; }

    StrokeTables& tables_;
    Clock::Duration pause_;
    Surface& board_;
    Clock::Duration start_{};
    long long dotsDrawn_ = 0;
    bool finished_ = false;
    bool paused_ = false;
    Clock::Duration pausedAt_{};
    int strokesToStep_ = 0;

    // Where the drawing stands: the slot, the next rule of it, and within
    // a trail the next dot.
    int slot_ = 1;
    int rule_ = 0;
    bool positioned_ = false;
    long long trailDot_ = 1, trailDots_ = 0;
    double trailX_ = 0, trailY_ = 0, stepX_ = 0, stepY_ = 0;
    std::int16_t trailNumber_ = 0;

    // The strokes begun so far (by their first dot) and their numbers.
    std::optional<std::int16_t> lastStroke_;
    std::size_t strokesBegun_ = 0;
    bool numbersShown_ = false;
    std::optional<std::vector<StrokeNumberLabel>> labels_;
};

} // namespace suminosuke
