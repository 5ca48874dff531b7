// SPDX-License-Identifier: MIT
// Sound playback: Qt Multimedia stays unloaded until a window has been
// painted, a request made before then waits for it, and every sound file that
// cannot be played is reported once on stderr, however often it is asked for,
// and never on the screen.

#include "Sound.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace suminosuke;

namespace {

// Whether a shared object whose path contains name is loaded in this process.
bool loaded(const char* name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// What this process writes on stderr while it lives.
class StderrCapture {
public:
    StderrCapture() : file_(std::tmpfile())
    {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        dup2(fileno(file_), STDERR_FILENO);
    }
    ~StderrCapture()
    {
        restore();
        std::fclose(file_);
    }
    QString text()
    {
        restore();
        std::rewind(file_);
        QByteArray bytes;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;)
            bytes.append(buffer, qsizetype(n));
        return QString::fromUtf8(bytes);
    }

private:
    void restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    std::FILE* file_;
    int saved_ = -1;
};

// A tenth of a second (or `seconds`) of silence as a 16-bit mono WAV file.
QByteArray SilentWave(double seconds = 0.1)
{
    const quint32 samples = quint32(22050 * seconds);
    QByteArray wave;
    auto put32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) wave.append(char(v >> (8 * i))); };
    auto put16 = [&](quint16 v) { wave.append(char(v)); wave.append(char(v >> 8)); };
    wave.append("RIFF");
    put32(36 + samples * 2);
    wave.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(22050);
    put32(44100);
    put16(2);
    put16(16);
    wave.append("data");
    put32(samples * 2);
    wave.append(QByteArray(int(samples * 2), '\0'));
    return wave;
}

void writeFile(const QString& name, const QByteArray& content)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The streams that this process plays on the audio server, or -1 when the
// server cannot be asked.
int StreamsOnTheServer()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
    if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0)
        return -1;
    const QByteArray pid = "application.process.id = \"" + QByteArray::number(QCoreApplication::applicationPid()) + '"';
    return int(pactl.readAllStandardOutput().count(pid));
}

// A stream that this process plays on the audio server: its number there,
// and whether it is paused (corked).
struct ServerStream {
    int index = -1;
    bool corked = false;
    bool operator==(const ServerStream& other) const { return index == other.index && corked == other.corked; }
};

// The streams that this process plays on the audio server; nothing when
// the server cannot be asked.
std::optional<std::vector<ServerStream>> ServerStreams()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
    if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0)
        return std::nullopt;
    const QByteArray pid = "application.process.id = \"" + QByteArray::number(QCoreApplication::applicationPid()) + '"';
    std::vector<ServerStream> streams;
    for (const QByteArray& block : pactl.readAllStandardOutput().split('#')) {
        if (!block.contains(pid))
            continue;
        ServerStream stream;
        stream.index = block.left(block.indexOf('\n')).trimmed().toInt();
        stream.corked = block.contains("Corked: yes");
        streams.push_back(stream);
    }
    return streams;
}

// A recording of the default sink's monitor at a short latency. PulseAudio's
// null sink, where the tests play, renders two seconds ahead while nothing
// plays or records, and of that it takes back for a new stream no more than
// the stream's own latency: the stream waits for the rest, up to two seconds,
// whatever program plays it (pacat too), where a device's sink takes it all
// back and plays the stream at once. While this recording runs, the null
// sink renders only the recorder's latency ahead once what it rendered
// before has gone by, which is when the first samples come.
class MonitorRecording {
public:
    MonitorRecording()
    {
        QObject::connect(&recorder_, &QProcess::readyReadStandardOutput,
                         [this] { taken_ += recorder_.readAllStandardOutput().size(); });
        recorder_.start(QStringLiteral("parec"), {QStringLiteral("-d"), QStringLiteral("@DEFAULT_MONITOR@"),
                                                  QStringLiteral("--latency-msec=20"), QStringLiteral("--raw")});
    }
    ~MonitorRecording()
    {
        recorder_.kill();
        recorder_.waitForFinished();
    }
    // Whether samples come within the time given.
    bool records(int timeoutMs)
    {
        return QTest::qWaitFor([this] { return taken_ > 0; }, timeoutMs);
    }

private:
    QProcess recorder_;
    qint64 taken_ = 0;
};

// Shows a window, so that a QtSound made now loads its module.
struct PaintedWindow {
    PaintedWindow()
    {
        window.resize(100, 100);
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
    }
    void paintAgain()
    {
        window.update();
        QTest::qWait(100);
    }
    QWidget window;
    bool exposed = false;
};

} // namespace

class SoundTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void aMissingFileIsReportedOnceBeforeAnySound();
    void playbackWaitsForTheFirstPaint();
    void eachUnplayableFileIsReportedOnce();
    void modulesOfAnotherBuildOrWithoutAPlayerAreRefused();
    void soundEndsWhenTheApplicationIsAboutToQuit();
    void playsInAFolderWhosePathIsNotUtf8();
    void voicesShareOneStream();
    void aStreamTheServerEndsIsReplaced();
    void filesAskedForBeforeThePaintAreReadOncePainted();

private:
    QTemporaryDir dir_;
};

void SoundTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
    writeFile(QStringLiteral("m1.wav"), SilentWave());
}

void SoundTest::aMissingFileIsReportedOnceBeforeAnySound()
{
    // Before the first paint, and so on a desktop without audio output too:
    // the file is looked for at once, and nothing comes up on the screen.
    StderrCapture capture;
    {
        QtSound sound(QStringLiteral(SUMINOSUKE_SOUND_MODULE));
        for (int round = 0; round < 3; ++round) {
            sound.play(QStringLiteral("無.wav"));
            sound.play(QStringLiteral("m2.wav"));
        }
        QTest::qWait(50);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }
    const QString text = capture.text();
    QCOMPARE(text.count(u'\n'), 2);
    for (const QString& file : {QStringLiteral("無.wav"), QStringLiteral("m2.wav")})
        QVERIFY2(text.count(file) == 2, qPrintable(text)); // Japanese and English
    QCOMPARE(text.count(QStringLiteral("ファイルがありません")), 2);
}

void SoundTest::playbackWaitsForTheFirstPaint()
{
    QtSound sound(QStringLiteral(SUMINOSUKE_SOUND_MODULE));
    sound.play(QStringLiteral("m1.wav"));
    QTest::qWait(50);
    QVERIFY(!loaded("suminosuke-sound.so"));
    QVERIFY(!loaded("libQt6Multimedia"));

    QWidget window;
    window.resize(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(loaded("suminosuke-sound.so"));
}

void SoundTest::filesAskedForBeforeThePaintAreReadOncePainted()
{
    // Before the first paint a file is only looked for. Read once the window
    // is painted, one that is no sound is said then, even where a later
    // request replaced it; the file that replaced it plays.
    writeFile(QStringLiteral("雑.wav"), QByteArray(200, 'x'));
    StderrCapture capture;
    {
        QtSound sound(QStringLiteral(SUMINOSUKE_SOUND_MODULE));
        for (int round = 0; round < 2; ++round) {
            sound.play(QStringLiteral("雑.wav"));
            sound.play(QStringLiteral("m1.wav"));
        }
        QWidget window;
        window.resize(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(loaded("suminosuke-sound.so"));
        QTest::qWait(100);
    }
    const QString text = capture.text();
    QVERIFY2(text.count(QStringLiteral("雑.wav")) == 2, qPrintable(text)); // Japanese and English
    QVERIFY2(text.contains(QStringLiteral("WAV ファイルではありません")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("m1.wav")), qPrintable(text));
}

void SoundTest::eachUnplayableFileIsReportedOnce()
{
    writeFile(QStringLiteral("短.wav"), QByteArray("junk"));
    writeFile(QStringLiteral("文.wav"), QByteArray(200, 'x'));
    // A WAV header over data that is no sound: only the decoder finds out.
    writeFile(QStringLiteral("壊.wav"), QByteArray("RIFF\x40\0\0\0WAVE", 12) + QByteArray(200, '\x7f'));
    const QStringList files{QStringLiteral("無.wav"), QStringLiteral("短.wav"), QStringLiteral("文.wav"),
                            QStringLiteral("壊.wav")};

    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    StderrCapture capture;
    {
        QtSound sound(QStringLiteral(SUMINOSUKE_SOUND_MODULE));
        QTest::qWait(20); // the first paint has been seen; now the module loads
        window.update();
        QTest::qWait(100);
        for (int round = 0; round < 3; ++round)
            for (const QString& file : files) {
                sound.play(file);
                QTest::qWait(100);
            }
        sound.play(QStringLiteral("m1.wav"));
        QTest::qWait(100);
    }
    const QString text = capture.text();
    if (text.contains(QStringLiteral("音声出力が見つかりません")))
        QSKIP("no audio output here: the decoder's verdict cannot be seen");
    for (const QString& file : files)
        QVERIFY2(text.count(file) == 2, qPrintable(file + QStringLiteral(":\n") + text)); // Japanese and English
    QVERIFY2(!text.contains(QStringLiteral("m1.wav")), qPrintable(text));
    QCOMPARE(text.count(u'\n'), files.size());
}

void SoundTest::modulesOfAnotherBuildOrWithoutAPlayerAreRefused()
{
    const struct {
        const char* module;
        const char* said;
    } cases[] = {
        {SUMINOSUKE_FAKE_SOUND_MODULE_1, "音声モジュールが再生の用意をできません"},
        {SUMINOSUKE_FAKE_SOUND_MODULE_2, "このプログラムのものではありません"},
        {SUMINOSUKE_FAKE_SOUND_MODULE_3, "このプログラムのものではありません"},
        // Each part of the version counts, and so does its end.
        {SUMINOSUKE_FAKE_SOUND_MODULE_4, "このプログラムのものではありません"},
        {SUMINOSUKE_FAKE_SOUND_MODULE_5, "このプログラムのものではありません"},
        {SUMINOSUKE_FAKE_SOUND_MODULE_6, "このプログラムのものではありません"},
        {SUMINOSUKE_FAKE_SOUND_MODULE_7, "このプログラムのものではありません"},
        {SUMINOSUKE_FAKE_SOUND_MODULE_8, "このプログラムのものではありません"},
#ifdef SUMINOSUKE_FAKE_SOUND_MODULE_9
        // Refused before it is loaded, which would end this process.
        {SUMINOSUKE_FAKE_SOUND_MODULE_9, "with sanitizers"},
#endif
    };
    PaintedWindow window;
    QVERIFY(window.exposed);
    for (const auto& c : cases) {
        StderrCapture capture;
        {
            QtSound sound(QString::fromUtf8(c.module));
            window.paintAgain();
            for (int round = 0; round < 3; ++round) {
                sound.play(QStringLiteral("m1.wav"));
                QTest::qWait(20);
            }
        }
        const QString text = capture.text();
        QVERIFY2(text.count(u'\n') == 1 && text.contains(QString::fromUtf8(c.said)) &&
                     text.contains(QStringLiteral("音なしで続けます")),
                 qPrintable(QString::fromUtf8(c.module) + QStringLiteral(":\n") + text));
    }
}

void SoundTest::soundEndsWhenTheApplicationIsAboutToQuit()
{
    writeFile(QStringLiteral("長.wav"), SilentWave(5));
    if (StreamsOnTheServer() < 0)
        QSKIP("no audio server to ask for the streams it plays");
    PaintedWindow window;
    QVERIFY(window.exposed);
    QtSound sound(QStringLiteral(SUMINOSUKE_SOUND_MODULE));
    window.paintAgain();
    sound.play(QStringLiteral("長.wav"));
    QTRY_COMPARE_WITH_TIMEOUT(StreamsOnTheServer(), 1, 3000);
    // The close path of the program: the event loop ends, the application
    // says it is about to quit; the QtSound itself is still there.
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    QCOMPARE(StreamsOnTheServer(), 0);
    StderrCapture capture;
    sound.play(QStringLiteral("長.wav"));
    QTest::qWait(200);
    QCOMPARE(StreamsOnTheServer(), 0);
    QVERIFY(capture.text().isEmpty());
}

void SoundTest::playsInAFolderWhosePathIsNotUtf8()
{
    if (StreamsOnTheServer() < 0)
        QSKIP("no audio server to ask for the streams it plays");
    const QByteArray folder = QFile::encodeName(dir_.path()) + "/\xFF\xFE folder";
    QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    char previous[4096];
    QVERIFY(::getcwd(previous, sizeof previous));
    QCOMPARE(::chdir(folder.constData()), 0);
    const QByteArray wave = SilentWave(3);
    const int fd = ::open("声.wav", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0 && ::write(fd, wave.constData(), size_t(wave.size())) == wave.size());
    ::close(fd);

    PaintedWindow window;
    QVERIFY(window.exposed);
    StderrCapture capture;
    {
        QtSound sound(QStringLiteral(SUMINOSUKE_SOUND_MODULE));
        window.paintAgain();
        sound.play(QStringLiteral("声.wav"));
        QTRY_COMPARE_WITH_TIMEOUT(StreamsOnTheServer(), 1, 3000);
    }
    QCOMPARE(::chdir(previous), 0);
    const QString text = capture.text();
    QVERIFY2(text.isEmpty(), qPrintable(text));
}

void SoundTest::voicesShareOneStream()
{
    writeFile(QStringLiteral("声.wav"), SilentWave(0.3));
    if (!ServerStreams())
        QSKIP("no audio server to ask for the streams it plays");
    // The server lets the streams of the cases before go in its own time.
    QTRY_VERIFY_WITH_TIMEOUT(ServerStreams()->empty(), 3000);
    // The first voice's stream plays at once, as on a device, and is the
    // one that every later voice plays on.
    MonitorRecording recording;
    QVERIFY2(recording.records(3000), "parec records nothing of the sink's monitor");
    PaintedWindow window;
    QVERIFY(window.exposed);
    QtSound sound(QStringLiteral(SUMINOSUKE_SOUND_MODULE));
    window.paintAgain();
    sound.play(QStringLiteral("声.wav"));
    QTRY_COMPARE_WITH_TIMEOUT(ServerStreams()->size(), std::size_t(1), 3000);
    const std::vector<ServerStream> one{{ServerStreams()->front().index, false}};
    // Every later request plays on the same stream: one after the voice
    // before has ended, one that cuts it off, one after a missing file.
    const struct {
        const char* what;
        int pauseMs;
        const char* before;
    } cases[] = {
        {"after the voice before", 1000, nullptr},
        {"cutting off the voice before", 100, "声.wav"},
        {"after a missing file", 100, "無.wav"},
    };
    StderrCapture capture;
    for (const auto& c : cases) {
        if (c.before)
            sound.play(QString::fromUtf8(c.before));
        QTest::qWait(c.pauseMs);
        sound.play(QStringLiteral("声.wav"));
        QTest::qWait(50);
        const std::vector<ServerStream> streams = ServerStreams().value_or(std::vector<ServerStream>());
        QVERIFY2(streams == one, qPrintable(QStringLiteral("%1: %2 streams, the first #%3 (corked: %4), not #%5")
                                                .arg(QString::fromUtf8(c.what))
                                                .arg(streams.size())
                                                .arg(streams.empty() ? -1 : streams.front().index)
                                                .arg(!streams.empty() && streams.front().corked)
                                                .arg(one.front().index)));
    }
    QTest::qWait(1000);
    QVERIFY(*ServerStreams() == one);
    QVERIFY(capture.text().contains(QStringLiteral("無.wav")));
    // Five idle seconds later it is closed; the next voice opens another.
    QTRY_VERIFY_WITH_TIMEOUT(ServerStreams()->empty(), 8000);
    sound.play(QStringLiteral("声.wav"));
    QTRY_COMPARE_WITH_TIMEOUT(ServerStreams()->size(), std::size_t(1), 3000);
}

// The server ends the program's stream, as when the device it played on
// goes: between voices and while one plays, the next voice plays on a new
// one, without a word and without an abort.
void SoundTest::aStreamTheServerEndsIsReplaced()
{
    writeFile(QStringLiteral("声.wav"), SilentWave(0.6));
    if (!ServerStreams())
        QSKIP("no audio server to ask for the streams it plays");
    // The server lets the streams of the cases before go in its own time.
    QTRY_VERIFY_WITH_TIMEOUT(ServerStreams()->empty(), 3000);
    PaintedWindow window;
    QVERIFY(window.exposed);
    StderrCapture capture;
    QtSound sound(QStringLiteral(SUMINOSUKE_SOUND_MODULE));
    window.paintAgain();
    for (const bool between : {true, false}) {
        sound.play(QStringLiteral("声.wav"));
        QTRY_COMPARE_WITH_TIMEOUT(ServerStreams()->size(), std::size_t(1), 3000);
        if (between)
            QTest::qWait(1200);
        const int ended = ServerStreams()->front().index;
        QCOMPARE(QProcess::execute(QStringLiteral("pacmd"), {QStringLiteral("kill-sink-input"), QString::number(ended)}), 0);
        QTRY_VERIFY_WITH_TIMEOUT(ServerStreams()->empty(), 3000);
        QTest::qWait(100);
        sound.play(QStringLiteral("声.wav"));
        QTRY_COMPARE_WITH_TIMEOUT(ServerStreams()->size(), std::size_t(1), 3000);
        QVERIFY(ServerStreams()->front().index != ended);
        QVERIFY(!ServerStreams()->front().corked);
    }
    QTest::qWait(200);
    sound.shutDown();
    const QString text = capture.text();
    QVERIFY2(!text.contains(QStringLiteral("suminosuke")), qPrintable(text));
}

QTEST_MAIN(SoundTest)
#include "SoundTest.moc"
