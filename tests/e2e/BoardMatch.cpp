// SPDX-License-Identifier: MIT
#include "BoardMatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace suminosuke::test {
namespace {

// What the board shows, stated here on its own rather than taken from the
// renderer, so that a fault in the renderer's rules shows as a mismatch:
// - every record is drawn 100 twips right of and below its coordinates;
// - a black record (Colour 7) of Shape 0 or 1 is a trail of dots from its
//   start to its end point;
// - a black record of Shape 2 is a trail from the next record's end point to
//   its own end point; its own segment stays undrawn;
// - a red record (Colour 6) is a thin light-red line, and a record of Shape 4
//   a red arc or disc around its start point;
// - three thin grey guide lines: across the middle, down the middle to the
//   bottom line, and the bottom line.
constexpr double Offset = 100;
constexpr float Black = 7, Red = 6;
constexpr float JoinShape = 2, MarkShape = 4;

struct Segment {
    double x1, y1, x2, y2;
};

// The middle of the board either way, the bottom line, the board's width.
constexpr double Middle = 960, Bottom = 1882, Width = 1932;
constexpr std::array<Segment, 3> Guides{
    {{0, Middle, Width, Middle}, {Middle, 0, Middle, Bottom}, {0, Bottom, Width, Bottom}}};

constexpr double TwipsPerPixel = 15;
constexpr double SureInk = 30;        // a dot has a radius of 50 twips
constexpr double SurePaper = 90;
constexpr double GuideMargin = 25;
constexpr double RedMarkMargin = 40;

double distance(const Segment& s, double x, double y)
{
    const double dx = s.x2 - s.x1;
    const double dy = s.y2 - s.y1;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((x - s.x1) * dx + (y - s.y1) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (s.x1 + t * dx), y - (s.y1 + t * dy));
}

double nearest(const std::vector<Segment>& segments, double x, double y)
{
    double best = 1e9;
    for (const Segment& s : segments)
        best = std::min(best, distance(s, x, y));
    return best;
}

struct Expectation {
    std::vector<Segment> strokes;  // grown as trails of dots
    std::vector<Segment> others;   // guide lines, red lines and marks: neither ink nor paper
    std::vector<double> otherMargins;
};

Expectation ExpectationOf(const StrokeTables& tables)
{
    Expectation e;
    e.others.assign(Guides.begin(), Guides.end());
    e.otherMargins = {GuideMargin, GuideMargin, GuideMargin};
    const auto ends = [&](int k) { return k > MaxStrokeRecords || tables.stroke(k).X1 == EndMark; };
    for (int k = 1; !ends(k); ++k) {
        const StrokeRecord& r = tables.stroke(k);
        const Segment own{r.X1 + Offset, r.Y1 + Offset, r.X2 + Offset, r.Y2 + Offset};
        if (r.Shape == MarkShape) {
            e.others.push_back({own.x1, own.y1, own.x1, own.y1});
            e.otherMargins.push_back(std::max<double>(r.Radius, 70) + RedMarkMargin);
        } else if (r.Colour == Black && (r.Shape == 0 || r.Shape == 1)) {
            e.strokes.push_back(own);
        } else if (r.Colour == Black && r.Shape == JoinShape) {
            if (!ends(k + 1)) {
                const StrokeRecord& next = tables.stroke(k + 1);
                e.strokes.push_back({next.X2 + Offset, next.Y2 + Offset, own.x2, own.y2});
            }
        } else if (r.Colour == Red) {
            e.others.push_back(own);
            e.otherMargins.push_back(RedMarkMargin);
        }
    }
    return e;
}

// The twip at the centre of pixel p of the drawing area.
double twipOfPixel(int p, double scale) { return ((p + 0.5) / scale - 0.5) * TwipsPerPixel; }

} // namespace

BoardMatch CompareBoard(const QImage& image, int left, int top, const StrokeTables& tables, double scale)
{
    const Expectation e = ExpectationOf(tables);
    const int boardPixels = BoardPixelsAt(scale);
    BoardMatch m;
    for (int py = 0; py < boardPixels; ++py)
        for (int px = 0; px < boardPixels; ++px) {
            const double x = twipOfPixel(px, scale);
            const double y = twipOfPixel(py, scale);
            const int grey = qGray(image.pixel(left + px, top + py));
            const double toStroke = nearest(e.strokes, x, y);
            if (toStroke < SureInk) {
                ++m.ink;
                m.inkDark += grey < 110;
                continue;
            }
            if (toStroke < SurePaper)
                continue;
            bool nearOther = false;
            for (std::size_t i = 0; i < e.others.size() && !nearOther; ++i)
                nearOther = distance(e.others[i], x, y) < e.otherMargins[i];
            if (nearOther)
                continue;
            ++m.paper;
            m.paperLight += grey > 200;
        }
    return m;
}

GuideLineSharpness CheckGuideLines(const QImage& image, int left, int top, const StrokeTables& tables, double scale)
{
    const Expectation e = ExpectationOf(tables);
    const int boardPixels = BoardPixelsAt(scale);
    constexpr QRgb Grey = 0x555555, White = 0xFFFFFF;
    const auto rgb = [&](int px, int py) { return image.pixel(left + px, top + py) & 0xFFFFFF; };
    GuideLineSharpness s;
    for (int line = 0; line < 3; ++line) {
        const Segment& guide = Guides[std::size_t(line)];
        const bool across = guide.y1 == guide.y2;
        const double at = across ? guide.y1 : guide.x1;
        const int centre = int(std::floor((at / TwipsPerPixel + 0.5) * scale));
        for (int along = 0; along < boardPixels; ++along) {
            const double t = twipOfPixel(along, scale);
            const double x = across ? t : at, y = across ? at : t;
            if (nearest(e.strokes, x, y) < SurePaper + 30 || (line != 1 && std::fabs(x - 960) < 60) ||
                (line == 1 && (std::fabs(y - 960) < 60 || y > 1850)))
                continue;
            const auto pixel = [&](int off) { return across ? rgb(along, off) : rgb(off, along); };
            int first = centre, last = centre;
            while (first > centre - 3 && pixel(first - 1) == Grey)
                --first;
            while (last < centre + 3 && pixel(last + 1) == Grey)
                ++last;
            ++s.looked;
            s.sharp += pixel(centre) == Grey && first > 0 && last + 1 < boardPixels && pixel(first - 1) == White &&
                       pixel(last + 1) == White;
        }
    }
    return s;
}

} // namespace suminosuke::test
