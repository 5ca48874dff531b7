// SPDX-License-Identifier: MIT
#include "CanvasBoard.h"

#include "PaletteIndex.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace suminosuke::web {

namespace {

constexpr double TwipsPerPixel = 15;
// The board with its border, in pixels of the design layout.
constexpr int BoardPixels = 1935 / 15;
constexpr double PenWidth = 1.0;

bool AllFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double value) { return std::isfinite(value); });
}

// An arc's ends are directions seen from the centre; the canvas places them
// by the ellipse's parameter angle. The two agree on a circle.
double ParameterAngle(double direction, double rx, double ry)
{
    return std::atan2(rx * std::sin(direction), ry * std::cos(direction));
}

// The first of the `width` device rows that a line centred at `centre`
// covers: the rows nearest the exact place, never a smear over partly
// covered neighbours.
int firstDeviceRow(double centre, int width) { return int(std::floor(centre - width / 2.0 + 0.5)); }

} // namespace

void CanvasBoard::setRatio(double ratio)
{
    if (std::isfinite(ratio) && ratio > 0)
        ratio_ = ratio;
}

// As on the desktop: the border rounds down, whole device pixels, so that the
// drawing area keeps at least its design size and nothing is resampled.
int CanvasBoard::borderWidth() const { return std::max(1, int(std::floor(ratio_ + 1e-6))); }

int CanvasBoard::areaSide() const
{
    return std::max(0, int(std::floor(BoardPixels * ratio_ + 1e-6)) - 2 * borderWidth());
}

double CanvasBoard::deviceX(double twips) const { return (twips / TwipsPerPixel + 0.5) * ratio_; }

double CanvasBoard::deviceLength(double twips) const { return twips / TwipsPerPixel * ratio_; }

// Lines and outlines are one pixel of the layout wide; lines across and down
// the board are whole device pixels, at least one.
double CanvasBoard::lineWidth() const { return PenWidth * ratio_; }

void CanvasBoard::add(std::initializer_list<double> values) { pending_.insert(pending_.end(), values); }

void CanvasBoard::setBackColour(int colour)
{
    // A wipe makes everything before it invisible.
    pending_.clear();
    add({Clear, double(colour)});
}

void CanvasBoard::setFillColour(int colour) { fill_ = colour; }

void CanvasBoard::setFillSolid() { fillSolid_ = true; }

void CanvasBoard::drawLine(double x1, double y1, double x2, double y2, int colour)
{
    if (!AllFinite({x1, y1, x2, y2}))
        return;
    const double dx1 = deviceX(x1), dy1 = deviceX(y1), dx2 = deviceX(x2), dy2 = deviceX(y2);
    if (dx1 == dx2 || dy1 == dy2) {
        const int width = std::max(1, int(std::lround(lineWidth())));
        const int left = firstDeviceRow(std::min(dx1, dx2), width);
        const int top = firstDeviceRow(std::min(dy1, dy2), width);
        const int right = firstDeviceRow(std::max(dx1, dx2), width) + width;
        const int bottom = firstDeviceRow(std::max(dy1, dy2), width) + width;
        add({Rect, double(left), double(top), double(right - left), double(bottom - top), double(colour)});
        return;
    }
    add({Line, dx1, dy1, dx2, dy2, lineWidth(), double(colour)});
}

void CanvasBoard::drawCircle(double x, double y, double radius)
{
    if (!AllFinite({x, y, radius}) || radius <= 0)
        return;
    const double r = deviceLength(radius);
    // The desktop fills the disc and then outlines it in black, a pen one
    // pixel wide centred on the edge: a black fill covers out to half the pen
    // beyond the radius.
    if (fillSolid_ && fill_ == Black) {
        ++dots_;
        add({Disc, deviceX(x), deviceX(y), r + lineWidth() / 2, double(Black)});
        return;
    }
    if (fillSolid_)
        add({Disc, deviceX(x), deviceX(y), r, double(fill_)});
    add({Ring, deviceX(x), deviceX(y), r, lineWidth(), double(Black)});
}

void CanvasBoard::drawArc(double x, double y, double radius, int colour, double startAngle, double endAngle,
                          double aspect)
{
    if (!AllFinite({x, y, radius, startAngle, endAngle, aspect}) || radius <= 0 || aspect == 0)
        return;
    constexpr double Pi = 3.14159265358979323846;
    aspect = std::fabs(aspect);
    const double rx = deviceLength(aspect < 1 ? radius : radius / aspect);
    const double ry = deviceLength(aspect < 1 ? radius * aspect : radius);
    const bool fromCentre = startAngle < 0;
    const bool toCentre = endAngle < 0;
    const double start = ParameterAngle(std::fabs(startAngle), rx, ry);
    double span = std::fmod(ParameterAngle(std::fabs(endAngle), rx, ry) - start + 4 * Pi, 2 * Pi);
    if (span <= 0)
        span += 2 * Pi;
    const int flags = (fromCentre ? 1 : 0) | (toCentre ? 2 : 0) | (fromCentre && toCentre && fillSolid_ ? 4 : 0);
    add({Ellipse, deviceX(x), deviceX(y), rx, ry, start, span, lineWidth(), double(colour), double(flags),
         double(fill_)});
}

} // namespace suminosuke::web
