// SPDX-License-Identifier: MIT
// Twips on the screen: the mapping to pixels, the palette, and windows whose
// client area sits where its design says and never moves.

#include "FixedWindow.h"
#include "Palette.h"
#include "Twips.h"

#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <limits>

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
    QCOMPARE(TwipsToPixels(twips), pixels);

    QWidget parent;
    auto* control = new QWidget(&parent);
    PlaceTwips(control, twips, 2 * twips, 3 * twips, 4 * twips);
    QCOMPARE(control->geometry(), QRect(pixels, 2 * pixels, 3 * pixels, 4 * pixels));
}

void GeometryTest::paletteHoldsTheEgaColours()
{
    // The colours the program asks for by name.
    const struct {
        PaletteIndex index;
        QRgb rgb;
    } named[] = {{Black, 0x000000}, {LightGrey, 0xAAAAAA}, {DarkGrey, 0x555555}, {LightRed, 0xFF5555},
                 {White, 0xFFFFFF}};
    for (const auto& colour : named)
        QCOMPARE(PaletteColour(colour.index).rgb(), 0xFF000000u | colour.rgb);

    // The EGA rule: bits 2, 1 and 0 turn red, green and blue on at 0xAA, bit 3
    // adds 0x55 to every channel; brown (6) has its green at 0x55 instead.
    for (int index = 0; index < 16; ++index) {
        const auto channel = [index](int bit) { return (index & bit ? 0xAA : 0) + (index & 8 ? 0x55 : 0); };
        const int green = index == 6 ? 0x55 : channel(2);
        QCOMPARE(PaletteColour(index), QColor(channel(4), green, channel(1)));
    }

    for (int outside : {-1, 16, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        QCOMPARE(PaletteColour(outside), QColor(Qt::black));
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
    PlaceTwips(button, 1080, 4800, 6975, 375);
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
