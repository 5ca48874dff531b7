// SPDX-License-Identifier: MIT
#include "StrokeCorrections.h"

#include <stdexcept>
#include <string>

namespace suminosuke {

void CorrectStrokes(std::string_view kanji, KanjiDrawing& drawing)
{
    for (const StrokeCorrection& correction : StrokeCorrections) {
        if (correction.kanji != kanji)
            continue;
        const std::string which = std::to_string(correction.stroke) + "画目を" +
                                  std::to_string(correction.endsOnStroke) + "画目で終わらせられません：";
        const auto inRange = [&](int n) { return n >= 1 && std::size_t(n) <= drawing.strokes.size(); };
        if (!inRange(correction.stroke) || !inRange(correction.endsOnStroke))
            throw std::invalid_argument(which + "線が" + std::to_string(drawing.strokes.size()) + "本しかありません。");
        std::string& stroke = drawing.strokes[std::size_t(correction.stroke - 1)];
        const std::string& meets = drawing.strokes[std::size_t(correction.endsOnStroke - 1)];
        try {
            stroke = PathData(EndAtLastCrossing(ParseCentreLine(stroke), ParseCentreLine(meets)));
        } catch (const std::invalid_argument& fault) {
            throw std::invalid_argument(which + fault.what());
        }
    }
}

} // namespace suminosuke
