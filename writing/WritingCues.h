// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace suminosuke {

// What the child hears (and, for a sentence, reads) in writing mode: a
// sentence when it begins, the soft sound of a right stroke, a sentence for
// each kind of miss, and one at the end. The front ends show the sentence
// and play the sound file; the voices are spoken from the same table, so
// that what is heard is what is shown.
enum class WritingCue {
    None,
    Begin,
    RightStroke,
    Reversed,
    WrongOrder,
    TwoInOne,
    TooShort,
    WrongPlace,
    WrongShape,
    Scribble,
    WellDone, // the end, without a miss
    KindWord, // the end, after a miss
};

struct CueSound {
    WritingCue cue;
    // The sound file's name without ".wav", beside the kanji's voices.
    const char* stem;
    // The sentence as the child reads and hears it; empty for the soft sound.
    const char* sentence;
};

// Every cue but None, each once.
const std::vector<CueSound>& WritingCueSounds();

// The cue's sentence; empty for None and the soft sound.
std::string CueSentence(WritingCue cue);
// The cue's sound file ("writing-reversed.wav"); empty for None.
std::string CueSoundFile(WritingCue cue);

} // namespace suminosuke
