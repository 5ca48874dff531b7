// SPDX-License-Identifier: MIT
#include "HintLabel.h"

#include "HintPhrases.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

namespace suminosuke {

// Measures again on every call, so the lines follow the present font and width; the width is that
// of the rectangle paintEvent draws in.
QStringList HintLabel::lines() const
{
    const QFontMetricsF metrics(font(), this);
    QStringList shown;
    const std::string hint = text().toStdString();
    for (const std::string& line : HintLines(hint, contentsRect().width(), [&](const std::string& part) {
             return metrics.horizontalAdvance(QString::fromStdString(part));
         }))
        shown.append(QString::fromStdString(line));
    return shown;
}

void HintLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    // alignment() carries no word-wrap flag, even after setWordWrap(true), so the text breaks only
    // at the newlines joined in here.
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(),
                          lines().join(QLatin1Char('\n')), foregroundRole());
}

} // namespace suminosuke
