// SPDX-License-Identifier: MIT
// All 160 kanji selected one after the other on the real drawing board, at
// speed level 1, the way a child might go through the whole table, twice, and
// then the quit button with OK, as a child ends the program. The second time
// through, the program must hold on to no more memory than a little noise:
// whatever it keeps once per kanji has been kept in the first.

#include "BoardMatch.h"
#include "Catalogue.h"
#include "DrawingBoard.h"
#include "DrawingTimer.h"
#include "Fakes.h"
#include "Form1.h"
#include "WrittenMemory.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <string>

using namespace suminosuke;
using namespace suminosuke::testing;

namespace {

// What the second pass may add to the written memory: a dozen KiB of
// allocator slack, well below 2 KiB kept per selection (320 KiB).
constexpr long SecondPassGrowthKiB = 256;

// AddressSanitizer holds freed blocks back in a quarantine of its own, so
// there every pass grows by what it allocates and frees; its leak check at
// the exit looks for lost memory instead.
#ifdef SUMINOSUKE_SANITIZE
constexpr bool MemoryHeldBackOnFree = true;
#else
constexpr bool MemoryHeldBackOnFree = false;
#endif

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void everyKanjiInTurnThenQuit();

private:
    // Clicks every kanji button in turn; each must ask for its voice and show
    // its kanji on the board.
    void selectEveryKanji(Form1& form, const RecordingSound& sound, const ScriptedMessageBox& messageBox);
};

void SoakTest::selectEveryKanji(Form1& form, const RecordingSound& sound, const ScriptedMessageBox& messageBox)
{
    for (std::size_t i = 0; i < form.kanjiButtons.size(); ++i) {
        const KanjiEntry& entry = KanjiCatalogue()[i];
        form.kanjiButtons[i]->click();
        QTRY_VERIFY_WITH_TIMEOUT(!form.drawing(), 20000);
        if (!messageBox.shown.empty())
            QFAIL(qPrintable(messageBox.shown.front().text));
        QCOMPARE(sound.requests.last(), QString::fromStdString(SoundFileName(entry)));
        const QImage& board = form.Picture1->picture();
        QVERIFY(board.width() >= test::BoardPixels && board.height() >= test::BoardPixels);
        const test::BoardMatch match = test::CompareBoard(board, 0, 0, form.state().tables);
        QVERIFY2(match.matches(), qPrintable(QStringLiteral("%1: ink %2 px, %3% dark; paper %4 px, %5% light")
                                                 .arg(QString::fromUtf8(entry.kanji))
                                                 .arg(match.ink)
                                                 .arg(match.inkShare())
                                                 .arg(match.paper)
                                                 .arg(match.paperShare())));
    }
}

void SoakTest::everyKanjiInTurnThenQuit()
{
    const QDir strokes(QStringLiteral(SUMINOSUKE_STROKE_DIR));
    QTemporaryDir run;
    QVERIFY(run.isValid());
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        const QString name = QString::fromStdString(StrokeFileName(entry));
        QVERIFY2(QFile::copy(strokes.filePath(name), run.filePath(name)),
                 qPrintable(QStringLiteral("%1 is not in %2").arg(name, strokes.path())));
    }
    QFile speed(run.filePath(QStringLiteral("speed.dat")));
    QVERIFY(speed.open(QIODevice::WriteOnly));
    speed.write(" 1 \r\n");
    speed.close();
    const QString oldDir = QDir::currentPath();
    QDir::setCurrent(run.path());

    RecordingSound sound;
    ScriptedMessageBox messageBox;
    ElapsedClock clock;
    DrawingTimer drawing(clock);
    Services services{sound, messageBox, drawing};
    {
        Form1 form(services);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        selectEveryKanji(form, sound, messageBox);
        if (QTest::currentTestFailed())
            return;
        const long afterFirst = WrittenKiB();
        selectEveryKanji(form, sound, messageBox);
        if (QTest::currentTestFailed())
            return;
        const long growth = WrittenKiB() - afterFirst;
        QCOMPARE(form.state().speedLevel, std::int16_t(1));
        qInfo("written memory: %ld KiB after the first pass over all %zu kanji, %ld KiB more after the second",
              afterFirst, form.kanjiButtons.size(), growth);
        QVERIFY2(MemoryHeldBackOnFree || growth <= SecondPassGrowthKiB,
                 qPrintable(QStringLiteral("the second pass kept %1 KiB more, over %2 KiB")
                                .arg(growth)
                                .arg(SecondPassGrowthKiB)));

        messageBox.answers = {AnswerOk};
        QTimer::singleShot(0, form.Command1, &QPushButton::click);
        QTimer guard;
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(10000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(messageBox.shown.size(), std::size_t(1));
        QCOMPARE(messageBox.shown[0].text, QStringLiteral("終了しますか？"));
    }
    QDir::setCurrent(oldDir);
}

QTEST_MAIN(SoakTest)
#include "SoakTest.moc"
