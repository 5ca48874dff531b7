#pragma once

#include "StrokeTables.h"

#include <string>
#include <string_view>

namespace suminosuke {

// Reads the named stroke file (relative to the working directory) into the
// tables. Throws FileError, naming the file, the line and the problem in
// Japanese, when the file cannot be read or is malformed; what was read
// before the failing field stays in the tables.
void LoadStrokeFile(const std::string& fileName, StrokeTables& tables);

// The same, for a file's content already in memory; fileName only names it in
// error messages.
void ReadStrokeText(std::string_view content, const std::string& fileName, StrokeTables& tables);

} // namespace suminosuke
