// SPDX-License-Identifier: MIT
#pragma once

#include "WindowLayout.h"

#include <QRect>

class QWidget;

namespace suminosuke {

// A pixel of the design layout (WindowLayout.h) is one device-independent
// pixel; Qt scales those on high-DPI screens.
constexpr int TwipsToPixels(int twips) { return twips / TwipsPerPixel; }

inline QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// Puts a control at its fixed design place inside its window's client area.
void PlaceTwips(QWidget* control, int left, int top, int width, int height);
void PlaceTwips(QWidget* control, const ControlPlace& place);

} // namespace suminosuke
