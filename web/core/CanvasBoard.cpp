// SPDX-License-Identifier: MIT
#include "CanvasBoard.h"

#include "MainWindowLayout.h"
#include "PaletteIndex.h"

#include <cmath>
#include <initializer_list>

namespace suminosuke::web {

void CanvasBoard::setRatio(double ratio)
{
    if (std::isfinite(ratio) && ratio > 0)
        geometry_ = BoardGeometry(ratio);
}

int CanvasBoard::borderWidth() const { return geometry_.borderWidth(); }

int CanvasBoard::areaSide() const { return geometry_.areaLength(double(BoardPlace().width) / TwipsPerPixel); }

void CanvasBoard::add(std::initializer_list<double> values) { pending_.insert(pending_.end(), values); }

void CanvasBoard::setBackColour(int colour)
{
    // A wipe makes everything before it invisible.
    pending_.clear();
    add({Clear, double(colour)});
}

void CanvasBoard::drawLine(double x1, double y1, double x2, double y2, int colour)
{
    if (!BoardGeometry::AllFinite({x1, y1, x2, y2}))
        return;
    const double dx1 = geometry_.deviceX(x1), dy1 = geometry_.deviceX(y1);
    const double dx2 = geometry_.deviceX(x2), dy2 = geometry_.deviceX(y2);
    if (dx1 == dx2 || dy1 == dy2) {
        const BoardGeometry::Band band = geometry_.lineBand(dx1, dy1, dx2, dy2);
        add({Rect, double(band.left), double(band.top), double(band.width), double(band.height), double(colour)});
        return;
    }
    add({Line, dx1, dy1, dx2, dy2, geometry_.penWidth(), double(colour)});
}

void CanvasBoard::drawCircle(double x, double y, double radius)
{
    if (!BoardGeometry::AllFinite({x, y, radius}) || radius <= 0)
        return;
    const double cx = geometry_.deviceX(x), cy = geometry_.deviceX(y);
    // The desktop fills the disc and then outlines it in black.
    if (fillSolid_ && fill_ == Black) {
        ++dots_;
        add({Disc, cx, cy, geometry_.blackDotRadius(radius), double(Black)});
        return;
    }
    const double r = geometry_.deviceLength(radius);
    if (fillSolid_)
        add({Disc, cx, cy, r, double(fill_)});
    add({Ring, cx, cy, r, geometry_.penWidth(), double(Black)});
}

void CanvasBoard::drawArc(double x, double y, double radius, int colour, double startAngle, double endAngle,
                          double aspect)
{
    if (!BoardGeometry::AllFinite({x, y, radius, startAngle, endAngle, aspect}) || radius <= 0 || aspect == 0)
        return;
    const BoardGeometry::Arc arc = geometry_.arc(radius, startAngle, endAngle, aspect);
    const int flags = (arc.fromCentre ? 1 : 0) | (arc.toCentre ? 2 : 0) |
                      (arc.fromCentre && arc.toCentre && fillSolid_ ? 4 : 0);
    add({Ellipse, geometry_.deviceX(x), geometry_.deviceX(y), arc.rx, arc.ry, arc.start, arc.span,
         geometry_.penWidth(), double(colour), double(flags), double(fill_)});
}

void CanvasBoard::showStrokeNumber(double left, double top, double width, double height, int number, int colour)
{
    if (!BoardGeometry::AllFinite({left, top, width, height}) || width <= 0 || height <= 0)
        return;
    add({Number, geometry_.deviceX(left), geometry_.deviceX(top), geometry_.deviceLength(width),
         geometry_.deviceLength(height), double(number), double(colour)});
}

void CanvasBoard::clearStrokeNumbers() { add({NumbersOff}); }

void CanvasBoard::drawInk(double x1, double y1, double x2, double y2, double width, int colour)
{
    if (!BoardGeometry::AllFinite({x1, y1, x2, y2, width}) || width <= 0)
        return;
    add({Ink, geometry_.deviceX(x1), geometry_.deviceX(y1), geometry_.deviceX(x2), geometry_.deviceX(y2),
         geometry_.deviceLength(width), double(colour)});
}

double CanvasBoard::toTwips(double devicePixels) const
{
    return ((devicePixels - borderWidth()) / geometry_.ratio() - 0.5) * TwipsPerPixel;
}

} // namespace suminosuke::web
