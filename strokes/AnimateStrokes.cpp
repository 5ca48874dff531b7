// SPDX-License-Identifier: MIT
#include "AnimateStrokes.h"

#include "SpeedFile.h"
#include "SpeedSetting.h"
#include "StrokeFile.h"
#include "StrokeRenderer.h"

namespace suminosuke {

void AnimateStrokes(const std::string& strokeFileName, std::int16_t& speedLevel, const DrawingSources& sources,
                    StrokeTables& tables, Surface& board, Clock& clock)
{
    LoadSpeedLevel(speedLevel, sources.speed);
    ReadStrokeText(sources.strokes.read(strokeFileName), strokeFileName, tables);
    StrokeRenderer renderer(tables, speedLevel, board, clock);
    renderer.PrepareBoard();
    renderer.DrawRecords();
}

void AnimateStrokes(const std::string& strokeFileName, std::int16_t& speedLevel, StrokeTables& tables,
                    Surface& board, Clock& clock)
{
    SpeedFile speedFile;
    WorkingDirectoryStrokeFiles strokeFiles;
    AnimateStrokes(strokeFileName, speedLevel, {speedFile, strokeFiles}, tables, board, clock);
}

} // namespace suminosuke
