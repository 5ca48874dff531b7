// SPDX-License-Identifier: MIT
// The board checker on a table with every kind of record, drawn by the
// renderer on the real drawing board. The stroke files hold straight strokes
// only, so the soak and the e2e cases never show the checker a connector, a
// red line or a mark: here it must pass the renderer's own drawing, and fail
// the drawing of a renderer whose stroke test let a connector through, which
// grows the connector's own segment too.

#include "BoardMatch.h"
#include "DrawingBoard.h"
#include "AnimateStrokes.h"
#include "StrokeRenderer.h"

#include <QTest>

using namespace suminosuke;

namespace {

// Slot by slot, in twips before the board offset: a stroke, a connector from
// the next record's end point, the stroke it starts from, a red line, a
// light-red disc and an arc.
StrokeTables EveryKindOfRecord()
{
    StrokeTables tables;
    tables.stroke(1) = {200, 200, 1500, 200, 1, 0, 0, 7, 0, 0};
    tables.stroke(2) = {200, 1650, 1500, 1650, 2, 0, 0, 7, 0, 0};
    tables.stroke(3) = {200, 1100, 200, 1250, 1, 0, 0, 7, 0, 0};
    tables.stroke(4) = {1700, 200, 1700, 1500, 1, 0, 0, 6, 0, 0};
    tables.stroke(5) = {1100, 600, 0, 0, 4, 0, 0, 3, 1, 0};
    tables.stroke(6) = {500, 600, 0, 3, 4, 0, 120, 6, 0, 1};
    tables.stroke(7).X1 = EndMark;
    return tables;
}

} // namespace

class BoardMatchTest : public QObject {
    Q_OBJECT

private slots:
    void passesTheRenderersDrawingOnly_data();
    void passesTheRenderersDrawingOnly();
};

void BoardMatchTest::passesTheRenderersDrawingOnly_data()
{
    QTest::addColumn<bool>("connectorGrownAlongItself");
    QTest::newRow("as the renderer draws it") << false;
    QTest::newRow("the connector's own segment grown too") << true;
}

void BoardMatchTest::passesTheRenderersDrawingOnly()
{
    QFETCH(bool, connectorGrownAlongItself);
    DrawingBoard board;
    board.setFixedSize(test::BoardPixels + 2, test::BoardPixels + 2);
    board.show();
    StrokeTables tables = EveryKindOfRecord();
    StrokeRenderer renderer(tables, 1, board);
    renderer.PrepareBoard({});
    DrawToTheEnd(renderer);
    if (connectorGrownAlongItself) {
        // Slot 2 once more, alone and as a straight stroke, on the same board.
        StrokeTables alone;
        alone.stroke(1) = tables.stroke(2);
        alone.stroke(1).Shape = StraightStrokeShape;
        alone.stroke(2).X1 = EndMark;
        StrokeRenderer again(alone, 1, board);
        DrawToTheEnd(again);
    }

    const QImage picture = board.picture().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.width(), test::BoardPixels);
    const test::BoardMatch match = test::CompareBoard(picture, 0, 0, tables);
    const QString found = QStringLiteral("ink %1 px, %2% dark; paper %3 px, %4% light")
                              .arg(match.ink)
                              .arg(match.inkShare())
                              .arg(match.paper)
                              .arg(match.paperShare());
    QVERIFY2(match.matches() != connectorGrownAlongItself, qPrintable(found));
}

QTEST_MAIN(BoardMatchTest)
#include "BoardMatchTest.moc"
