// SPDX-License-Identifier: MIT
#pragma once

#include "TraceGeometry.h"

#include <vector>

namespace suminosuke {

// Where a child writes the kanji: the model turned, scaled and shifted.
// A model point m lands at child point scale·rotation(m) + shift.
class ChildFrame {
public:
    ChildFrame() = default;
    ChildFrame(double scale, double rotation, double shiftX, double shiftY);

    TwipPoint toChild(TwipPoint model) const;
    TwipPoint toModel(TwipPoint child) const;

    double scale() const;
    double rotation() const; // radians; positive turns x towards y, clockwise on the board (y down)
    TwipPoint shift() const { return {tx_, ty_}; }

private:
    friend class FrameEstimate;
    // The scale and rotation as one complex factor a = ar + i·ai.
    double ar_ = 1, ai_ = 0, tx_ = 0, ty_ = 0;
};

// The frame fitted to the strokes a child has written so far, each paired
// with the model stroke it was accepted as. With little to go on (one short
// stroke) the scale and rotation stay near the model's and only the shift
// follows the child; every stroke added pulls them further towards what the
// child writes. The fitted frame is held within the bounds of a child's
// drift, so that no run of strokes can turn it into something no child does.
class FrameEstimate {
public:
    // The largest drift the fit believes: beyond these the child has not
    // drifted but written something else.
    static constexpr double MinScale = 0.7;
    static constexpr double MaxScale = 1.4;
    static constexpr double MaxRotation = 0.30; // radians, about 17°

    // The points of a child's stroke that add() takes: the stroke resampled.
    static constexpr int PointsPerStroke = 48;

    void add(const Polyline& childPoints, const MeasuredLine& model);
    void clear();
    const ChildFrame& frame() const { return frame_; }
    int strokes() const { return int(pairs_.size()); }

private:
    void fit();

    struct Pair {
        Polyline child;
        MeasuredLine model;
    };
    std::vector<Pair> pairs_;
    ChildFrame frame_;
};

} // namespace suminosuke
