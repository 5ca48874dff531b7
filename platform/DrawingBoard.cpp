// SPDX-License-Identifier: MIT
#include "DrawingBoard.h"

#include "DotSprites.h"
#include "BoardGeometry.h"
#include "Palette.h"
#include "Twips.h"

#include <QPaintEvent>
#include <QShowEvent>
#include <QPainterPath>
#include <QPen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace suminosuke {

namespace {

constexpr double DegreesPerRadian = 180.0 / BoardGeometry::Pi;

// A dot's sprite is chosen by where its centre falls within a device pixel,
// to a sixty-fourth of one at a device pixel ratio below 2. Coarser steps
// shift the edges of a stroke of many overlapping dots all the same way, and
// a thirty-second already shows as more than 16 grey levels on a few edge
// pixels. From a ratio of 2 on, a thirty-second of a device pixel is as fine
// on the board and keeps the sprites' memory a quarter as large.
int SpriteSteps(qreal ratio) { return ratio < 2 ? 64 : 32; }

// Outlines of circles are drawn in the board's foreground colour, which
// nothing changes: black.
QColor foreground() { return PaletteColour(Black); }

// Fills the band `width` device pixels wide just inside the edge of `outer`.
void FillRing(QPainter& painter, const QRect& outer, int width, const QColor& colour)
{
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), width), colour);
    painter.fillRect(QRect(outer.left(), outer.bottom() + 1 - width, outer.width(), width), colour);
    painter.fillRect(QRect(outer.left(), outer.top() + width, width, outer.height() - 2 * width), colour);
    painter.fillRect(QRect(outer.right() + 1 - width, outer.top() + width, width, outer.height() - 2 * width),
                     colour);
}

// The drawing area with the border round it: the border is as wide as the
// area lies off the board's corner.
QRect WithBorder(const QRect& area) { return area.adjusted(-area.left(), -area.top(), area.left(), area.top()); }

} // namespace

DrawingBoard::DrawingBoard(QWidget* parent)
    : QFrame(parent), outlinePen_(foreground(), BoardGeometry::PenWidth), fill_(foreground()), fillBrush_(fill_),
      dotSprites_(std::make_unique<DotSprites>())
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFocusPolicy(Qt::TabFocus);
    // The board paints every pixel of itself, and a change only changes what
    // it covers: Qt then repaints the board alone, without walking the main
    // window's other controls on every update.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_StaticContents);
    showTimer_.setSingleShot(true);
    showTimer_.setInterval(0);
    connect(&showTimer_, &QTimer::timeout, this, &DrawingBoard::showChanges);
}

DrawingBoard::~DrawingBoard() = default;

const QImage& DrawingBoard::picture() const
{
    endPainting();
    return picture_;
}

void DrawingBoard::endPainting() const
{
    if (painter_.isActive())
        painter_.end();
}

QRect DrawingBoard::deviceArea() const
{
    const BoardGeometry geometry(devicePixelRatioF());
    const int border = geometry.borderWidth();
    return QRect(border, border, geometry.areaLength(width()), geometry.areaLength(height()));
}

void DrawingBoard::ensurePicture()
{
    const qreal ratio = devicePixelRatioF();
    const QSize size = deviceArea().size();
    if (!picture_.isNull() && picture_.size() == size && picture_.devicePixelRatio() == ratio)
        return;
    endPainting();
    if (!background_.isValid())
        background_ = palette().color(backgroundRole());
    QImage fresh(size, QImage::Format_ARGB32_Premultiplied);
    fresh.setDevicePixelRatio(ratio);
    fresh.fill(background_);
    if (!picture_.isNull()) {
        QPainter copier(&fresh);
        copier.drawImage(QPointF(0, 0), picture_);
    }
    picture_ = std::move(fresh);
}

QPainter& DrawingBoard::imagePainter()
{
    if (!painter_.isActive()) {
        ensurePicture();
        painter_.begin(&picture_);
        painter_.setRenderHint(QPainter::Antialiasing);
        // Drawing in device pixels, without a scaling transform, keeps Qt on
        // its fast path for small antialiased discs at any pixel ratio.
        geometry_ = BoardGeometry(picture_.devicePixelRatio());
        const qreal ratio = geometry_.ratio();
        painter_.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
        outlinePen_.setWidthF(geometry_.penWidth());
    }
    return painter_;
}

QPointF DrawingBoard::toDevice(double x, double y) const { return {geometry_.deviceX(x), geometry_.deviceX(y)}; }

void DrawingBoard::markChanged(const QRectF& devicePixels)
{
    // A pixel more all round for the antialiased edges, within the picture.
    const QRectF inside = devicePixels.adjusted(-1, -1, 1, 1) & QRectF(picture_.rect());
    if (inside.isEmpty())
        return;
    changed_ |= inside.toAlignedRect() & picture_.rect();
    if (!showTimer_.isActive())
        showTimer_.start();
}

void DrawingBoard::showChanges()
{
    // The widget's pixels that hold the changed device pixels, whole ones:
    // at a fractional ratio the drawing area starts inside a pixel that it
    // shares with the border, and a repaint that left that pixel out would
    // leave its part of the picture unpainted.
    const qreal ratio = devicePixelRatioF();
    const QRectF device(changed_.translated(deviceArea().topLeft()));
    const QRect pixels = QRectF(device.topLeft() / ratio, device.size() / ratio).toAlignedRect() & rect();
    changed_ = QRect();
    // Painted now rather than through the window's update request, which
    // the platform may hold back for a few milliseconds more.
    if (!pixels.isEmpty())
        repaint(pixels);
}

void DrawingBoard::showChangesNow()
{
    if (!showTimer_.isActive())
        return;
    showTimer_.stop();
    showChanges();
}

void DrawingBoard::setBackColour(int colour)
{
    background_ = PaletteColour(colour);
    ensurePicture();
    endPainting();
    picture_.fill(background_);
    markChanged(QRectF(QPointF(0, 0), QSizeF(picture_.size())));
}

void DrawingBoard::setFillColour(int colour)
{
    fill_ = PaletteColour(colour);
    fillBrush_ = QBrush(fill_);
}

void DrawingBoard::setFillSolid() { fillSolid_ = true; }

void DrawingBoard::drawLine(double x1, double y1, double x2, double y2, int colour)
{
    if (!BoardGeometry::AllFinite({x1, y1, x2, y2}))
        return;
    QPainter& painter = imagePainter();
    const QLineF line(toDevice(x1, y1), toDevice(x2, y2));
    if (line.dx() == 0 || line.dy() == 0) {
        const BoardGeometry::Band band = geometry_.lineBand(line.x1(), line.y1(), line.x2(), line.y2());
        const QRect rows(band.left, band.top, band.width, band.height);
        painter.fillRect(rows, PaletteColour(colour));
        markChanged(rows);
        return;
    }
    painter.setPen(QPen(PaletteColour(colour), geometry_.penWidth()));
    painter.drawLine(line);
    markChanged(QRectF(line.p1(), line.p2()).normalized());
}

void DrawingBoard::drawCircle(double x, double y, double radius)
{
    if (!BoardGeometry::AllFinite({x, y, radius}) || radius <= 0)
        return;
    QPainter& painter = imagePainter();
    const QPointF centre = toDevice(x, y);
    const double r = geometry_.deviceLength(radius);
    const double penWidth = outlinePen_.widthF();
    if (drawsBlackDots() && DotSprites::fits(centre, r, penWidth)) {
        dotSprites_->draw(picture_, centre, r, penWidth, SpriteSteps(geometry_.ratio()));
    } else {
        painter.setPen(outlinePen_);
        painter.setBrush(fillSolid_ ? fillBrush_ : QBrush(Qt::NoBrush));
        painter.drawEllipse(centre, r, r);
    }
    markChanged(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r));
}

bool DrawingBoard::drawsBlackDots() const { return fillSolid_ && fill_ == foreground(); }

void DrawingBoard::prepareDots(double radius) { preparedRadius_ = radius; }

void DrawingBoard::drawSpritesAhead()
{
    // The sizes drawCircle works out for such a dot at the board's ratio.
    const qreal ratio = devicePixelRatioF();
    const double r = preparedRadius_ / TwipsPerPixel * ratio;
    if (dotSprites_->drawAhead(r, BoardGeometry::PenWidth * ratio, SpriteSteps(ratio)))
        QTimer::singleShot(0, this, &DrawingBoard::drawSpritesAhead);
}

void DrawingBoard::drawArc(double x, double y, double radius, int colour, double startAngle, double endAngle,
                           double aspect)
{
    if (!BoardGeometry::AllFinite({x, y, radius, startAngle, endAngle, aspect}) || radius <= 0 || aspect == 0)
        return;
    QPainter& painter = imagePainter();
    const BoardGeometry::Arc arc = geometry_.arc(radius, startAngle, endAngle, aspect);
    const QPointF centre = toDevice(x, y);
    const QRectF box(centre.x() - arc.rx, centre.y() - arc.ry, 2 * arc.rx, 2 * arc.ry);
    const double start = arc.start * DegreesPerRadian;
    const double span = arc.span * DegreesPerRadian;

    QPainterPath path;
    if (arc.fromCentre)
        path.moveTo(centre); // arcTo joins the current point to the arc's start
    else
        path.arcMoveTo(box, start);
    path.arcTo(box, start, span);
    if (arc.toCentre) {
        if (arc.fromCentre)
            path.closeSubpath();
        else
            path.lineTo(centre);
    }

    painter.setPen(QPen(PaletteColour(colour), geometry_.penWidth()));
    painter.setBrush(arc.fromCentre && arc.toCentre && fillSolid_ ? fillBrush_ : QBrush(Qt::NoBrush));
    painter.drawPath(path);
    markChanged(box);
}

void DrawingBoard::drawInk(double x1, double y1, double x2, double y2, double width, int colour)
{
    if (!BoardGeometry::AllFinite({x1, y1, x2, y2, width}) || width <= 0)
        return;
    QPainter& painter = imagePainter();
    const QPointF from = toDevice(x1, y1), to = toDevice(x2, y2);
    const double deviceWidth = geometry_.deviceLength(width);
    if (from == to) {
        // A line of no length draws nothing with a pen: the dot is a disc.
        painter.setPen(Qt::NoPen);
        painter.setBrush(PaletteColour(colour));
        painter.drawEllipse(from, deviceWidth / 2, deviceWidth / 2);
    } else {
        painter.setPen(QPen(PaletteColour(colour), deviceWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(from, to);
    }
    const double half = deviceWidth / 2;
    markChanged(QRectF(from, to).normalized().adjusted(-half, -half, half, half));
}

QPointF DrawingBoard::toTwips(const QPointF& widgetPoint) const
{
    const qreal ratio = devicePixelRatioF();
    const QPointF inArea = widgetPoint * ratio - QPointF(deviceArea().topLeft());
    return {(inArea.x() / ratio - 0.5) * TwipsPerPixel, (inArea.y() / ratio - 0.5) * TwipsPerPixel};
}

void DrawingBoard::paintEvent(QPaintEvent* event)
{
    // The board is opaque: every pixel of it is painted here, in its device
    // pixels, and nothing of the window behind it.
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    const QRect area = deviceArea();
    const QRectF exposedF(QPointF(event->rect().topLeft()) * ratio, QSizeF(event->rect().size()) * ratio);
    const QRect exposed = exposedF.toAlignedRect();
    // The drawing's repaints lie inside the drawing area: only the picture
    // is copied then.
    if (!area.contains(exposed)) {
        // A fractional ratio can leave a last partial row or column outside
        // the border.
        for (const QRect& rest : QRegion(exposed).subtracted(QRegion(WithBorder(area))))
            painter.fillRect(rest, palette().brush(backgroundRole()));
        drawBorder(painter, area);
    }
    const QRect target = exposed & area;
    if (!target.isEmpty()) {
        if (picture_.isNull()) {
            painter.fillRect(target, palette().brush(backgroundRole()));
        } else {
            // The image painter stays open: the picture is read as it
            // stands, and the next drawing call does not pay for opening
            // a painter again.
            ensurePicture();
            painter.drawImage(QRectF(target), picture_, QRectF(target.translated(-area.topLeft())));
        }
    }
    if (!numbers_.empty() && !target.isEmpty()) {
        painter.save();
        painter.setClipRect(target);
        drawNumbers(painter, area);
        painter.restore();
    }
    if (hasFocus())
        drawFocus(painter, area);
    if (preparedRadius_ > 0 && !spritesAheadStarted_) {
        spritesAheadStarted_ = true;
        QTimer::singleShot(0, this, &DrawingBoard::drawSpritesAhead);
    }
}

QRectF DrawingBoard::numberBox(const StrokeNumber& number, const QRect& area) const
{
    const qreal ratio = devicePixelRatioF();
    return QRectF(area.left() + (number.box.left() / TwipsPerPixel + 0.5) * ratio,
                  area.top() + (number.box.top() / TwipsPerPixel + 0.5) * ratio,
                  number.box.width() / TwipsPerPixel * ratio, number.box.height() / TwipsPerPixel * ratio);
}

void DrawingBoard::drawNumbers(QPainter& painter, const QRect& area) const
{
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const StrokeNumber& number : numbers_) {
        const QRectF box = numberBox(number, area);
        QFont font = this->font();
        font.setPixelSize(std::max(1, int(std::lround(box.height() * 0.95))));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(number.colour);
        painter.drawText(box, Qt::AlignCenter, QString::number(number.number));
    }
}

void DrawingBoard::showStrokeNumber(double left, double top, double width, double height, int number, int colour)
{
    if (!BoardGeometry::AllFinite({left, top, width, height}) || width <= 0 || height <= 0)
        return;
    numbers_.push_back({QRectF(left, top, width, height), number, PaletteColour(colour)});
    updateNumber(numbers_.back());
}

void DrawingBoard::clearStrokeNumbers()
{
    if (numbers_.empty())
        return;
    for (const StrokeNumber& number : numbers_)
        updateNumber(number);
    numbers_.clear();
}

void DrawingBoard::updateNumber(const StrokeNumber& number)
{
    const qreal ratio = devicePixelRatioF();
    const QRectF device = numberBox(number, deviceArea()).adjusted(-2, -2, 2, 2);
    update(QRectF(device.topLeft() / ratio, device.size() / ratio).toAlignedRect() & rect());
}

void DrawingBoard::drawBorder(QPainter& painter, const QRect& area) const
{
    // The single-line border, in the colour a plain frame has.
    FillRing(painter, WithBorder(area), area.left(), palette().color(QPalette::WindowText));
}

void DrawingBoard::drawFocus(QPainter& painter, const QRect& area) const
{
    // A ring two pixels wide in the highlight colour just inside the border,
    // painted over the picture on the screen only, never into it.
    FillRing(painter, area, BoardGeometry::WholeWidth(2 * devicePixelRatioF()), palette().color(QPalette::Highlight));
}

void DrawingBoard::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // Above every sibling, Qt has no sibling to clip the board's repaints
    // against; nothing overlaps it, so nothing else changes.
    raise();
}

void DrawingBoard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    if (!picture_.isNull())
        ensurePicture();
}

} // namespace suminosuke
