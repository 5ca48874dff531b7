// SPDX-License-Identifier: MIT
#include "WritingCues.h"

#include <algorithm>

namespace suminosuke {

// Holds the one table that ties a cue to its sound file's stem and its sentence, and looks cues up
// in it. CueSentence and CueSoundFile both go through Find, a search from the front, and turn a
// cue without a row, such as None, into an empty string. The table is built at the first call and
// then kept, so the pointers Find returns stay valid.
const std::vector<CueSound>& WritingCueSounds()
{
    static const std::vector<CueSound> cues{
        {WritingCue::Begin, "writing-begin", "１かくめから かこう"},
        {WritingCue::RightStroke, "writing-right", ""},
        {WritingCue::Reversed, "writing-reversed", "むきが はんたい"},
        {WritingCue::WrongOrder, "writing-wrong-order", "その せんは あとで"},
        {WritingCue::TwoInOne, "writing-two-in-one", "ペンを はなそう"},
        {WritingCue::TooShort, "writing-too-short", "さいごまで かこう"},
        {WritingCue::WrongPlace, "writing-wrong-place", "かく ところが ちがうよ"},
        {WritingCue::WrongShape, "writing-wrong-shape", "おてほんを よく みよう"},
        {WritingCue::Scribble, "writing-scribble", "ゆっくり ていねいに かこう"},
        {WritingCue::WellDone, "writing-well-done", "よくできました"},
        {WritingCue::KindWord, "writing-kind-word", "よく がんばったね。もういちど かいてみよう"},
    };
    return cues;
}

namespace {

const CueSound* Find(WritingCue cue)
{
    const auto& cues = WritingCueSounds();
    const auto found = std::find_if(cues.begin(), cues.end(), [cue](const CueSound& c) { return c.cue == cue; });
    return found == cues.end() ? nullptr : &*found;
}

} // namespace

std::string CueSentence(WritingCue cue)
{
    const CueSound* found = Find(cue);
    return found ? found->sentence : "";
}

std::string CueSoundFile(WritingCue cue)
{
    const CueSound* found = Find(cue);
    // The stem is a plain char pointer and has to become a std::string before the ending can be
    // joined on.
    return found ? std::string(found->stem) + ".wav" : "";
}

} // namespace suminosuke
