// SPDX-License-Identifier: MIT
// The voices of all 160 kanji played one after the other through the real
// sound module on the audio server, as a child clicking through the table
// plays them, 1,000 times in all. Past the first pass over the table the
// program must hold on to no more memory than a little noise: a sound that
// keeps anything of its own once it is over would add up click by click.

#include "Catalogue.h"
#include "Sound.h"
#include "WrittenMemory.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <fstream>
#include <string>

using namespace suminosuke;
using suminosuke::testing::WrittenKiB;

namespace {

constexpr int Clicks = 1000;

// Longer than a voice's silence after it has gone to the audio server, and
// shorter than the idle time after which its output is closed.
constexpr int SettleMs = 800;

// What the clicks after the first pass may add, 0.2 MB (200 KiB, 204.8 kB):
// allocator slack. A stream opened per voice left 64 to 296 KiB over 840
// voices in the audio server's client library, a sink kept per voice 1.8 MiB.
constexpr long GrowthKiB = 200;

#ifdef SUMINOSUKE_SANITIZE
constexpr bool MemoryHeldBackOnFree = true; // AddressSanitizer's quarantine
#else
constexpr bool MemoryHeldBackOnFree = false;
#endif

bool AudioServerAnswers()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
    return pactl.waitForFinished(5000) && pactl.exitCode() == 0;
}

} // namespace

class SoundSoakTest : public QObject {
    Q_OBJECT
private slots:
    void thousandVoicesKeepNothing();
};

void SoundSoakTest::thousandVoicesKeepNothing()
{
    const QDir voices(QStringLiteral(SUMINOSUKE_VOICE_DIR));
    if (!voices.exists(QString::fromStdString(SoundFileName(KanjiCatalogue()[0]))))
        QSKIP("the build made no voices (no speech synthesiser)");
    if (!AudioServerAnswers())
        QSKIP("no audio server to play on");
    const QString oldDir = QDir::currentPath();
    QDir::setCurrent(voices.path());

    QWidget window;
    window.resize(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QtSound sound(QStringLiteral(SUMINOSUKE_SOUND_MODULE));
    window.update();
    QTest::qWait(100);

    const std::size_t kanji = KanjiCatalogue().size();
    long afterFirst = 0;
    for (int click = 0; click < Clicks; ++click) {
        sound.play(QString::fromStdString(SoundFileName(KanjiCatalogue()[std::size_t(click) % kanji])));
        // About as long as a kanji at level 1 takes to draw: the voice
        // starts on the server and is cut off by the next one.
        QTest::qWait(8);
        // Both readings once the last voice has ended, its output still open.
        if (click + 1 == int(kanji)) {
            QTest::qWait(SettleMs);
            afterFirst = WrittenKiB();
        }
    }
    QTest::qWait(SettleMs);
    const long growth = WrittenKiB() - afterFirst;
    qInfo("written memory: %ld KiB after the first %zu voices, %ld KiB more after %d in all", afterFirst, kanji,
          growth, Clicks);
    QVERIFY2(MemoryHeldBackOnFree || growth <= GrowthKiB,
             qPrintable(QStringLiteral("the voices after the first pass kept %1 KiB more, over %2 KiB")
                            .arg(growth)
                            .arg(GrowthKiB)));
    sound.shutDown();
    QDir::setCurrent(oldDir);
}

QTEST_MAIN(SoundSoakTest)
#include "SoundSoakTest.moc"
