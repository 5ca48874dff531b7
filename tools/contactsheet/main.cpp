// SPDX-License-Identifier: MIT
// suminosuke-contactsheet STROKE_DIR OUT.png: draws every kanji of the
// catalogue from its stroke file with the program's own renderer and board,
// as fast as it can, into one grid picture labelled with the kanji. For
// looking the stroke data over by eye; QT_SCALE_FACTOR=2 gives a finer
// picture.
#include "AnimateStrokes.h"
#include "Catalogue.h"
#include "Clock.h"
#include "DrawingBoard.h"
#include "FileError.h"
#include "StrokeTables.h"
#include "Twips.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>

namespace {

constexpr int Columns = 16;
constexpr int BoardTwips = 1935;

} // namespace

int main(int argc, char** argv)
{
    using namespace suminosuke;
    if (argc != 3) {
        std::cerr << "使い方: suminosuke-contactsheet 書き順ファイルのフォルダ 出力.png\n";
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    DrawingBoard board;
    const int boardPixels = TwipsToPixels(BoardTwips);
    board.resize(boardPixels, boardPixels);
    const qreal ratio = board.devicePixelRatioF();

    const int cell = boardPixels + 8;
    const int labelHeight = 24;
    const int rows = (KanjiCount + Columns - 1) / Columns;
    QImage sheet(QSize(Columns * cell, rows * (cell + labelHeight)) * ratio, QImage::Format_RGB32);
    sheet.setDevicePixelRatio(ratio);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setFont(QFont(QStringLiteral("IPAGothic"), 14));

    std::int16_t speedLevel = 1; // no pause, and "speed.dat" is never read
    StrokeTables tables;
    int failures = 0;
    for (int i = 0; i < KanjiCount; ++i) {
        const KanjiEntry& entry = KanjiCatalogue()[std::size_t(i)];
        const QPoint corner((i % Columns) * cell + 4, (i / Columns) * (cell + labelHeight) + 4);
        const QRect frame(corner, QSize(boardPixels, boardPixels));
        try {
            StrokeRenderer renderer = AnimateStrokes(
                (std::filesystem::path(argv[1]) / StrokeFileName(entry)).string(), speedLevel, tables, board, {});
            DrawToTheEnd(renderer);
            painter.drawImage(frame.topLeft() + QPoint(1, 1), board.picture());
            painter.setPen(Qt::black);
        } catch (const FileError& error) {
            std::cerr << error.what() << '\n';
            ++failures;
            painter.setPen(Qt::red);
            painter.drawLine(frame.topLeft(), frame.bottomRight());
            painter.drawLine(frame.topRight(), frame.bottomLeft());
        }
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        painter.drawText(QRect(corner.x(), frame.bottom() + 2, boardPixels, labelHeight), Qt::AlignCenter,
                         QString::fromUtf8(entry.kanji));
    }
    painter.end();
    if (!sheet.save(QString::fromLocal8Bit(argv[2]))) {
        std::cerr << "「" << argv[2] << "」を書けません。\n";
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
