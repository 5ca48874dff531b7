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
    // A source that has to fetch a file before it can read it (a browser's)
    // starts fetching it and returns true; the selection then reads it once
    // the source says it has come (KanjiSelection::strokeFileFetched). A
    // source that has its files at hand returns false.
    virtual bool fetchFirst(const std::string& fileName)
    {
        (void)fileName;
        return false;
    }
    // The whole content of the named file. Throws FileError naming it when
    // it cannot be had.
    virtual std::string read(const std::string& fileName) = 0;
};

} // namespace suminosuke
