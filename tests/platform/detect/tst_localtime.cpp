/*
 * Tests wallclock::at, which places a date and wall time in the zone of a reference date-time and
 * gives back that moment. The data rows cover ordinary times, the spring gap and autumn overlap in
 * the pinned local zone, named zones and UTC, and each result is compared as a UTC ISO string. The
 * other tests check that the result keeps the reference's zone and wall time, and that an invalid
 * date gives an invalid result.
 */
#include "NvlTest.h"
#include "platform/detect/LocalTime.h"

#include <QTimeZone>

// Europe/Berlin (the pinned TZ): on 30 March 2025 02:00 jumps to 03:00; on 26 October 2025 03:00 falls back to 02:00.
class LocalTimeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shouldPlaceAWallTime_data()
    {
        QTest::addColumn<QDateTime>("reference");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("utc");
        // No zone is given here, so this reference is in local time. Its results are checked below
        // against the system zone object.
        const QDateTime local(QDate(2025, 1, 1), QTime(0, 0));
        const QDateTime berlin(QDate(2025, 1, 1), QTime(0, 0), QTimeZone("Europe/Berlin"));
        const QDateTime newYork(QDate(2025, 1, 1), QTime(0, 0), QTimeZone("America/New_York"));
        const QDateTime inUtc(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
        auto add = [](const char *name, const QDateTime &reference, QDate date, QTime time, const char *expected) {
            QTest::newRow(name) << reference << date << time << QString::fromLatin1(expected);
        };
        // Berlin is UTC+1 in winter, so 9:00 gives 08:00Z. It is UTC+2 in summer, so the next row
        // gives 07:00Z.
        add("an ordinary winter time", local, {2025, 1, 15}, {9, 0}, "2025-01-15T08:00:00Z");
        add("an ordinary summer time", local, {2025, 7, 15}, {9, 0}, "2025-07-15T07:00:00Z");
        // 2:30 on 30 March does not exist. It goes to the change itself, 03:00 CEST = 01:00Z, and
        // is not shifted by an hour to 03:30. The 2:00 and 3:00 rows land on the same instant.
        add("skipped moves to the change", local, {2025, 3, 30}, {2, 30}, "2025-03-30T01:00:00Z");
        add("skipped 2:00 moves to the change", local, {2025, 3, 30}, {2, 0}, "2025-03-30T01:00:00Z");
        // 1:59 is still CET (UTC+1), so it gives 00:59Z, one minute before the change.
        add("just before the gap", local, {2025, 3, 30}, {1, 59}, "2025-03-30T00:59:00Z");
        add("just after the gap", local, {2025, 3, 30}, {3, 0}, "2025-03-30T01:00:00Z");
        // 2:30 on 26 October occurs at 00:30Z (CEST) and again at 01:30Z (CET), and the earlier
        // one is expected. 3:00 that day is CET, so it gives 02:00Z.
        add("repeated takes the first", local, {2025, 10, 26}, {2, 30}, "2025-10-26T00:30:00Z");
        add("after the repeated hour", local, {2025, 10, 26}, {3, 0}, "2025-10-26T02:00:00Z");
        // A later hour on the 23- and 25-hour days takes the offset after the change: 17:00 is
        // UTC+2 in March (15:00Z) and UTC+1 in October (16:00Z).
        add("a set hour on a short day", local, {2025, 3, 30}, {17, 0}, "2025-03-30T15:00:00Z");
        add("a set hour on a long day", local, {2025, 10, 26}, {17, 0}, "2025-10-26T16:00:00Z");
        add("in a zone: skipped", berlin, {2025, 3, 30}, {2, 30}, "2025-03-30T01:00:00Z");
        add("in a zone: repeated", berlin, {2025, 10, 26}, {2, 30}, "2025-10-26T00:30:00Z");
        // In New York 2:30 on 9 March goes to the change at 3:00 EDT, which is 07:00Z. 1:30 on 2
        // November repeats, and the first, EDT (UTC-4), gives 05:30Z.
        add("New York: skipped", newYork, {2025, 3, 9}, {2, 30}, "2025-03-09T07:00:00Z");
        add("New York: repeated", newYork, {2025, 11, 2}, {1, 30}, "2025-11-02T05:30:00Z");
        // UTC has no changes, so 2:30 on Berlin's gap day is kept as it is.
        add("UTC", inUtc, {2025, 3, 30}, {2, 30}, "2025-03-30T02:30:00Z");
    }
    void shouldPlaceAWallTime()
    {
        QFETCH(QDateTime, reference);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(QString, utc);

        const QDateTime moment = wallclock::at(date, time, reference);

        QCOMPARE(moment.toUTC().toString(Qt::ISODate), utc);
        // A local-time reference must give a moment in the system zone. Zone and UTC references
        // must give a moment with the reference's own time spec.
        if (reference.timeSpec() == Qt::LocalTime)
            QCOMPARE(moment.timeZone(), QTimeZone::systemTimeZone());
        else
            QCOMPARE(moment.timeSpec(), reference.timeSpec());
    }

    void shouldKeepTheReferencesZone()
    {
        const QDateTime reference(QDate(2025, 1, 1), QTime(0, 0), QTimeZone("America/New_York"));
        const QDateTime moment = wallclock::at({2025, 6, 1}, {9, 0}, reference);
        QCOMPARE(moment.timeZone().id(), QByteArray("America/New_York"));
        QCOMPARE(moment.time(), QTime(9, 0));
    }

    void shouldKeepEachZoneForTheSameInstant()
    {
        // 15:00 in Berlin and 9:00 in New York are one instant; each call keeps its own zone and wall time.
        const QDateTime berlin(QDate(2025, 1, 1), QTime(0, 0), QTimeZone("Europe/Berlin"));
        const QDateTime newYork(QDate(2025, 1, 1), QTime(0, 0), QTimeZone("America/New_York"));
        // The same calls run twice, and each round must give the same results.
        for (int round = 0; round < 2; ++round) {
            const QDateTime inBerlin = wallclock::at({2025, 6, 1}, {15, 0}, berlin);
            const QDateTime inNewYork = wallclock::at({2025, 6, 1}, {9, 0}, newYork);
            // QDateTime equality compares instants, so 15:00 CEST and 9:00 EDT (both 13:00Z) are
            // equal although their zones differ.
            QCOMPARE(inBerlin, inNewYork);
            QCOMPARE(inBerlin.timeZone().id(), QByteArray("Europe/Berlin"));
            QCOMPARE(inBerlin.time(), QTime(15, 0));
            QCOMPARE(inNewYork.timeZone().id(), QByteArray("America/New_York"));
            QCOMPARE(inNewYork.time(), QTime(9, 0));
        }
    }

    void shouldGiveNothingForAnInvalidDate()
    {
        // A null date cannot be placed, so the result must be invalid rather than a moment on some
        // default day.
        QVERIFY(!wallclock::at(QDate(), QTime(9, 0), QDateTime::currentDateTime()).isValid());
    }
};

NVL_TEST_MAIN(LocalTimeTest)
#include "tst_localtime.moc"
