// SPDX-License-Identifier: MIT
#include "FixedWindow.h"

#include "Application.h"
#include "Scale.h"
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

#include <cmath>

namespace suminosuke {

FixedWindow::FixedWindow(const QString& caption, int clientWidthTwips, int clientHeightTwips)
    : clientArea_(new QWidget(this)), clientWidthTwips_(clientWidthTwips), clientHeightTwips_(clientHeightTwips)
{
    setWindowTitle(caption);
    setCentralWidget(clientArea_);
}

void FixedWindow::placeClientArea(int leftTwips, int topTwips)
{
    placeLeftTwips_ = leftTwips;
    placeTopTwips_ = topTwips;
    placeOnScreen();
}

void FixedWindow::placeOnScreen()
{
    const int menuHeight = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    QRect area(TwipsToPixels(placeLeftTwips_), TwipsToPixels(placeTopTwips_) - menuHeight,
               TwipsToPixels(clientWidthTwips_), TwipsToPixels(clientHeightTwips_) + menuHeight);
    // Qt multiplies the design place by the scale factor; where that puts the
    // window, frame and all, partly off the screen, it moves onto it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The frame does not grow with the program's factor nor with the
        // desktop's: in the window's pixels it is that much smaller.
        const FrameAllowance frame;
        const double scale = screen->devicePixelRatio();
        const auto shrunk = [scale](int pixels) { return int(std::ceil(pixels / scale)); };
        const QRect framed =
            area.adjusted(-shrunk(frame.left), -shrunk(frame.top), shrunk(frame.right), shrunk(frame.bottom));
        const QRect available = screen->availableGeometry();
        const QRect whole = screen->geometry();
        area.translate(ShiftOntoScreen(framed.left(), framed.width(), available.left(), available.width(),
                                       whole.left(), whole.width()),
                       ShiftOntoScreen(framed.top(), framed.height(), available.top(), available.height(),
                                       whole.top(), whole.height()));
    }
    // For a top-level window, setGeometry() places the area inside the frame.
    setGeometry(area);
}

QLabel* FixedWindow::addLabel(const QString& name, const QString& caption, int left, int top, int width, int height)
{
    auto* label = new QLabel(caption, clientArea_);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    PlaceTwips(label, left, top, width, height);
    return label;
}

QPushButton* FixedWindow::addButton(const QString& name, const QString& caption, int left, int top, int width,
                                    int height)
{
    auto* button = new QPushButton(caption, clientArea_);
    button->setObjectName(name);
    PlaceTwips(button, left, top, width, height);
    return button;
}

FixedWindow::FixedWindow(const WindowLayout& layout)
    : FixedWindow(QString::fromUtf8(layout.caption), layout.clientWidth, layout.clientHeight)
{
}

QLabel* FixedWindow::addLabel(const ControlPlace& place)
{
    return addLabel(QString::fromUtf8(place.name), QString::fromUtf8(place.caption), place.left, place.top,
                    place.width, place.height);
}

QPushButton* FixedWindow::addButton(const ControlPlace& place)
{
    return addButton(QString::fromUtf8(place.name), QString::fromUtf8(place.caption), place.left, place.top,
                     place.width, place.height);
}

} // namespace suminosuke
