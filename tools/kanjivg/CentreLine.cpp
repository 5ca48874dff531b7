// SPDX-License-Identifier: MIT
#include "CentreLine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace suminosuke {

namespace {

// Reads the numbers and command letters of SVG path data.
class PathTokens {
public:
    explicit PathTokens(std::string_view text) : text_(text) {}

    // The next command letter, or '\0' at the end of the data.
    char command()
    {
        skipSeparators();
        if (pos_ == text_.size())
            return '\0';
        const char c = text_[pos_];
        if (!std::isalpha(static_cast<unsigned char>(c)))
            throw std::invalid_argument("命令の文字のはずのところに「" + std::string(1, c) + "」があります。");
        ++pos_;
        return c;
    }

    // True when a number follows (another coordinate group for the same letter).
    bool numberFollows()
    {
        skipSeparators();
        if (pos_ == text_.size())
            return false;
        const char c = text_[pos_];
        return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
    }

    double number()
    {
        skipSeparators();
        const std::size_t start = pos_;
        if (pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+'))
            ++pos_;
        bool digits = skipDigits();
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            digits = skipDigits() || digits;
        }
        if (!digits)
            throw std::invalid_argument("数のはずのところに「" + std::string(text_.substr(start, 10)) +
                                        "」があります。");
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            std::size_t exponent = pos_ + 1;
            if (exponent < text_.size() && (text_[exponent] == '-' || text_[exponent] == '+'))
                ++exponent;
            if (exponent < text_.size() && std::isdigit(static_cast<unsigned char>(text_[exponent]))) {
                pos_ = exponent;
                skipDigits();
            }
        }
        const std::string written(text_.substr(start, pos_ - start));
        const double value = std::strtod(written.c_str(), nullptr);
        if (!std::isfinite(value))
            throw std::invalid_argument("数「" + written + "」が大きすぎます。");
        return value;
    }

    Point point()
    {
        const double x = number();
        return Point{x, number()};
    }

private:
    void skipSeparators()
    {
        while (pos_ < text_.size() &&
               (text_[pos_] == ',' || std::isspace(static_cast<unsigned char>(text_[pos_]))))
            ++pos_;
    }

    // Returns whether there was a digit.
    bool skipDigits()
    {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        return pos_ > start;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point midpoint(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

double DistanceToSegment(Point p, Point a, Point b)
{
    const Point ab = b - a;
    const Point ap = p - a;
    const double lengthSquared = ab.x * ab.x + ab.y * ab.y;
    double t = lengthSquared > 0 ? (ap.x * ab.x + ap.y * ab.y) / lengthSquared : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(ap.x - t * ab.x, ap.y - t * ab.y);
}

// Halving stops here even if the tolerance is not met; a piece this fine
// only occurs for absurd coordinates, and the record limit of the stroke
// file then refuses the result.
constexpr int MaxHalvings = 16;

void Flatten(const Cubic& c, double tolerance, int halvings, std::vector<Point>& points)
{
    const double deviation =
        std::max(DistanceToSegment(c.p1, c.p0, c.p3), DistanceToSegment(c.p2, c.p0, c.p3));
    if (deviation <= tolerance || halvings == MaxHalvings) {
        points.push_back(c.p3);
        return;
    }
    const Point a = midpoint(c.p0, c.p1), b = midpoint(c.p1, c.p2), d = midpoint(c.p2, c.p3);
    const Point ab = midpoint(a, b), bd = midpoint(b, d);
    const Point middle = midpoint(ab, bd);
    Flatten({c.p0, a, ab, middle}, tolerance, halvings + 1, points);
    Flatten({middle, bd, d, c.p3}, tolerance, halvings + 1, points);
}

} // namespace

std::vector<Cubic> ParseCentreLine(std::string_view pathData)
{
    PathTokens tokens(pathData);
    if (tokens.command() != 'M')
        throw std::invalid_argument("線が M で始まっていません。");
    Point current = tokens.point();
    if (tokens.numberFollows())
        throw std::invalid_argument("M のあとに点が二つ以上あります。");

    std::vector<Cubic> pieces;
    for (char command = tokens.command(); command != '\0'; command = tokens.command()) {
        if (command != 'C' && command != 'c' && command != 'S' && command != 's')
            throw std::invalid_argument(std::string("命令「") + command + "」は使えません。");
        const bool relative = command == 'c' || command == 's';
        const bool smooth = command == 'S' || command == 's';
        do {
            const Point origin = relative ? current : Point{};
            Cubic piece;
            piece.p0 = current;
            if (smooth) {
                // The first control point mirrors the previous piece's second
                // one about the current point.
                piece.p1 = pieces.empty() ? current : current + (current - pieces.back().p2);
            } else {
                piece.p1 = origin + tokens.point();
            }
            piece.p2 = origin + tokens.point();
            piece.p3 = origin + tokens.point();
            pieces.push_back(piece);
            current = piece.p3;
        } while (tokens.numberFollows());
    }
    if (pieces.empty())
        throw std::invalid_argument("線に曲線がありません。");
    return pieces;
}

void FlattenCubic(const Cubic& cubic, double tolerance, std::vector<Point>& points)
{
    Flatten(cubic, tolerance, 0, points);
}

namespace {

Point PointAt(const Cubic& c, double t)
{
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
    return {a * c.p0.x + b * c.p1.x + d * c.p2.x + e * c.p3.x, a * c.p0.y + b * c.p1.y + d * c.p2.y + e * c.p3.y};
}

Point lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// The part of the cubic from its start to t (de Casteljau).
Cubic FirstPart(const Cubic& c, double t)
{
    const Point a = lerp(c.p0, c.p1, t), b = lerp(c.p1, c.p2, t), d = lerp(c.p2, c.p3, t);
    const Point ab = lerp(a, b, t), bd = lerp(b, d, t);
    return {c.p0, a, ab, lerp(ab, bd, t)};
}

double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }

// Where segment ab meets segment cd, as a fraction of ab; nothing when they
// do not meet or run parallel.
std::optional<double> SegmentsMeet(Point a, Point b, Point c, Point d)
{
    const Point ab = b - a, cd = d - c, ac = c - a;
    const double denominator = cross(ab, cd);
    if (denominator == 0)
        return std::nullopt;
    const double s = cross(ac, cd) / denominator;
    const double u = cross(ac, ab) / denominator;
    if (s < 0 || s > 1 || u < 0 || u > 1)
        return std::nullopt;
    return s;
}

// The other line is followed to within this many KanjiVG units (a sixtieth
// of a twip), and each piece of the cut line is searched in this many steps
// before the crossing is narrowed down.
constexpr double CrossingTolerance = 0.001;
constexpr int CrossingSteps = 256;

} // namespace

std::vector<Cubic> EndAtLastCrossing(const std::vector<Cubic>& line, const std::vector<Cubic>& other)
{
    std::vector<Point> across;
    if (!other.empty())
        across.push_back(other.front().p0);
    for (const Cubic& piece : other)
        Flatten(piece, CrossingTolerance, 0, across);

    struct Crossing {
        std::size_t piece;
        double from, to; // the step of the piece that crosses
        Point c, d;      // the segment of the other line that it crosses
    };
    std::optional<Crossing> last;
    for (std::size_t i = 0; i < line.size(); ++i)
        for (int step = 0; step < CrossingSteps; ++step) {
            const double from = double(step) / CrossingSteps, to = double(step + 1) / CrossingSteps;
            const Point a = PointAt(line[i], from), b = PointAt(line[i], to);
            for (std::size_t k = 1; k < across.size(); ++k)
                if (SegmentsMeet(a, b, across[k - 1], across[k]))
                    last = Crossing{i, from, to, across[k - 1], across[k]};
        }
    if (!last)
        throw std::invalid_argument("線が交わりません。");

    // Narrowed down on the curve itself: the side of the other segment's
    // line changes between from and to.
    const auto side = [&](double t) { return cross(last->d - last->c, PointAt(line[last->piece], t) - last->c); };
    double from = last->from, to = last->to;
    const bool startSide = side(from) > 0;
    for (int i = 0; i < 60; ++i) {
        const double middle = (from + to) / 2;
        if ((side(middle) > 0) == startSide)
            from = middle;
        else
            to = middle;
    }
    std::vector<Cubic> cut(line.begin(), line.begin() + std::ptrdiff_t(last->piece));
    cut.push_back(FirstPart(line[last->piece], (from + to) / 2));
    return cut;
}

std::string PathData(const std::vector<Cubic>& pieces)
{
    const auto number = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", value);
        return std::string(text);
    };
    const auto point = [&](Point p) { return number(p.x) + ',' + number(p.y); };
    if (pieces.empty())
        return {};
    std::string data = "M" + point(pieces.front().p0) + "C";
    for (std::size_t i = 0; i < pieces.size(); ++i)
        data += (i ? " " : "") + point(pieces[i].p1) + ' ' + point(pieces[i].p2) + ' ' + point(pieces[i].p3);
    return data;
}

} // namespace suminosuke
