#pragma once

#include "StrokeTables.h"

#include "Clock.h"

#include <cstdint>

namespace suminosuke {

class Surface;

// Every coordinate of a stroke record is drawn this far right and down.
constexpr double BoardOffset = 100;
constexpr double DotRadius = 50;
constexpr double DiscRadius = 70;

// A pause is speed level x 1000 counting steps of 0.2 microseconds. Levels of
// 1 and below do not pause; levels above 32 pause as 32, the largest whose
// step count fits 16 bits.
constexpr int PauseStepsPerLevel = 1000;
constexpr Clock::Duration PauseStep{200};
constexpr std::int16_t SlowestPauseLevel = 32;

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
