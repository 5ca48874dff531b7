// SPDX-License-Identifier: MIT
#include "AnimateStrokes.h"
#include "FileError.h"
#include "StrokeFile.h"
#include "StrokeRenderer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace suminosuke {
namespace {

using namespace std::chrono_literals;
using Calls = std::vector<std::string>;

// Fields without an argument keep their defaults. Shape 1 with colour 7 makes a stroke that grows
// in dots. Colour 6 turns the same points into one red line, and shape 2 with colour 7 makes a
// connector, which takes no notice of x1 and y1.
StrokeRecord stroke(float x1, float y1, float x2, float y2, float shape = 1, float colour = 7)
{
    StrokeRecord record;
    record.X1 = x1;
    record.Y1 = y1;
    record.X2 = x2;
    record.Y2 = y2;
    record.Shape = shape;
    record.Colour = colour;
    // Drawing a stroke or connector sets its record's radius to 100, so starting from 33 lets a
    // test tell whether that rule has touched the record.
    record.Radius = 33;
    record.Aspect = 1;
    return record;
}

// A circle mark has shape 4 and keeps angles where a stroke keeps its end point: X2 is the start
// angle 0.5 and Y2 the end angle -1.5. A mark at 10, 20 with filled 0 is therefore logged as "arc
// 110 120 33 12 0.5 -1.5 0.5".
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

// Puts record i of the vector at index i of the array, which is slot i + 1 for tables.stroke(),
// since that counts from 1. Slots after the last record keep their default values and get no end
// mark, so a test that needs one passes EndSlot() itself.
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

    // The order of these members matters. The surface and the clock hold references to the log,
    // and the renderer is built on the tables and the surface, so each must be constructed before
    // its users and destroyed after them.
    Calls calls;
    StrokeTables tables;
    test::RecordingSurface surface{calls};
    test::FakeClock clock{calls};
    StrokeRenderer renderer;
};

const Calls GuideLines = {"back 15", "line 0 960 1932 960 8", "line 960 0 960 1882 8", "line 0 1882 1932 1882 8"};

TEST(DrawStroke, GrowsDotsFromOneStepBeyondTheStartToTheEnd)
{
    // The length is 5 (a 3-4-5 triangle), which gives five dots 0.6 and 0.8 apart. Dots lie 100.5
    // beyond the record's coordinates on both axes, so the first is at 100 + 0.6 + 100.5 = 201.1
    // and the last at 103 + 100.5 = 203.5.
    Drawing drawing({stroke(100, 200, 103, 204)});
    drawing.drawRecords();
    EXPECT_EQ(drawing.calls, (Calls{"fill 0", "solid",                                  //
                                    "circle 201.1 301.3 50", "wait", "circle 201.7 302.1 50", "wait", //
                                    "circle 202.3 302.9 50", "wait", "circle 202.9 303.7 50", "wait", //
                                    "circle 203.5 304.5 50", "wait"}));
}

TEST(DrawStroke, DrawsOneDotPerWholeTwipOfLength)
{
    // The length is rounded down to get the number of dots, but the steps still divide the full
    // length. A length of 1.9 gives one dot at 1.9 + 100.5 = 102.4, the true end, and 0.5 by 0.5
    // (about 0.71) gives none.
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
        // Each dot is followed by a wait, so the last circle is the entry before the last. A
        // stroke without dots must not even set the fill colour.
        if (c.lastDot)
            EXPECT_EQ(drawing.calls.at(drawing.calls.size() - 2), c.lastDot);
        else
            EXPECT_EQ(drawing.calls, Calls{});
    }
}

TEST(PrepareBoard, WipesTheBoardWhiteAndDrawsTheGuideLines)
{
    // With the end mark in the first slot there is nothing to draw after the board, so the log
    // holds the guide lines and no wait.
    Drawing drawing({EndSlot()});
    drawing.renderer.PrepareBoard(drawing.clock.now());
    drawing.drawRecords();
    EXPECT_EQ(drawing.calls, GuideLines);
}

TEST(DrawRecords, AppliesEveryRuleThatARecordMeets)
{
    const Calls twoDots = {"fill 0", "solid", "circle 101.5 100.5 50", "wait", "circle 102.5 100.5 50", "wait"};
    // Colour 7 with a shape below 2 grows dots, and shape 2 is a connector. Colour 6 with either
    // shape draws one line in colour 12. Shape 4 draws an arc with the record's radius when filled
    // is 0, and a disc of radius 70 when it is 1, whatever the record's radius. Lines, arcs and
    // discs are offset by 100, without the extra half of the dots.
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
        // The renderer works on the caller's tables, not on a copy, so the new radius shows up
        // here. The connector before the end slot gets 100 too, although it draws nothing.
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
    // No slot holds an end mark here, so the drawing has to stop at the size of the table.
    Drawing drawing(std::vector<StrokeRecord>(MaxStrokeRecords, stroke(0, 0, 1, 1, 1, 6)));
    drawing.drawRecords();
    EXPECT_EQ(drawing.calls, Calls(MaxStrokeRecords, "line 100 100 101 101 12"));
}

TEST(DrawConnector, GrowsFromTheNextSlotsEndPointToThisOne)
{
    const StrokeRecord unusedPoint = stroke(50, 50, 0, 0, 1, 5); // meets no rule
    // The connector's own start 9, 9 must not matter. It grows from 0, 0, the end point of the
    // next slot, to its own end 3, 0, so three dots appear at 101.5, 102.5 and 103.5.
    const StrokeRecord connector = stroke(9, 9, 3, 0, 2);
    // An end slot may still hold an end point from earlier use. A connector before it must draw
    // nothing rather than grow from 40, 40.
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
    // Colour 5 meets no rule, so the other slots stay silent. The connector in the last slot has
    // no next slot to start from, yet its radius still becomes 100.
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
    // The first case gives 5 + 7 + 0 + 0 = 12 dots. In the second, the connectors run from 40, 30
    // to 10, 0 (42 dots) and from 50, 50 to 3, 3 (66 dots), and the last one stands before the end
    // slot and adds none. In the full table each stroke of length 2.5 adds two.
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
        // The end slot is not part of the loaded count, and a full table has no room for one.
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
    // Levels 2 to 32 give 200 microseconds per level, so level 5 pauses for 1 ms. Level 1 and
    // everything below it give no pause, and levels above 32 stay at the 6400 microseconds of
    // level 32.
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
            // Due times count from the start of the drawing, not from the end of the previous
            // wait. At level 5 with waits 300 microseconds late, the third dot is still due at 3
            // ms, so lateness does not add up.
            for (std::size_t i = 0; i < drawing.clock.dues.size(); ++i)
                EXPECT_EQ(drawing.clock.dues[i] - start, long(i + 1) * PauseDuration(level)) << "dot " << i + 1;
        }
    }
}

class AnimateStrokesTest : public test::InTemporaryDirectory {
protected:
    // A failed load throws out of AnimateStrokes before any record is drawn. The tables, the level
    // and the log belong to the fixture so that a test can still inspect them afterwards.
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
    // Coordinates in the file are three times those in the tables: 300, 600 becomes 100, 200, and
    // the red line's end 30 becomes 10. The 99999 after a record number ends the strokes, and the
    // last 99999 ends the captions.
    writeFile("活.mem", "1\n1,300,600,309,612,1,0,150,7,0,0\n2,0,0,30,0,1,0,0,6,0,0\n0,99999\n99999\n");
    animate(5);
    Calls expected = GuideLines;
    expected.insert(expected.end(), {"fill 0", "solid", "circle 201.1 301.3 50", "wait", "circle 201.7 302.1 50",
                                     "wait", "circle 202.3 302.9 50", "wait", "circle 202.9 303.7 50", "wait",
                                     "circle 203.5 304.5 50", "wait", "line 100 100 110 100 12"});
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(tables.stroke(1).Radius, 100);
    ASSERT_EQ(clock.dues.size(), 5u);
    // Five dots have four intervals of 1 ms between them at level 5.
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
    // The stroke file is valid, so a first slot still at 0 shows that it was not read before the
    // speed failed.
    EXPECT_EQ(tables.stroke(1).X1, 0);
    EXPECT_EQ(calls, Calls{});
}

} // namespace
} // namespace suminosuke
