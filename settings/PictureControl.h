#pragma once

#include <QLabel>

namespace suminosuke {

// A picture control: shows a small image and reports a click on it (the
// mouse button pressed and released over the picture). Takes no focus.
class PictureControl : public QLabel {
    Q_OBJECT
public:
    PictureControl(const QImage& image, QWidget* parent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

} // namespace suminosuke
