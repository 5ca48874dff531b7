// SPDX-License-Identifier: MIT
#include "TextPage.h"

#include "Fonts.h"
#include "Palette.h"

#include <QPainter>

namespace suminosuke {

TextPage::TextPage(const QStringList& lines, QWidget* parent) : QWidget(parent), lines_(lines)
{
    QFont textFont(GothicFont);
    textFont.setPointSize(13);
    setFont(textFont);

    QPalette colours = palette();
    colours.setColor(QPalette::Window, PaletteColour(White));
    colours.setColor(QPalette::WindowText, PaletteColour(Black));
    setPalette(colours);
    setAutoFillBackground(true);
}

void TextPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics = fontMetrics();
    int top = 0;
    for (const QString& line : lines_) {
        painter.drawText(0, top + metrics.ascent(), line);
        top += metrics.height();
    }
}

} // namespace suminosuke
