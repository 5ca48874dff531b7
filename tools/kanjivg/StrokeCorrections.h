// SPDX-License-Identifier: MIT
#pragma once

#include "StrokeFileWriter.h"

#include <string_view>

namespace suminosuke {

// A stroke that KanjiVG draws past the stroke it meets, where a child's
// stroke would be marked wrong: the converter ends it on the centre line of
// that stroke. Strokes are numbered from 1 in writing order.
struct StrokeCorrection {
    std::string_view kanji;
    int stroke;
    int endsOnStroke;
    std::string_view reason;
};

// Every correction the converter makes, each with its reason.
inline constexpr StrokeCorrection StrokeCorrections[] = {
    {"聞", 13, 14,
     "the rising stroke of 耳 stops at the long vertical written after it; KanjiVG carries it some 73 "
     "twips past that vertical, and schools mark a stroke that sticks out there as wrong"},
};

// Makes the corrections of the kanji (UTF-8) on its drawing. Throws
// std::invalid_argument (Japanese text naming the strokes) when a correction
// no longer fits the drawing: a stroke is missing or the two do not cross.
void CorrectStrokes(std::string_view kanji, KanjiDrawing& drawing);

} // namespace suminosuke
