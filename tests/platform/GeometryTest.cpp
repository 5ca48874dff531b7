// Twips on the screen: the mapping to pixels, the palette, and windows whose
// client area sits where its design says and never moves.

#include "FixedWindow.h"
#include "Palette.h"
#include "Twips.h"

#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using namespace suminosuke;

class GeometryTest : public QObject {
    Q_OBJECT
private slots:
    void twipsMapToPixels_data();
    void twipsMapToPixels();
    void paletteHoldsTheEgaColours();
    void clientAreaSitsAtItsScreenPlace_data();
    void clientAreaSitsAtItsScreenPlace();
};

void GeometryTest::twipsMapToPixels_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("one pixel") << 15 << 1;
    QTest::newRow("window left") << 285 << 19;
    QTest::newRow("window top") << 1110 << 74;
    QTest::newRow("board") << 1935 << 129;
    QTest::newRow("client width") << 8985 << 599;
}

void GeometryTest::twipsMapToPixels()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(twipsToPixels(twips), pixels);

    QWidget parent;
    auto* control = new QWidget(&parent);
    placeTwips(control, twips, 2 * twips, 3 * twips, 4 * twips);
    QCOMPARE(control->geometry(), QRect(pixels, 2 * pixels, 3 * pixels, 4 * pixels));
}

void GeometryTest::paletteHoldsTheEgaColours()
{
    const QRgb expected[16] = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
    };
    for (int index = 0; index < 16; ++index)
        QCOMPARE(paletteColour(index).rgb(), 0xFF000000u | expected[index]);
    QCOMPARE(paletteColour(-1), QColor(Qt::black));
    QCOMPARE(paletteColour(16), QColor(Qt::black));
}

void GeometryTest::clientAreaSitsAtItsScreenPlace_data()
{
    QTest::addColumn<bool>("withMenu");
    QTest::newRow("with menu bar") << true;
    QTest::newRow("without menu bar") << false;
}

void GeometryTest::clientAreaSitsAtItsScreenPlace()
{
    QFETCH(bool, withMenu);
    FixedWindow window(QStringLiteral("窓"), 8985, 5250);
    if (withMenu) {
        window.menuBar()->addAction(QStringLiteral("スピード変更(&S)"));
        window.menuBar()->addMenu(QStringLiteral("注  意(&H)"));
    }
    auto* button = new QPushButton(QStringLiteral("終     了"), window.clientArea());
    placeTwips(button, 1080, 4800, 6975, 375);
    window.placeClientArea(285, 1110);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QRect designed(QPoint(19, 74), QSize(599, 350));
    QCOMPARE(QRect(window.clientArea()->mapToGlobal(QPoint(0, 0)), window.clientArea()->size()), designed);
    QCOMPARE(button->geometry(), QRect(72, 320, 465, 25));

    // Enlarging and shrinking the frame moves nothing.
    for (const QSize size : {QSize(800, 600), QSize(300, 200)}) {
        window.resize(size);
        QTRY_COMPARE(window.size(), size);
        QCOMPARE(window.clientArea()->mapToGlobal(QPoint(0, 0)), designed.topLeft());
        QCOMPARE(button->geometry(), QRect(72, 320, 465, 25));
    }
}

QTEST_MAIN(GeometryTest)
#include "GeometryTest.moc"
