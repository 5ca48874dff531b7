// SPDX-License-Identifier: MIT
#include "BoardPen.h"

#include "DrawingBoard.h"

#include <QMouseEvent>
#include <QTabletEvent>

#include <utility>

namespace suminosuke {

// The board becomes the QObject parent, so it deletes this object along with itself unless the pen
// is destroyed first.
BoardPen::BoardPen(DrawingBoard& board, Judged judged) : QObject(&board), board_(board), judged_(std::move(judged))
{
    board.installEventFilter(this);
}

// The session is borrowed, not owned: pass null before it is destroyed, or the next event on the
// board would reach a dead object.
void BoardPen::setSession(WritingSession* session)
{
    session_ = session;
    board_.setCursor(session ? Qt::CrossCursor : Qt::ArrowCursor);
}

TracePoint BoardPen::point(const QPointF& widgetPoint, quint64 timestamp, double pressure) const
{
    const QPointF twips = board_.toTwips(widgetPoint);
    return {twips.x(), twips.y(), double(timestamp), pressure};
}

// The callback runs only when lifting the pen yields a step. It comes last, and the event filter
// does not touch the session after it, so the callback may change the session.
void BoardPen::lifted()
{
    if (const std::optional<LessonStep> step = session_->penUp())
        judged_(*step);
}

bool BoardPen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &board_ || !session_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends the second of two quick presses as a double click instead of a press; without this
    // case a stroke begun soon after another would be lost.
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        session_->penDown(point(mouse->position(), mouse->timestamp(), -1));
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Moves without a stroke under way go on to the board.
        if (!session_->penIsDown())
            return false;
        session_->penMove(point(mouse->position(), mouse->timestamp(), -1));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !session_->penIsDown())
            return false;
        // The place of release is added before the pen goes up, so the stroke reaches its true
        // end.
        session_->penMove(point(mouse->position(), mouse->timestamp(), -1));
        lifted();
        return true;
    }
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease: {
        auto* pen = static_cast<QTabletEvent*>(event);
        const TracePoint at = point(pen->position(), pen->timestamp(), pen->pressure());
        if (event->type() == QEvent::TabletPress)
            session_->penDown(at);
        else if (session_->penIsDown()) {
            session_->penMove(at);
            if (event->type() == QEvent::TabletRelease)
                lifted();
        }
        // Taken even when the pen only hovers.
        event->accept();
        return true;
    }
    // A hidden board may never see the release, so the stroke is dropped unjudged. Returning false
    // lets the board handle the event too.
    case QEvent::Hide:
        session_->cancelStroke();
        return false;
    default: return false;
    }
}

} // namespace suminosuke
