// SPDX-License-Identifier: MIT
#include "WritingLesson.h"

namespace suminosuke {

// Runs the lesson for one kanji: write() has a trace judged, tells the checker when the stroke is
// done, and answers with an action, a cue and its sentence. Two memories of misses are kept apart:
// the count for the due stroke starts again once that stroke is done, while missedAny_ lasts until
// restart() and chooses the ending.
WritingCue VerdictCue(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Correct: return WritingCue::RightStroke;
    case Verdict::Reversed: return WritingCue::Reversed;
    case Verdict::WrongOrder: return WritingCue::WrongOrder;
    case Verdict::TwoInOne: return WritingCue::TwoInOne;
    case Verdict::TooShort: return WritingCue::TooShort;
    case Verdict::WrongPlace: return WritingCue::WrongPlace;
    case Verdict::WrongShape: return WritingCue::WrongShape;
    case Verdict::Scribble: return WritingCue::Scribble;
    }
    return WritingCue::None;
}

std::string VerdictSentence(Verdict verdict) { return CueSentence(VerdictCue(verdict)); }

WritingLesson::WritingLesson(const StrokeModel& model, WritingMode mode) : checker_(model, mode) {}

LessonStep WritingLesson::write(const StrokeTrace& trace)
{
    LessonStep step;
    // A stroke after the end is not judged; its step has no cue, so the ending is not heard twice.
    if (checker_.finished()) {
        step.finished = true;
        return step;
    }
    step.judgement = checker_.check(trace);
    if (step.judgement.verdict == Verdict::Correct) {
        checker_.accept(trace);
        missesOnDue_ = 0;
        step.action = LessonAction::ShowModelStroke;
    } else {
        missedAny_ = true;
        ++missesOnDue_;
        // The count goes before the verdict, and the higher limit before the lower: a second
        // reversed stroke gets the hint, not the animation, and a third is drawn.
        if (missesOnDue_ >= MissesBeforeDrawn) {
            checker_.written();
            missesOnDue_ = 0;
            step.action = LessonAction::DrawForChild;
        } else if (missesOnDue_ >= MissesBeforeHint) {
            step.action = LessonAction::ShowHint;
        } else if (step.judgement.verdict == Verdict::Reversed) {
            step.action = LessonAction::AnimateFromStart;
        } else if (step.judgement.verdict == Verdict::WrongOrder) {
            step.action = LessonAction::BlinkDueStroke;
        }
    }
    // Asked only after the checker has been told of the stroke. missedAny_ is up to date by now as
    // well, so a miss on the last stroke still changes the ending.
    step.finished = checker_.finished();
    // The kanji's last stroke is answered with the ending alone: a sound
    // still playing would only be cut off by it.
    step.cue = step.finished ? endingCue() : VerdictCue(step.judgement.verdict);
    step.sentence = CueSentence(step.cue);
    return step;
}

void WritingLesson::restart()
{
    checker_.restart();
    missesOnDue_ = 0;
    missedAny_ = false;
}

std::string WritingLesson::endingSentence() const { return CueSentence(endingCue()); }

WritingCue WritingLesson::endingCue() const { return withoutAMiss() ? WritingCue::WellDone : WritingCue::KindWord; }

} // namespace suminosuke
