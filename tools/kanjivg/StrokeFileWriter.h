// SPDX-License-Identifier: MIT
#pragma once

#include "CentreLine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace suminosuke {

// Where KanjiVG prints a stroke's number, in KanjiVG units, and the number.
struct StrokeNumberMark {
    Point position;
    std::string text;
};

// One kanji as KanjiVG draws it: the centre lines of its strokes in stroke
// order (path data) and the stroke numbers.
struct KanjiDrawing {
    std::vector<std::string> strokes;
    std::vector<StrokeNumberMark> numbers;
};

// A point of a stroke file, in thirds of a twip of the stroke table.
struct FilePoint {
    std::int64_t x = 0, y = 0;
    bool operator==(const FilePoint& other) const { return x == other.x && y == other.y; }
};

// KanjiVG's 109-unit square lies on the board at 16 twips a unit, centred on
// the crossing of the guide lines (board point 960, 960), which is stroke-table
// point 860, 860 because the renderer adds 100.
constexpr double TwipsPerKanjiVgUnit = 16;
constexpr double KanjiVgCentre = 54.5;
constexpr double StrokeTableCentre = 860;
inline double StrokeTableTwips(double kanjiVgCoordinate)
{
    return StrokeTableCentre + (kanjiVgCoordinate - KanjiVgCentre) * TwipsPerKanjiVgUnit;
}

// The curve is flattened to within this many twips; rounding the points to
// whole twips, as the stroke file reader does, adds at most 0.95 twips, so the
// drawn segments stay within 3 twips of the curve.
constexpr double FlatteningTolerance = 2;

// The points of one stroke's polyline, from its start in the direction of
// writing, placed on the stroke table and rounded to thirds of a twip, with
// repeated points left out. Throws std::invalid_argument (Japanese text) when
// the path data is faulty or the stroke shrinks to a point.
std::vector<FilePoint> CentreLinePoints(std::string_view pathData);

// The whole stroke file for a kanji, lines ending in LF:
//   the number of stroke records;
//   one record per segment, "stroke,X1,Y1,X2,Y2,1,0,0,7,0,0" (thirds of a
//   twip; Shape 1 a straight stroke, Colour 7 a stroke of the kanji);
//   the end record "0,99999";
//   one caption per stroke up to 20, "First,Second,8,"number"" with the
//   position of KanjiVG's stroke number in stroke-table twips;
//   the caption end mark 99999 when there are fewer than 20 captions.
// Throws std::invalid_argument when a stroke is faulty (the message names it)
// or the segments do not fit into the stroke table.
std::string StrokeFileText(const KanjiDrawing& drawing);

} // namespace suminosuke
