// SPDX-License-Identifier: MIT
#include "StrokeModel.h"

namespace suminosuke {

// Collects the strokes in one pass over the slots, extending the last stroke in the model while
// records continue it.
StrokeModel StrokeModelOf(const StrokeTables& tables)
{
    StrokeModel model;
    bool continues = false; // the previous record was a grown stroke
    for (int k = 1; k <= MaxStrokeRecords; ++k) {
        const StrokeRecord& record = tables.stroke(k);
        if (record.X1 == EndMark)
            break;
        if (!IsGrownStroke(record)) {
            // Even the same number after this record starts a new stroke.
            continues = false;
            continue;
        }
        const TwipPoint start{record.X1, record.Y1};
        const TwipPoint end{record.X2, record.Y2};
        // Testing continues first keeps back() off an empty vector.
        if (!continues || model.strokes.back().number != record.Number) {
            model.strokes.push_back({record.Number, {start}});
        } else {
            const TwipPoint& last = model.strokes.back().line.back();
            // Segments (0,0)-(9,0) and (9,0)-(9,5) give three points; a second start at (8,0)
            // would give four.
            if (last.x != start.x || last.y != start.y)
                model.strokes.back().line.push_back(start);
        }
        model.strokes.back().line.push_back(end);
        continues = true;
    }
    return model;
}

} // namespace suminosuke
