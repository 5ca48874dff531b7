// SPDX-License-Identifier: MIT
#include "PictureControl.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace suminosuke {

PictureControl::PictureControl(Drawing draw, QWidget* parent) : QWidget(parent), draw_(std::move(draw))
{
    setFocusPolicy(Qt::NoFocus);
}

QImage PictureControl::picture() const
{
    const qreal ratio = devicePixelRatioF();
    const int size = int(std::floor(std::min(width(), height()) * ratio + 1e-6));
    if (picture_.isNull() || picture_.width() != size || picture_.devicePixelRatio() != ratio) {
        picture_ = draw_(size);
        picture_.setDevicePixelRatio(ratio);
    }
    return picture_;
}

void PictureControl::paintEvent(QPaintEvent*)
{
    const QImage image = picture();
    QPainter painter(this);
    // One picture pixel to one device pixel, from the control's corner.
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(image.size()) / image.devicePixelRatio()), image);
}

void PictureControl::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void PictureControl::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        emit clicked();
}

} // namespace suminosuke
