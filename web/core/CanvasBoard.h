// SPDX-License-Identifier: MIT
#pragma once

#include "Surface.h"

#include <vector>

namespace suminosuke::web {

// The drawing board of the page: a surface in twips that turns every call
// into device-pixel shapes for the page's canvas, the same shapes the desktop
// board paints. The shapes wait in a list until the page takes them (at every
// animation frame and when a drawing ends), so a frame costs one call into
// the page however many dots it brings.
//
// The list holds numbers only: an operation code, then its operands.
class CanvasBoard : public Surface {
public:
    enum Operation : int {
        Clear = 1,  // colour
        Rect = 2,   // left, top, width, height, colour (whole device pixels)
        Disc = 3,   // x, y, radius, colour: a filled disc, edge antialiased
        Ring = 4,   // x, y, radius, line width, colour: an outline
        Line = 5,   // x1, y1, x2, y2, line width, colour
        Ellipse = 6 // x, y, rx, ry, start, span (radians, counter-clockwise
                    // on screen), line width, colour, flags (1: from the
                    // centre, 2: back to the centre, 4: filled with fill colour),
                    // fill colour
    };

    // Device pixels per pixel of the design layout (the page's scale times
    // the screen's pixel ratio).
    void setRatio(double ratio);
    double ratio() const { return ratio_; }
    // The drawing area inside the border, in device pixels, and the border's
    // width; the page sizes its canvas from these.
    int areaSide() const;
    int borderWidth() const;

    void setBackColour(int colour) override;
    void setFillColour(int colour) override;
    void setFillSolid() override;
    void drawLine(double x1, double y1, double x2, double y2, int colour) override;
    void drawCircle(double x, double y, double radius) override;
    void drawArc(double x, double y, double radius, int colour, double startAngle, double endAngle,
                 double aspect) override;

    // The renderer's dots drawn so far.
    long long dots() const { return dots_; }

    // The shapes not yet taken by the page.
    const std::vector<double>& pending() const { return pending_; }
    void clearPending() { pending_.clear(); }

private:
    double deviceX(double twips) const;
    double deviceLength(double twips) const;
    double lineWidth() const;
    void add(std::initializer_list<double> values);

    double ratio_ = 1;
    int fill_ = 0;
    bool fillSolid_ = false;
    std::vector<double> pending_;
    long long dots_ = 0;
};

} // namespace suminosuke::web
