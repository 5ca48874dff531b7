// SPDX-License-Identifier: MIT
#include "DotSprites.h"

#include <QPainter>

#include <cmath>
#include <cstring>

namespace suminosuke {

namespace {

// Larger or farther-off dots are drawn as they are, without a sprite.
constexpr double LargestSpriteRadius = 32;
constexpr double FarthestSpriteCentre = 1 << 20;

} // namespace

bool DotSprites::fits(const QPointF& centre, double radius, double penWidth)
{
    return radius + penWidth / 2 <= LargestSpriteRadius && std::fabs(centre.x()) <= FarthestSpriteCentre &&
           std::fabs(centre.y()) <= FarthestSpriteCentre;
}

void DotSprites::startAtlas(double radius, double penWidth, int steps)
{
    radius_ = radius;
    penWidth_ = penWidth;
    steps_ = steps;
    margin_ = int(std::ceil(radius + penWidth / 2));
    const int size = 2 * margin_ + 1;
    atlas_ = QImage(steps * size, steps * size, QImage::Format_ARGB32_Premultiplied);
    drawn_.assign(std::size_t(steps) * std::size_t(steps), false);
    rowsDrawnAhead_ = 0;
    scratch_ = QImage(size, size, QImage::Format_ARGB32_Premultiplied);
}

void DotSprites::drawSprite(int fractionX, int fractionY)
{
    const int size = 2 * margin_ + 1;
    scratch_.fill(Qt::transparent);
    {
        QPainter painter(&scratch_);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, penWidth_));
        painter.setBrush(Qt::black);
        painter.drawEllipse(QPointF(margin_ + double(fractionX) / steps_, margin_ + double(fractionY) / steps_),
                            radius_, radius_);
    }
    for (int y = 0; y < size; ++y)
        std::memcpy(atlas_.scanLine(fractionY * size + y) + std::size_t(fractionX * size) * sizeof(QRgb),
                    scratch_.constScanLine(y), std::size_t(size) * sizeof(QRgb));
}

void DotSprites::use(double radius, double penWidth, int steps)
{
    if (radius_ != radius || penWidth_ != penWidth || steps_ != steps)
        startAtlas(radius, penWidth, steps);
}

bool DotSprites::drawAhead(double radius, double penWidth, int steps)
{
    use(radius, penWidth, steps);
    if (rowsDrawnAhead_ < steps_) {
        const int fractionY = rowsDrawnAhead_++;
        for (int fractionX = 0; fractionX < steps_; ++fractionX) {
            const std::size_t index = std::size_t(fractionY) * std::size_t(steps_) + std::size_t(fractionX);
            if (!drawn_[index]) {
                drawn_[index] = true;
                drawSprite(fractionX, fractionY);
            }
        }
    }
    return rowsDrawnAhead_ < steps_;
}

void DotSprites::draw(QPainter& painter, const QPointF& centre, double radius, double penWidth, int steps)
{
    use(radius, penWidth, steps);
    const long long stepsX = std::llround(centre.x() * steps);
    const long long stepsY = std::llround(centre.y() * steps);
    const int x = int(std::floor(double(stepsX) / steps));
    const int y = int(std::floor(double(stepsY) / steps));
    const int fractionX = int(stepsX - (long long)x * steps);
    const int fractionY = int(stepsY - (long long)y * steps);
    const std::size_t index = std::size_t(fractionY) * std::size_t(steps) + std::size_t(fractionX);
    if (!drawn_[index]) {
        drawn_[index] = true;
        drawSprite(fractionX, fractionY);
    }
    const int size = 2 * margin_ + 1;
    painter.drawImage(QPoint(x - margin_, y - margin_), atlas_, QRect(fractionX * size, fractionY * size, size, size));
}

} // namespace suminosuke
