#pragma once

#include <QRect>

class QWidget;

namespace suminosuke {

// Layouts are given in twips; 15 twips make one device-independent pixel
// (96 dpi). Qt scales device-independent pixels on high-DPI screens.
constexpr int TwipsPerPixel = 15;

constexpr int twipsToPixels(int twips) { return twips / TwipsPerPixel; }

inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// Puts a control at its fixed design place inside its window's client area.
void placeTwips(QWidget* control, int left, int top, int width, int height);

} // namespace suminosuke
