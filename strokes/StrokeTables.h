// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace suminosuke {

constexpr int MaxStrokeRecords = 1000;
constexpr int MaxCaptionRecords = 20;
constexpr int EndMark = 99999;

// The codes of a record's Colour and Shape that the renderer tells apart.
constexpr float StrokeColour = 7;        // a stroke of the kanji, grown in black
constexpr float RedLineColour = 6;       // a line drawn at once in light red
constexpr float StraightStrokeShape = 1; // what the stroke files give a straight stroke
constexpr float ConnectorShape = 2;      // joins this end point to the next record's
constexpr float CircleMarkShape = 4;     // an arc or a disc; X2 and Y2 are angles

// One record of a stroke file, converted to twips of the drawing board
// (before the renderer's board offset). Number is the record's leading
// number: the stroke of the kanji that the record belongs to.
struct StrokeRecord {
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    float Shape = 0, Spare = 0, Radius = 0, Colour = 0, Filled = 0, Aspect = 0;
    std::int16_t Number = 0;
};

// A colour-7 record grown from its start to its end point: the stroke-shape
// test lets through the Shapes below 2, so StraightStrokeShape passes it.
inline bool IsGrownStroke(const StrokeRecord& record)
{
    return record.Colour == StrokeColour && record.Shape < ConnectorShape;
}
static_assert(StraightStrokeShape < ConnectorShape, "the stroke files' straight strokes must pass the shape test");

// A colour-7 record grown from the next record's end point to its own.
inline bool IsConnector(const StrokeRecord& record)
{
    return record.Colour == StrokeColour && record.Shape == ConnectorShape;
}

// The dots of a trail from one point to another: one per whole twip of
// length, none for a length below one twip.
inline long long TrailDots(double startX, double startY, double endX, double endY)
{
    const double dx = endX - startX;
    const double dy = endY - startY;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (!(distance >= 1) || !std::isfinite(distance))
        return 0;
    return static_cast<long long>(distance);
}

struct CaptionRecord {
    std::int32_t First = 0, Second = 0, Colour = 0;
    std::string Text;
};

// The stroke table and the caption table. Slots are numbered from 1, as the
// file format counts them. No load clears them: a load overwrites only the
// slots it reads.
struct StrokeTables {
    std::array<StrokeRecord, MaxStrokeRecords> strokes{};
    std::array<CaptionRecord, MaxCaptionRecords> captions{};

    StrokeRecord& stroke(int slot) { return strokes.at(std::size_t(slot - 1)); }
    const StrokeRecord& stroke(int slot) const { return strokes.at(std::size_t(slot - 1)); }
    CaptionRecord& caption(int slot) { return captions.at(std::size_t(slot - 1)); }
    const CaptionRecord& caption(int slot) const { return captions.at(std::size_t(slot - 1)); }
};

} // namespace suminosuke
