// SPDX-License-Identifier: MIT
#include "HandTraces.h"
#include "PaletteIndex.h"
#include "StrokeRenderer.h"
#include "Surface.h"
#include "WritingSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace suminosuke {
namespace {

// Keeps the ink lines drawn since the board was last wiped.
class InkBoard : public Surface {
public:
    struct Ink {
        double x1, y1, x2, y2, width;
        int colour;
    };
    void setBackColour(int) override { ink.clear(); ++wipes; }
    void setFillColour(int) override {}
    void setFillSolid() override {}
    void drawLine(double, double, double, double, int) override {}
    void drawCircle(double, double, double) override {}
    void drawArc(double, double, double, int, double, double, double) override {}
    void drawInk(double x1, double y1, double x2, double y2, double width, int colour) override
    {
        ink.push_back({x1, y1, x2, y2, width, colour});
    }
    int inColour(int colour) const
    {
        int count = 0;
        for (const Ink& line : ink)
            count += line.colour == colour;
        return count;
    }
    std::vector<Ink> ink;
    int wipes = 0;
};

// The pen along the line, given in the stroke table's twips, on the board.
std::optional<LessonStep> Write(WritingSession& session, const std::vector<TwipPoint>& line)
{
    const StrokeTrace trace = Along(line);
    session.penDown({trace[0].x + BoardOffset, trace[0].y + BoardOffset, trace[0].t});
    for (std::size_t i = 1; i < trace.size(); ++i)
        session.penMove({trace[i].x + BoardOffset, trace[i].y + BoardOffset, trace[i].t});
    return session.penUp();
}

TEST(WritingSession, InkFollowsThePenAndGivesWayToTheBoardsAnswer)
{
    const StrokeModel model = SmallKanji();
    InkBoard board;
    WritingSession session(board, model, WritingMode::Watch);
    session.begin();
    EXPECT_TRUE(board.ink.empty()); // 「見ないで」: nothing of the kanji shown

    // The ink is drawn as the pen moves, at the board's place of the points.
    session.penDown({200, 600, 0});
    session.penMove({400, 600, 8});
    ASSERT_EQ(board.inColour(1), 2);
    EXPECT_DOUBLE_EQ(board.ink.back().x1, 200);
    EXPECT_DOUBLE_EQ(board.ink.back().x2, 400);
    session.cancelStroke(); // dropped unjudged: the ink goes, the stroke stays due
    EXPECT_EQ(board.inColour(1), 0);
    EXPECT_EQ(session.due(), 1);
    session.penMove({500, 600, 9}); // no pen down: nothing
    EXPECT_FALSE(session.penUp());
    EXPECT_TRUE(board.ink.empty());

    // Reversed: a dot at the due stroke's start, and the stroke grows from
    // there frame by frame; it stays until the child writes again.
    std::optional<LessonStep> step = Write(session, Reversed(model.strokes[0].line));
    ASSERT_TRUE(step);
    EXPECT_EQ(step->action, LessonAction::AnimateFromStart);
    EXPECT_EQ(board.inColour(1), 0);
    EXPECT_EQ(board.inColour(LightRed), 0);
    ASSERT_EQ(board.inColour(4), 1);
    EXPECT_DOUBLE_EQ(board.ink.back().x1, model.strokes[0].line.front().x + BoardOffset);
    using namespace std::chrono_literals;
    Clock::Duration now = 5s;
    EXPECT_EQ(session.advance(now, false), now); // due at once, nothing drawn
    ASSERT_TRUE(session.advance(now));
    const std::optional<Clock::Duration> half = session.advance(now + 350ms);
    ASSERT_TRUE(half);
    ASSERT_EQ(board.inColour(LightRed), 1);
    EXPECT_NEAR(board.ink[0].x2, (100 + 1500) / 2.0 + BoardOffset, 60); // half way along
    EXPECT_EQ(session.advance(now + 700ms), std::nullopt);
    EXPECT_NEAR(board.ink[0].x2, 1500 + BoardOffset, 1e-9);
    EXPECT_EQ(board.inColour(4), 1);
    EXPECT_EQ(session.advance(now + 800ms), std::nullopt);

    // Right: the neat stroke of the model, in black, and no ink.
    step = Write(session, model.strokes[0].line);
    EXPECT_EQ(step->action, LessonAction::ShowModelStroke);
    EXPECT_EQ(board.inColour(LightRed), 0);
    EXPECT_EQ(board.inColour(1), 0);
    ASSERT_EQ(board.inColour(Black), 1);
    EXPECT_DOUBLE_EQ(board.ink[0].y1, model.strokes[0].line[0].y + BoardOffset);
    EXPECT_DOUBLE_EQ(board.ink[0].width, ModelStrokeWidth);

    // The lesson ends with a miss behind it: no flower circle.
    Write(session, model.strokes[1].line);
    step = Write(session, model.strokes[2].line);
    EXPECT_TRUE(step->finished);
    EXPECT_FALSE(session.withoutAMiss());
    EXPECT_EQ(board.inColour(LightRed), 0);
    EXPECT_FALSE(Write(session, model.strokes[2].line)); // a finished kanji takes no more ink

    // Written again without a miss: the flower circle over the kanji.
    session.restart();
    for (const ModelStroke& stroke : model.strokes)
        step = Write(session, stroke.line);
    EXPECT_TRUE(session.finished());
    EXPECT_TRUE(session.withoutAMiss());
    // The end: the child's own strokes beside the model's, both at half size.
    EXPECT_EQ(board.inColour(Black), 4);
    EXPECT_GT(board.inColour(1), 4);
    for (const InkBoard::Ink& line : board.ink) {
        if (line.colour == 1) {
            EXPECT_LT(line.x1, 960) << "the child's kanji on the left";
        } else if (line.colour == Black) {
            EXPECT_GT(line.x1, 960) << "the model's on the right";
            EXPECT_DOUBLE_EQ(line.width, ModelStrokeWidth / 2);
        }
    }
    EXPECT_GT(board.inColour(LightRed), 100);
}

TEST(WritingSession, TraceShowsTheKanjiFaintlyAndTheHintAfterTwoMisses)
{
    const StrokeModel model = SmallKanji();
    InkBoard board;
    WritingSession session(board, model, WritingMode::Trace);
    session.begin();
    EXPECT_EQ(board.inColour(LightGrey), 1 + 1 + 2); // every segment of the three strokes

    Write(session, model.strokes[1].line); // too early: it blinks, then grows
    using namespace std::chrono_literals;
    ASSERT_TRUE(session.advance(1s));
    const int shown = board.inColour(LightRed);
    EXPECT_EQ(shown, 1);
    session.advance(1s + 160ms);
    EXPECT_EQ(board.inColour(LightRed), 0) << "blinked off";
    EXPECT_EQ(board.inColour(4), 1) << "the start dot stays";
    // The hint shows how the stroke goes: from its start dot, grown frame
    // by frame without blinking, and then it stays.
    const std::optional<LessonStep> step = Write(session, {{1000, 1300}, {1100, 1300}});
    EXPECT_EQ(step->action, LessonAction::ShowHint);
    EXPECT_EQ(board.inColour(LightRed), 0);
    ASSERT_EQ(board.inColour(4), 1);
    EXPECT_DOUBLE_EQ(board.ink.back().x1, model.strokes[0].line.front().x + BoardOffset);
    ASSERT_TRUE(session.advance(2s));
    ASSERT_TRUE(session.advance(2s + 350ms));
    ASSERT_EQ(board.inColour(LightRed), 1);
    EXPECT_NEAR(board.ink[board.ink.size() - 2].x2, (100 + 1500) / 2.0 + BoardOffset, 60); // half way along
    EXPECT_EQ(session.advance(2s + 700ms), std::nullopt);
    EXPECT_EQ(session.advance(3s), std::nullopt) << "a shown hint stands still";
    ASSERT_EQ(board.inColour(LightRed), 1);
    EXPECT_NEAR(board.ink[board.ink.size() - 2].x2, 1500 + BoardOffset, 1e-9);
    EXPECT_EQ(board.inColour(4), 1);
    // The third miss draws the stroke for the child: it is done, in black.
    Write(session, {{1000, 1300}, {1100, 1300}});
    EXPECT_EQ(session.due(), 2);
    EXPECT_EQ(board.inColour(Black), 1);
    EXPECT_EQ(board.inColour(LightGrey), 1 + 2);
}

} // namespace
} // namespace suminosuke
