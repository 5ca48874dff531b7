#include "PictureControl.h"

#include <QMouseEvent>

namespace suminosuke {

PictureControl::PictureControl(const QImage& image, QWidget* parent) : QLabel(parent)
{
    setPixmap(QPixmap::fromImage(image));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
}

void PictureControl::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void PictureControl::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        emit clicked();
}

} // namespace suminosuke
