// SPDX-License-Identifier: MIT
#include "Twips.h"

#include <QWidget>

namespace suminosuke {

void PlaceTwips(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(TwipsRect(left, top, width, height));
}

} // namespace suminosuke
