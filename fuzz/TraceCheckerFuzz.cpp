// SPDX-License-Identifier: MIT
// The stroke checker on any points: the bytes are read as (x, y) pairs of
// doubles (NaN, infinities and huge values included) and judged against a
// kanji of three strokes, with the strokes before accepted from the same
// points. A check must end, quickly, with a verdict on any trace.
#include "StrokeChecker.h"

#include <cstdint>
#include <cstring>

using namespace suminosuke;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const StrokeModel model = [] {
        StrokeModel m;
        m.strokes.push_back({1, {{100, 500}, {1500, 500}}});
        m.strokes.push_back({2, {{800, 100}, {800, 1500}}});
        m.strokes.push_back({3, {{200, 1000}, {200, 1600}, {1400, 1600}}});
        return m;
    }();
    if (size < 1)
        return 0;
    const WritingMode mode = (data[0] & 1) ? WritingMode::Trace : WritingMode::Watch;
    const int before = (data[0] >> 1) % 3;
    StrokeTrace trace;
    // A trace of up to 100,000 points: the input's points repeated, so that
    // short inputs reach the cap as well.
    const std::size_t pairs = (size - 1) / 16;
    const std::size_t points = (data[0] & 0x80) ? 100000 : pairs;
    for (std::size_t i = 0; i < points && pairs > 0; ++i) {
        double xy[2];
        std::memcpy(xy, data + 1 + (i % pairs) * 16, 16);
        trace.push_back({xy[0] + double(i / pairs), xy[1], double(i), -1});
    }
    StrokeChecker checker(model, mode);
    for (int k = 0; k < before; ++k)
        checker.accept(trace);
    const Judgement judgement = checker.check(trace);
    if (judgement.stroke < 1 || judgement.stroke > checker.strokeCount())
        __builtin_trap();
    return 0;
}
