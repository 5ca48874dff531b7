// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPointF>

#include <cstdint>
#include <vector>

namespace suminosuke {

// Black dots, a fill plus an outline, blended from pre-rendered sprites: one
// small blend instead of two antialiased shapes per dot. Black fill then
// black outline leave the background times (1 - fill's coverage) times
// (1 - outline's coverage), which is what one black sprite holding both
// leaves.
//
// A sprite is chosen by where the dot's centre falls within a device pixel,
// in `steps` steps across and down. A black sprite is all in its coverage:
// each row keeps where it is fully covered, which is simply made black, and
// one byte of coverage for each pixel at its edges, which is blended straight
// into the picture with the same arithmetic as the painter's source-over of
// the black premultiplied sprite. The picture is the same to the bit,
// without a painter's call and a conversion to colour per dot. drawAhead
// draws the sprites before they are needed, a row at a time; one not drawn
// yet is drawn when it is first needed. Sizes and positions are in device
// pixels.
class DotSprites {
public:
    // Whether a dot of this radius and outline width at this centre is small
    // and near enough to come from a sprite.
    static bool fits(const QPointF& centre, double radius, double penWidth);

    // Blends the dot into a picture in premultiplied ARGB32, within its edges.
    void draw(QImage& picture, const QPointF& centre, double radius, double penWidth, int steps);

    // Draws the sprites of one row not drawn yet, for dots of this size;
    // returns whether rows remain.
    bool drawAhead(double radius, double penWidth, int steps);

private:
    void use(double radius, double penWidth, int steps);
    void startSprites(double radius, double penWidth, int steps);
    // The index of the sprite, drawn when it is not yet.
    std::size_t sprite(int fractionX, int fractionY);
    void drawSprite(int fractionX, int fractionY);

    double radius_ = 0;
    double penWidth_ = 0;
    int steps_ = 0;
    int margin_ = 0;
    int size_ = 0;
    // Where each row of a sprite is covered at all and, within that, the run
    // covered fully; the coverage of the pixels before and after that run
    // lies in edges_ from `edges` on. A sprite's rows are `size_` rows from
    // its index times `size_` on.
    struct Row {
        std::uint8_t begin, fullBegin, fullEnd, end;
        std::uint32_t edges;
    };
    std::vector<Row> rows_;
    std::vector<std::uint8_t> edges_;
    std::vector<bool> drawn_;
    int rowsDrawnAhead_ = 0;
    // A new sprite is drawn here, alone, and its coverage kept.
    QImage scratch_;
};

} // namespace suminosuke
