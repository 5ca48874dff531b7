// SPDX-License-Identifier: MIT
#pragma once

#include "StrokeTables.h"

#include <vector>

namespace suminosuke {

// A trail of dots that the renderer grows: a stroke record's own segment or
// a connector's, from its start to its end point, in board twips with the
// board offset, and the stroke of the kanji it belongs to.
struct Trail {
    double startX, startY, endX, endY;
    long long dots;
    std::int16_t number;
};

// The trails of the stroke table in the order the renderer grows them, up to
// the end slot; trails of less than one dot are left out.
std::vector<Trail> Trails(const StrokeTables& tables);

// Whether a trail begins a new stroke of the kanji: the first one does, and
// so does every one whose record's number differs from the trail before it.
inline bool BeginsStroke(const Trail* previous, std::int16_t number)
{
    return previous == nullptr || previous->number != number;
}

// The number of a stroke of the kanji, where the board writes it: a box in
// board twips beside the stroke's first dot.
struct StrokeNumberLabel {
    int number;
    double left, top, width, height;
    double startX, startY; // the stroke's first dot
};

// The numbers' size, as a textbook prints them: small beside the strokes.
constexpr double StrokeNumberHeight = 150;
double StrokeNumberWidth(int number);

// Every stroke's number, in the order the strokes are drawn, each placed
// beside its stroke's first dot so that it covers no other stroke's first
// dot and no other number, stays on the board and covers as little of the
// strokes as it can. A stroke whose number finds no such place (none of the
// program's kanji) gets a label of width 0, which the renderer leaves out.
std::vector<StrokeNumberLabel> PlaceStrokeNumbers(const StrokeTables& tables);

} // namespace suminosuke
