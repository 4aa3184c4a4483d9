/*
 * Checks the date helpers against a fixed clock and a chosen system time zone. Before each test
 * function, init resets the shared settings and installs a ManualClock as the shared clock;
 * cleanup removes the clock and any locale override. SystemZone switches the process's TZ for a
 * scope, so local days, wall times and descriptions are worked out in Berlin or New York,
 * including across their clock changes. Rows give instants as ISO strings with explicit offsets
 * through at(), and results are compared in UTC through utc(), so expectations do not depend on
 * the zone they were written in.
 */
#include "NvlTest.h"
#include "SharedSettingsFixture.h"
#include "data/DateUtilities.h"
#include "data/UserPreferences.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/LocalZone.h"
#include "platform/locale/Locale.h"


#include <QTimeZone>

#include <memory>

namespace {

// A moment written with its offset, "2025-03-30T14:35:00+02:00".
QDateTime at(const QString &iso)
{
    // Qt::ISODate keeps the written offset, so the result names one instant whatever the system
    // zone is. An unreadable string only trips the assertion in debug builds; in release builds
    // the invalid QDateTime is returned as it is.
    const QDateTime moment = QDateTime::fromString(iso, Qt::ISODate);
    Q_ASSERT(moment.isValid());
    return moment;
}

QString utc(const QDateTime &moment)
{
    // Converting to UTC before formatting gives the same text for any offset the input carried,
    // e.g. 15:00+01:00 and 16:00+02:00 both become 14:00:00Z.
    return moment.toUTC().toString(Qt::ISODate);
}

// Runs the rest of a test in another system time zone.
class SystemZone
{
public:
    // The old TZ value is saved before it is overwritten so the destructor can put it back. tzset
    // makes the C library reread TZ, and LocalZone is refreshed only after that, so it sees the
    // new zone.
    explicit SystemZone(const QByteArray &zone) : m_saved(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
        LocalZone::refresh();
    }
    // Restores in the same order as the constructor: environment first, then tzset, then
    // LocalZone, so the next test runs in the zone it started with.
    ~SystemZone()
    {
        qputenv("TZ", m_saved);
        tzset();
        LocalZone::refresh();
    }
    // Copying is deleted because every copy would write TZ back again when it is destroyed.
    SystemZone(const SystemZone &) = delete;
    SystemZone &operator=(const SystemZone &) = delete;

private:
    // The TZ value seen at construction, written back by the destructor.
    QByteArray m_saved;
};

// Zone ids as the tz database spells them; the wall-time test compares them byte for byte with
// QTimeZone::id().
const QByteArray berlin = "Europe/Berlin";
const QByteArray newYork = "America/New_York";

} // namespace

// Europe/Berlin: 2025-03-30 02:00 jumps to 03:00, 2025-10-26 03:00 falls back to 02:00.
// America/New_York: 2025-03-09 02:00 jumps to 03:00, 2025-11-02 02:00 falls back to 01:00.
class DateUtilitiesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function. QVERIFY returns from init on failure, so a test never runs
    // on settings that were not reset. The unique_ptr keeps ownership of the clock; Clock only
    // receives its raw pointer.
    void init()
    {
        QVERIFY(m_settings.reset());
        m_clock = std::make_unique<ManualClock>(at(u"2025-03-10T10:00:00+01:00"_qs));
        Clock::setShared(m_clock.get());
    }
    // The shared pointer is cleared before the clock is freed, so no later lookup reaches a
    // destroyed clock. Dropping the locale override keeps one test's system locale out of the
    // next.
    void cleanup()
    {
        Clock::setShared(nullptr);
        m_clock.reset();
        Locale::setCurrentForTesting({});
    }

    void shouldStoreTheDayAndTheWallTime_data()
    {
        // Each row gives a UTC instant and the local day and wall time it must turn into. In
        // Berlin, 01:30Z on the jump day is after the switch to +02:00, so it reads 03:30. 00:30Z
        // and 01:30Z on the fall day both read 02:30, once at +02:00 and once at +01:00. 23:30Z in
        // summer is already 01:30 on the next local day. In New York, 03:30Z at -04:00 is 23:30 on
        // the evening before the fall.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("time");
        QTest::newRow("Berlin, after the jump") << berlin << u"2025-03-30T01:30:00Z"_qs << u"2025-03-30"_qs
                                                << u"03:30:00"_qs;
        QTest::newRow("Berlin, the first 02:30") << berlin << u"2025-10-26T00:30:00Z"_qs << u"2025-10-26"_qs
                                                 << u"02:30:00"_qs;
        QTest::newRow("Berlin, the second 02:30") << berlin << u"2025-10-26T01:30:00Z"_qs << u"2025-10-26"_qs
                                                  << u"02:30:00"_qs;
        QTest::newRow("Berlin, late evening in UTC") << berlin << u"2025-06-30T23:30:00Z"_qs << u"2025-07-01"_qs
                                                     << u"01:30:00"_qs;
        QTest::newRow("New York, after the jump") << newYork << u"2025-03-09T07:30:00Z"_qs << u"2025-03-09"_qs
                                                  << u"03:30:00"_qs;
        QTest::newRow("New York, the evening before the fall") << newYork << u"2025-11-02T03:30:00Z"_qs
                                                               << u"2025-11-01"_qs << u"23:30:00"_qs;
    }
    void shouldStoreTheDayAndTheWallTime()
    {
        // All-day components must carry only the local date, with no time and no zone. Timed
        // components carry hour, minute and second plus the system zone. The same instant must
        // yield the same day either way.
        QFETCH(QByteArray, zone);
        QFETCH(QString, moment);
        QFETCH(QString, day);
        QFETCH(QString, time);
        // The zone is switched before the instant is read and stays switched until the guard dies
        // at the end of the function.
        const SystemZone system(zone);

        const DateComponents allDay = reminderDateComponents(at(moment), false);
        const DateComponents timed = reminderDateComponents(at(moment), true);

        QCOMPARE(allDay.date().toString(Qt::ISODate), day);
        QVERIFY(!allDay.hasTime());
        QVERIFY(!allDay.timeZone);
        QCOMPARE(timed.date().toString(Qt::ISODate), day);
        // Dereferencing the optional hour, minute and second means a timed result without them
        // ends the test instead of merely failing a comparison.
        QCOMPARE(QTime(*timed.hour, *timed.minute, *timed.second).toString(Qt::ISODate), time);
        QCOMPARE(timed.timeZone->id(), zone);
    }

    void shouldGiveTheNextFullHourOnTheChosenDay_data()
    {
        // Each row gives the system zone, the clock's now, the chosen day and the expected result
        // in UTC. The result is the next full hour after now, placed on the chosen day; the chosen
        // day's own time is ignored. For example, now 14:35 gives 15:00 local, which on a +01:00
        // day is 14:00Z. At 23:10 the next hour would cross midnight, so it stays at 23:00
        // (22:00Z). At exactly 00:00 it is 01:00. On the jump day a 02:00 that does not exist
        // becomes 03:00+02:00, i.e. 01:00Z. New York's 21:00 at -05:00 is 02:00Z on the following
        // UTC day.
        addZoneNowDateColumns();
        QTest::newRow("another day") << berlin << u"2025-03-10T14:35:00+01:00"_qs << u"2025-03-18T09:00:00+01:00"_qs
                                     << u"2025-03-18T14:00:00Z"_qs;
        QTest::newRow("last hour of today stays at 23") << berlin << u"2025-03-10T23:10:00+01:00"_qs
                                                        << u"2025-03-10T08:00:00+01:00"_qs
                                                        << u"2025-03-10T22:00:00Z"_qs;
        QTest::newRow("midnight") << berlin << u"2025-03-10T00:00:00+01:00"_qs << u"2025-03-10T12:00:00+01:00"_qs
                                  << u"2025-03-10T00:00:00Z"_qs;
        QTest::newRow("the day of the jump") << berlin << u"2025-03-29T14:35:00+01:00"_qs
                                             << u"2025-03-30T12:00:00+02:00"_qs << u"2025-03-30T13:00:00Z"_qs;
        QTest::newRow("the day of the fall") << berlin << u"2025-10-25T14:35:00+02:00"_qs
                                             << u"2025-10-26T12:00:00+01:00"_qs << u"2025-10-26T14:00:00Z"_qs;
        QTest::newRow("a skipped hour moves forward") << berlin << u"2025-03-30T01:30:00+01:00"_qs
                                                      << u"2025-03-30T12:00:00+02:00"_qs
                                                      << u"2025-03-30T01:00:00Z"_qs;
        QTest::newRow("New York, the day of the jump") << newYork << u"2025-03-08T14:35:00-05:00"_qs
                                                       << u"2025-03-09T12:00:00-04:00"_qs
                                                       << u"2025-03-09T19:00:00Z"_qs;
        QTest::newRow("New York, the day of the fall") << newYork << u"2025-11-01T20:10:00-04:00"_qs
                                                       << u"2025-11-02T12:00:00-05:00"_qs
                                                       << u"2025-11-03T02:00:00Z"_qs;
    }
    void shouldGiveTheNextFullHourOnTheChosenDay()
    {
        QFETCH(QString, date);
        QFETCH(QString, expected);
        // The guard must be held in a named variable. A discarded temporary would restore the zone
        // before defaultReminderTime runs.
        const auto system = enterTheRowsZoneAndNow();

        QCOMPARE(utc(defaultReminderTime(at(date))), expected);
    }

    void shouldSetTheTimeOfDayOnTheDay_data()
    {
        // The time column is read as a local wall time and set on the day column's local day. The
        // expected values hold only when the run's local zone follows Berlin's offsets, as the
        // +01:00 and +02:00 in the rows show. A time given in UTC counts by its local reading:
        // 16:45:30Z in summer is 18:45:30 locally. A skipped 02:30 must come out as 03:00+02:00
        // (01:00Z). A repeated 02:30 must take the +02:00 reading (00:30Z). An invalid time must
        // mean local midnight (23:00Z on the day before).
        QTest::addColumn<QString>("day");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("expected");
        // Builds a local time on an unrelated day, so only its time of day can affect the result.
        const auto local = [](QTime t) { return QDateTime(QDate(2024, 12, 1), t); };
        QTest::newRow("an ordinary day") << u"2025-03-03T08:00:00+01:00"_qs << local(QTime(18, 45, 30, 250))
                                         << u"2025-03-03T17:45:30Z"_qs;
        QTest::newRow("the time read in local time") << u"2025-03-03T08:00:00+01:00"_qs
                                                     << at(u"2024-07-01T16:45:30Z"_qs) << u"2025-03-03T17:45:30Z"_qs;
        QTest::newRow("a skipped time moves forward") << u"2025-03-30T12:00:00+02:00"_qs << local(QTime(2, 30))
                                                      << u"2025-03-30T01:00:00Z"_qs;
        QTest::newRow("a repeated time takes the first") << u"2025-10-26T12:00:00+01:00"_qs << local(QTime(2, 30))
                                                         << u"2025-10-26T00:30:00Z"_qs;
        QTest::newRow("no time counts as midnight") << u"2025-03-03T08:00:00+01:00"_qs << QDateTime()
                                                    << u"2025-03-02T23:00:00Z"_qs;
    }
    void shouldSetTheTimeOfDayOnTheDay()
    {
        QFETCH(QString, day);
        QFETCH(QDateTime, time);
        QFETCH(QString, expected);
        // The day argument's own time (08:00 or 12:00) is replaced entirely by the time of day.
        QCOMPARE(utc(withTimeOfDay(at(day), time)), expected);
    }

    // Now is 2025-03-10 10:00 in Berlin.
    void shouldCountCalendarDays_data()
    {
        // The count is in local calendar days, not in 24-hour spans. Two minutes across midnight
        // give 1, and a whole day gives 0. A backwards pair gives a negative count. 23:30Z is
        // already 00:30 the next day in Berlin, so it shares a day with 00:30+01:00. A 23-hour or
        // 25-hour day still counts once. An empty second string must count as 0 and never as the
        // day before yesterday.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<bool>("secondIsDayBeforeYesterday");
        QTest::newRow("just over midnight") << u"2025-03-10T23:59:00+01:00"_qs << u"2025-03-11T00:01:00+01:00"_qs
                                            << qint64(1) << false;
        QTest::newRow("same day") << u"2025-03-10T00:00:00+01:00"_qs << u"2025-03-10T23:59:59+01:00"_qs
                                  << qint64(0) << false;
        QTest::newRow("backwards") << u"2025-03-10T00:01:00+01:00"_qs << u"2025-03-09T23:59:00+01:00"_qs
                                   << qint64(-1) << false;
        QTest::newRow("start of the day before yesterday") << u"2025-03-10T10:00:00+01:00"_qs
                                                           << u"2025-03-08T00:00:00+01:00"_qs << qint64(-2) << true;
        QTest::newRow("end of the day before yesterday") << u"2025-03-10T10:00:00+01:00"_qs
                                                         << u"2025-03-08T23:59:59+01:00"_qs << qint64(-2) << true;
        QTest::newRow("three days back") << u"2025-03-10T10:00:00+01:00"_qs << u"2025-03-07T23:59:59+01:00"_qs
                                         << qint64(-3) << false;
        QTest::newRow("local days, not UTC days") << u"2025-03-09T23:30:00Z"_qs << u"2025-03-10T00:30:00+01:00"_qs
                                                  << qint64(0) << false;
        QTest::newRow("over the jump") << u"2025-03-29T12:00:00+01:00"_qs << u"2025-03-31T00:00:00+02:00"_qs
                                       << qint64(2) << false;
        QTest::newRow("over the fall") << u"2025-10-25T23:30:00+02:00"_qs << u"2025-10-26T23:30:00+01:00"_qs
                                       << qint64(1) << false;
        QTest::newRow("no date") << u"2025-03-10T10:00:00+01:00"_qs << QString() << qint64(0) << false;
    }
    void shouldCountCalendarDays()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(qint64, days);
        QFETCH(bool, secondIsDayBeforeYesterday);
        // Parsed directly rather than through at(), because at() asserts validity and the "no
        // date" row needs an invalid value.
        const QDateTime secondDate = QDateTime::fromString(second, Qt::ISODate);

        QCOMPARE(numberOfDaysBetween(at(first), secondDate), days);
        // The second date is measured against the shared clock's now, not against the first
        // column. So any time on the day two local days back qualifies, while three days back does
        // not.
        QCOMPARE(isDayBeforeYesterday(secondDate), secondIsDayBeforeYesterday);
    }

    void shouldCountDaysInTheSystemsZone()
    {
        // The same two instants that span midnight in Berlin fall on one evening in New York. So
        // the day count must follow the system zone, not the offsets written in the arguments.
        const SystemZone system(newYork);
        // 23:30 and 00:30 in Berlin are both on 9 March in New York.
        QCOMPARE(numberOfDaysBetween(at(u"2025-03-09T23:30:00+01:00"_qs), at(u"2025-03-10T00:30:00+01:00"_qs)), 0);
        // Now is moved to early morning in New York. The checked instant is the evening two New
        // York days earlier, so it must count, although from Berlin's side it is only one day
        // back.
        m_clock->set(at(u"2025-03-10T02:00:00-04:00"_qs));
        QVERIFY(isDayBeforeYesterday(at(u"2025-03-09T03:00:00+01:00"_qs))); // 8 March, 21:00 in New York
    }

    // Now is 2025-03-10 10:00 in Berlin.
    // Kept conversions are reused only while the components read the same and the system's zone stayed.
    void shouldConvertADueDateAnewWhenItOrTheZoneChanges()
    {
        // Without a zone, the components are read in the system zone. 09:00 in Berlin summer
        // (+02:00) is 07:00Z, and in New York (-04:00) it is 13:00Z. Each check below changes
        // exactly one thing: the zone, then the zone back, then the hour, then the explicit zone.
        // Each result must reflect that change.
        DateComponents due;
        due.year = 2026;
        due.month = 7;
        due.day = 1;
        due.hour = 9;
        // Captures due by reference so every call sees the edits made after the lambda was
        // created.
        const auto utcTime = [&due] { return dueMoment(due).toUTC().time(); };
        QCOMPARE(utcTime(), QTime(7, 0));
        {
            // The block ends the guard, so the following check runs in the earlier zone again.
            const SystemZone system("America/New_York");
            QCOMPARE(utcTime(), QTime(13, 0));
        }
        QCOMPARE(utcTime(), QTime(7, 0));
        due.hour = 10;
        QCOMPARE(utcTime(), QTime(8, 0));
        // With an explicit UTC zone, the wall time 10:00 is the UTC time itself, whatever the
        // system zone is.
        due.timeZone = QTimeZone::utc();
        QCOMPARE(utcTime(), QTime(10, 0));
    }

    void shouldDescribeDatesForTheUser_data()
    {
        // With now at 10:00 on the clock's day, the tomorrow row is the next day at 15:05. The
        // language sets the words and the date order. The 24-hour flag alone chooses between 15:05
        // and 3:05 PM, even in German. Without relative wording, a full date is shown. English has
        // no word for two days ahead and falls back to the date, while German says Übermorgen.
        // 23:30Z is 00:30 on the next local day, so it reads as tomorrow.
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("twentyFourHour");
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("withTime");
        QTest::addColumn<bool>("relative");
        QTest::addColumn<QString>("expected");
        const QString tomorrow = u"2025-03-11T15:05:00+01:00"_qs;
        const QString nnbsp(QChar(0x202F)); // the locale data puts a narrow no-break space before AM and PM
        QTest::newRow("English, 12-hour") << u"en"_qs << false << tomorrow << true << true
                                          << u"Tomorrow, 3:05"_qs + nnbsp + u"PM"_qs;
        QTest::newRow("English, 24-hour") << u"en"_qs << true << tomorrow << true << true << u"Tomorrow, 15:05"_qs;
        QTest::newRow("German, 24-hour") << u"de"_qs << true << tomorrow << true << true << u"Morgen, 15:05"_qs;
        QTest::newRow("German, 12-hour") << u"de"_qs << false << tomorrow << true << true
                                         << u"Morgen, 3:05"_qs + nnbsp + u"PM"_qs;
        QTest::newRow("English, not relative") << u"en"_qs << false << tomorrow << true << false
                                               << u"Mar 11, 2025, 3:05"_qs + nnbsp + u"PM"_qs;
        QTest::newRow("German, not relative") << u"de"_qs << true << tomorrow << true << false
                                              << u"11.03.2025, 15:05"_qs;
        QTest::newRow("English, today without time") << u"en"_qs << false << u"2025-03-10T00:00:00+01:00"_qs
                                                     << false << true << u"Today"_qs;
        QTest::newRow("German, today without time") << u"de"_qs << true << u"2025-03-10T23:59:00+01:00"_qs << false
                                                    << true << u"Heute"_qs;
        QTest::newRow("English, yesterday") << u"en"_qs << true << u"2025-03-09T09:00:00+01:00"_qs << false << true
                                            << u"Yesterday"_qs;
        QTest::newRow("English has no word for the day after tomorrow")
            << u"en"_qs << true << u"2025-03-12T09:00:00+01:00"_qs << false << true << u"Mar 12, 2025"_qs;
        QTest::newRow("German has one") << u"de"_qs << true << u"2025-03-12T09:00:00+01:00"_qs << false << true
                                        << u"Übermorgen"_qs;
        QTest::newRow("German, the day before yesterday") << u"de"_qs << true << u"2025-03-08T09:00:00+01:00"_qs
                                                          << false << true << u"Vorgestern"_qs;
        QTest::newRow("a later date") << u"de"_qs << true << u"2025-04-01T09:00:00+02:00"_qs << true << true
                                      << u"01.04.2025, 09:00"_qs;
        QTest::newRow("shown in local time") << u"en"_qs << true << u"2025-03-10T23:30:00Z"_qs << true << true
                                             << u"Tomorrow, 00:30"_qs;
    }
    void shouldDescribeDatesForTheUser()
    {
        QFETCH(QString, language);
        QFETCH(bool, twentyFourHour);
        QFETCH(QString, date);
        QFETCH(bool, withTime);
        QFETCH(bool, relative);
        QFETCH(QString, expected);
        UserPreferences::shared().setPreferredLanguage(language);
        UserPreferences::shared().setTimeFormatIs24Hour(twentyFourHour);

        // The language and clock preferences are set before the call, so the description must pick
        // them up at call time.
        QCOMPARE(relativeDescription(at(date), withTime, relative), expected);
    }

    // A due day is a day of the calendar that runs through all years; around and before the reform of October 1582
    // it must not come out as the day of another calendar.
    void shouldDescribeDaysBeforeTheCalendarReform_data()
    {
        // Each day is given as a QDate, whose calendar is the proleptic Gregorian one. The
        // expected text must keep the same year, month and day, with the year unpadded. So year 1
        // prints as 1, and a day the reform skipped is still shown as written.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("expected");
        QTest::newRow("year 1") << u"en"_qs << QDate(1, 1, 1) << u"Jan 1, 1"_qs;
        QTest::newRow("year 1, German") << u"de"_qs << QDate(1, 1, 1) << u"01.01.1"_qs;
        QTest::newRow("year 1000") << u"en"_qs << QDate(1000, 3, 1) << u"Mar 1, 1000"_qs;
        QTest::newRow("the last day before the reform") << u"en"_qs << QDate(1582, 10, 4) << u"Oct 4, 1582"_qs;
        QTest::newRow("a day the reform skipped") << u"en"_qs << QDate(1582, 10, 10) << u"Oct 10, 1582"_qs;
        QTest::newRow("the first day after it") << u"en"_qs << QDate(1582, 10, 15) << u"Oct 15, 1582"_qs;
        QTest::newRow("later") << u"de"_qs << QDate(1700, 3, 1) << u"01.03.1700"_qs;
    }
    void shouldDescribeDaysBeforeTheCalendarReform()
    {
        QFETCH(QString, language);
        QFETCH(QDate, day);
        QFETCH(QString, expected);
        UserPreferences::shared().setPreferredLanguage(language);
        // The components carry no time and no zone, so dueMoment reads them as a local day.
        DateComponents due;
        due.year = day.year();
        due.month = day.month();
        due.day = day.day();
        // Relative and absolute wording must agree, because days this far from now have no
        // relative word.
        QCOMPARE(relativeDescription(dueMoment(due), false, true), expected);
        QCOMPARE(relativeDescription(dueMoment(due), false, false), expected);
    }

    void shouldDescribeWallTimesAcrossAClockChange_data()
    {
        // The description reads the wall time in the row's zone and compares its day with the
        // row's now. 01:30Z on the jump morning shows 03:30. The second 02:30 on the fall day
        // shows as 02:30, not 01:30 or 03:30. 03:30Z in New York is 23:30 on the evening before,
        // which is still today when now is that morning.
        addZoneNowDateColumns();
        QTest::newRow("Berlin, the morning after the jump") << berlin << u"2025-03-29T22:00:00+01:00"_qs
                                                            << u"2025-03-30T01:30:00Z"_qs << u"Tomorrow, 03:30"_qs;
        QTest::newRow("Berlin, the second 02:30") << berlin << u"2025-10-26T08:00:00+01:00"_qs
                                                  << u"2025-10-26T01:30:00Z"_qs << u"Today, 02:30"_qs;
        QTest::newRow("New York, the morning after the jump") << newYork << u"2025-03-08T22:00:00-05:00"_qs
                                                              << u"2025-03-09T07:30:00Z"_qs << u"Tomorrow, 03:30"_qs;
        QTest::newRow("New York, late evening") << newYork << u"2025-11-01T09:00:00-04:00"_qs
                                                << u"2025-11-02T03:30:00Z"_qs << u"Today, 23:30"_qs;
    }
    void shouldDescribeWallTimesAcrossAClockChange()
    {
        QFETCH(QString, date);
        QFETCH(QString, expected);
        // The zone and the clock stay set for as long as system lives, which covers the call
        // below.
        const auto system = enterTheRowsZoneAndNow();
        // 24-hour output keeps AM and PM marks out of the expected strings.
        UserPreferences::shared().setTimeFormatIs24Hour(true);

        QCOMPARE(relativeDescription(at(date), true, true), expected);
    }

private:
    // A table of what comes out on a date, now being `now` in the system time zone `zone`.
    static void addZoneNowDateColumns()
    {
        // Column order matches the order in which the rows stream their values: zone, now, date,
        // expected.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("expected");
    }
    // The row's zone is the system's while the result lives; the clock is set to the row's now.
    std::unique_ptr<SystemZone> enterTheRowsZoneAndNow()
    {
        // QFETCH here reads the current row of the calling test function. That is why this helper
        // is called only from data-driven tests that add these columns.
        QFETCH(QByteArray, zone);
        QFETCH(QString, now);
        // The guard goes on the heap so it can be handed to the caller, keeping the zone switched
        // until the caller's variable dies.
        auto system = std::make_unique<SystemZone>(zone);
        m_clock->set(at(now));
        return system;
    }

    // Reset in init before each test function.
    SharedSettingsFixture m_settings;
    // Owned here. Clock only holds its raw pointer, which cleanup clears before this is reset.
    std::unique_ptr<ManualClock> m_clock;
};

NVL_TEST_MAIN(DateUtilitiesTest)
#include "tst_dateutilities.moc"
