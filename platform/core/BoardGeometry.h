// SPDX-License-Identifier: MIT
#pragma once

#include "WindowLayout.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace suminosuke {

// Where the drawing board's calls land in device pixels, for every front
// end's board alike, at a ratio of device pixels to pixels of the design
// layout.
//
// A twip point (x, y) lies at (x / 15 + 0.5, y / 15 + 0.5) pixels of the
// design layout from the drawing area's corner: whole multiples of 15 twips
// fall on pixel centres, so a one-pixel line along them is sharp.
class BoardGeometry {
public:
    // Lines and outlines are one pixel of the design layout wide.
    static constexpr double PenWidth = 1.0;
    static constexpr double Pi = 3.14159265358979323846;

    explicit BoardGeometry(double ratio) : ratio_(ratio) {}

    double ratio() const { return ratio_; }

    static bool AllFinite(std::initializer_list<double> values)
    {
        return std::all_of(values.begin(), values.end(), [](double value) { return std::isfinite(value); });
    }

    // The border rounds down, whole device pixels, so that the drawing area
    // keeps at least its design size in device pixels and the bottom guide
    // line stays clear of it.
    int borderWidth() const { return std::max(1, int(std::floor(ratio_ + 1e-6))); }

    // The drawing area inside the border, along a board `boardPixels` pixels
    // of the design layout long: the board's whole device pixels only, so
    // that neither the border nor the picture is ever resampled at a
    // fractional ratio.
    int areaLength(double boardPixels) const
    {
        return std::max(0, int(std::floor(boardPixels * ratio_ + 1e-6)) - 2 * borderWidth());
    }

    double deviceX(double twips) const { return (twips / TwipsPerPixel + 0.5) * ratio_; }
    double deviceLength(double twips) const { return twips / TwipsPerPixel * ratio_; }
    double penWidth() const { return PenWidth * ratio_; }

    // Lines one pixel wide across and down the board (the guide lines) are
    // whole device pixels at every ratio: at least one, and as many as the
    // ratio rounds to.
    int lineWidth() const { return WholeWidth(PenWidth * ratio_); }
    static int WholeWidth(double devicePixels) { return std::max(1, int(std::lround(devicePixels))); }

    // The device pixels that a line across or down the board covers, from
    // one end to the other in device pixels: the rows nearest the exact
    // place, never a smear over partly covered neighbours.
    struct Band {
        int left;
        int top;
        int width;
        int height;
    };
    Band lineBand(double x1, double y1, double x2, double y2) const
    {
        const int width = lineWidth();
        const int left = FirstDeviceRow(std::min(x1, x2), width);
        const int top = FirstDeviceRow(std::min(y1, y2), width);
        return {left, top, FirstDeviceRow(std::max(x1, x2), width) + width - left,
                FirstDeviceRow(std::max(y1, y2), width) + width - top};
    }

    // A filled black dot is outlined in black by a pen one pixel wide centred
    // on its edge: it covers out to half the pen beyond its radius.
    double blackDotRadius(double radiusTwips) const { return deviceLength(radiusTwips) + penWidth() / 2; }

    // An elliptic arc of the board's drawArc in device pixels: its radii, and
    // its ends as the ellipse's parameter angles in radians, counter-clockwise
    // on screen (the board's angles are directions seen from the centre; the
    // two agree on a circle). Equal ends make the whole ellipse; a negative
    // angle adds the radius line to its end.
    struct Arc {
        double rx;
        double ry;
        double start;
        double span;
        bool fromCentre;
        bool toCentre;
    };
    Arc arc(double radius, double startAngle, double endAngle, double aspect) const
    {
        aspect = std::fabs(aspect);
        const double rx = deviceLength(aspect < 1 ? radius : radius / aspect);
        const double ry = deviceLength(aspect < 1 ? radius * aspect : radius);
        const double start = ParameterAngle(std::fabs(startAngle), rx, ry);
        double span = std::fmod(ParameterAngle(std::fabs(endAngle), rx, ry) - start + 4 * Pi, 2 * Pi);
        if (span <= 0)
            span += 2 * Pi;
        return {rx, ry, start, span, startAngle < 0, endAngle < 0};
    }

private:
    static int FirstDeviceRow(double centre, int width) { return int(std::floor(centre - width / 2.0 + 0.5)); }
    static double ParameterAngle(double direction, double rx, double ry)
    {
        return std::atan2(rx * std::sin(direction), ry * std::cos(direction));
    }

    double ratio_;
};

} // namespace suminosuke
