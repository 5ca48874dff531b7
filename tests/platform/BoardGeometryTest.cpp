// SPDX-License-Identifier: MIT
// Where the board's calls land in device pixels, for both boards.
#include "BoardGeometry.h"

#include <gtest/gtest.h>

namespace suminosuke {
namespace {

constexpr double Pi = BoardGeometry::Pi;

// The border rounds down and the area keeps the board's whole device pixels
// less the border, at whole and fractional ratios alike.
TEST(BoardGeometryTest, BorderAndAreaRoundToWholeDevicePixels)
{
    const struct {
        double ratio;
        int border;
        int area;
    } cases[] = {{1, 1, 127}, {1.5, 1, 191}, {1.99, 1, 254}, {2.516, 2, 320}, {3, 3, 381}, {0.5, 1, 62}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        const BoardGeometry geometry(c.ratio);
        EXPECT_EQ(geometry.borderWidth(), c.border);
        EXPECT_EQ(geometry.areaLength(129), c.area);
    }
}

// A guide line across the board covers whole device rows nearest its place:
// at 1.5 two rows, at 1 one row, never a third partly covered one.
TEST(BoardGeometryTest, GuideLinesCoverWholeRows)
{
    const BoardGeometry one(1);
    const auto across = one.lineBand(one.deviceX(0), one.deviceX(960), one.deviceX(1905), one.deviceX(960));
    EXPECT_EQ(across.top, 64);
    EXPECT_EQ(across.height, 1);
    EXPECT_EQ(across.left, 0);
    EXPECT_EQ(across.width, 128);

    const BoardGeometry half(1.5);
    const auto down = half.lineBand(half.deviceX(960), half.deviceX(0), half.deviceX(960), half.deviceX(1905));
    EXPECT_EQ(down.width, 2);
    EXPECT_EQ(down.left, 96);
}

// Arcs: ends as directions from the centre become the ellipse's parameter
// angles, and the span runs counter-clockwise, the whole ellipse for equal ends.
TEST(BoardGeometryTest, ArcsOfAnEllipseKeepTheirDirections)
{
    const BoardGeometry geometry(2);
    const auto quarter = geometry.arc(150, 0, Pi / 2, 0.5);
    EXPECT_DOUBLE_EQ(quarter.rx, 20);
    EXPECT_DOUBLE_EQ(quarter.ry, 10);
    EXPECT_NEAR(quarter.start, 0, 1e-12);
    EXPECT_NEAR(quarter.span, Pi / 2, 1e-12);
    // 45° seen from the centre of an ellipse twice as wide as high is at
    // the parameter angle atan(2).
    EXPECT_NEAR(geometry.arc(150, Pi / 4, Pi / 4, 0.5).start, std::atan(2.0), 1e-12);
    EXPECT_NEAR(geometry.arc(150, 1, 1, 2).span, 2 * Pi, 1e-12);
    const auto pie = geometry.arc(150, -Pi, -Pi / 2, 1);
    EXPECT_TRUE(pie.fromCentre && pie.toCentre);
    // Counter-clockwise from the left to the top: three quarters round.
    EXPECT_NEAR(pie.span, 1.5 * Pi, 1e-12);
}

} // namespace
} // namespace suminosuke
