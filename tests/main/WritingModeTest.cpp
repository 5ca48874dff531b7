// SPDX-License-Identifier: MIT
// Writing a kanji oneself in the main window: the mouse and a tablet's pen
// on the board, the sentences, the end and the marks of the kanji written
// without a miss.

#include "Application.h"
#include "Catalogue.h"
#include "DrawingBoard.h"
#include "Fakes.h"
#include "Form1.h"
#include "StrokeModel.h"
#include "StrokeRenderer.h"
#include "WrittenKanji.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabletEvent>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using namespace suminosuke;
using namespace suminosuke::testing;

namespace {

const KanjiEntry& EntryOf(const char* kanji)
{
    for (const KanjiEntry& entry : KanjiCatalogue())
        if (std::string(entry.kanji) == kanji)
            return entry;
    qFatal("no such kanji");
}

// How many pixels of the board's picture have the colour.
int PixelsOf(const QImage& picture, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += (picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return count;
}

constexpr QRgb InkColour = 0x0000AA;
constexpr QRgb RedColour = 0xFF5555;

enum class Device { Mouse, Pen };

} // namespace

class WritingModeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetUpApplication(*qApp); }
    void init();
    void cleanup();

    void writesKatanaRightThenWithAStrokeReversed();
    void hintAfterTwoMissesAndDrawnAfterThree();
    void clearingTheMarksAsksFirst();
    void aBadRecordIsSaidAndStartsAfresh();

private:
    Form1& shownForm();
    // The board's twips of a point on the widget, and back.
    QPointF widgetPoint(double x, double y) const;
    // The stroke as the model has it, drawn on the board from start to end
    // (or end to start), a point every 3 pixels, 8 ms apart. `beforeUp` runs
    // with the pen still down.
    void writeStroke(const ModelStroke& stroke, bool reversed, Device device,
                     const std::function<void()>& beforeUp = {});
    void send(QEvent::Type type, const QPointF& at, Device device);

    std::unique_ptr<QTemporaryDir> runDir_;
    QString oldDir_;
    RecordingSound sound_;
    ScriptedMessageBox messageBox_;
    ManualClock clock_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Form1> form_;
    StrokeModel model_;
    ulong time_ = 1000;
};

void WritingModeTest::init()
{
    runDir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(runDir_->isValid());
    oldDir_ = QDir::currentPath();
    QDir::setCurrent(runDir_->path());
    QFile speed(QStringLiteral("speed.dat"));
    QVERIFY(speed.open(QIODevice::WriteOnly));
    speed.write(" 2 \r\n");
    speed.close();
    QVERIFY(QFile::copy(QStringLiteral(SUMINOSUKE_STROKE_DIR "/刀.mem"), QStringLiteral("刀.mem")));
    messageBox_ = ScriptedMessageBox();
}

void WritingModeTest::cleanup()
{
    form_.reset();
    services_.reset();
    QDir::setCurrent(oldDir_);
    runDir_.reset();
}

Form1& WritingModeTest::shownForm()
{
    services_ = std::make_unique<Services>(Services{sound_, messageBox_, clock_});
    form_ = std::make_unique<Form1>(*services_);
    form_->show();
    QApplication::setActiveWindow(form_.get());
    if (!QTest::qWaitForWindowActive(form_.get()))
        qWarning("main window not active");
    return *form_;
}

QPointF WritingModeTest::widgetPoint(double x, double y) const
{
    const QPointF origin = form_->Picture1->toTwips(QPointF(0, 0));
    const QPointF step = form_->Picture1->toTwips(QPointF(10, 10)) - origin;
    return {(x - origin.x()) * 10 / step.x(), (y - origin.y()) * 10 / step.y()};
}

void WritingModeTest::send(QEvent::Type type, const QPointF& at, Device device)
{
    DrawingBoard* board = form_->Picture1;
    const QPointF global = board->mapToGlobal(at);
    time_ += 8;
    if (device == Device::Mouse) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, at, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                          Qt::NoModifier);
        event.setTimestamp(time_);
        QApplication::sendEvent(board, &event);
    } else {
        const QEvent::Type tablet = type == QEvent::MouseButtonPress    ? QEvent::TabletPress
                                    : type == QEvent::MouseButtonRelease ? QEvent::TabletRelease
                                                                         : QEvent::TabletMove;
        QTabletEvent event(tablet, QPointingDevice::primaryPointingDevice(), at, global, 0.6, 0, 0, 0, 0, 0,
                           Qt::NoModifier, Qt::LeftButton, Qt::LeftButton);
        event.setTimestamp(time_);
        QApplication::sendEvent(board, &event);
        QVERIFY2(event.isAccepted(), "the pen's events are the board's");
    }
}

void WritingModeTest::writeStroke(const ModelStroke& stroke, bool reversed, Device device,
                                  const std::function<void()>& beforeUp)
{
    std::vector<QPointF> line;
    for (const TwipPoint& p : stroke.line)
        line.push_back(widgetPoint(p.x + BoardOffset, p.y + BoardOffset));
    if (reversed)
        std::reverse(line.begin(), line.end());
    send(QEvent::MouseButtonPress, line.front(), device);
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const QPointF a = line[i], b = line[i + 1];
        const int steps = std::max(1, int(std::hypot(b.x() - a.x(), b.y() - a.y()) / 3));
        for (int s = 1; s <= steps; ++s)
            send(QEvent::MouseMove, a + (b - a) * s / steps, device);
    }
    if (beforeUp)
        beforeUp();
    send(QEvent::MouseButtonRelease, line.back(), device);
}

void WritingModeTest::writesKatanaRightThenWithAStrokeReversed()
{
    Form1& form = shownForm();
    QVERIFY(!form.writeButton->isEnabled()); // nothing drawn yet
    QPushButton* katana = form.kanjiButtons[std::size_t(EntryOf("刀").button - FirstKanjiButton)];
    katana->click();
    QVERIFY(!form.drawing());
    QVERIFY(form.writeButton->isEnabled());
    model_ = StrokeModelOf(form.state().tables);
    QCOMPARE(model_.strokes.size(), std::size_t(2));

    form.watchButton->click();
    QWidget* focused = form.focusWidget();
    QTest::keyClick(&form, Qt::Key_W); // by the keyboard as well
    QVERIFY(form.writing());
    QCOMPARE(sound_.requests.last(), QStringLiteral("writing-begin.wav")); // 「１かくめから かこう」, spoken
    QCOMPARE(form.focusWidget(), focused); // the focus stays where it was
    QCOMPARE(PixelsOf(form.Picture1->picture(), 0x000000), 0); // 「見ないで」: nothing of the kanji

    // Stroke 1 with a tablet's pen: the ink is on the board while the pen is
    // down, and gives way to the neat stroke when it is lifted.
    writeStroke(model_.strokes[0], false, Device::Pen,
                [&] {
                    QVERIFY(PixelsOf(form.Picture1->picture(), InkColour) > 100);
                    if (const QByteArray shots = qgetenv("SUMINOSUKE_SCREENSHOTS"); !shots.isEmpty())
                        form.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/desktop-ink.png"));
                });
    QCOMPARE(PixelsOf(form.Picture1->picture(), InkColour), 0);
    QVERIFY(PixelsOf(form.Picture1->picture(), 0x000000) > 100);
    QCOMPARE(form.writingLabel->text(), QString());
    QCOMPARE(sound_.requests.last(), QStringLiteral("writing-right.wav")); // the soft sound

    // Stroke 2 with the mouse: the kanji is done without a miss.
    writeStroke(model_.strokes[1], false, Device::Mouse);
    QCOMPARE(form.writingLabel->text(), QStringLiteral("よくできました"));
    QCOMPARE(sound_.requests.last(), QStringLiteral("writing-well-done.wav"));
    QVERIFY(PixelsOf(form.Picture1->picture(), RedColour) > 200); // the flower circle
    QVERIFY(form.writeAgainButton->isVisible());
    QVERIFY(form.nextKanjiButton->isVisible());
    QVERIFY(!form.writeButton->isVisible());
    QVERIFY(form.written().contains("刀"));
    QVERIFY(form.writtenMark(katana));
    QCOMPARE(katana->text(), QStringLiteral("刀"));
    QFile record(QStringLiteral("written.dat"));
    QVERIFY(record.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(record.readAll()).trimmed(), QStringLiteral("刀"));
    if (const QByteArray shots = qgetenv("SUMINOSUKE_SCREENSHOTS"); !shots.isEmpty())
        form.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/desktop-flower.png"));

    // Again, with stroke 2 reversed: said and shown from its start; then
    // written right, the kanji ends with a kind word, and the mark stays.
    QTest::keyClick(&form, Qt::Key_A);
    QVERIFY(form.writeButton->isVisible());
    QCOMPARE(PixelsOf(form.Picture1->picture(), RedColour), 0);
    writeStroke(model_.strokes[0], false, Device::Mouse);
    writeStroke(model_.strokes[1], true, Device::Mouse);
    QCOMPARE(form.writingLabel->text(), QStringLiteral("むきが はんたい"));
    QCOMPARE(sound_.requests.last(), QStringLiteral("writing-reversed.wav"));
    if (const QByteArray shots = qgetenv("SUMINOSUKE_SCREENSHOTS"); !shots.isEmpty())
        form.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/desktop-reversed.png"));
    QVERIFY(PixelsOf(form.Picture1->picture(), 0xAA0000) > 20); // the dot at its start
    writeStroke(model_.strokes[1], false, Device::Mouse);
    QVERIFY(form.writeAgainButton->isVisible());
    QVERIFY(!form.writingLabel->text().isEmpty());
    QVERIFY(form.writingLabel->text() != QStringLiteral("よくできました"));
    QCOMPARE(sound_.requests.last(), QStringLiteral("writing-kind-word.wav"));
    QVERIFY(form.writtenMark(katana));

    // A kanji button ends writing mode and draws as before.
    katana->click();
    QVERIFY(!form.writing());
    QVERIFY(form.writeButton->isVisible());
}

void WritingModeTest::hintAfterTwoMissesAndDrawnAfterThree()
{
    Form1& form = shownForm();
    form.kanjiButtons[std::size_t(EntryOf("刀").button - FirstKanjiButton)]->click();
    model_ = StrokeModelOf(form.state().tables);
    form.traceButton->click();
    form.writeButton->click();
    // 「なぞる」: the kanji is shown faintly.
    QVERIFY(PixelsOf(form.Picture1->picture(), 0xAAAAAA) > 200);

    // Stroke 2 first, twice: 「その せんは あとで」, then the due stroke as a
    // hint; a third miss draws it for the child.
    writeStroke(model_.strokes[1], false, Device::Mouse);
    QCOMPARE(form.writingLabel->text(), QStringLiteral("その せんは あとで"));
    QCOMPARE(sound_.requests.last(), QStringLiteral("writing-wrong-order.wav"));
    writeStroke(model_.strokes[1], false, Device::Mouse);
    QVERIFY(PixelsOf(form.Picture1->picture(), RedColour) > 100);
    if (const QByteArray shots = qgetenv("SUMINOSUKE_SCREENSHOTS"); !shots.isEmpty())
        form.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/desktop-hint.png"));
    writeStroke(model_.strokes[1], false, Device::Mouse);
    writeStroke(model_.strokes[1], false, Device::Mouse); // now due, and right
    QVERIFY(form.writeAgainButton->isVisible());
    QVERIFY(!form.written().contains("刀")); // not without a miss

    // 「つぎの かんじ」: the next button's kanji is drawn, then written.
    const KanjiEntry& katana = EntryOf("刀");
    const KanjiEntry* next = nullptr;
    for (const KanjiEntry& entry : KanjiCatalogue())
        if (entry.button == katana.button + 1)
            next = &entry;
    QVERIFY(next);
    QFile::copy(QStringLiteral(SUMINOSUKE_STROKE_DIR "/") + QString::fromUtf8(next->kanji) + QStringLiteral(".mem"),
                QString::fromUtf8(next->kanji) + QStringLiteral(".mem"));
    form.nextKanjiButton->click();
    QCOMPARE(QString::fromStdString(form.state().strokeFileName), QString::fromUtf8(next->kanji) + QStringLiteral(".mem"));
    QVERIFY(form.writing());
    QVERIFY(form.writeButton->isVisible());
}

void WritingModeTest::clearingTheMarksAsksFirst()
{
    {
        WrittenKanjiFile file;
        file.write("刀\n");
    }
    Form1& form = shownForm();
    QPushButton* katana = form.kanjiButtons[std::size_t(EntryOf("刀").button - FirstKanjiButton)];
    QVERIFY(form.writtenMark(katana));
    messageBox_.answers = {AnswerCancel};
    form.clearWrittenButton->click();
    QCOMPARE(messageBox_.shown.size(), std::size_t(1));
    QVERIFY(form.writtenMark(katana));
    QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier); // OK this time
    QCOMPARE(messageBox_.shown.size(), std::size_t(2));
    QVERIFY(!form.writtenMark(katana));
    QFile record(QStringLiteral("written.dat"));
    QVERIFY(record.open(QIODevice::ReadOnly));
    QCOMPARE(record.readAll().trimmed(), QByteArray());
}

void WritingModeTest::aBadRecordIsSaidAndStartsAfresh()
{
    {
        WrittenKanjiFile file;
        file.write("not a kanji\n");
    }
    Form1& form = shownForm();
    QTRY_COMPARE(messageBox_.shown.size(), std::size_t(1));
    QVERIFY(messageBox_.shown[0].text.contains(QStringLiteral("written.dat")));
    QVERIFY(form.written().kanji().empty());
}

QTEST_MAIN(WritingModeTest)
#include "WritingModeTest.moc"
