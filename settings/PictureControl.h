// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace suminosuke {

// A picture control: shows a small picture and reports a click on it (the
// mouse button pressed and released over the picture). Takes no focus. The
// picture is drawn afresh for the screen's device pixel ratio, so it stays
// sharp at every scale factor instead of being an enlarged bitmap.
class PictureControl : public QWidget {
    Q_OBJECT
public:
    // `draw` makes the picture `size` × `size` device pixels large.
    using Drawing = std::function<QImage(int size)>;

    PictureControl(Drawing draw, QWidget* parent);

    // The picture as the control shows it at its current device pixel ratio.
    QImage picture() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Drawing draw_;
    mutable QImage picture_;
    bool pressed_ = false;
};

} // namespace suminosuke
