// SPDX-License-Identifier: MIT
#pragma once

#include "StrokeFileWriter.h"

#include <string>

namespace suminosuke {

// KanjiVG's file name for a kanji (UTF-8): its code point as five lower-case
// hex digits and ".svg", e.g. "06d3b.svg" for 活.
std::string KanjiVgFileName(const std::string& kanji);

// Reads the centre lines (the paths of the kvg:StrokePaths group, in file
// order) and the stroke numbers (the texts of the kvg:StrokeNumbers group) of
// a KanjiVG file. Throws FileError when the file is missing or malformed, or
// when its stroke numbers do not match its strokes.
KanjiDrawing ReadKanjiVg(const std::string& path);

// Writes "<kanji>.mem" into outDir for every kanji of the catalogue, made from
// "<code point>.svg" in kanjivgDir with the kanji's stroke corrections
// (StrokeCorrections.h). Throws FileError naming the file at fault.
void ConvertCatalogue(const std::string& kanjivgDir, const std::string& outDir);

} // namespace suminosuke
