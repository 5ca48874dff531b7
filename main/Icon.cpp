// SPDX-License-Identifier: MIT
#include "Icon.h"

#include "Fonts.h"
#include "Palette.h"

#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace suminosuke {

QImage DrawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(PaletteColour(LightGrey));
    QPainter painter(&image);
    const int edge = std::max(1, size / 16);
    painter.fillRect(0, 0, size, edge, PaletteColour(White));
    painter.fillRect(0, 0, edge, size, PaletteColour(White));
    painter.fillRect(0, size - edge, size, edge, PaletteColour(Black));
    painter.fillRect(size - edge, 0, edge, size, PaletteColour(Black));

    QFont font(GothicFont);
    font.setPixelSize(size - 4 * edge);
    font.setBold(true);
    // At the design size and below, plain black on grey in palette colours
    // only; larger icons for the desktop get smooth edges.
    if (size <= 32)
        font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(PaletteColour(Black));
    painter.drawText(QRect(edge, edge, size - 2 * edge, size - 2 * edge), Qt::AlignCenter, QStringLiteral("墨"));
    return image;
}

namespace {

class TileIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        // One icon pixel to one device pixel of the target.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
        const int size = std::max(1, qRound(std::min(rect.width(), rect.height()) * ratio));
        QImage image = DrawIcon(size);
        image.setDevicePixelRatio(ratio);
        painter->drawImage(QRectF(rect.topLeft(), QSizeF(size / ratio, size / ratio)), image);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        return QPixmap::fromImage(DrawIcon(std::max(1, std::min(size.width(), size.height()))));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        // The sizes a desktop is offered for the window: the design size and
        // its multiples up to the largest scale factor.
        return {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64), QSize(96, 96),
                QSize(128, 128)};
    }

    QIconEngine* clone() const override { return new TileIconEngine; }
    QString key() const override { return QStringLiteral("suminosuke-tile"); }
};

} // namespace

QIcon ProgramIcon() { return QIcon(new TileIconEngine); }

} // namespace suminosuke
