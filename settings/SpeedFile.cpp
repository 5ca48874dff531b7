#include "SpeedFile.h"

#include "FileError.h"

namespace suminosuke {

void LoadSpeedLevel(std::int16_t& speedLevel, const std::string& fileName)
{
    if (speedLevel == 0)
        throw FileError(fileName, "「" + fileName + "」を読めません。");
}

void SaveSpeedLevel(std::int16_t, const std::string& fileName)
{
    throw FileError(fileName, "「" + fileName + "」に書きこめません。");
}

} // namespace suminosuke
