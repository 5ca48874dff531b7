// SPDX-License-Identifier: MIT
// The drawing's timer on the event loop: it asks for what is due, never
// more than the lead early, keeps a schedule of many short pauses with one
// turn a frame, and lets input reach the window while it draws.

#include "DrawingTimer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace suminosuke;
using namespace std::chrono_literals;
using Duration = Clock::Duration;

namespace {

// A window that notes what reaches it.
class Recorder : public QWidget {
public:
    QStringList events;

protected:
    void mousePressEvent(QMouseEvent*) override { events << QStringLiteral("press"); }
    void keyPressEvent(QKeyEvent* event) override { events << QStringLiteral("key ") + event->text(); }
};

// A drawing of items due at the given times: it notes when each was drawn
// and how many turns it took.
struct Schedule {
    std::vector<Duration> dues;
    std::vector<Duration> drawnAt;
    int calls = 0;
    Clock* clock = nullptr;

    std::optional<Duration> operator()(Duration upTo, long long maxDots)
    {
        ++calls;
        while (drawnAt.size() < dues.size() && dues[drawnAt.size()] <= upTo && maxDots-- > 0)
            drawnAt.push_back(clock->now());
        if (drawnAt.size() == dues.size())
            return std::nullopt;
        return dues[drawnAt.size()];
    }
};

} // namespace

class DrawingTimerTest : public QObject {
    Q_OBJECT
private slots:
    void drawsEachItemNeverMoreThanTheLeadEarly();
    void keepsTheScheduleOfManyShortPausesOneTurnAFrame();
    void inputReachesTheWindowDuringADrawing();
    void showsOnceAtTheEndOfEachTurn();
    void aSlowScreenAddsNoTurns();
};

void DrawingTimerTest::drawsEachItemNeverMoreThanTheLeadEarly()
{
    ElapsedClock clock;
    DrawingTimer timer(clock);
    Schedule schedule{{}, {}, 0, &clock};
    Duration due = clock.now();
    for (const Duration step : {Duration(0), Duration(300us), Duration(2500us), Duration(9ms), Duration(30ms),
                                Duration(1ms), Duration(1ms), Duration(1ms), Duration(40ms)})
        schedule.dues.push_back(due += step);
    timer.setDrawing([&](Duration upTo, long long maxDots) { return schedule(upTo, maxDots); });
    timer.run();
    QTRY_VERIFY(!timer.active());
    QCOMPARE(schedule.drawnAt.size(), schedule.dues.size());
    bool early = false;
    for (std::size_t i = 0; i < schedule.dues.size(); ++i) {
        QVERIFY(schedule.drawnAt[i] >= schedule.dues[i] - DrawingTimer::Lead);
        early = early || schedule.drawnAt[i] < schedule.dues[i];
    }
    QVERIFY(early);
    QVERIFY(schedule.drawnAt.back() - schedule.dues.front() < due - schedule.dues.front() + 1s);
}

void DrawingTimerTest::keepsTheScheduleOfManyShortPausesOneTurnAFrame()
{
    // The renderer's pattern at a high level: an item due every 100 us,
    // counted from the start, however late the turns come.
    ElapsedClock clock;
    DrawingTimer timer(clock);
    Schedule schedule{{}, {}, 0, &clock};
    const Duration start = clock.now();
    constexpr int Items = 1000;
    for (int i = 0; i < Items; ++i)
        schedule.dues.push_back(start + i * 100us);
    timer.setDrawing([&](Duration upTo, long long maxDots) { return schedule(upTo, maxDots); });
    timer.run();
    QTRY_VERIFY(!timer.active());
    const Duration took = schedule.drawnAt.back() - start;
    QVERIFY(took < Items * 100us + 1s);
    // A turn per frame, not per item.
    const auto frames = 2 * (took / DrawingTimer::FrameInterval + 2);
    QVERIFY2(schedule.calls <= frames, qPrintable(QStringLiteral("%1 calls in %2 frames").arg(schedule.calls).arg(frames)));
}

void DrawingTimerTest::inputReachesTheWindowDuringADrawing()
{
    Recorder window;
    window.setFocusPolicy(Qt::StrongFocus);
    window.resize(100, 100);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.setFocus();
    QWindow* handle = window.windowHandle();

    ElapsedClock clock;
    DrawingTimer timer(clock);
    Schedule schedule{{}, {}, 0, &clock};
    for (int i = 0; i <= 100; ++i)
        schedule.dues.push_back(clock.now() + i * 3ms);
    bool sent = false;
    timer.setDrawing([&](Duration upTo, long long maxDots) {
        if (!sent && schedule.drawnAt.size() >= 10) {
            sent = true;
            const QPointF at(10, 10);
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                handle, at, handle->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                handle, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        }
        return schedule(upTo, maxDots);
    });
    timer.run();
    QTRY_COMPARE(window.events, (QStringList{QStringLiteral("press"), QStringLiteral("key a")}));
    QVERIFY2(timer.active(), "the input came only once the drawing was over");
    QTRY_VERIFY(!timer.active());
}

void DrawingTimerTest::showsOnceAtTheEndOfEachTurn()
{
    // Drawn flat out first (a turn asks many times), then at a pace: each
    // turn is shown once, after all it drew, and the end is shown.
    ElapsedClock clock;
    DrawingTimer timer(clock);
    Schedule schedule{{}, {}, 0, &clock};
    const Duration start = clock.now();
    for (int i = 0; i < 20 * DrawingTimer::FlatOutDots; ++i)
        schedule.dues.push_back(start);
    for (int i = 1; i <= 20; ++i)
        schedule.dues.push_back(start + i * 5ms);
    QString seen; // 'a' a call of the drawing, 's' a show
    std::vector<std::size_t> shownDrawn;
    timer.setDrawing([&](Duration upTo, long long maxDots) {
        seen += u'a';
        return schedule(upTo, maxDots);
    });
    timer.setShow([&] {
        seen += u's';
        shownDrawn.push_back(schedule.drawnAt.size());
    });
    timer.run();
    QTRY_VERIFY(!timer.active());
    QVERIFY(seen.startsWith(u'a'));
    QVERIFY(seen.endsWith(u's'));
    QVERIFY2(!seen.contains(QStringLiteral("ss")), qPrintable(seen));
    QVERIFY2(seen.contains(QStringLiteral("aa")), qPrintable(seen)); // a flat-out turn asked more than once
    QCOMPARE(shownDrawn.back(), schedule.dues.size());
    QVERIFY(std::is_sorted(shownDrawn.begin(), shownDrawn.end()));
}

void DrawingTimerTest::aSlowScreenAddsNoTurns()
{
    // Items a millisecond apart, as at level 5, and a screen that takes 3 ms
    // to show each turn: still about one turn a frame, not a second turn
    // after every show.
    ElapsedClock clock;
    DrawingTimer timer(clock);
    Schedule schedule{{}, {}, 0, &clock};
    const Duration start = clock.now();
    for (int i = 0; i < 400; ++i)
        schedule.dues.push_back(start + i * 1ms);
    int shows = 0;
    timer.setDrawing([&](Duration upTo, long long maxDots) { return schedule(upTo, maxDots); });
    timer.setShow([&] {
        ++shows;
        const Duration until = clock.now() + 3ms;
        while (clock.now() < until) {
        }
    });
    timer.run();
    QTRY_VERIFY(!timer.active());
    const auto frames = (schedule.drawnAt.back() - start) / DrawingTimer::FrameInterval;
    QVERIFY2(shows <= frames + frames / 4 + 3, qPrintable(QStringLiteral("%1 shows in %2 frames").arg(shows).arg(frames)));
}

QTEST_MAIN(DrawingTimerTest)
#include "DrawingTimerTest.moc"
