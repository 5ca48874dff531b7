// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace suminosuke {

// Where a drawing gets a stroke file's bytes: the working directory on the
// desktop (WorkingDirectoryStrokeFiles), the site in a browser. Every kind
// hands the bytes to the same reader, ReadStrokeText.
class StrokeFiles {
public:
    virtual ~StrokeFiles() = default;
    // The whole content of the named file. Throws FileError naming it when
    // it cannot be had.
    virtual std::string read(const std::string& fileName) = 0;
};

} // namespace suminosuke
