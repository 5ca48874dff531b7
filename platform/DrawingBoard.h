#pragma once

#include "Surface.h"

#include <QFrame>
#include <QImage>

namespace suminosuke {

// The drawing board: a surface in twips with a single-line border. It keeps
// its picture in a backing image at the screen's device pixel ratio, so a
// part that another window covered comes back with the drawing on it.
// Until the first drawing it shows the window's default background.
class DrawingBoard : public QFrame, public Surface {
    Q_OBJECT
public:
    explicit DrawingBoard(QWidget* parent = nullptr);

    void setBackColour(int colour) override;
    void setFillColour(int colour) override;
    void setFillSolid() override;
    void drawLine(double x1, double y1, double x2, double y2, int colour) override;
    void drawCircle(double x, double y, double radius) override;
    void drawArc(double x, double y, double radius, int colour, double startAngle, double endAngle,
                 double aspect) override;

    // The picture as it stands, in device pixels.
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ensurePicture();
    QPointF toPixels(double x, double y) const;
    void showArea(const QRectF& pixels);

    QImage picture_;
    QColor background_;
    QColor fill_;
    bool fillSolid_ = false;
};

} // namespace suminosuke
