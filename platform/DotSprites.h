// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPointF>

#include <vector>

class QPainter;

namespace suminosuke {

// Black dots, a fill plus an outline, blitted from pre-rendered sprites: one
// small image blend instead of two antialiased shapes per dot. Black fill then
// black outline leave the background times (1 - fill's coverage) times
// (1 - outline's coverage), which is what one black sprite holding both
// leaves.
//
// A sprite is chosen by where the dot's centre falls within a device pixel,
// in `steps` steps across and down. They lie in one atlas in the picture's own
// format, premultiplied ARGB32, so a blit is a plain blend with nothing to
// convert. drawAhead draws them before they are needed, a row at a time; one
// not drawn yet is drawn when it is first needed. Sizes and positions are in
// device pixels.
class DotSprites {
public:
    // Whether a dot of this radius and outline width at this centre is small
    // and near enough to come from a sprite.
    static bool fits(const QPointF& centre, double radius, double penWidth);

    void draw(QPainter& painter, const QPointF& centre, double radius, double penWidth, int steps);

    // Draws the sprites of one row not drawn yet, for dots of this size;
    // returns whether rows remain.
    bool drawAhead(double radius, double penWidth, int steps);

private:
    void use(double radius, double penWidth, int steps);
    void startAtlas(double radius, double penWidth, int steps);
    void drawSprite(int fractionX, int fractionY);

    double radius_ = 0;
    double penWidth_ = 0;
    int steps_ = 0;
    int margin_ = 0;
    QImage atlas_;
    std::vector<bool> drawn_;
    int rowsDrawnAhead_ = 0;
    // A new sprite is drawn here, alone, and copied into the atlas.
    QImage scratch_;
};

} // namespace suminosuke
