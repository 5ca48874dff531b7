// SPDX-License-Identifier: MIT
#include "StrokeFileWriter.h"

#include "StrokeTables.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace suminosuke {

namespace {

Point OnStrokeTable(Point kanjiVg) { return {StrokeTableTwips(kanjiVg.x), StrokeTableTwips(kanjiVg.y)}; }

FilePoint InThirds(Point twips)
{
    return {std::llround(twips.x * 3), std::llround(twips.y * 3)};
}

Cubic OnStrokeTable(const Cubic& c)
{
    return {OnStrokeTable(c.p0), OnStrokeTable(c.p1), OnStrokeTable(c.p2), OnStrokeTable(c.p3)};
}

} // namespace

std::vector<FilePoint> CentreLinePoints(std::string_view pathData)
{
    const std::vector<Cubic> pieces = ParseCentreLine(pathData);
    std::vector<Point> twips{OnStrokeTable(pieces.front().p0)};
    for (const Cubic& piece : pieces)
        FlattenCubic(OnStrokeTable(piece), FlatteningTolerance, twips);

    std::vector<FilePoint> points;
    for (const Point& p : twips) {
        const FilePoint rounded = InThirds(p);
        if (points.empty() || !(points.back() == rounded))
            points.push_back(rounded);
    }
    if (points.size() < 2)
        throw std::invalid_argument("線の長さがありません。");
    return points;
}

std::string StrokeFileText(const KanjiDrawing& drawing)
{
    // Shape, Spare, Radius, Colour, Filled and Aspect of a straight stroke:
    // the codes the reader and the renderer give that meaning.
    const std::string StraightStrokeTail = ',' + std::to_string(int(StraightStrokeShape)) + ",0,0," +
                                           std::to_string(int(StrokeColour)) + ",0,0\n";
    std::string records;
    int recordCount = 0;
    for (std::size_t i = 0; i < drawing.strokes.size(); ++i) {
        const std::string stroke = std::to_string(i + 1);
        std::vector<FilePoint> points;
        try {
            points = CentreLinePoints(drawing.strokes[i]);
        } catch (const std::invalid_argument& fault) {
            throw std::invalid_argument(stroke + "画目が正しくありません：" + fault.what());
        }
        for (std::size_t k = 1; k < points.size(); ++k) {
            records += stroke + ',' + std::to_string(points[k - 1].x) + ',' + std::to_string(points[k - 1].y) +
                       ',' + std::to_string(points[k].x) + ',' + std::to_string(points[k].y) +
                       StraightStrokeTail;
            ++recordCount;
        }
    }
    if (recordCount > MaxStrokeRecords)
        throw std::invalid_argument("線分が" + std::to_string(recordCount) + "本あり、" +
                                    std::to_string(MaxStrokeRecords) + "本に収まりません。");

    std::string text = std::to_string(recordCount) + '\n' + records;
    if (recordCount < MaxStrokeRecords)
        text += "0," + std::to_string(EndMark) + '\n';

    const std::size_t captions = std::min<std::size_t>(drawing.numbers.size(), MaxCaptionRecords);
    for (std::size_t i = 0; i < captions; ++i) {
        const StrokeNumberMark& mark = drawing.numbers[i];
        if (mark.text.find_first_of("\"\r\n") != std::string::npos)
            throw std::invalid_argument("書き順の番号「" + mark.text + "」は書けません。");
        text += std::to_string(std::lround(StrokeTableTwips(mark.position.x))) + ',' +
                std::to_string(std::lround(StrokeTableTwips(mark.position.y))) + ",8,\"" + mark.text + "\"\n";
    }
    if (captions < MaxCaptionRecords)
        text += std::to_string(EndMark) + '\n';
    return text;
}

} // namespace suminosuke
