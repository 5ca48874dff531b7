// SPDX-License-Identifier: MIT
#include "DotSprites.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace suminosuke {

namespace {

// Larger or farther-off dots are drawn as they are, without a sprite.
constexpr double LargestSpriteRadius = 32;
constexpr double FarthestSpriteCentre = 1 << 20;

// A premultiplied pixel under black of this coverage, as the painter blends
// it: each channel times (255 - coverage) / 255, rounded as the painter
// rounds, plus the coverage as alpha. Two channels at a time in 16 bits
// each, four in all in one 64-bit word.
inline std::uint32_t UnderBlack(std::uint32_t pixel, std::uint32_t coverage)
{
    constexpr std::uint64_t Channels = 0x00ff00ff00ff00ffULL;
    std::uint64_t t = ((std::uint64_t(pixel) | (std::uint64_t(pixel) << 24)) & Channels) * (255 - coverage);
    t = (t + ((t >> 8) & Channels) + 0x0080008000800080ULL) >> 8;
    t &= Channels;
    return (std::uint32_t(t) | std::uint32_t(t >> 24)) + (coverage << 24);
}

} // namespace

bool DotSprites::fits(const QPointF& centre, double radius, double penWidth)
{
    return radius + penWidth / 2 <= LargestSpriteRadius && std::fabs(centre.x()) <= FarthestSpriteCentre &&
           std::fabs(centre.y()) <= FarthestSpriteCentre;
}

void DotSprites::startSprites(double radius, double penWidth, int steps)
{
    radius_ = radius;
    penWidth_ = penWidth;
    steps_ = steps;
    margin_ = int(std::ceil(radius + penWidth / 2));
    size_ = 2 * margin_ + 1;
    const std::size_t sprites = std::size_t(steps) * std::size_t(steps);
    rows_.assign(sprites * std::size_t(size_), Row{});
    rows_.shrink_to_fit();
    edges_.clear();
    edges_.shrink_to_fit();
    drawn_.assign(sprites, false);
    rowsDrawnAhead_ = 0;
    scratch_ = QImage(size_, size_, QImage::Format_ARGB32_Premultiplied);
}

void DotSprites::drawSprite(int fractionX, int fractionY)
{
    scratch_.fill(Qt::transparent);
    {
        QPainter painter(&scratch_);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, penWidth_));
        painter.setBrush(Qt::black);
        painter.drawEllipse(QPointF(margin_ + double(fractionX) / steps_, margin_ + double(fractionY) / steps_),
                            radius_, radius_);
    }
    // Black premultiplied: the colour channels are all 0, the alpha is all.
    const std::size_t index = std::size_t(fractionY) * std::size_t(steps_) + std::size_t(fractionX);
    Row* rows = rows_.data() + index * std::size_t(size_);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size_));
    for (int y = 0; y < size_; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(scratch_.constScanLine(y));
        for (int x = 0; x < size_; ++x)
            out[std::size_t(x)] = std::uint8_t(qAlpha(line[x]));
        int begin = 0, end = size_;
        while (begin < end && out[std::size_t(begin)] == 0)
            ++begin;
        while (end > begin && out[std::size_t(end - 1)] == 0)
            --end;
        int fullBegin = begin;
        while (fullBegin < end && out[std::size_t(fullBegin)] != 255)
            ++fullBegin;
        int fullEnd = fullBegin;
        while (fullEnd < end && out[std::size_t(fullEnd)] == 255)
            ++fullEnd;
        rows[y] = {std::uint8_t(begin), std::uint8_t(fullBegin), std::uint8_t(fullEnd), std::uint8_t(end),
                   std::uint32_t(edges_.size())};
        edges_.insert(edges_.end(), out.begin() + begin, out.begin() + fullBegin);
        edges_.insert(edges_.end(), out.begin() + fullEnd, out.begin() + end);
    }
}

void DotSprites::use(double radius, double penWidth, int steps)
{
    if (radius_ != radius || penWidth_ != penWidth || steps_ != steps)
        startSprites(radius, penWidth, steps);
}

bool DotSprites::drawAhead(double radius, double penWidth, int steps)
{
    use(radius, penWidth, steps);
    if (rowsDrawnAhead_ < steps_) {
        const int fractionY = rowsDrawnAhead_++;
        for (int fractionX = 0; fractionX < steps_; ++fractionX)
            sprite(fractionX, fractionY);
    }
    return rowsDrawnAhead_ < steps_;
}

std::size_t DotSprites::sprite(int fractionX, int fractionY)
{
    const std::size_t index = std::size_t(fractionY) * std::size_t(steps_) + std::size_t(fractionX);
    if (!drawn_[index]) {
        drawn_[index] = true;
        drawSprite(fractionX, fractionY);
    }
    return index;
}

void DotSprites::draw(QImage& picture, const QPointF& centre, double radius, double penWidth, int steps)
{
    use(radius, penWidth, steps);
    const long long stepsX = std::llround(centre.x() * steps);
    const long long stepsY = std::llround(centre.y() * steps);
    const int x = int(std::floor(double(stepsX) / steps));
    const int y = int(std::floor(double(stepsY) / steps));
    const std::size_t index = sprite(int(stepsX - (long long)x * steps), int(stepsY - (long long)y * steps));
    const Row* rows = rows_.data() + index * std::size_t(size_);
    // The sprite's part that lies on the picture.
    const int left = x - margin_, top = y - margin_;
    const int fromX = std::max(0, -left), toX = std::min(size_, picture.width() - left);
    const int fromY = std::max(0, -top), toY = std::min(size_, picture.height() - top);
    if (fromX >= toX || fromY >= toY)
        return;
    uchar* bits = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    for (int row = fromY; row < toY; ++row) {
        std::uint32_t* line = reinterpret_cast<std::uint32_t*>(bits + (top + row) * stride);
        const Row& span = rows[row];
        const int begin = std::max<int>(span.begin, fromX), end = std::min<int>(span.end, toX);
        if (begin >= end)
            continue;
        const int fullBegin = std::clamp<int>(span.fullBegin, begin, end);
        const int fullEnd = std::clamp<int>(span.fullEnd, fullBegin, end);
        // The coverage of the pixels before the full run, then of those after
        // it. Pixels of no coverage stay as they are; one of full coverage
        // outside the run is made black by the blend as well.
        const std::uint8_t* edges = edges_.data() + span.edges;
        const int afterFrom = span.fullBegin - span.begin - span.fullEnd;
        for (int column = begin; column < fullBegin; ++column)
            line[left + column] = UnderBlack(line[left + column], edges[column - span.begin]);
        std::fill(line + left + fullBegin, line + left + fullEnd, 0xff000000u);
        for (int column = fullEnd; column < end; ++column)
            line[left + column] = UnderBlack(line[left + column], edges[afterFrom + column]);
    }
}

} // namespace suminosuke
