#include "CentreLine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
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

double distanceToSegment(Point p, Point a, Point b)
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

void flatten(const Cubic& c, double tolerance, int halvings, std::vector<Point>& points)
{
    const double deviation =
        std::max(distanceToSegment(c.p1, c.p0, c.p3), distanceToSegment(c.p2, c.p0, c.p3));
    if (deviation <= tolerance || halvings == MaxHalvings) {
        points.push_back(c.p3);
        return;
    }
    const Point a = midpoint(c.p0, c.p1), b = midpoint(c.p1, c.p2), d = midpoint(c.p2, c.p3);
    const Point ab = midpoint(a, b), bd = midpoint(b, d);
    const Point middle = midpoint(ab, bd);
    flatten({c.p0, a, ab, middle}, tolerance, halvings + 1, points);
    flatten({middle, bd, d, c.p3}, tolerance, halvings + 1, points);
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
    flatten(cubic, tolerance, 0, points);
}

} // namespace suminosuke
