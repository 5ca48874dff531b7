// board-check SCREENSHOT LEFT TOP STROKE_FILE [SCALE]
//
// Tells whether the drawing board in a screenshot shows the kanji of a stroke
// file. LEFT and TOP give the screen pixel of the board's drawing area, SCALE
// the program's scale factor (1 unless given). The pixels on the centre line
// of a grown stroke must be dark, and the pixels well away from every stroke,
// guide line and red mark light; the margin between the two takes the
// antialiased edges. With SCALE, the guide lines must also be sharp: wherever
// they run clear of the strokes, a band of whole rows (or columns) of pure
// palette 8 with pure white on both sides. Prints what it found; exits 0 when
// the board matches, 1 when it does not, 2 on bad arguments.

#include "StrokeFile.h"
#include "StrokeTables.h"

#include "FileError.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace suminosuke;

namespace {

constexpr int DesignBoardPixels = 127; // the drawing area inside the border at factor 1
constexpr double TwipsPerPixel = 15;
constexpr double Offset = 100;        // stroke records are drawn this far right and down
constexpr double SureInk = 30;        // a dot has a radius of 50 twips
constexpr double SurePaper = 90;
constexpr double GuideMargin = 25;
constexpr double RedMarkMargin = 40;

struct Segment {
    double x1, y1, x2, y2;
};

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

Expectation expectationOf(const StrokeTables& tables)
{
    Expectation e;
    e.others = {{0, 960, 1932, 960}, {960, 0, 960, 1882}, {0, 1882, 1932, 1882}};
    e.otherMargins = {GuideMargin, GuideMargin, GuideMargin};
    for (int k = 1; k <= MaxStrokeRecords && tables.stroke(k).X1 != EndMark; ++k) {
        const StrokeRecord& r = tables.stroke(k);
        const Segment own{r.X1 + Offset, r.Y1 + Offset, r.X2 + Offset, r.Y2 + Offset};
        if (r.Shape == 4) {
            const double reach = std::max<double>(r.Radius, 70) + RedMarkMargin;
            e.others.push_back({own.x1, own.y1, own.x1, own.y1});
            e.otherMargins.push_back(reach);
        } else if (r.Colour == 7 && r.Shape < 2) {
            e.strokes.push_back(own);
        } else if (r.Colour == 7 && r.Shape == 2) {
            if (k < MaxStrokeRecords && tables.stroke(k + 1).X1 != EndMark) {
                const StrokeRecord& next = tables.stroke(k + 1);
                e.strokes.push_back({next.X2 + Offset, next.Y2 + Offset, own.x2, own.y2});
            }
            e.others.push_back(own);
            e.otherMargins.push_back(SurePaper);
        } else if (r.Colour == 6) {
            e.others.push_back(own);
            e.otherMargins.push_back(RedMarkMargin);
        }
    }
    return e;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: board-check SCREENSHOT LEFT TOP STROKE_FILE [SCALE]\n");
        return 2;
    }
    QImage shot(QString::fromLocal8Bit(argv[1]));
    const int left = std::atoi(argv[2]);
    const int top = std::atoi(argv[3]);
    const double scale = argc == 6 ? std::atof(argv[5]) : 1;
    const int BoardPixels = int(DesignBoardPixels * scale);
    if (!(scale >= 1 && scale <= 4)) {
        std::fprintf(stderr, "board-check: no scale %s\n", argv[5]);
        return 2;
    }
    if (shot.isNull() || left < 0 || top < 0 || left + BoardPixels > shot.width() ||
        top + BoardPixels > shot.height()) {
        std::fprintf(stderr, "board-check: no board at %d,%d in %s\n", left, top, argv[1]);
        return 2;
    }

    StrokeTables tables;
    try {
        LoadStrokeFile(argv[4], tables);
    } catch (const FileError& error) {
        std::fprintf(stderr, "board-check: %s\n", error.what());
        return 2;
    }
    const Expectation e = expectationOf(tables);

    int ink = 0, inkDark = 0, paper = 0, paperLight = 0;
    for (int py = 0; py < BoardPixels; ++py)
        for (int px = 0; px < BoardPixels; ++px) {
            // The centre of pixel (px, py) lies at these twips.
            const double x = ((px + 0.5) / scale - 0.5) * TwipsPerPixel;
            const double y = ((py + 0.5) / scale - 0.5) * TwipsPerPixel;
            const int grey = qGray(shot.pixel(left + px, top + py));
            const double toStroke = nearest(e.strokes, x, y);
            if (toStroke < SureInk) {
                ++ink;
                inkDark += grey < 110;
                continue;
            }
            if (toStroke < SurePaper)
                continue;
            bool nearOther = false;
            for (std::size_t i = 0; i < e.others.size() && !nearOther; ++i)
                nearOther = distance(e.others[i], x, y) < e.otherMargins[i];
            if (nearOther)
                continue;
            ++paper;
            paperLight += grey > 200;
        }

    const double inkShare = ink ? 100.0 * inkDark / ink : 0;
    const double paperShare = paper ? 100.0 * paperLight / paper : 0;
    std::printf("%s: ink %d px, %.1f%% dark; paper %d px, %.1f%% light\n", argv[4], ink, inkShare, paper,
                paperShare);
    const bool matches = ink >= 50 && inkShare >= 97 && paperShare >= 99;
    if (argc == 5 || !matches)
        return matches ? 0 : 1;

    // The guide lines, across and down, each looked at across its run.
    constexpr QRgb Grey = 0x555555, White = 0xFFFFFF;
    const auto rgb = [&](int px, int py) { return shot.pixel(left + px, top + py) & 0xFFFFFF; };
    int looked = 0, sharp = 0;
    for (int line = 0; line < 3; ++line) {
        const Segment& guide = e.others[std::size_t(line)];
        const bool across = guide.y1 == guide.y2;
        const double at = across ? guide.y1 : guide.x1;
        const int centre = int(std::floor((at / TwipsPerPixel + 0.5) * scale));
        for (int along = 0; along < BoardPixels; ++along) {
            const double t = ((along + 0.5) / scale - 0.5) * TwipsPerPixel;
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
            ++looked;
            sharp += pixel(centre) == Grey && first > 0 && last + 1 < BoardPixels && pixel(first - 1) == White &&
                     pixel(last + 1) == White;
        }
    }
    std::printf("guide lines: %d places looked at, %d sharp\n", looked, sharp);
    return looked > 100 && sharp == looked ? 0 : 1;
}
