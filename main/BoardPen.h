// SPDX-License-Identifier: MIT
#pragma once

#include "WritingSession.h"

#include <QObject>

#include <functional>

namespace suminosuke {

class DrawingBoard;

// Hands the mouse's and a tablet's pen's strokes on the drawing board to
// writing mode: each point in the board's twips, with the event's time and,
// from a pen, its pressure. The pen's own events are taken, so Qt makes no
// mouse events of them. Without a session the board is left alone.
class BoardPen : public QObject {
public:
    using Judged = std::function<void(const LessonStep&)>;

    BoardPen(DrawingBoard& board, Judged judged);

    void setSession(WritingSession* session);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TracePoint point(const QPointF& widgetPoint, quint64 timestamp, double pressure) const;
    void lifted();

    DrawingBoard& board_;
    Judged judged_;
    WritingSession* session_ = nullptr;
};

} // namespace suminosuke
