// SPDX-License-Identifier: MIT
#include "DotSprites.h"

#include <QPainter>

#include <cmath>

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
    atlas_ = QImage(steps * size, steps * size, QImage::Format_Alpha8);
    atlas_.fill(Qt::transparent);
    drawn_.assign(std::size_t(steps) * std::size_t(steps), false);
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
    // Black premultiplied pixels hold their coverage in the alpha byte.
    for (int y = 0; y < size; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(scratch_.constScanLine(y));
        uchar* to = atlas_.scanLine(fractionY * size + y) + fractionX * size;
        for (int x = 0; x < size; ++x)
            to[x] = uchar(qAlpha(from[x]));
    }
}

void DotSprites::draw(QPainter& painter, const QPointF& centre, double radius, double penWidth, int steps)
{
    if (radius_ != radius || penWidth_ != penWidth || steps_ != steps)
        startAtlas(radius, penWidth, steps);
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
