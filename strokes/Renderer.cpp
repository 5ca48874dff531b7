#include "Renderer.h"

#include "SpeedFile.h"
#include "StrokeFile.h"

namespace suminosuke {

void AnimateStrokes(const std::string& strokeFileName, std::int16_t& speedLevel, StrokeTables& tables,
                    Surface&, Clock&)
{
    LoadSpeedLevel(speedLevel);
    LoadStrokeFile(strokeFileName, tables);
}

} // namespace suminosuke
