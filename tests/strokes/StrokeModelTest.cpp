// SPDX-License-Identifier: MIT
#include "StrokeFile.h"
#include "StrokeModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace suminosuke {
namespace {

// Stroke 1 of two segments, a red line, stroke 2 of one segment, then
// stroke 3 whose segments do not meet; coordinates in file units.
constexpr const char* File = "0\n"
                             "1,300,300,600,300,1,0,0,7,0,0\n"
                             "1,600,300,600,900,1,0,0,7,0,0\n"
                             "0,0,0,900,900,1,0,0,6,0,0\n"
                             "2,30,60,90,60,1,0,0,7,0,0\n"
                             "3,0,0,3,0,1,0,0,7,0,0\n"
                             "3,6,0,9,0,1,0,0,7,0,0\n"
                             "0,99999\n99999\n";

// Records sharing a number become one stroke, and a joint where segments touch appears once:
// stroke 1 gives 100,100, then 200,100, then 200,300. Stroke 3 has a gap between 1,0 and 2,0, so
// both ends are kept and it has four points. The red record yields no stroke but takes up slot 3,
// so number 2 sits in slot 4.
TEST(StrokeModel, GroupsTheRecordsOfEachStrokeNumberInWritingOrder)
{
    auto tables = std::make_unique<StrokeTables>();
    ReadStrokeText(File, "model.mem", *tables);
    EXPECT_EQ(tables->stroke(1).Number, 1);
    EXPECT_EQ(tables->stroke(4).Number, 2);
    EXPECT_EQ(tables->stroke(6).Number, 3);

    const StrokeModel model = StrokeModelOf(*tables);
    ASSERT_EQ(model.strokes.size(), 3u);
    const auto points = [&](std::size_t s) {
        std::vector<std::pair<double, double>> v;
        for (const TwipPoint& p : model.strokes[s].line)
            v.push_back({p.x, p.y});
        return v;
    };
    using P = std::vector<std::pair<double, double>>;
    EXPECT_EQ(model.strokes[0].number, 1);
    EXPECT_EQ(points(0), (P{{100, 100}, {200, 100}, {200, 300}}));
    EXPECT_EQ(points(1), (P{{10, 20}, {30, 20}}));
    EXPECT_EQ(points(2), (P{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
}

// Grouping must stop at the end mark in X1 and not go by Number. Slot 2 still carries 1 and the
// slots behind it still hold the longer file, so reading on would give more than one stroke.
TEST(StrokeModel, TheEndSlotKeepsTheNumberOfAnEarlierLongerFile)
{
    auto tables = std::make_unique<StrokeTables>();
    ReadStrokeText(File, "long.mem", *tables);
    ReadStrokeText("0\n5,3,3,30,3,1,0,0,7,0,0\n0,99999\n99999\n", "short.mem", *tables);
    EXPECT_EQ(tables->stroke(1).Number, 5);
    EXPECT_EQ(tables->stroke(2).Number, 1); // the end slot: only X1 is the new file's
    const StrokeModel model = StrokeModelOf(*tables);
    ASSERT_EQ(model.strokes.size(), 1u);
    EXPECT_EQ(model.strokes[0].number, 5);
}

} // namespace
} // namespace suminosuke
