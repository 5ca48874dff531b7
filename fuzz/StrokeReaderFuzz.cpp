// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the stroke file reader. Besides crashes, hangs and
// sanitizer reports it traps when a load that succeeds leaves a record the
// renderer could not draw in reasonable time.
#include "FileError.h"
#include "StrokeFile.h"

#include <cmath>
#include <cstdint>
#include <string_view>

using namespace suminosuke;

namespace {

bool withinBoard(float twips) { return std::fabs(twips) <= MaxFileCoordinate / FileUnitsPerTwip + 1; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    StrokeTables tables;
    try {
        ReadStrokeText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.mem", tables);
    } catch (const FileError&) {
        return 0;
    }
    for (int k = 1; k <= MaxStrokeRecords; ++k) {
        const StrokeRecord& record = tables.stroke(k);
        if (record.X1 == EndMark)
            break;
        const bool angles = record.Shape == CircleMarkShape;
        if (!withinBoard(record.X1) || !withinBoard(record.Y1) || !withinBoard(record.Radius) ||
            (!angles && (!withinBoard(record.X2) || !withinBoard(record.Y2))) || record.Aspect == 0)
            __builtin_trap();
    }
    return 0;
}
