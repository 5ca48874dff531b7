// SPDX-License-Identifier: MIT
#pragma once

namespace suminosuke {

// The drawing calls of the drawing board. Coordinates and radii are in twips,
// from the top-left corner of the board's drawing area; colours are palette
// indices (0-15). Every call shows its result at once.
class Surface {
public:
    virtual ~Surface() = default;

    // Sets the background colour and erases the whole surface with it.
    virtual void setBackColour(int colour) = 0;
    virtual void setFillColour(int colour) = 0;
    // Closed figures drawn from now on are filled with the fill colour.
    virtual void setFillSolid() = 0;

    virtual void drawLine(double x1, double y1, double x2, double y2, int colour) = 0;
    // A circle with its outline in the foreground colour (black), filled when
    // the fill style is solid.
    virtual void drawCircle(double x, double y, double radius) = 0;
    // An elliptic arc: angles in radians counter-clockwise on screen from
    // 3 o'clock, as directions seen from the centre; the arc runs
    // counter-clockwise from start to end, and equal angles make the whole
    // ellipse. A negative angle counts by its absolute value and adds a radius
    // line to that end; with both the arc closes into a pie, filled when the
    // fill style is solid. aspect = vertical / horizontal radius; radius is
    // the horizontal radius when aspect < 1, the vertical one otherwise.
    virtual void drawArc(double x, double y, double radius, int colour,
                         double startAngle, double endAngle, double aspect) = 0;

    // A stroke's number, written over the picture in the given colour and
    // centred in the box (left, top, width, height). Numbers are not part of
    // the picture: later drawing calls stay under them, and
    // clearStrokeNumbers takes them all away and leaves the picture as drawn.
    // A surface that shows no numbers ignores both.
    virtual void showStrokeNumber(double left, double top, double width, double height, int number, int colour)
    {
        (void)left, (void)top, (void)width, (void)height, (void)number, (void)colour;
    }
    virtual void clearStrokeNumbers() {}
};

} // namespace suminosuke
