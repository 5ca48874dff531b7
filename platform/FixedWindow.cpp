#include "FixedWindow.h"

#include "Twips.h"

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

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

QLabel* FixedWindow::addLabel(const QString& name, const QString& caption, int left, int top, int width, int height)
{
    auto* label = new QLabel(caption, clientArea_);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    placeTwips(label, left, top, width, height);
    return label;
}

QPushButton* FixedWindow::addButton(const QString& name, const QString& caption, int left, int top, int width,
                                    int height)
{
    auto* button = new QPushButton(caption, clientArea_);
    button->setObjectName(name);
    placeTwips(button, left, top, width, height);
    return button;
}

} // namespace suminosuke
