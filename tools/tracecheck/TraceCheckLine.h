// SPDX-License-Identifier: MIT
#pragma once

#include "StrokeChecker.h"
#include "StrokeModel.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace suminosuke {

// The cases of suminosuke-trace-check, one JSON line each:
//   {"kanji":"書","before":[[[x,y,t],...],...],"trace":[[x,y,t],...]}
// `before` holds the child's strokes 1 to k − 1 (all right), `trace` the
// attempt at stroke k; x and y in twips of the stroke table, t in ms, and
// a fourth number, where given, the pressure. The answer is one line,
// {"verdict":"correct","stroke":3}, or {"error":"…"} for a line that is
// not such a case.
class TraceCheckSession {
public:
    // Gives the model of a catalogue kanji; throws FileError when its stroke
    // file cannot be read.
    using ModelSource = std::function<StrokeModel(const std::string& kanji)>;

    TraceCheckSession(ModelSource source, WritingMode mode);

    std::string answer(std::string_view line);

private:
    const StrokeModel& model(const std::string& kanji);

    ModelSource source_;
    WritingMode mode_;
    std::map<std::string, StrokeModel> models_;
};

// The stroke model of a catalogue kanji from the stroke files in `folder`.
// Throws FileError for a kanji that is not in the catalogue or a file that
// cannot be read.
StrokeModel ModelFromFolder(const std::string& folder, const std::string& kanji);

} // namespace suminosuke
