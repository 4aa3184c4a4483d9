#include "NvlTest.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/SteadyTimer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimeZone>

using namespace std::chrono_literals;

class SteadyTimerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { Clock::setShared(nullptr); }

    // Only time passing counts: the time of day set back or forward neither holds nor hastens the span.
    void shouldFireWhenTheSpanHasPassedWhateverTheTimeOfDay()
    {
        ManualClock clock(QDateTime(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc()));
        Clock::setShared(&clock);
        SteadyTimer timer;
        QSignalSpy fired(&timer, &SteadyTimer::timeout);
        timer.start(1000ms);

        clock.advance(400);
        clock.set(clock.now().addSecs(-3600));
        clock.set(clock.now().addDays(1));
        clock.advance(-60'000);
        clock.advance(599);
        QCOMPARE(fired.count(), 0);
        QVERIFY(timer.isActive());
        clock.advance(1);
        QCOMPARE(fired.count(), 1);
        QVERIFY(!timer.isActive());
        clock.advance(5000);
        QCOMPARE(fired.count(), 1);

        // A new start replaces the span; a stop ends it.
        timer.start(1000ms);
        clock.advance(500);
        timer.start(1000ms);
        clock.advance(999);
        QCOMPARE(fired.count(), 1);
        timer.stop();
        clock.advance(1);
        QCOMPARE(fired.count(), 1);
    }

    // On the system's clock the span is waited for real, and even a span of nothing fires only after the call.
    void shouldWaitTheSpanOnTheSystemClock()
    {
        SteadyTimer timer;
        QSignalSpy fired(&timer, &SteadyTimer::timeout);
        timer.start(0ms);
        QCOMPARE(fired.count(), 0);
        QVERIFY(fired.wait(5000));

        QElapsedTimer waited;
        waited.start();
        timer.start(50ms);
        QVERIFY(fired.wait(5000));
        QVERIFY(waited.elapsed() >= 50);
        QCOMPARE(fired.count(), 2);
    }
};

NVL_TEST_MAIN(SteadyTimerTest)
#include "tst_steadytimer.moc"
