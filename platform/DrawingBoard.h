// SPDX-License-Identifier: MIT
#pragma once

#include "BoardGeometry.h"
#include "Surface.h"

#include <QBrush>
#include <QColor>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QTimer>

#include <memory>
#include <vector>

namespace suminosuke {

class DotSprites;

// The drawing board: a surface in twips with a single-line border. It keeps
// its picture in a backing image at the screen's device pixel ratio, so a
// part that another window covered comes back with the drawing on it.
// Until the first drawing it shows the window's default background. The
// border, the picture and, while the board has the keyboard focus, a ring
// in the highlight colour lie on whole device pixels at every pixel ratio.
//
// Where its calls land in device pixels is the board's geometry, which the
// page's board shares (BoardGeometry.h).
//
// The renderer draws thousands of small dots per kanji, so a drawing call only
// paints into the image; the widget is repainted once per event-loop turn,
// where the picture changed.
class DrawingBoard : public QFrame, public Surface {
    Q_OBJECT
public:
    explicit DrawingBoard(QWidget* parent = nullptr);
    ~DrawingBoard() override;

    void setBackColour(int colour) override;
    void setFillColour(int colour) override;
    void setFillSolid() override;
    void drawLine(double x1, double y1, double x2, double y2, int colour) override;
    void drawCircle(double x, double y, double radius) override;
    void drawArc(double x, double y, double radius, int colour, double startAngle, double endAngle,
                 double aspect) override;

    void showStrokeNumber(double left, double top, double width, double height, int number, int colour) override;
    void clearStrokeNumbers() override;
    void drawInk(double x1, double y1, double x2, double y2, double width, int colour) override;

    // A point of the widget (in its pixels, as a mouse or tablet event gives
    // it) in the board's twips, where a drawing call at that place lands.
    QPointF toTwips(const QPointF& widgetPoint) const;

    // The picture as it stands, in device pixels; null until the first drawing.
    // The strokes' numbers lie over it on the screen and are not part of it.
    const QImage& picture() const;

    // Shows at once what changed since the last repaint, rather than once
    // the event loop's turn is done: for the drawing's timer at the end of
    // its turn.
    void showChangesNow();

    // The radius, in twips, of the black dots that drawings will bring. Their
    // sprites are then drawn ahead, a row in each turn of the event loop once
    // the board has been painted, so that neither the start nor the first
    // drawing pays for them.
    void prepareDots(double radius);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Begins painting on the picture when needed; coordinates are then in
    // device pixels.
    QPainter& imagePainter();
    QPointF toDevice(double x, double y) const;
    void endPainting() const;
    // The drawing area inside the border, in the board's device pixels.
    QRect deviceArea() const;
    void drawBorder(QPainter& painter, const QRect& area) const;
    void drawFocus(QPainter& painter, const QRect& area) const;
    struct StrokeNumber {
        QRectF box; // twips
        int number;
        QColor colour;
    };
    QRectF numberBox(const StrokeNumber& number, const QRect& area) const;
    void drawNumbers(QPainter& painter, const QRect& area) const;
    void updateNumber(const StrokeNumber& number);
    void ensurePicture();
    void markChanged(const QRectF& devicePixels);
    void showChanges();
    // Whether circles are drawn as the renderer's dots: filled solid black,
    // the outline's colour.
    bool drawsBlackDots() const;
    void drawSpritesAhead();

    QImage picture_;
    // Stays open on picture_ between drawing calls; ended before anything
    // else reads or replaces the image.
    mutable QPainter painter_;
    // The picture's device pixel ratio, while the painter is open.
    BoardGeometry geometry_{1};
    QPen outlinePen_;
    QColor background_;
    QColor fill_;
    QBrush fillBrush_;
    bool fillSolid_ = false;
    // What changed since the last repaint, in the picture's device pixels.
    QRect changed_;
    // Shows the changes once the drawing call's turn of the event loop is
    // done: a timer of the board's own thread, which unlike a posted event
    // needs no wake-up of the event dispatcher.
    QTimer showTimer_;
    std::unique_ptr<DotSprites> dotSprites_;
    std::vector<StrokeNumber> numbers_;
    double preparedRadius_ = 0;
    bool spritesAheadStarted_ = false;
};

} // namespace suminosuke
