/*
 * Tests a timer that fires at a wall-clock moment and the midnight notice built on it, both read
 * from a manual shared clock. Each test's clock starts at 23:59:30 on 10 March 2026 in Berlin.
 * Moving that clock is what drives the timers, so firing is checked right after each advance or
 * set. The stepped mode is a process-wide switch that cleanup turns off again. Time zones are
 * switched through TZ, and the notifier has to be rechecked after each switch.
 */
#include "NvlTest.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DayChangeNotifier.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/WallClockTimer.h"

#include <QSignalSpy>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

void setZone(const char *zone)
{
    // The last argument of setenv overwrites any TZ already set. tzset then makes the C library
    // read TZ again, so local times worked out later use the new zone.
    setenv("TZ", zone, 1);
    tzset();
}

} // namespace

class WallClockTimerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Both init and cleanup set Berlin, so a test that moves to another zone leaves none of it
        // behind for the next.
        setZone("Europe/Berlin");
        m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 3, 10), QTime(23, 59, 30)));
        // The shared clock is a plain pointer to m_clock. Timers and the notifier read the time
        // from it, so advancing m_clock is what makes them fire.
        Clock::setShared(m_clock.get());
    }

    void cleanup()
    {
        // The shared pointer is cleared before m_clock is destroyed, so nothing can reach a
        // deleted clock in between.
        Clock::setShared(nullptr);
        m_clock.reset();
        // Stepped mode is a static setting, so a test that turns it on would otherwise affect
        // every test after it.
        WallClockTimer::setSteppedForTesting(false);
        setZone("Europe/Berlin");
    }

    void shouldFireOnceTheClockPassesTheMoment_data()
    {
        QTest::addColumn<bool>("stepped");
        QTest::newRow("clock timer") << false;
        QTest::newRow("stepped timer") << true;
    }

    void shouldFireOnceTheClockPassesTheMoment()
    {
        QFETCH(bool, stepped);
        WallClockTimer::setSteppedForTesting(stepped);
        WallClockTimer timer;
        QSignalSpy fired(&timer, &WallClockTimer::timeout);
        const QDateTime moment = m_clock->now().addDays(40);   // beyond what one ordinary timer can wait
        timer.start(moment);

        // After 39 of the 40 days, one day is still left, so nothing fires and the fire date stays
        // the moment.
        m_clock->advance(qint64(39) * 24 * 3600 * 1000);
        QCOMPARE(fired.count(), 0);
        QCOMPARE(timer.fireDate(), moment);

        // Jumping one second past the moment fires exactly once and ends the timer. The later
        // advance proves it does not fire again.
        m_clock->set(moment.addSecs(1));
        QCOMPARE(fired.count(), 1);
        QVERIFY(!timer.isActive());
        m_clock->advance(1000);
        QCOMPARE(fired.count(), 1);
    }

    void shouldWaitTheWholeDistanceOfAFarMoment()
    {
        WallClockTimer timer;
        timer.start(m_clock->now().addDays(30));
        const auto pending = timer.pendingMilliseconds();
        QVERIFY(pending);
        // The clock timer reports the whole wait of more than 29 days. The stepped one reports at
        // most a minute, so it waits in steps.
        QVERIFY(*pending > qint64(29) * 24 * 3600 * 1000);

        WallClockTimer::setSteppedForTesting(true);
        WallClockTimer stepped;
        stepped.start(m_clock->now().addDays(30));
        QVERIFY(stepped.pendingMilliseconds().value_or(-1) >= 0);
        QVERIFY(stepped.pendingMilliseconds().value_or(-1) <= 60 * 1000);
    }

    void shouldWaitAgainWhenTheClockIsSetBack()
    {
        WallClockTimer timer;
        QSignalSpy fired(&timer, &WallClockTimer::timeout);
        const QDateTime moment = m_clock->now().addSecs(60);
        timer.start(moment);
        // Setting the clock back an hour puts the moment 3,660,000 ms away, so the timer keeps
        // waiting instead of firing.
        m_clock->advance(-3600 * 1000);
        QCOMPARE(fired.count(), 0);
        QVERIFY(timer.pendingMilliseconds().value_or(0) > 3600 * 1000);
        m_clock->set(moment);
        QCOMPARE(fired.count(), 1);
    }

    void shouldFireAMomentAlreadyPastOnTheNextTurn()
    {
        WallClockTimer timer;
        QSignalSpy fired(&timer, &WallClockTimer::timeout);
        // A moment five seconds past does not fire inside start() but only once the event loop
        // turns, which wait() lets happen.
        timer.start(m_clock->now().addSecs(-5));
        QCOMPARE(fired.count(), 0);
        QVERIFY(fired.wait(5000));
    }

    void shouldFireOnTheSystemClock()
    {
        // With no shared clock the timer is expected to follow real time, so a moment 30 ms ahead
        // fires within the wait.
        Clock::setShared(nullptr);
        WallClockTimer timer;
        QSignalSpy fired(&timer, &WallClockTimer::timeout);
        timer.start(QDateTime::currentDateTime().addMSecs(30));
        QVERIFY(fired.wait(5000));
    }

    void shouldStopWaiting()
    {
        WallClockTimer timer;
        QSignalSpy fired(&timer, &WallClockTimer::timeout);
        timer.start(m_clock->now().addSecs(10));
        timer.stop();
        m_clock->advance(20 * 1000);
        QVERIFY(!timer.isActive());
        QCOMPARE(fired.count(), 0);
    }

    void shouldPostTheDayChangeAtLocalMidnight()
    {
        int posts = 0;
        QObject context;
        NotificationCenter::defaultCenter().addObserver(QString::fromLatin1(DayChangeNotifier::notificationName),
                                                        &context, [&posts](const Notification &) { ++posts; });
        DayChangeNotifier notifier;
        QCOMPARE(notifier.nextDayStart(), QDateTime(QDate(2026, 3, 11), QTime(0, 0)));

        m_clock->advance(20 * 1000);
        QCOMPARE(posts, 0);
        m_clock->advance(15 * 1000);   // 00:00:05
        QCOMPARE(posts, 1);
        QCOMPARE(notifier.nextDayStart(), QDateTime(QDate(2026, 3, 12), QTime(0, 0)));

        // Asleep over two midnights: one notification on waking, then the next midnight.
        m_clock->advance(qint64(50) * 3600 * 1000);
        // The clock reads 02:00:05 on 13 March after crossing two midnights, yet only one notice
        // is posted and the next one waits for the 14th.
        QCOMPARE(posts, 2);
        QCOMPARE(notifier.nextDayStart(), QDateTime(QDate(2026, 3, 14), QTime(0, 0)));
    }

    void shouldFollowANewTimeZone()
    {
        int posts = 0;
        QObject context;
        NotificationCenter::defaultCenter().addObserver(QString::fromLatin1(DayChangeNotifier::notificationName),
                                                        &context, [&posts](const Notification &) { ++posts; });
        // It is still 10 March in both Berlin and New York, so moving between them alone must post
        // nothing.
        m_clock->set(QDateTime(QDate(2026, 3, 10), QTime(19, 0), QTimeZone::utc()));   // 20:00 in Berlin, 15:00 in New York
        DayChangeNotifier notifier;
        const QDateTime berlinMidnight = notifier.nextDayStart();

        setZone("America/New_York");
        // recheck() moves the next day start to the new zone's midnight without posting, since the
        // local date has not changed.
        notifier.recheck();
        QCOMPARE(posts, 0);
        QCOMPARE(notifier.nextDayStart(), QDateTime(QDate(2026, 3, 11), QTime(0, 0), QTimeZone("America/New_York")));
        QVERIFY(notifier.nextDayStart() > berlinMidnight);

        // Travelling to where it is already tomorrow is a change of day.
        setZone("Pacific/Kiritimati");
        // At 19:00 UTC it is already 11 March in Kiritimati, which is UTC+14. That date is past
        // the stored day start, so one notice is posted.
        notifier.recheck();
        QCOMPARE(posts, 1);
    }

private:
    std::unique_ptr<ManualClock> m_clock;
};

NVL_TEST_MAIN(WallClockTimerTest)
#include "tst_wallclocktimer.moc"
