/*
 * Checks that DateComponents gives one moment through both toDateTime and toMSecsSinceEpoch. For
 * each row, the number is present exactly when the date-time is valid, and when present it equals
 * that date-time's milliseconds since the epoch.
 */
#include "NvlTest.h"
#include "platform/foundation/DateComponents.h"

#include <QTimeZone>

namespace {

// With an hour, the minute is set and the second is 0. Without one, no time fields are set, which
// leaves a day with no time. With no zone the components stay floating.
DateComponents components(int year, int month, int day, std::optional<int> hour = std::nullopt, int minute = 0,
                          std::optional<QTimeZone> zone = std::nullopt)
{
    DateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    if (hour) {
        c.hour = hour;
        c.minute = minute;
        c.second = 0;
    }
    c.timeZone = std::move(zone);
    return c;
}

} // namespace

// Lets DateComponents serve as a QTest data column.
Q_DECLARE_METATYPE(DateComponents)

class DateComponentsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The number is what sorts and store queries compare, the date-time what the rows show: they must name one
    // moment, clock changes and invalid components included.
    void shouldGiveTheDateTimesMoment_data()
    {
        QTest::addColumn<DateComponents>("due");
        QTest::newRow("floating day") << components(2026, 12, 24);
        QTest::newRow("floating time") << components(2026, 7, 1, 9, 30);
        // Floating wall times on the last Sundays of March and October, one skipped and one
        // repeated.
        QTest::newRow("skipped wall time") << components(2026, 3, 29, 2, 30);
        QTest::newRow("repeated wall time") << components(2026, 10, 25, 2, 30);
        QTest::newRow("UTC") << components(2026, 1, 5, 23, 0, QTimeZone::utc());
        QTest::newRow("other zone") << components(2026, 11, 1, 1, 30, QTimeZone("America/New_York"));
        QTest::newRow("fixed offset") << components(2026, 6, 1, 8, 0, QTimeZone(-3 * 3600));
        QTest::newRow("year one") << components(1, 1, 1, 0, 0, QTimeZone::utc());
        // Components that name no real day or hour. Both paths must agree that they give nothing.
        QTest::newRow("no such day") << components(2026, 2, 30);
        QTest::newRow("no such hour") << components(2026, 2, 3, 25);
        QTest::newRow("no day") << DateComponents();
    }
    void shouldGiveTheDateTimesMoment()
    {
        QFETCH(DateComponents, due);
        const QDateTime moment = due.toDateTime();
        const std::optional<qint64> msecs = due.toMSecsSinceEpoch();
        // Tying has_value to isValid means invalid components give no number instead of some epoch
        // value.
        QCOMPARE(msecs.has_value(), moment.isValid());
        if (msecs)
            QCOMPARE(*msecs, moment.toMSecsSinceEpoch());
    }
};

NVL_TEST_MAIN(DateComponentsTest)
#include "tst_datecomponents.moc"
