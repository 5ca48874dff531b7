// SPDX-License-Identifier: MIT
#pragma once

#include "Clock.h"
#include "StrokeModel.h"
#include "WritingLesson.h"

#include <optional>
#include <string>
#include <vector>

namespace suminosuke {

class Surface;

// How the child's ink and the board's answers look, in board twips.
constexpr double InkWidth = 90;
constexpr double ModelStrokeWidth = 100;

// Writing mode on the drawing board, as every front end runs it: the board
// cleared with its guide lines (and the faint kanji in 「なぞる」), the
// child's ink drawn as the pen moves, each stroke judged by the lesson when
// the pen is lifted and the board's answer drawn: the neat stroke in place
// of the ink, the due stroke shown from its start after a reversed or an
// early stroke and as the hint after two misses, or drawn for the child; at
// the end the kanji, with a flower circle when no stroke was missed.
//
// Points come in board twips (the board's drawing area, as the renderer's
// calls); the lesson judges them in the stroke table's, without the
// board's offset.
class WritingSession {
public:
    WritingSession(Surface& board, StrokeModel model, WritingMode mode);

    // Clears the board for the first stroke (again, after restart()).
    void begin();
    void restart();

    // The pen, finger or mouse: down, moves, up. A move or an up without a
    // down is ignored. penUp judges the stroke and answers on the board.
    void penDown(const TracePoint& point);
    void penMove(const TracePoint& point);
    std::optional<LessonStep> penUp();
    // The stroke is dropped unjudged (the page's pointercancel); the ink goes.
    void cancelStroke();
    bool penIsDown() const { return penDown_; }

    // The front end's timer or animation frame: after a reversed stroke and
    // as a hint the due stroke grows from its start, after an early one it
    // blinks first.
    // With `draw` false only says when it is next due. Returns when to call
    // again; nothing once the board stands still.
    std::optional<Clock::Duration> advance(Clock::Duration now, bool draw = true);

    WritingMode mode() const { return mode_; }
    const StrokeModel& model() const { return model_; }
    bool finished() const { return lesson_.finished(); }
    bool withoutAMiss() const { return lesson_.withoutAMiss(); }
    std::string endingSentence() const { return lesson_.endingSentence(); }
    int due() const { return lesson_.due(); }

private:
    // The due stroke shown beside the strokes done, from its start, until
    // the next stroke begins.
    enum class Cue { None, FromStart };
    void redraw();
    // The board without the cue, then the cue: the due stroke up to
    // `grown` (0 to 1) of its length, shown or (blinking) not.
    void redrawWithCue(double grown, bool shown);
    // A stroke of the model, `grown` of its length, at the board's place of
    // the stroke table scaled by `scale` about the board's middle and moved
    // across by `across`.
    void drawStroke(const ModelStroke& stroke, int colour, double width, double grown = 1, double scale = 1,
                    double across = 0);
    // The end: the child's kanji on the left, the model's on the right, at
    // half size, and the flower circle under the child's without a miss.
    void drawEnd();
    void drawFlowerCircle(double middleX, double scale);

    Surface& board_;
    StrokeModel model_;
    WritingMode mode_;
    WritingLesson lesson_;
    StrokeTrace trace_; // the stroke being written, in stroke-table twips
    // The child's strokes accepted so far; empty for one drawn for them.
    std::vector<StrokeTrace> written_;
    bool penDown_ = false;
    Cue cue_ = Cue::None;
    bool animating_ = false;
    bool blinks_ = false;
    std::optional<Clock::Duration> cueStart_;
    std::optional<Clock::Duration> lastFrame_;
};

} // namespace suminosuke
