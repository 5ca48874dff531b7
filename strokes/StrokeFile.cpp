#include "StrokeFile.h"

#include "FileError.h"

namespace suminosuke {

void LoadStrokeFile(const std::string& fileName, StrokeTables&)
{
    throw FileError(fileName, "「" + fileName + "」を読めません。");
}

void ReadStrokeText(std::string_view, const std::string& fileName, StrokeTables&)
{
    throw FileError(fileName, "「" + fileName + "」を読めません。");
}

} // namespace suminosuke
