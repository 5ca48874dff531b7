// SPDX-License-Identifier: MIT
#pragma once

#include "StrokeTables.h"

#include <vector>

namespace suminosuke {

// A point in twips of the stroke table (before the renderer's board offset).
struct TwipPoint {
    double x = 0, y = 0;
};

// One stroke of a kanji: its number in the file and its centre line, from
// where the brush starts in the direction of writing.
struct ModelStroke {
    int number = 0;
    std::vector<TwipPoint> line;
};

// The kanji's strokes in writing order, as the stroke table holds them.
struct StrokeModel {
    std::vector<ModelStroke> strokes;
};

// The strokes of the records that the last load put into the tables (up to
// the end slot): consecutive grown strokes with the same stroke number make
// one stroke, their segments joined in file order. Records of other kinds
// (red lines, circle marks, connectors) belong to no stroke.
StrokeModel StrokeModelOf(const StrokeTables& tables);

} // namespace suminosuke
