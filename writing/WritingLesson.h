// SPDX-License-Identifier: MIT
#pragma once

#include "StrokeChecker.h"
#include "StrokeModel.h"
#include "WritingCues.h"

#include <string>

namespace suminosuke {

// What the board shows after a stroke of the child's.
enum class LessonAction {
    ShowModelStroke, // right: the child's ink gives way to the model's stroke
    AnimateFromStart, // reversed: the due stroke grows from its start, with a dot there
    BlinkDueStroke,   // another stroke too early: the due stroke blinks and grows
    ShowHint,         // the second miss on a stroke: the due stroke is shown faintly
    DrawForChild,     // the third miss: the due stroke is drawn and the lesson goes on
    TryAgain,         // any other miss: the child writes the stroke again
};

struct LessonStep {
    Judgement judgement;
    LessonAction action = LessonAction::TryAgain;
    // What the child hears: the soft sound of a right stroke, the sentence of
    // a miss, or, for the stroke that ends the kanji, the ending's sentence.
    WritingCue cue = WritingCue::None;
    // What the child reads: the cue's sentence, empty for the soft sound.
    std::string sentence;
    bool finished = false; // the kanji is complete
};

// One kanji written stroke by stroke in writing mode: each stroke judged,
// the misses on each stroke counted (the second shows a hint, the third
// draws the stroke for the child), and at the end whether the kanji was
// written without a miss.
class WritingLesson {
public:
    static constexpr int MissesBeforeHint = 2;
    static constexpr int MissesBeforeDrawn = 3;

    WritingLesson(const StrokeModel& model, WritingMode mode);

    LessonStep write(const StrokeTrace& trace);
    void restart();

    int due() const { return checker_.due(); }
    bool finished() const { return checker_.finished(); }
    // No stroke was missed; only meaningful once finished.
    bool withoutAMiss() const { return missedAny_ == false; }
    // 「よくできました」 without a miss, a kind word otherwise.
    std::string endingSentence() const;
    WritingCue endingCue() const;

private:
    StrokeChecker checker_;
    int missesOnDue_ = 0;
    bool missedAny_ = false;
};

// What the child hears after a stroke of this verdict.
WritingCue VerdictCue(Verdict verdict);
// The sentence for a verdict, as the child hears and reads it.
std::string VerdictSentence(Verdict verdict);

} // namespace suminosuke
