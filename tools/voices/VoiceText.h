#pragma once

#include "Catalogue.h"

#include <optional>
#include <string>
#include <string_view>

namespace suminosuke {

// What the voice of a kanji says, in kana as the labels show it: the
// on-readings, a sentence break "。", then the kun-readings, with "、" (a
// short pause) between the readings of a group. A reading that stands whole
// in brackets is learned later and not spoken; the brackets of okurigana are
// dropped ("はし（る）" is "はしる"); a reading that cannot be said alone
// ("ガッ") is not spoken. Nothing for an entry that has no reading left to
// speak.
std::optional<std::string> SpokenReadings(const KanjiEntry& entry);

// What the greeting "m1.wav" says.
std::string GreetingText();

// The text handed to Open JTalk for a spoken text: every hiragana turned into
// katakana. Open JTalk analyses hiragana as words and reads them as words
// (a lone "は" as the particle "wa", "いう" as "yuu"); katakana it takes as
// written, so the voice says exactly the kana of the labels. The greeting is
// a sentence and goes to Open JTalk as written.
std::string SynthesiserInput(std::string_view spoken);

} // namespace suminosuke
