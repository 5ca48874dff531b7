#pragma once

#include "Catalogue.h"

#include <optional>
#include <string>

namespace suminosuke {

// What the voice of a kanji says: its readings in kana, the on-readings
// first, with brackets dropped so that a reading with okurigana is spoken
// whole ("はし（る）" is "はしる"), and "、" between readings, which the
// speech synthesiser turns into a short pause. Nothing for an entry whose
// readings are not written yet ("?").
std::optional<std::string> SpokenReadings(const KanjiEntry& entry);

// What the greeting "m1.wav" says.
std::string GreetingText();

} // namespace suminosuke
