// SPDX-License-Identifier: MIT
#include "Twips.h"

#include <QWidget>

namespace suminosuke {

void PlaceTwips(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(TwipsRect(left, top, width, height));
}

void PlaceTwips(QWidget* control, const ControlPlace& place)
{
    PlaceTwips(control, place.left, place.top, place.width, place.height);
}

} // namespace suminosuke
