// SPDX-License-Identifier: MIT
// The program's clock: it returns at or after the due time, keeps a schedule
// of many short waits, and while it waits serves timers and painting but
// holds user input and close requests back until the wait is over.

#include "EventLoopClock.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <qpa/qwindowsysteminterface.h>

#include <chrono>

using namespace suminosuke;
using namespace std::chrono_literals;
using Duration = Clock::Duration;

namespace {

// A window that notes what reaches it.
class Recorder : public QWidget {
public:
    QStringList events;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
    void mousePressEvent(QMouseEvent*) override { events << QStringLiteral("press"); }
    void mouseReleaseEvent(QMouseEvent*) override { events << QStringLiteral("release"); }
    void keyPressEvent(QKeyEvent* event) override { events << QStringLiteral("key ") + event->text(); }
    void closeEvent(QCloseEvent* event) override
    {
        events << QStringLiteral("close");
        QWidget::closeEvent(event);
    }
};

void click(QWindow* window, QPointF at)
{
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, at, window->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
}

void key(QWindow* window, const QString& text)
{
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, text);
}

} // namespace

class EventLoopClockTest : public QObject {
    Q_OBJECT
private slots:
    void returnsAtOrAfterTheDueTime_data();
    void returnsAtOrAfterTheDueTime();
    void keepsTheScheduleOverManyShortWaits();
    void returnsNearlyAtTheDueTimeNeverMoreThanTheLeadEarly();
    void servesTimersAndPaintingWhileWaiting();
    void holdsUserInputBackUntilTheWaitIsOver();
};

void EventLoopClockTest::returnsAtOrAfterTheDueTime_data()
{
    QTest::addColumn<int>("aheadMicroseconds");
    QTest::newRow("passed") << -1000;
    QTest::newRow("now") << 0;
    QTest::newRow("a fraction of a millisecond") << 300;
    QTest::newRow("a few milliseconds") << 2500;
    QTest::newRow("longer than a turn") << 9000;
}

void EventLoopClockTest::returnsAtOrAfterTheDueTime()
{
    QFETCH(int, aheadMicroseconds);
    const Duration ahead = std::chrono::microseconds(aheadMicroseconds);
    EventLoopClock clock;
    for (int round = 0; round < 3; ++round) {
        const Duration due = clock.now() + ahead;
        clock.waitUntil(due);
        QVERIFY(clock.now() >= due);
    }
}

void EventLoopClockTest::keepsTheScheduleOverManyShortWaits()
{
    // The renderer's pattern at a high level: a due time every 100 us,
    // counted from the start, whatever each wait took.
    EventLoopClock clock;
    const Duration start = clock.now();
    constexpr int Waits = 1000;
    constexpr Duration Step = 100us;
    for (int i = 1; i <= Waits; ++i) {
        const Duration due = start + i * Step;
        clock.waitUntil(due);
        QVERIFY(clock.now() >= due);
    }
    // Had each wait slept its own turn, this would take 4 s instead of 0.1 s.
    QVERIFY(clock.now() - start < Waits * Step + 2s);
}

void EventLoopClockTest::returnsNearlyAtTheDueTimeNeverMoreThanTheLeadEarly()
{
    // The renderer's waits: each may end up to the lead early, so that one
    // turn shows the dots due just after it; the schedule is kept all the
    // same.
    EventLoopClock clock;
    const Duration start = clock.now();
    Duration due = start;
    bool early = false;
    for (const Duration step : {Duration(300us), Duration(2500us), Duration(9ms), Duration(30ms), Duration(1ms),
                                Duration(1ms), Duration(1ms)}) {
        due += step;
        clock.waitUntilNearly(due);
        const Duration now = clock.now();
        QVERIFY(now >= due - EventLoopClock::Lead);
        early = early || now < due;
    }
    QVERIFY(early);
    QVERIFY(clock.now() - start < due - start + 1s);
}

void EventLoopClockTest::servesTimersAndPaintingWhileWaiting()
{
    Recorder window;
    window.resize(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();

    EventLoopClock clock;
    const Duration due = clock.now() + 200ms;
    Duration timerFired{};
    QTimer::singleShot(5ms, [&] { timerFired = clock.now(); });
    const int paintsBefore = window.paints;
    window.update();
    clock.waitUntil(due);

    QVERIFY(timerFired > Duration::zero());
    QVERIFY(timerFired < due);
    QVERIFY(window.paints > paintsBefore);
}

void EventLoopClockTest::holdsUserInputBackUntilTheWaitIsOver()
{
    Recorder window;
    window.setFocusPolicy(Qt::StrongFocus);
    window.resize(100, 100);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.setFocus();
    QWindow* handle = window.windowHandle();

    EventLoopClock clock;
    // Input that came before the wait, and input that comes during it.
    click(handle, QPointF(10, 10));
    QTimer::singleShot(5ms, [&] {
        key(handle, QStringLiteral("a"));
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(handle);
    });
    clock.waitUntil(clock.now() + 100ms);
    QCOMPARE(window.events, QStringList());

    // Waits whose time has passed look after the window too, and hold input back as well.
    for (int i = 0; i < 3; ++i) {
        QTest::qSleep(6);
        clock.waitUntil(clock.now());
    }
    QCOMPARE(window.events, QStringList());
    QVERIFY(window.isVisible());

    QCoreApplication::processEvents();
    QCOMPARE(window.events, (QStringList{QStringLiteral("press"), QStringLiteral("release"), QStringLiteral("key a"),
                                         QStringLiteral("close")}));
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(EventLoopClockTest)
#include "EventLoopClockTest.moc"
