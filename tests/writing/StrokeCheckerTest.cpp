// SPDX-License-Identifier: MIT
#include "ChildRegression.h"
#include "StrokeChecker.h"
#include "StrokeModel.h"
#include "HandTraces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace suminosuke {
namespace {

// Checks StrokeChecker's verdicts on traces whose outcome is known beforehand. Each test builds a
// checker for a model and a mode, accepts the strokes that come before the one in question, and
// then has a trace from Along judged. The three-stroke SmallKanji serves for the hand-made cases
// and for broken input, while the fixture's kanji from the stroke files serve for strokes as
// written, turned round, and drawn in a scaled and rotated frame. The order of check and accept
// matters, since accept moves on to the next stroke.
constexpr double Pi = 3.14159265358979323846;

// One row of the table: `trace` holds only the corner points, which Along turns into samples, and
// `stroke` is the number expected in the judgement. That is the due stroke, counted from 1, except
// for wrong order, where it is the stroke actually drawn.
struct HandCase {
    const char* name;
    int written; // strokes written right before the trace
    std::vector<TwipPoint> trace;
    Verdict verdict;
    int stroke;
};

TEST(StrokeChecker, JudgesHandMadeTracesOfEveryVerdict)
{
    const StrokeModel model = SmallKanji();
    // Measured against SmallKanji: the early lift covers 320 of 1400 twips, the split stops at the
    // corner after 600 of 1800, and the far copy lies 600 twips above its stroke.
    const std::vector<HandCase> cases = {
        {"right", 0, {{110, 510}, {1480, 495}}, Verdict::Correct, 1},
        {"right, wavy and long", 0, {{90, 500}, {500, 530}, {900, 480}, {1600, 510}}, Verdict::Correct, 1},
        {"reversed", 0, {{1500, 500}, {100, 500}}, Verdict::Reversed, 1},
        {"the next stroke first", 0, {{800, 100}, {800, 1500}}, Verdict::WrongOrder, 2},
        {"the last stroke first", 0, {{200, 1000}, {200, 1600}, {1400, 1600}}, Verdict::WrongOrder, 3},
        {"two strokes in one", 0, {{100, 500}, {1500, 500}, {800, 100}, {800, 1500}}, Verdict::TwoInOne, 1},
        {"lifted early", 0, {{100, 500}, {420, 500}}, Verdict::TooShort, 1},
        {"a tap", 0, {{700, 500}, {702, 501}}, Verdict::TooShort, 1},
        {"split at the corner", 2, {{200, 1000}, {200, 1600}}, Verdict::TooShort, 3},
        {"the right shape far away", 0, {{100, -100}, {1500, -100}}, Verdict::WrongPlace, 1},
        {"a shape of no stroke", 0, {{100, 100}, {1500, 1500}}, Verdict::WrongShape, 1},
        {"a scribble", 0, {{300, 450}, {700, 550}, {300, 450}, {700, 550}, {300, 450}, {700, 550}, {300, 450}},
         Verdict::Scribble, 1},
        {"the last stroke right", 2, {{200, 990}, {210, 1590}, {1390, 1610}}, Verdict::Correct, 3},
    };
    for (const HandCase& c : cases) {
        for (WritingMode mode : {WritingMode::Watch, WritingMode::Trace}) {
            // A new checker for every case and mode, so strokes accepted in one case cannot
            // influence the next.
            StrokeChecker checker(model, mode);
            for (int k = 0; k < c.written; ++k)
                checker.accept(Along(model.strokes[std::size_t(k)].line));
            const Judgement judgement = checker.check(Along(c.trace));
            EXPECT_EQ(VerdictName(judgement.verdict), VerdictName(c.verdict))
                << c.name << (mode == WritingMode::Watch ? " (watch)" : " (trace)");
            EXPECT_EQ(judgement.stroke, c.stroke) << c.name;
        }
    }
}

TEST(StrokeChecker, TakesBrokenInputCalmly)
{
    const StrokeModel model = SmallKanji();
    StrokeChecker checker(model, WritingMode::Watch);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(checker.check({}).verdict, Verdict::TooShort);
    EXPECT_EQ(checker.check({{500, 500, 0, -1}}).verdict, Verdict::TooShort);
    // Neither point has two finite coordinates, so nothing usable is left and the verdict is that
    // of an empty trace.
    EXPECT_EQ(checker.check({{nan, nan, 0, -1}, {inf, 1, 1, -1}}).verdict, Verdict::TooShort);

    // NaN and far points among a right stroke are left out.
    StrokeTrace holed = Along({{100, 500}, {1500, 500}});
    // The indices exist: 1400 twips at 10 a sample make 141 samples. 1e300 is finite, so a test
    // for NaN and infinity alone would let it through.
    holed[5].x = nan;
    holed[9].y = -inf;
    holed[12].x = 1e300;
    EXPECT_EQ(checker.check(holed).verdict, Verdict::Correct);

    // 100,000 points of one stroke: thinned, still the stroke.
    StrokeTrace dense;
    // Steps of 0.014 twips from x = 100 to 1500, with a ripple of 5 twips up and down.
    for (int i = 0; i < 100000; ++i)
        dense.push_back({100 + 1400.0 * i / 99999, 500 + std::sin(i * 0.01) * 5, double(i), 0.5});
    EXPECT_EQ(checker.check(dense).verdict, Verdict::Correct);

    // A model without strokes judges nothing right.
    StrokeChecker empty(StrokeModel{}, WritingMode::Watch);
    // With no stroke due the checker is finished from the start, and check must still answer.
    EXPECT_TRUE(empty.finished());
    EXPECT_NE(empty.check(Along({{0, 0}, {500, 0}})).verdict, Verdict::Correct);
}

class KanjiStrokes : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Loaded once for the whole suite, as reading the stroke files for each test would repeat
        // the work; the tests only read it.
        kanji_ = new std::vector<test::KanjiModel>(test::LoadKanjiModels(SUMINOSUKE_STROKE_DIR));
    }
    static void TearDownTestSuite() { delete kanji_; }
    // The reference points into kanji_ and holds until the suite is torn down. An unknown name
    // throws, which makes the test fail with that name.
    static const test::KanjiModel& Find(const std::string& name)
    {
        for (const auto& k : *kanji_) {
            if (k.kanji == name)
                return k;
        }
        throw std::runtime_error("no " + name);
    }
    static std::vector<test::KanjiModel>* kanji_;
};
std::vector<test::KanjiModel>* KanjiStrokes::kanji_ = nullptr;

TEST_F(KanjiStrokes, EveryModelStrokeIsRightAsWrittenAndReversedWhenTurned)
{
    int strokes = 0;
    for (WritingMode mode : {WritingMode::Watch, WritingMode::Trace}) {
        // Reset for each mode, so the total below is that of one pass and not 2636.
        strokes = 0;
        for (const test::KanjiModel& k : *kanji_) {
            StrokeChecker checker(k.model, mode);
            for (int s = 1; s <= checker.strokeCount(); ++s) {
                const auto& line = k.model.strokes[std::size_t(s - 1)].line;
                const Judgement right = checker.check(Along(line));
                EXPECT_EQ(VerdictName(right.verdict), "correct") << k.kanji << " stroke " << s;
                EXPECT_EQ(right.stroke, s);
                // Checked before accept, while stroke s is still the due one.
                EXPECT_EQ(VerdictName(checker.check(Along(Reversed(line))).verdict), "reversed")
                    << k.kanji << " stroke " << s;
                checker.accept(Along(line));
                ++strokes;
            }
            EXPECT_TRUE(checker.finished());
        }
    }
    EXPECT_EQ(strokes, 1318); // all the strokes of the 160 stroke files
}

// The kanji written 12 % larger, turned by 8° and moved: every stroke is
// right, and once two strokes are in, the fitted frame is the child's and
// tells the next stroke from the due one even where they lie side by side
// (書, 春). Before that a stroke next to the due one may pass for it.
TEST_F(KanjiStrokes, FollowsTheDriftOfAScaledAndTurnedKanji)
{
    for (const char* name : {"曜", "書", "春"}) {
        const StrokeModel& model = Find(name).model;
        const double scale = 1.12, turn = 8 * Pi / 180, dx = 70, dy = -60;
        const auto drifted = [&](std::vector<TwipPoint> line) {
            for (TwipPoint& p : line) {
                // Turned and scaled about (860, 860), then moved. The point (1360, 860) has x =
                // 500 and y = 0 here and lands at about (1485, 878).
                const double x = p.x - 860, y = p.y - 860;
                p = {860 + scale * (std::cos(turn) * x - std::sin(turn) * y) + dx,
                     860 + scale * (std::sin(turn) * x + std::cos(turn) * y) + dy};
            }
            return line;
        };
        StrokeChecker checker(model, WritingMode::Watch);
        for (int s = 1; s <= checker.strokeCount(); ++s) {
            const auto line = drifted(model.strokes[std::size_t(s - 1)].line);
            // At s = 3 strokes 1 and 2 are accepted. The list counts from 0, so strokes[3] is
            // stroke 4, shown one too early; the second condition skips the last stroke, which has
            // no successor.
            if (s >= 3 && s + 1 <= checker.strokeCount()) {
                const Judgement early = checker.check(Along(drifted(model.strokes[std::size_t(s)].line)));
                EXPECT_EQ(VerdictName(early.verdict), "wrong-order") << name << " stroke " << s + 1 << " first";
            }
            EXPECT_EQ(VerdictName(checker.check(Along(line)).verdict), "correct") << name << " stroke " << s;
            checker.accept(Along(line));
        }
        // The fitted frame must give back the drift put in: a scale between 1.09 and 1.15 and a
        // turn between 6° and 10°, compared in radians.
        EXPECT_NEAR(checker.frame().scale(), scale, 0.03) << name;
        EXPECT_NEAR(checker.frame().rotation(), turn, 2 * Pi / 180) << name;
    }
}

} // namespace
} // namespace suminosuke
