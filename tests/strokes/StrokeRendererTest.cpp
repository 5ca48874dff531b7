// SPDX-License-Identifier: MIT
#include "AnimateStrokes.h"
#include "FileError.h"
#include "StrokeFile.h"
#include "StrokeRenderer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace suminosuke {
namespace {

using namespace std::chrono_literals;
using Calls = std::vector<std::string>;

StrokeRecord stroke(float x1, float y1, float x2, float y2, float shape = 1, float colour = 7)
{
    StrokeRecord record;
    record.X1 = x1;
    record.Y1 = y1;
    record.X2 = x2;
    record.Y2 = y2;
    record.Shape = shape;
    record.Colour = colour;
    record.Radius = 33;
    record.Aspect = 1;
    return record;
}

StrokeRecord CircleMark(float x, float y, float filled, float colour = 6)
{
    StrokeRecord record = stroke(x, y, 0.5f, -1.5f, 4, colour);
    record.Filled = filled;
    record.Aspect = 0.5f;
    return record;
}

StrokeRecord EndSlot()
{
    StrokeRecord record;
    record.X1 = EndMark;
    return record;
}

StrokeTables TablesOf(const std::vector<StrokeRecord>& records)
{
    StrokeTables tables;
    for (std::size_t i = 0; i < records.size(); ++i)
        tables.strokes[i] = records[i];
    return tables;
}

// A renderer on a recording surface and a fake clock.
struct Drawing {
    explicit Drawing(std::vector<StrokeRecord> records, std::int16_t level = 5)
        : tables(TablesOf(records)), renderer(tables, level, surface)
    {
    }

    void drawRecords() { test::DrawRecords(renderer, clock); }

    Calls calls;
    StrokeTables tables;
    test::RecordingSurface surface{calls};
    test::FakeClock clock{calls};
    StrokeRenderer renderer;
};

const Calls GuideLines = {"back 15", "line 0 960 1932 960 8", "line 960 0 960 1882 8", "line 0 1882 1932 1882 8"};

TEST(DrawStroke, GrowsDotsFromOneStepBeyondTheStartToTheEnd)
{
    Drawing drawing({stroke(100, 200, 103, 204)});
    drawing.drawRecords();
    EXPECT_EQ(drawing.calls, (Calls{"fill 0", "solid",                                  //
                                    "circle 201.1 301.3 50", "wait", "circle 201.7 302.1 50", "wait", //
                                    "circle 202.3 302.9 50", "wait", "circle 202.9 303.7 50", "wait", //
                                    "circle 203.5 304.5 50", "wait"}));
}

TEST(DrawStroke, DrawsOneDotPerWholeTwipOfLength)
{
    const struct {
        StrokeRecord record;
        std::size_t dots;
        const char* lastDot;
    } cases[] = {
        {stroke(10, 10, 10, 10), 0, nullptr},       {stroke(0, 0, 0.5f, 0.5f), 0, nullptr},
        {stroke(0, 0, 1, 0), 1, "circle 101.5 100.5 50"}, {stroke(0, 0, 1.9f, 0), 1, "circle 102.4 100.5 50"},
        {stroke(0, 0, -10, 0), 10, "circle 90.5 100.5 50"}, {stroke(5, 5, 5, -1995), 2000, "circle 105.5 -1894.5 50"},
    };
    for (const auto& c : cases) {
        Drawing drawing({c.record});
        drawing.drawRecords();
        EXPECT_EQ(drawing.clock.dues.size(), c.dots);
        if (c.lastDot)
            EXPECT_EQ(drawing.calls.at(drawing.calls.size() - 2), c.lastDot);
        else
            EXPECT_EQ(drawing.calls, Calls{});
    }
}

TEST(PrepareBoard, WipesTheBoardWhiteAndDrawsTheGuideLines)
{
    Drawing drawing({EndSlot()});
    drawing.renderer.PrepareBoard(drawing.clock.now());
    drawing.drawRecords();
    EXPECT_EQ(drawing.calls, GuideLines);
}

TEST(DrawRecords, AppliesEveryRuleThatARecordMeets)
{
    const Calls twoDots = {"fill 0", "solid", "circle 101.5 100.5 50", "wait", "circle 102.5 100.5 50", "wait"};
    const struct {
        const char* name;
        StrokeRecord record;
        Calls calls;
        float radiusAfter;
    } cases[] = {
        {"stroke, shape 1", stroke(0, 0, 2, 0, 1), twoDots, 100},
        {"stroke, shape 0", stroke(0, 0, 2, 0, 0), twoDots, 100},
        {"stroke, shape -1", stroke(0, 0, 2, 0, -1), twoDots, 100},
        {"stroke, shape 1.5", stroke(0, 0, 2, 0, 1.5f), twoDots, 100},
        {"connector before the end slot", stroke(0, 0, 2, 0, 2), {}, 100},
        {"colour 7, shape 3", stroke(0, 0, 2, 0, 3), {}, 33},
        {"colour 7 arc", CircleMark(10, 20, 0, 7), {"fill 12", "arc 110 120 33 12 0.5 -1.5 0.5"}, 33},
        {"red line", stroke(0, 0, 2, 0, 1, 6), {"line 100 100 102 100 12"}, 33},
        {"red connector shape", stroke(0, 0, 2, 0, 2, 6), {"line 100 100 102 100 12"}, 33},
        {"colour 6 arc", CircleMark(10, 20, 0), {"fill 12", "arc 110 120 33 12 0.5 -1.5 0.5"}, 33},
        {"colour 6 disc", CircleMark(10, 20, 1), {"fill 12", "solid", "circle 110 120 70"}, 33},
        {"colour 3 disc", CircleMark(10, 20, 1, 3), {"fill 12", "solid", "circle 110 120 70"}, 33},
        {"circle mark, filled 2", CircleMark(10, 20, 2), {}, 33},
        {"colour 3 line", stroke(0, 0, 2, 0, 1, 3), {}, 33},
        {"colour 0 line", stroke(0, 0, 2, 0, 1, 0), {}, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing drawing({c.record, EndSlot()});
        drawing.drawRecords();
        EXPECT_EQ(drawing.calls, c.calls);
        EXPECT_EQ(drawing.tables.stroke(1).Radius, c.radiusAfter);
    }
}

TEST(DrawRecords, DrawsTheSlotsInOrderUpToTheEndSlot)
{
    Drawing drawing({stroke(0, 0, 1, 0), stroke(5, 5, 6, 6, 1, 6), CircleMark(7, 8, 1), stroke(0, 0, 0, 1),
                     EndSlot(), stroke(0, 0, 1, 0, 1, 6)});
    drawing.drawRecords();
    EXPECT_EQ(drawing.calls, (Calls{"fill 0", "solid", "circle 101.5 100.5 50", "wait", //
                                    "line 105 105 106 106 12",                          //
                                    "fill 12", "solid", "circle 107 108 70",            //
                                    "fill 0", "solid", "circle 100.5 101.5 50", "wait"}));
}

TEST(DrawRecords, FullTableHasNoEndSlot)
{
    Drawing drawing(std::vector<StrokeRecord>(MaxStrokeRecords, stroke(0, 0, 1, 1, 1, 6)));
    drawing.drawRecords();
    EXPECT_EQ(drawing.calls, Calls(MaxStrokeRecords, "line 100 100 101 101 12"));
}

TEST(DrawConnector, GrowsFromTheNextSlotsEndPointToThisOne)
{
    const StrokeRecord unusedPoint = stroke(50, 50, 0, 0, 1, 5); // meets no rule
    const StrokeRecord connector = stroke(9, 9, 3, 0, 2);
    StrokeRecord oldEndSlot = EndSlot();
    oldEndSlot.X2 = 40;
    oldEndSlot.Y2 = 40;
    const struct {
        const char* name;
        std::vector<StrokeRecord> records;
        Calls calls;
    } cases[] = {
        {"next slot in the file",
         {connector, unusedPoint, EndSlot()},
         {"fill 0", "solid", "circle 101.5 100.5 50", "wait", "circle 102.5 100.5 50", "wait",
          "circle 103.5 100.5 50", "wait"}},
        {"next slot is the end slot", {connector, oldEndSlot}, {}},
        {"equal end points", {connector, stroke(50, 50, 3, 0, 1, 5), EndSlot()}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing drawing(c.records);
        drawing.drawRecords();
        EXPECT_EQ(drawing.calls, c.calls);
    }
}

TEST(DrawConnector, LastSlotDrawsNothing)
{
    std::vector<StrokeRecord> records(MaxStrokeRecords, stroke(0, 0, 50, 50, 1, 5));
    records.back() = stroke(0, 0, 2, 0, 2);
    Drawing drawing(records);
    drawing.drawRecords();
    EXPECT_EQ(drawing.calls, Calls{});
    EXPECT_EQ(drawing.tables.stroke(MaxStrokeRecords).Radius, 100);
}

TEST(DrawRecords, GrowsAsManyDotsAsTheReaderCountsBeforehand)
{
    // The reader refuses a file by this count, so it must match the drawing.
    const StrokeRecord other = stroke(0, 0, 40, 30, 1, 5);
    std::vector<StrokeRecord> full(MaxStrokeRecords, stroke(0, 0, 2.5f, 0));
    full.back() = stroke(0, 0, 30, 40, 2);
    const struct {
        const char* name;
        std::vector<StrokeRecord> records;
    } cases[] = {
        {"strokes of every shape below 2",
         {stroke(0, 0, 3, 4, 1), stroke(0, 0, -7.5f, 0, 0), stroke(1, 1, 1, 1), stroke(0, 0, 0.9f, 0, -1)}},
        {"connectors", {stroke(0, 0, 10, 0, 2), other, stroke(0, 0, 3, 3, 2), stroke(0, 0, 50, 50, 2)}},
        {"records that grow nothing", {stroke(0, 0, 90, 0, 1, 6), stroke(0, 0, 90, 0, 3), CircleMark(5, 5, 1, 7), other}},
        {"a full table, connector last", full},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<StrokeRecord> records = c.records;
        const int loaded = int(records.size());
        if (records.size() < std::size_t(MaxStrokeRecords))
            records.push_back(EndSlot());
        Drawing drawing(records);
        const long long counted = DotsToDraw(drawing.tables, loaded);
        drawing.drawRecords();
        EXPECT_EQ(counted, static_cast<long long>(drawing.clock.dues.size()));
    }
}

TEST(Pause, LastsSpeedLevelTimesThousandStepsOfAFifthOfAMicrosecond)
{
    const struct {
        std::int16_t level;
        Clock::Duration pause;
    } cases[] = {
        {-32768, 0us}, {-2, 0us}, {0, 0us}, {1, 0us}, {2, 400us}, {3, 600us},
        {5, 1ms}, {32, 6400us}, {33, 6400us}, {40, 6400us}, {32767, 6400us},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PauseDuration(c.level), c.pause) << c.level;
}

TEST(Pause, DotsKeepToTheScheduleHoweverLateTheWaitsEnd)
{
    // 5 + 10 dots, with a red line and a disc between them that do not pause.
    const std::vector<StrokeRecord> records = {stroke(100, 200, 103, 204), stroke(0, 0, 5, 5, 1, 6),
                                               CircleMark(1, 1, 1), stroke(0, 0, 0, 10), EndSlot()};
    for (const std::int16_t level : {-2, 0, 1, 5, 40}) {
        for (const Clock::Duration lateness : {0us, 300us}) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", late by " << lateness.count() << " ns");
            Drawing drawing(records, level);
            drawing.clock.lateness = lateness;
            drawing.clock.advance(3s); // the schedule starts with the drawing, not before
            drawing.renderer.PrepareBoard(drawing.clock.now());
            const Clock::Duration start = drawing.clock.now();
            drawing.drawRecords();
            ASSERT_EQ(drawing.clock.dues.size(), 15u);
            for (std::size_t i = 0; i < drawing.clock.dues.size(); ++i)
                EXPECT_EQ(drawing.clock.dues[i] - start, long(i + 1) * PauseDuration(level)) << "dot " << i + 1;
        }
    }
}

class AnimateStrokesTest : public test::InTemporaryDirectory {
protected:
    void animate(std::int16_t level)
    {
        speedLevel = level;
        StrokeRenderer renderer = AnimateStrokes("活.mem", speedLevel, tables, surface, clock.now());
        test::DrawRecords(renderer, clock);
    }

    Calls calls;
    std::int16_t speedLevel = 0;
    StrokeTables tables;
    test::RecordingSurface surface{calls};
    test::FakeClock clock{calls};
};

TEST_F(AnimateStrokesTest, LoadsTheFileAndDrawsItOnAFreshBoard)
{
    writeFile("活.mem", "1\n1,300,600,309,612,1,0,150,7,0,0\n2,0,0,30,0,1,0,0,6,0,0\n0,99999\n99999\n");
    animate(5);
    Calls expected = GuideLines;
    expected.insert(expected.end(), {"fill 0", "solid", "circle 201.1 301.3 50", "wait", "circle 201.7 302.1 50",
                                     "wait", "circle 202.3 302.9 50", "wait", "circle 202.9 303.7 50", "wait",
                                     "circle 203.5 304.5 50", "wait", "line 100 100 110 100 12"});
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(tables.stroke(1).Radius, 100);
    ASSERT_EQ(clock.dues.size(), 5u);
    EXPECT_EQ(clock.dues.back() - clock.dues.front(), 4ms);
}

TEST_F(AnimateStrokesTest, FileWithoutRecordsShowsOnlyTheGuideLines)
{
    writeFile("活.mem", "1\n0,99999\n99999\n");
    animate(3);
    EXPECT_EQ(calls, GuideLines);
}

TEST_F(AnimateStrokesTest, FailedLoadsLeaveTheBoardUntouched)
{
    EXPECT_THROW(animate(5), FileError); // no stroke file
    writeFile("活.mem", "1\n1,300,600,309,612,1,0,150,7,0,0\n2,bad\n");
    EXPECT_THROW(animate(5), FileError);
    EXPECT_EQ(tables.stroke(1).X1, 100); // the reader got that far
    EXPECT_EQ(calls, Calls{});
}

TEST_F(AnimateStrokesTest, FailedSpeedLoadComesBeforeTheStrokeFile)
{
    writeFile("活.mem", "1\n1,300,600,309,612,1,0,150,7,0,0\n0,99999\n99999\n");
    EXPECT_THROW(animate(0), FileError); // level 0 and no "speed.dat"
    EXPECT_EQ(speedLevel, 0);
    EXPECT_EQ(tables.stroke(1).X1, 0);
    EXPECT_EQ(calls, Calls{});
}


// A drawing of three strokes of the kanji, numbered 1, 1, 2 and 3: 3 + 2
// dots for stroke 1, 4 for stroke 2, 2 for stroke 3.
std::vector<StrokeRecord> ThreeStrokes()
{
    std::vector<StrokeRecord> records = {stroke(0, 0, 3, 0), stroke(3, 0, 3, 2), stroke(100, 100, 104, 100),
                                         stroke(200, 0, 200, 2), EndSlot()};
    records[0].Number = 1;
    records[1].Number = 1;
    records[2].Number = 2;
    records[3].Number = 3;
    return records;
}

// The numbers the board is asked to show or take away, beside the drawing.
class NumberRecordingSurface : public test::RecordingSurface {
public:
    using RecordingSurface::RecordingSurface;
    Calls* numbers = nullptr;
    void showStrokeNumber(double, double, double, double, int number, int colour) override
    {
        numbers->push_back("number " + std::to_string(number) + " in " + std::to_string(colour));
    }
    void clearStrokeNumbers() override { numbers->push_back("numbers off"); }
};

struct ControlledDrawing {
    explicit ControlledDrawing(std::int16_t level = 5) : tables(TablesOf(ThreeStrokes())), renderer(tables, level, surface)
    {
        surface.numbers = &numbers;
        renderer.PrepareBoard(Start);
        calls.clear();
        numbers.clear();
    }
    long long dots() const
    {
        return std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("circle", 0) == 0; });
    }

    static constexpr Clock::Duration Start = 10s;
    Calls calls;
    Calls numbers;
    StrokeTables tables;
    NumberRecordingSurface surface{calls};
    StrokeRenderer renderer;
};

TEST(Advance, DrawsWhatIsDueByTheTimeGivenAndSaysWhenTheNextDotIsDue)
{
    ControlledDrawing d; // level 5: a dot every millisecond
    EXPECT_EQ(d.renderer.advance(ControlledDrawing::Start + 2500us), ControlledDrawing::Start + 3ms);
    EXPECT_EQ(d.dots(), 3);
    EXPECT_EQ(d.renderer.advance(ControlledDrawing::Start + 2900us), ControlledDrawing::Start + 3ms) << "nothing due";
    EXPECT_EQ(d.dots(), 3);
    // Late: everything due meanwhile at once, within the budget.
    EXPECT_EQ(d.renderer.advance(ControlledDrawing::Start + 1s, 4), ControlledDrawing::Start + 7ms);
    EXPECT_EQ(d.dots(), 7);
    // The last pause is part of the drawing: 11 dots end at 11 ms.
    EXPECT_EQ(d.renderer.advance(ControlledDrawing::Start + 10500us), ControlledDrawing::Start + 11ms);
    EXPECT_FALSE(d.renderer.finished());
    EXPECT_EQ(d.renderer.advance(ControlledDrawing::Start + 11ms), std::nullopt);
    EXPECT_TRUE(d.renderer.finished());
    EXPECT_EQ(d.dots(), 11);
    EXPECT_EQ(d.renderer.advance(ControlledDrawing::Start + 1h), std::nullopt);
}

TEST(Advance, PauseHoldsThePictureAndResumeKeepsWhatWasLeftOfThePause)
{
    ControlledDrawing d;
    d.renderer.advance(ControlledDrawing::Start + 1500us); // 2 dots, the next due at 2 ms
    d.renderer.pause(ControlledDrawing::Start + 1800us);
    EXPECT_TRUE(d.renderer.paused());
    const Calls held = d.calls;
    EXPECT_EQ(d.renderer.advance(ControlledDrawing::Start + 1h), std::nullopt);
    EXPECT_EQ(d.calls, held);
    EXPECT_FALSE(d.renderer.finished());
    // Going on a minute later: 0.2 ms of the pause were left.
    const Clock::Duration later = ControlledDrawing::Start + 1800us + 60s;
    d.renderer.resume(later);
    EXPECT_FALSE(d.renderer.paused());
    EXPECT_EQ(d.renderer.advance(later), later + 200us);
    EXPECT_EQ(d.renderer.advance(later + 200us), later + 1200us);
    EXPECT_EQ(d.dots(), 3);
}

TEST(Advance, StepStrokeDrawsToTheEndOfAStrokeAndStopsThere)
{
    const struct {
        const char* name;
        Clock::Duration stoppedAt; // the first dot at 0 ms
        int steps;
        long long dotsAfter;
    } cases[] = {
        {"in the middle of stroke 1", 1500us, 1, 5},
        {"between strokes 1 and 2", 4500us, 1, 9},
        {"just into stroke 2", 5500us, 1, 9},
        {"in stroke 1, three steps", 1500us, 3, 11},
        {"before anything is drawn", 0us, 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControlledDrawing d;
        Clock::Duration now = ControlledDrawing::Start + c.stoppedAt;
        if (c.stoppedAt > 0us)
            d.renderer.advance(now);
        d.renderer.pause(now);
        d.renderer.stepStroke(now);
        for (int step = 1; step < c.steps; ++step)
            d.renderer.stepStroke(now);
        EXPECT_FALSE(d.renderer.paused());
        while (const NextCall next = d.renderer.advance(now))
            now = *next;
        EXPECT_EQ(d.dots(), c.dotsAfter);
        EXPECT_EQ(d.renderer.finished(), c.dotsAfter == 11);
        EXPECT_EQ(d.renderer.paused(), c.dotsAfter < 11);
    }
}

TEST(Advance, StepWhileRunningStopsAtTheEndOfTheCurrentStroke)
{
    ControlledDrawing d;
    d.renderer.advance(ControlledDrawing::Start + 6500us); // stroke 2 begun: 7 dots
    d.renderer.stepStroke(ControlledDrawing::Start + 6500us);
    EXPECT_EQ(d.renderer.advance(ControlledDrawing::Start + 1h), std::nullopt);
    EXPECT_TRUE(d.renderer.paused());
    EXPECT_EQ(d.dots(), 9);
    // Going on runs to the end.
    d.renderer.resume(ControlledDrawing::Start + 2h);
    EXPECT_EQ(d.renderer.advance(ControlledDrawing::Start + 3h), std::nullopt);
    EXPECT_TRUE(d.renderer.finished());
    EXPECT_EQ(d.dots(), 11);
}

TEST(Advance, ReplayWipesTheBoardAndDrawsFromTheFirstStrokeAgain)
{
    for (const bool finishedFirst : {false, true}) {
        SCOPED_TRACE(finishedFirst ? "after the end" : "in the middle, stopped");
        ControlledDrawing d;
        d.renderer.advance(ControlledDrawing::Start + (finishedFirst ? 1h : 4ms));
        if (!finishedFirst)
            d.renderer.pause(ControlledDrawing::Start + 4ms);
        const Calls first = d.calls;
        d.calls.clear();
        const Clock::Duration again = ControlledDrawing::Start + 2h;
        d.renderer.replay(again);
        EXPECT_FALSE(d.renderer.paused());
        EXPECT_FALSE(d.renderer.finished());
        EXPECT_EQ(Calls(d.calls.begin(), d.calls.begin() + 4), GuideLines);
        d.calls.clear();
        EXPECT_EQ(d.renderer.advance(again + 4ms), again + 5ms);
        EXPECT_EQ(Calls(d.calls.begin(), d.calls.end()), Calls(first.begin(), first.begin() + long(d.calls.size())));
        EXPECT_EQ(d.dots(), 5);
    }
}

TEST(StrokeNumbers, ShowEachStrokesNumberAtItsFirstDotAndGoWhenTurnedOff)
{
    ControlledDrawing d;
    d.renderer.showNumbers(true);
    EXPECT_EQ(d.numbers, Calls{}) << "no stroke begun yet";
    d.renderer.advance(ControlledDrawing::Start);
    EXPECT_EQ(d.numbers, Calls{"number 1 in 12"});
    d.renderer.advance(ControlledDrawing::Start + 5ms);
    EXPECT_EQ(d.numbers, (Calls{"number 1 in 12", "number 2 in 12"}));
    d.renderer.showNumbers(false);
    d.renderer.advance(ControlledDrawing::Start + 1h);
    EXPECT_EQ(d.numbers, (Calls{"number 1 in 12", "number 2 in 12", "numbers off"}));
    // Turned on again once drawn: every stroke's number at once.
    d.numbers.clear();
    d.renderer.showNumbers(true);
    EXPECT_EQ(d.numbers, (Calls{"number 1 in 12", "number 2 in 12", "number 3 in 12"}));
    // A replay takes them away with the picture and brings them back stroke by stroke.
    d.numbers.clear();
    d.renderer.replay(ControlledDrawing::Start + 2h);
    d.renderer.advance(ControlledDrawing::Start + 2h);
    EXPECT_EQ(d.numbers, (Calls{"numbers off", "number 1 in 12"}));
}

TEST(StrokeNumbers, AreDrawnBesideTheFirstDotAndNeverOverAnotherStrokesFirstDot)
{
    // Three strokes starting close together in a corner.
    std::vector<StrokeRecord> records = {stroke(40, 40, 400, 40), stroke(40, 120, 400, 120), stroke(120, 40, 120, 600),
                                         EndSlot()};
    for (std::size_t i = 0; i < 3; ++i)
        records[i].Number = std::int16_t(i + 1);
    const StrokeTables tables = TablesOf(records);
    const std::vector<StrokeNumberLabel> labels = PlaceStrokeNumbers(tables);
    ASSERT_EQ(labels.size(), 3u);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const StrokeNumberLabel& label = labels[i];
        SCOPED_TRACE(label.number);
        EXPECT_EQ(label.number, int(i + 1));
        EXPECT_GT(label.width, 0);
        EXPECT_GE(label.left, 0);
        EXPECT_GE(label.top, 0);
        EXPECT_LE(label.left + label.width, 1905);
        for (const StrokeNumberLabel& other : labels) {
            const double dx = std::max({label.left - other.startX, 0.0, other.startX - label.left - label.width});
            const double dy = std::max({label.top - other.startY, 0.0, other.startY - label.top - label.height});
            EXPECT_GE(std::hypot(dx, dy), DotRadius) << "over the first dot of stroke " << other.number;
            if (&other != &label) {
                EXPECT_FALSE(label.left < other.left + other.width && other.left < label.left + label.width &&
                             label.top < other.top + other.height && other.top < label.top + label.height)
                    << "over the number " << other.number;
            }
        }
        // Beside its own stroke's start, not far away.
        EXPECT_LT(std::hypot(label.left + label.width / 2 - label.startX, label.top + label.height / 2 - label.startY),
                  450);
    }
}

} // namespace
} // namespace suminosuke
