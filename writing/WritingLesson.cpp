// SPDX-License-Identifier: MIT
#include "WritingLesson.h"

namespace suminosuke {

std::string VerdictSentence(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Correct: return "";
    case Verdict::Reversed: return "むきが はんたい";
    case Verdict::WrongOrder: return "その せんは あとで";
    case Verdict::TwoInOne: return "ペンを はなそう";
    case Verdict::TooShort: return "さいごまで かこう";
    case Verdict::WrongPlace: return "かく ところが ちがうよ";
    case Verdict::WrongShape: return "おてほんを よく みよう";
    case Verdict::Scribble: return "ゆっくり ていねいに かこう";
    }
    return "";
}

WritingLesson::WritingLesson(const StrokeModel& model, WritingMode mode) : checker_(model, mode) {}

LessonStep WritingLesson::write(const StrokeTrace& trace)
{
    LessonStep step;
    if (checker_.finished()) {
        step.finished = true;
        return step;
    }
    step.judgement = checker_.check(trace);
    step.sentence = VerdictSentence(step.judgement.verdict);
    if (step.judgement.verdict == Verdict::Correct) {
        checker_.accept(trace);
        missesOnDue_ = 0;
        step.action = LessonAction::ShowModelStroke;
    } else {
        missedAny_ = true;
        ++missesOnDue_;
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
    step.finished = checker_.finished();
    return step;
}

void WritingLesson::restart()
{
    checker_.restart();
    missesOnDue_ = 0;
    missedAny_ = false;
}

std::string WritingLesson::endingSentence() const
{
    return withoutAMiss() ? "よくできました" : "よく がんばったね。もういちど かいてみよう";
}

} // namespace suminosuke
