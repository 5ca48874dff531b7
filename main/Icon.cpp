#include "Icon.h"

#include "Palette.h"

#include <QFont>
#include <QPainter>

#include <algorithm>

namespace suminosuke {

QImage drawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(paletteColour(LightGrey));
    QPainter painter(&image);
    const int edge = std::max(1, size / 16);
    painter.fillRect(0, 0, size, edge, paletteColour(White));
    painter.fillRect(0, 0, edge, size, paletteColour(White));
    painter.fillRect(0, size - edge, size, edge, paletteColour(Black));
    painter.fillRect(size - edge, 0, edge, size, paletteColour(Black));

    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(size - 4 * edge);
    font.setBold(true);
    // At the design size and below, plain black on grey in palette colours
    // only; larger icons for the desktop get smooth edges.
    if (size <= 32)
        font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(paletteColour(Black));
    painter.drawText(QRect(edge, edge, size - 2 * edge, size - 2 * edge), Qt::AlignCenter, QStringLiteral("墨"));
    return image;
}

} // namespace suminosuke
