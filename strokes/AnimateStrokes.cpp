// SPDX-License-Identifier: MIT
#include "AnimateStrokes.h"

#include "SpeedFile.h"
#include "SpeedSetting.h"
#include "StrokeFile.h"

namespace suminosuke {

StrokeRenderer AnimateStrokes(const std::string& strokeFileName, std::int16_t& speedLevel,
                              const DrawingSources& sources, StrokeTables& tables, Surface& board,
                              Clock::Duration now)
{
    LoadSpeedLevel(speedLevel, sources.speed);
    ReadStrokeText(sources.strokes.read(strokeFileName), strokeFileName, tables);
    StrokeRenderer renderer(tables, speedLevel, board);
    renderer.PrepareBoard(now);
    return renderer;
}

StrokeRenderer AnimateStrokes(const std::string& strokeFileName, std::int16_t& speedLevel, StrokeTables& tables,
                              Surface& board, Clock::Duration now)
{
    SpeedFile speedFile;
    WorkingDirectoryStrokeFiles strokeFiles;
    return AnimateStrokes(strokeFileName, speedLevel, {speedFile, strokeFiles}, tables, board, now);
}

void DrawToTheEnd(StrokeRenderer& renderer)
{
    while (renderer.advance(Clock::Duration::max()))
        ;
}

} // namespace suminosuke
