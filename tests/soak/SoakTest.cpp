// All 160 kanji selected one after the other on the real drawing board, at
// speed level 1, the way a child might go through the whole table.

#include "Catalogue.h"
#include "DrawingBoard.h"
#include "EventLoopClock.h"
#include "Fakes.h"
#include "Form1.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace suminosuke;
using namespace suminosuke::testing;

namespace {

int darkPixels(const QImage& picture)
{
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            dark += qGray(picture.pixel(x, y)) < 64;
    return dark;
}

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void everyKanjiInTurn();
};

void SoakTest::everyKanjiInTurn()
{
    const QDir strokes(QStringLiteral(SUMINOSUKE_STROKE_DIR));
    QTemporaryDir run;
    QVERIFY(run.isValid());
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        const QString name = QString::fromStdString(StrokeFileName(entry));
        if (!strokes.exists(name))
            QSKIP(qPrintable(QStringLiteral("%1 is not in %2").arg(name, strokes.path())));
        QVERIFY(QFile::copy(strokes.filePath(name), run.filePath(name)));
    }
    QFile speed(run.filePath(QStringLiteral("speed.dat")));
    QVERIFY(speed.open(QIODevice::WriteOnly));
    speed.write(" 1 \r\n");
    speed.close();
    const QString oldDir = QDir::currentPath();
    QDir::setCurrent(run.path());

    RecordingSound sound;
    ScriptedMessageBox messageBox;
    EventLoopClock clock;
    Services services{sound, messageBox, clock};
    {
        Form1 form(services);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (std::size_t i = 0; i < form.kanjiButtons.size(); ++i) {
            const KanjiEntry& entry = KanjiCatalogue()[i];
            form.kanjiButtons[i]->click();
            if (!messageBox.shown.empty())
                QFAIL(qPrintable(messageBox.shown.front().text));
            QCOMPARE(sound.requests.last(), QString::fromStdString(SoundFileName(entry)));
            QVERIFY2(darkPixels(form.Picture1->picture()) > 200, entry.kanji);
        }
        QCOMPARE(form.state().speedLevel, std::int16_t(1));
    }
    QDir::setCurrent(oldDir);
}

QTEST_MAIN(SoakTest)
#include "SoakTest.moc"
