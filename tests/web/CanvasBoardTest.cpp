// SPDX-License-Identifier: MIT
#include "CanvasBoard.h"
#include "PaletteIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace suminosuke;
using web::CanvasBoard;

namespace {

std::vector<double> shapes(const CanvasBoard& board) { return board.pending(); }

} // namespace

// The board's canvas has the desktop board's device size: whole device
// pixels, the border rounded down, at least one.
TEST(CanvasBoard, AreaAndBorderAreWholeDevicePixels)
{
    struct Case {
        double ratio;
        int side, border;
    };
    for (const Case& c : {Case{1, 127, 1}, Case{1.5, 191, 1}, Case{1.668, 213, 1}, Case{2, 254, 2}, Case{3, 381, 3}}) {
        CanvasBoard board;
        board.setRatio(c.ratio);
        EXPECT_EQ(board.areaSide(), c.side) << c.ratio;
        EXPECT_EQ(board.borderWidth(), c.border) << c.ratio;
    }
}

// Lines across and down the board are bands of whole device rows, as wide as
// the ratio rounds to, at every ratio; a slanted line keeps its exact ends.
TEST(CanvasBoard, GuideLinesAreWholeDeviceRows)
{
    CanvasBoard board;
    board.setRatio(1.668);
    board.drawLine(0, 960, 1932, 960, DarkGrey);
    // Centre (960 / 15 + 0.5) x 1.668 = 107.6: two rows, 107 and 108.
    EXPECT_EQ(shapes(board), (std::vector<double>{CanvasBoard::Rect, 0, 107, 217, 2, DarkGrey}));
    board.clearPending();
    board.drawLine(0, 0, 150, 150, LightRed);
    EXPECT_EQ(shapes(board).front(), CanvasBoard::Line);
    EXPECT_DOUBLE_EQ(shapes(board)[3], 10.5 * 1.668);
}

// A black dot is filled out to half the outline's pen beyond its radius,
// where the desktop's outline ends; a wipe drops what came before it.
TEST(CanvasBoard, DotsAndWipes)
{
    CanvasBoard board;
    board.setRatio(2);
    board.setFillColour(Black);
    board.setFillSolid();
    board.drawCircle(150, 300, 45);
    EXPECT_EQ(shapes(board), (std::vector<double>{CanvasBoard::Disc, 21, 41, 7, Black}));
    board.setBackColour(White);
    EXPECT_EQ(shapes(board), (std::vector<double>{CanvasBoard::Clear, White}));
    board.drawCircle(150, 300, 0);
    board.drawLine(0, 0, 1.0 / 0.0, 0, Black);
    EXPECT_EQ(shapes(board).size(), 2u) << "no dot without a radius, no line to infinity";
}

// A light-red disc outlined in black, and an arc that closes into a pie.
TEST(CanvasBoard, DiscsOfOtherColoursAndPies)
{
    CanvasBoard board;
    board.setFillColour(LightRed);
    board.setFillSolid();
    board.drawCircle(0, 0, 15);
    EXPECT_EQ(shapes(board), (std::vector<double>{CanvasBoard::Disc, 0.5, 0.5, 1, LightRed, CanvasBoard::Ring, 0.5,
                                                  0.5, 1, 1, Black}));
    board.clearPending();
    board.drawArc(0, 0, 30, LightRed, -0.5, -1.5, 1);
    const std::vector<double> pie = shapes(board);
    ASSERT_EQ(pie.size(), 11u);
    EXPECT_EQ(pie[0], CanvasBoard::Ellipse);
    EXPECT_DOUBLE_EQ(pie[5], 0.5);  // start
    EXPECT_DOUBLE_EQ(pie[6], 1.0);  // span, counter-clockwise
    EXPECT_EQ(pie[9], 1 | 2 | 4); // from and back to the centre, filled
}

// The child's ink and the lesson's strokes: a round-ended line in device
// pixels; a pointer's place on the canvas comes back as the twips at which a
// drawing call lands there, at every ratio.
TEST(CanvasBoard, InkAndThePointersPlace)
{
    for (double ratio : {1.0, 1.668, 2.0, 3.0}) {
        CanvasBoard board;
        board.setRatio(ratio);
        board.drawInk(300, 450, 600, 450, 90, 1);
        const std::vector<double> ink = shapes(board);
        ASSERT_EQ(ink.size(), 7u);
        EXPECT_EQ(ink[0], CanvasBoard::Ink);
        EXPECT_DOUBLE_EQ(ink[1], (300 / 15.0 + 0.5) * ratio);
        EXPECT_DOUBLE_EQ(ink[5], 6 * ratio);
        EXPECT_EQ(ink[6], 1);
        // The canvas's pixel counts its border, the drawing calls do not.
        EXPECT_NEAR(board.toTwips(board.borderWidth() + ink[1]), 300, 1e-9) << ratio;
        board.clearPending();
        board.drawInk(300, 450, 600, std::nan(""), 90, 1);
        EXPECT_TRUE(shapes(board).empty());
    }
}
