// All 160 kanji selected one after the other on the real drawing board, at
// speed level 1, the way a child might go through the whole table, and then
// the quit button with OK, as a child ends the program.

#include "BoardMatch.h"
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
#include <QTimer>

#include <fstream>
#include <sstream>
#include <string>

using namespace suminosuke;
using namespace suminosuke::testing;

namespace {

// The process's private memory in KiB: its own pages, which PSS would mix
// with shares of pages that other processes on the machine happen to map.
long privateKiB()
{
    std::ifstream rollup("/proc/self/smaps_rollup");
    long total = 0;
    for (std::string line; std::getline(rollup, line);) {
        if (line.rfind("Private_Clean:", 0) == 0 || line.rfind("Private_Dirty:", 0) == 0) {
            std::istringstream fields(line.substr(line.find(':') + 1));
            long kib = 0;
            fields >> kib;
            total += kib;
        }
    }
    return total;
}

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void everyKanjiInTurnThenQuit();
};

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
    EventLoopClock clock;
    Services services{sound, messageBox, clock};
    {
        Form1 form(services);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        long afterFirst = 0;
        for (std::size_t i = 0; i < form.kanjiButtons.size(); ++i) {
            const KanjiEntry& entry = KanjiCatalogue()[i];
            form.kanjiButtons[i]->click();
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
            if (i == 0)
                afterFirst = privateKiB();
        }
        QCOMPARE(form.state().speedLevel, std::int16_t(1));
        qInfo("private memory: %ld KiB after the first kanji, %ld KiB after all %zu (growth %ld KiB)", afterFirst,
              privateKiB(), form.kanjiButtons.size(), privateKiB() - afterFirst);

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
