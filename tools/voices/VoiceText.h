// SPDX-License-Identifier: MIT
#pragma once

#include "Catalogue.h"

#include <optional>
#include <string>
#include <string_view>

namespace suminosuke {

// What the voice of a kanji says, in kana as the labels show it: the
// on-readings, "。" (a long pause), then the kun-readings, with "、" (a
// short pause) between the readings of a group. A reading that stands whole
// in brackets is learned later and not spoken; the brackets of okurigana are
// dropped ("はし（る）" is "はしる"); a reading that cannot be said alone
// ("ガッ") is not spoken. Nothing for an entry that has no reading left to
// speak.
std::optional<std::string> SpokenReadings(const KanjiEntry& entry);

// What the greeting "m1.wav" says, in kana: one sentence after the hello,
// without spaces (Open JTalk makes every space a pause).
std::string GreetingText();

// The greeting as Open JTalk is given it: the verb written in kanji, which
// it reads as 書こう (kakoo); in kana it takes かこう for 囲う (kakou).
std::string GreetingSynthesiserInput();

// The text handed to Open JTalk for a spoken text: every hiragana turned into
// katakana. Open JTalk analyses hiragana as words and reads them as words
// (a lone "は" as the particle "wa", "いう" as "yuu"); katakana it takes as
// written, so the voice says exactly the kana of the labels. The greeting is
// a sentence and has an input of its own, GreetingSynthesiserInput.
std::string SynthesiserInput(std::string_view spoken);

// What a sentence of writing mode (WritingCues.h) says, in kana, as the child
// reads it: the numeral of "１かくめ" said "いっ"; the spaces stay, where the
// words part.
std::string SpokenSentence(std::string_view sentence);

// A sentence of writing mode as Open JTalk is given it, to be spoken whole
// as a sentence: without the spaces, which it would make pauses, and with
// "かこう" written 書こう (kakoo), which it would otherwise take for 囲う
// (kakou). Particles stay in hiragana, which it reads as particles (は wa).
std::string SentenceSynthesiserInput(std::string_view sentence);

} // namespace suminosuke
