// SPDX-License-Identifier: MIT
#include "CentreLine.h"
#include "StrokeCorrections.h"
#include "StrokeFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace suminosuke {
namespace {

// Checks the path from KanjiVG path data to the text of a stroke file, stage by stage. The helpers
// sample a curve from control points written out by hand and measure how far the line from
// CentreLinePoints strays from it, so the expected curve owes nothing to the parser. Later tests
// compare whole file texts from StrokeFileText, then cut strokes with EndAtLastCrossing and
// CorrectStrokes and parse the result again. Faulty input must end in std::invalid_argument, and
// where the user has to find the stroke, the message must begin with its number.
Point bezier(const Cubic& c, double t)
{
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
    return {a * c.p0.x + b * c.p1.x + d * c.p2.x + e * c.p3.x, a * c.p0.y + b * c.p1.y + d * c.p2.y + e * c.p3.y};
}

// One KanjiVG unit is 16 twips, and the centre 54.5 lands on 860: an x of 14.5 is 40 units to the
// left, so it becomes 860 - 640 = 220.
Point kanjiVgToTwips(Point p) { return {860 + (p.x - 54.5) * 16, 860 + (p.y - 54.5) * 16}; }

// Takes the smallest distance to any segment, not just to the corner points. A line of fewer than
// two points has no segment and gives infinity, which fails every limit set on it.
double DistanceToPolyline(Point p, const std::vector<Point>& line)
{
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t k = 1; k < line.size(); ++k) {
        const Point a = line[k - 1], b = line[k];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double lengthSquared = dx * dx + dy * dy;
        // Position of the foot of the perpendicular along the segment, held to 0..1 so that a
        // point beyond an end is measured to that end. A segment of no length gets 0, since the
        // division would be 0 by 0.
        const double t =
            lengthSquared > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
    }
    return best;
}

// The largest distance between the two lines, each way: every curve sample
// to the polyline, and every point along the polyline (half a twip apart) to
// the densely sampled curve.
double separation(const std::vector<Point>& curve, const std::vector<Point>& polyline)
{
    double worst = 0;
    for (const Point& p : curve)
        worst = std::max(worst, DistanceToPolyline(p, polyline));
    for (std::size_t k = 1; k < polyline.size(); ++k) {
        const Point a = polyline[k - 1], b = polyline[k];
        // Two steps per twip, rounded down: a segment of 10.4 twips gets 20 steps of 0.52. The
        // minimum of 1 keeps the division by steps valid for very short segments.
        const int steps = std::max(1, int(std::hypot(b.x - a.x, b.y - a.y) * 2));
        for (int i = 0; i <= steps; ++i) {
            const double t = double(i) / steps;
            worst = std::max(worst, DistanceToPolyline({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}, curve));
        }
    }
    return worst;
}

struct KnownCurve {
    const char* name;
    const char* pathData;
    std::vector<Cubic> pieces; // KanjiVG units
};

// Curves whose points are known independently of the parser. The quarter
// circle has radius 40 units (640 twips), the usual four-point approximation.
const std::vector<KnownCurve>& KnownCurves()
{
    // Each curve is given twice, as path text and as absolute control points worked out by hand.
    // In the hooked stroke, s mirrors the control point (70,25) about the joint (80,20), which
    // gives (90,15) as the first control point of the second piece.
    static const std::vector<KnownCurve> curves = {
        {"straight cubic", "M10,20C30,40,50,60,70,80", {{{10, 20}, {30, 40}, {50, 60}, {70, 80}}}},
        {"quarter circle", "M14.5,54.5c0-22.09,17.91-40,40-40",
         {{{14.5, 54.5}, {14.5, 32.41}, {32.41, 14.5}, {54.5, 14.5}}}},
        {"S curve", "M20,30C60,30,50,80,90,80", {{{20, 30}, {60, 30}, {50, 80}, {90, 80}}}},
        {"hooked stroke, two pieces",
         "M30,20c10,5 40,5 50,0s-5,60-40,70",
         {{{30, 20}, {40, 25}, {70, 25}, {80, 20}}, {{80, 20}, {90, 15}, {75, 80}, {40, 90}}}},
    };
    return curves;
}

TEST(CentreLine, StaysWithinThreeTwipsOfTheCurve)
{
    for (const KnownCurve& known : KnownCurves()) {
        SCOPED_TRACE(known.name);
        // 4001 samples per piece. Where two pieces join, the shared point is stored twice, and
        // DistanceToPolyline copes with the segment of no length between them.
        std::vector<Point> curve;
        for (const Cubic& piece : known.pieces)
            for (int i = 0; i <= 4000; ++i)
                curve.push_back(kanjiVgToTwips(bezier(piece, i / 4000.0)));

        const std::vector<FilePoint> points = CentreLinePoints(known.pathData);
        // Fatal, because front() and back() below need points to look at and a single point makes
        // no line.
        ASSERT_GE(points.size(), 2u);
        // The same line twice: inFile keeps the thirds of a twip that the file holds, asLoaded has
        // what is left after the reader's rounding.
        std::vector<Point> inFile, asLoaded;
        for (const FilePoint& p : points) {
            inFile.push_back({p.x / 3.0, p.y / 3.0});
            // The stroke file reader rounds to whole twips.
            asLoaded.push_back({std::floor(p.x / 3.0 + 0.5), std::floor(p.y / 3.0 + 0.5)});
        }
        EXPECT_LE(separation(curve, inFile), 3.0);
        // Rounding to whole twips can shift a point by half a twip on each axis, about 0.71 in
        // all, so the loaded line is held to the limit on its own account.
        EXPECT_LE(separation(curve, asLoaded), 3.0);

        // Drawn in the direction of writing: from the path's first point to its last.
        EXPECT_NEAR(inFile.front().x, curve.front().x, 0.2);
        // separation() would accept a line drawn backwards, so the ends are compared one by one.
        // Rounding to the nearest third is off by at most 1/6, about 0.17, which fits within 0.2,
        // while a whole third would not.
        EXPECT_NEAR(inFile.front().y, curve.front().y, 0.2);
        EXPECT_NEAR(inFile.back().x, curve.back().x, 0.2);
        EXPECT_NEAR(inFile.back().y, curve.back().y, 0.2);
    }
}

// The control points of the straight cubic lie on its chord, so two points describe it fully. Its
// end (70,80) is 1108, 1268 twips, which is 3324, 3804 in thirds.
TEST(CentreLine, StraightCubicIsOneSegmentAndCurvesAreSplit)
{
    // 60 units of KanjiVG are 960 twips, 2880 thirds; (10, 20) lies at 148, 308 twips.
    EXPECT_EQ(CentreLinePoints("M10,20C30,40,50,60,70,80"),
              (std::vector<FilePoint>{{444, 924}, {3324, 3804}}));
    // More than four points means at least four segments for the quarter circle.
    EXPECT_GT(CentreLinePoints("M14.5,54.5c0-22.09,17.91-40,40-40").size(), 4u);
}

// Both spellings go through CentreLinePoints and must agree exactly, without tolerance. This shows
// only that they are read alike; that the points are right is checked by the tests above.
TEST(CentreLine, PathSyntaxVariantsGiveTheSameLine)
{
    struct Case {
        const char* name;
        const char* written;
        const char* plain;
    };
    // The plain form is the written one resolved by hand. For S, the current point is (40,10) and
    // the control point before it (30,0), so the mirrored one is (50,20). Relative groups count
    // from the end of the group before: the second group in "several groups" starts at (20,40), so
    // 5,0 becomes 25,40.
    const Case cases[] = {
        {"relative c", "M10,10c5,0,10,5,10,30", "M10,10C15,10,20,15,20,40"},
        {"several groups after one letter", "M10,10c5,0,10,5,10,30 5,0,10,5,10,30",
         "M10,10C15,10,20,15,20,40C25,40,30,45,30,70"},
        {"minus sign as separator", "M50,50c-5-25-30-25-30,0", "M50,50C45,25,20,25,20,50"},
        {"blanks as separators", "M 10 10 C 20 0 30 0 40 10", "M10,10C20,0,30,0,40,10"},
        {"point starts the next number", "M10.5.5C20,30,40,50,60,70", "M10.5,0.5C20,30,40,50,60,70"},
        {"S mirrors the previous control point", "M10,10C20,0,30,0,40,10S60,20,70,10",
         "M10,10C20,0,30,0,40,10C50,20,60,20,70,10"},
        {"s is relative", "M10,10c10,-10,20,-10,30,0s20,10,30,0", "M10,10C20,0,30,0,40,10C50,20,60,20,70,10"},
        {"S right after M starts at the current point", "M10,10S30,60,40,10", "M10,10C10,10,30,60,40,10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CentreLinePoints(c.written), CentreLinePoints(c.plain));
    }
}

// Besides text that does not parse, this covers text that parses but leaves no line to draw, such
// as a lone start point or a group of zeros.
TEST(CentreLine, RejectsFaultyPathData)
{
    const char* faulty[] = {
        "",                                  // no line at all
        "M10,10",                            // a point, no curve
        "C1,2,3,4,5,6",                      // no start point
        "M10,10L20,20",                      // a command KanjiVG does not use
        "M10,10 20,20c1,2,3,4,5,6",          // two points after M
        "M10,10c1,2,3,4,5",                  // group cut short
        "M10,10c1,2,3,4,5,x",                // not a number
        "M10,10c1e999,0,0,0,0,0",            // not a finite number
        "M10,10c0,0,0,0,0,0",                // shrinks to a point
    };
    for (const char* pathData : faulty) {
        SCOPED_TRACE(pathData);
        EXPECT_THROW(CentreLinePoints(pathData), std::invalid_argument);
    }
}

TEST(StrokeFileText, WritesRecordsEndRecordAndCaptions)
{
    KanjiDrawing drawing;
    // Both strokes are straight and give one record each, so the header is 2. The x of 60.5 is 6
    // units right of the centre: 860 + 96 = 956 twips, written as 2868 thirds.
    drawing.strokes = {"M54.5,54.5C56.5,54.5,58.5,54.5,60.5,54.5", "M54.5,54.5c0,2,0,4,0,6"};
    // Captions are written in whole twips, not thirds: 50.75 becomes 860 - 60 = 800, and 60.13
    // becomes 950.08, rounded to 950.
    drawing.numbers = {{{50.75, 60.13}, "1"}, {{48, 50}, "2"}};
    EXPECT_EQ(StrokeFileText(drawing), "2\n"
                                       "1,2580,2580,2868,2580,1,0,0,7,0,0\n"
                                       "2,2580,2580,2580,2868,1,0,0,7,0,0\n"
                                       "0,99999\n"
                                       "800,950,8,\"1\"\n"
                                       "756,788,8,\"2\"\n"
                                       "99999\n");
}

TEST(StrokeFileText, FullTablesHaveNoEndMarks)
{
    // With 1000 records the reader takes the field after the last record as
    // the first caption field, so an end record there would become a caption.
    KanjiDrawing drawing;
    // Each straight stroke gives one record, so 1000 of them fill the record table exactly, and
    // the 1000 numbers far exceed the 20 captions that are written.
    for (int i = 0; i < 1000; ++i) {
        drawing.strokes.push_back("M10,10C20,10,30,10,40,10");
        drawing.numbers.push_back({{5, 5}, std::to_string(i + 1)});
    }
    const std::string text = StrokeFileText(drawing);
    EXPECT_EQ(text.substr(0, 5), "1000\n");
    EXPECT_EQ(text.find("99999"), std::string::npos);
    // One header line, 1000 records and 20 captions; an end mark of either kind would add a line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 1000 + 20);
    EXPECT_NE(text.find(",8,\"20\"\n"), std::string::npos);
    EXPECT_EQ(text.find(",8,\"21\"\n"), std::string::npos);

    // One stroke more than 1000 must raise an exception and not be dropped silently.
    drawing.strokes.push_back("M10,10C20,10,30,10,40,10");
    EXPECT_THROW(StrokeFileText(drawing), std::invalid_argument);
}

TEST(StrokeFileText, NamesTheFaultyStroke)
{
    KanjiDrawing drawing;
    // The first stroke is sound and the second is not, so the message has to carry the number 2,
    // counted from 1.
    drawing.strokes = {"M10,10C20,10,30,10,40,10", "M10,10L20,20"};
    drawing.numbers = {{{5, 5}, "1"}, {{5, 5}, "2"}};
    try {
        StrokeFileText(drawing);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& fault) {
        // rfind with position 0 looks only at the start of the text, so what follows the prefix is
        // free to change.
        EXPECT_EQ(std::string(fault.what()).rfind("2画目が正しくありません：", 0), 0u) << fault.what();
    }
}

// A rising stroke that runs on past a vertical, as KanjiVG draws the fifth
// stroke of 耳 in 聞, and the vertical.
constexpr const char* RisingPastVertical = "M30,85c1,1 2,1 3,1c5,-1.5 28,-8 35,-9.5";
// After its short first piece this line runs straight down at x = 63 from y = 53 to 98. The rising
// stroke ends at x = 68, so the crossing has a known x of 63.
constexpr const char* Vertical = "M62,50c0.5,0.5 1,1.5 1,3c0,1 0,30 0,45";

TEST(EndAtLastCrossing, EndsOnTheCentreLineItCrosses)
{
    const std::vector<Cubic> line = ParseCentreLine(RisingPastVertical);
    const std::vector<Cubic> cut = EndAtLastCrossing(line, ParseCentreLine(Vertical));
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_NEAR(cut.back().p3.x, 63, 1e-6);
    EXPECT_EQ(cut.front().p3.x, line.front().p3.x) << "the piece before the crossing is kept";
    EXPECT_EQ(cut.front().p3.y, line.front().p3.y);
    // What is left of the crossing piece is the same curve, stopped short.
    std::vector<Point> original{line.back().p0};
    // Flattened with 0.0001, a tenth of the 0.001 allowed below, so that the flattening itself
    // does not decide the result.
    FlattenCubic(line.back(), 0.0001, original);
    // The cut piece is compared by distance and not point by point, because the same t lies at a
    // different place on the shorter curve.
    for (double t : {0.25, 0.5, 0.75, 1.0})
        EXPECT_LT(DistanceToPolyline(bezier(cut.back(), t), original), 0.001) << t;
    // The uncut piece ends at x = 68, so the cut one must end before 64; a piece returned
    // unshortened would fail here.
    EXPECT_LT(cut.back().p3.x, line.back().p3.x - 4);
}

// The level line ends at x = 40, well short of the vertical at 62, so there is no crossing. The
// caller must get an exception and not the stroke unchanged.
TEST(EndAtLastCrossing, RefusesLinesThatDoNotCross)
{
    EXPECT_THROW(EndAtLastCrossing(ParseCentreLine("M10,10C20,10,30,10,40,10"), ParseCentreLine(Vertical)),
                 std::invalid_argument);
}

TEST(PathData, IsReadBackExactly)
{
    // Chosen to strain the number format: a third has no finite decimal form, 2e-7 and 1e5 are
    // very small and large, and -3 needs its sign. The pieces share the point (80, 1e5), as pieces
    // of one path must.
    const std::vector<Cubic> pieces = {{{1.0 / 3, 54.5}, {2e-7, 60}, {70.125, -3}, {80, 1e5}},
                                       {{80, 1e5}, {81, 2}, {82.75, 3}, {0.1, 0.2}}};
    const std::vector<Cubic> read = ParseCentreLine(PathData(pieces));
    ASSERT_EQ(read.size(), pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (const auto& [a, b] : {std::pair{read[i].p0, pieces[i].p0}, std::pair{read[i].p1, pieces[i].p1},
                                   std::pair{read[i].p2, pieces[i].p2}, std::pair{read[i].p3, pieces[i].p3}}) {
            // Exact equality is meant: PathData has to write enough digits for each double to come
            // back unchanged.
            EXPECT_EQ(a.x, b.x) << PathData(pieces);
            EXPECT_EQ(a.y, b.y) << PathData(pieces);
        }
}

TEST(StrokeCorrections, EndTheStrokeOnTheOneItMeets)
{
    KanjiDrawing drawing;
    // Strokes are numbered from 1, so stroke 13 is index 12 and stroke 14 is index 13. The other
    // strokes only fill the places before them.
    drawing.strokes.assign(14, "M10,10C20,10,30,10,40,10");
    drawing.strokes[12] = RisingPastVertical;
    drawing.strokes[13] = Vertical;
    CorrectStrokes("聞", drawing);
    EXPECT_NEAR(ParseCentreLine(drawing.strokes[12]).back().p3.x, 63, 1e-6);

    KanjiDrawing other = drawing;
    // The copy was taken after the correction, so the uncut stroke has to be put back before the
    // second call.
    other.strokes[12] = RisingPastVertical;
    CorrectStrokes("間", other);
    EXPECT_EQ(other.strokes[12], RisingPastVertical) << "a kanji without corrections is left as it is";
}

// A correction that no longer fits KanjiVG's drawing stops the conversion and
// names the strokes, rather than writing a stroke file that is not corrected.
TEST(StrokeCorrections, NameTheStrokesWhenTheyNoLongerFit)
{
    // With 13 strokes, stroke 14 does not exist. In the second case it does, but stroke 13 is a
    // level line that never reaches it.
    const struct {
        const char* name;
        std::vector<std::string> strokes;
    } cases[] = {
        {"too few strokes", std::vector<std::string>(13, RisingPastVertical)},
        {"no crossing", [] {
             std::vector<std::string> strokes(14, "M10,10C20,10,30,10,40,10");
             strokes[13] = Vertical;
             return strokes;
         }()},
    };
    for (const auto& c : cases) {
        KanjiDrawing drawing;
        drawing.strokes = c.strokes;
        try {
            CorrectStrokes("聞", drawing);
            // ADD_FAILURE lets the loop go on to the next case, where FAIL would leave the test.
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const std::invalid_argument& fault) {
            EXPECT_EQ(std::string(fault.what()).rfind("13画目を14画目で終わらせられません：", 0), 0u) << fault.what();
        }
    }
}

} // namespace
} // namespace suminosuke
