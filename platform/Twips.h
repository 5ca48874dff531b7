// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>

class QWidget;

namespace suminosuke {

// Layouts are given in twips; 15 twips make one device-independent pixel
// (96 dpi). Qt scales device-independent pixels on high-DPI screens.
constexpr int TwipsPerPixel = 15;

constexpr int TwipsToPixels(int twips) { return twips / TwipsPerPixel; }

inline QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// Puts a control at its fixed design place inside its window's client area.
void PlaceTwips(QWidget* control, int left, int top, int width, int height);

} // namespace suminosuke
