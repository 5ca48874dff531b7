#include "DrawingBoard.h"

#include "Palette.h"
#include "Twips.h"

#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>

#include <cmath>

namespace suminosuke {

DrawingBoard::DrawingBoard(QWidget* parent) : QFrame(parent), fill_(Qt::black)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFocusPolicy(Qt::TabFocus);
    background_ = palette().color(QPalette::Window);
}

void DrawingBoard::ensurePicture()
{
    const qreal ratio = devicePixelRatioF();
    const QSize size = (contentsRect().size() * ratio);
    if (picture_.size() == size && picture_.devicePixelRatio() == ratio)
        return;
    QImage fresh(size, QImage::Format_ARGB32_Premultiplied);
    fresh.setDevicePixelRatio(ratio);
    fresh.fill(background_);
    if (!picture_.isNull()) {
        QPainter painter(&fresh);
        painter.drawImage(QPointF(0, 0), picture_);
    }
    picture_ = fresh;
}

QPointF DrawingBoard::toPixels(double x, double y) const
{
    return QPointF(x / TwipsPerPixel, y / TwipsPerPixel);
}

void DrawingBoard::showArea(const QRectF& pixels)
{
    update(pixels.toAlignedRect().adjusted(-2, -2, 2, 2).translated(contentsRect().topLeft()));
}

void DrawingBoard::setBackColour(int colour)
{
    ensurePicture();
    background_ = paletteColour(colour);
    picture_.fill(background_);
    update();
}

void DrawingBoard::setFillColour(int colour) { fill_ = paletteColour(colour); }

void DrawingBoard::setFillSolid() { fillSolid_ = true; }

void DrawingBoard::drawLine(double x1, double y1, double x2, double y2, int colour)
{
    ensurePicture();
    QPainter painter(&picture_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(paletteColour(colour), 1.0));
    const QLineF line(toPixels(x1, y1), toPixels(x2, y2));
    painter.drawLine(line);
    showArea(QRectF(line.p1(), line.p2()).normalized());
}

void DrawingBoard::drawCircle(double x, double y, double radius)
{
    ensurePicture();
    QPainter painter(&picture_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(fillSolid_ ? QBrush(fill_) : QBrush(Qt::NoBrush));
    const double r = radius / TwipsPerPixel;
    const QRectF box(toPixels(x, y) - QPointF(r, r), QSizeF(2 * r, 2 * r));
    painter.drawEllipse(box);
    showArea(box);
}

void DrawingBoard::drawArc(double x, double y, double radius, int colour, double startAngle, double endAngle,
                           double aspect)
{
    ensurePicture();
    const double rx = (aspect < 1 ? radius : radius / aspect) / TwipsPerPixel;
    const double ry = (aspect < 1 ? radius * aspect : radius) / TwipsPerPixel;
    const QPointF centre = toPixels(x, y);
    const QRectF box(centre - QPointF(rx, ry), QSizeF(2 * rx, 2 * ry));

    const double start = std::fabs(startAngle);
    double span = std::fabs(endAngle) - start;
    if (span < 0)
        span += 2 * M_PI;
    const double degrees = 180.0 / M_PI;

    QPainterPath path;
    path.arcMoveTo(box, start * degrees);
    path.arcTo(box, start * degrees, span * degrees);
    const bool lineToStart = startAngle < 0;
    const bool lineToEnd = endAngle < 0;
    if (lineToEnd)
        path.lineTo(centre);
    if (lineToStart) {
        if (!lineToEnd)
            path.moveTo(centre);
        QPainterPath start_;
        start_.arcMoveTo(box, start * degrees);
        path.lineTo(start_.currentPosition());
    }

    QPainter painter(&picture_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(paletteColour(colour), 1.0));
    painter.setBrush(lineToStart && lineToEnd && fillSolid_ ? QBrush(fill_) : QBrush(Qt::NoBrush));
    painter.drawPath(path);
    showArea(box);
}

void DrawingBoard::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    ensurePicture();
    QPainter painter(this);
    painter.setClipRect(contentsRect());
    painter.drawImage(contentsRect().topLeft(), picture_);
}

void DrawingBoard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    ensurePicture();
}

} // namespace suminosuke
