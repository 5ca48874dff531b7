#include "FixedWindow.h"

#include "Twips.h"

#include <QMenuBar>

namespace suminosuke {

FixedWindow::FixedWindow(const QString& caption, int clientWidthTwips, int clientHeightTwips)
    : clientArea_(new QWidget(this)), clientWidthTwips_(clientWidthTwips), clientHeightTwips_(clientHeightTwips)
{
    setWindowTitle(caption);
    setCentralWidget(clientArea_);
}

void FixedWindow::placeClientArea(int leftTwips, int topTwips)
{
    const int menuHeight = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    // For a top-level window, setGeometry() places the area inside the frame.
    setGeometry(twipsToPixels(leftTwips), twipsToPixels(topTwips) - menuHeight,
                twipsToPixels(clientWidthTwips_), twipsToPixels(clientHeightTwips_) + menuHeight);
}

} // namespace suminosuke
