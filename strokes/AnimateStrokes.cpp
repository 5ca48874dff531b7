#include "AnimateStrokes.h"

#include "SpeedFile.h"
#include "StrokeFile.h"
#include "StrokeRenderer.h"

namespace suminosuke {

void AnimateStrokes(const std::string& strokeFileName, std::int16_t& speedLevel, StrokeTables& tables,
                    Surface& board, Clock& clock)
{
    LoadSpeedLevel(speedLevel);
    LoadStrokeFile(strokeFileName, tables);
    StrokeRenderer renderer(tables, speedLevel, board, clock);
    renderer.PrepareBoard();
    renderer.DrawRecords();
}

} // namespace suminosuke
