// Completing one occurrence of a series: the series moves on to its next date and keeps every other date it had, or
// it is left as it was and the save says why. The dates are found with libical's own expansion of the whole file.

#include "NvlTest.h"
#include "StoreTestSupport.h"

#include <QRegularExpression>

#include <libical/ical.h>

using namespace storetest;

namespace {

enum class Outcome { movedOn, refused, completed };

// Every start of the file's VTODO that libical's expansion gives up to 2100, in UTC, in order, each once; the one
// its DTSTART names; and the seconds from that start to the DUE, where there is one.
struct Dates
{
    QStringList all;
    QString start;
    std::optional<qint64> dueDistance;
};

QString utcText(time_t moment)
{
    return QString::fromLatin1(
        icaltime_as_ical_string(icaltime_from_timet_with_zone(moment, 0, icaltimezone_get_utc_timezone())));
}

Dates datesOf(const QByteArray &bytes)
{
    Dates dates;
    icalcomponent *calendar = icalparser_parse_string(bytes.constData());
    if (!calendar)
        return dates;
    icalcomponent *todo = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT);
    const auto moment = [](const icaltimetype &t) {
        return icaltime_as_timet_with_zone(t, t.zone ? t.zone : icaltimezone_get_utc_timezone());
    };
    const icaltimetype start = icalcomponent_get_dtstart(todo);
    dates.start = utcText(moment(start));
    if (icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY))
        dates.dueDistance = qint64(moment(icalcomponent_get_due(todo))) - qint64(moment(start));
    icalcomponent_foreach_recurrence(
        todo, icaltime_from_string("19700101T000000Z"), icaltime_from_string("21000101T000000Z"),
        [](icalcomponent *, icaltime_span *span, void *all) {
            static_cast<QStringList *>(all)->append(utcText(span->start));
        },
        &dates.all);
    icalcomponent_free(calendar);
    dates.all.sort();
    dates.all.removeDuplicates();
    return dates;
}

// The file without the lines a move may change: the start, the due date, an alarm's moment, the stamps, and the count
// of a rule.
QByteArray withoutMovedParts(QByteArray bytes)
{
    static const QRegularExpression moved(u"^(DTSTART|DUE|TRIGGER|DTSTAMP|LAST-MODIFIED)[;:].*\r\n"_qs,
                                          QRegularExpression::MultilineOption);
    static const QRegularExpression count(u"^(RRULE:.*COUNT=)\\d+"_qs, QRegularExpression::MultilineOption);
    return QString::fromUtf8(bytes).remove(moved).replace(count, u"\\1#"_qs).toUtf8();
}

QByteArray seriesFile(const QByteArray &zones, const QByteArray &lines)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + zones
        + "BEGIN:VTODO\r\nUID:s\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Series\r\nX-THEIRS;X-P=1:kept\r\n";
    for (const QByteArray &line : lines.split('|'))
        text += line + "\r\n";
    return text + "END:VTODO\r\nEND:VCALENDAR\r\n";
}

// What completing the one reminder of a list whose file holds `text` did.
struct Completion
{
    bool saved = false;
    QString error;
    QByteArray after;     // the file
    QStringList files;    // of the list
    bool stillCompleted = false;   // the reminder object
};

Completion completeTheSeries(const QByteArray &text)
{
    QTemporaryDir dir;
    const QString list = dir.path() + "/list";
    writeFile(list + "/s.ics", text);
    EKEventStore store(dir.path());
    const EKReminderPtr r = fetchAll(store).value(0);
    if (!r)
        return {};
    r->setCompleted(true);
    Completion done;
    done.saved = store.saveReminder(r, true, &done.error);
    done.after = readFile(list + "/s.ics");
    done.files = QDir(list).entryList(QDir::Files | QDir::Hidden);
    done.stillCompleted = r->isCompleted();
    return done;
}

// That the file moved on holds, as libical reads it, the dates of the file before but its start, each occurrence as
// long as before, and every line but those a move changes as it was.
void verifyMovedOn(const QByteArray &before, const QByteArray &after)
{
    const Dates old = datesOf(before);
    QStringList left = old.all;
    left.removeOne(old.start);
    const Dates moved = datesOf(after);
    QCOMPARE(moved.all, left);
    QCOMPARE(moved.dueDistance, old.dueDistance);
    QCOMPARE(after.count("\r\nDUE"), before.count("\r\nDUE"));
    QCOMPARE(withoutMovedParts(after), withoutMovedParts(before));
}

} // namespace

Q_DECLARE_METATYPE(Outcome)

class CalendarStoreSeriesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldMoveOnWithoutChangingTheSeriesOtherDates_data()
    {
        QTest::addColumn<QByteArray>("zones");   // VTIMEZONE components before the VTODO
        QTest::addColumn<QByteArray>("lines");   // of the VTODO, "|"-separated
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QByteArrayList>("written");   // lines the moved file holds

        const QByteArray days = "DTSTART;VALUE=DATE:20261210|DUE;VALUE=DATE:20261210|";
        // An alarm at a moment moves with the due date.
        QTest::newRow("two hours a day, counted")
            << QByteArray() << QByteArray("DTSTART:20261210T090000Z|DUE:20261210T090000Z|"
                                          "RRULE:FREQ=DAILY;BYHOUR=9,17;COUNT=5|BEGIN:VALARM|ACTION:DISPLAY|"
                                          "DESCRIPTION:Series|TRIGGER;VALUE=DATE-TIME:20261210T083000Z|END:VALARM")
            << Outcome::movedOn
            << QByteArrayList{"DTSTART:20261210T170000Z", "DUE:20261210T170000Z",
                              "RRULE:FREQ=DAILY;BYHOUR=9,17;COUNT=4", "TRIGGER;VALUE=DATE-TIME:20261210T163000Z"};
        QTest::newRow("every other week from Sunday")
            << QByteArray() << QByteArray("DTSTART;VALUE=DATE:20261206|DUE;VALUE=DATE:20261206|"
                                          "RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,SU;WKST=SU;COUNT=6")
            << Outcome::movedOn
            << QByteArrayList{"DTSTART;VALUE=DATE:20261207", "RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,SU;WKST=SU;COUNT=5"};
        QTest::newRow("minutes of the hour, counted")
            << QByteArray() << QByteArray("DTSTART:20261210T090000|DUE:20261210T093000|"
                                          "RRULE:FREQ=DAILY;BYHOUR=9;BYMINUTE=0,30;COUNT=4")
            << Outcome::movedOn
            << QByteArrayList{"DTSTART:20261210T093000", "DUE:20261210T100000",
                              "RRULE:FREQ=DAILY;BYHOUR=9;BYMINUTE=0,30;COUNT=3"};
        QTest::newRow("daily, counted") << QByteArray() << days + "RRULE:FREQ=DAILY;COUNT=3" << Outcome::movedOn
                                        << QByteArrayList{"DUE;VALUE=DATE:20261211", "RRULE:FREQ=DAILY;COUNT=2"};
        QTest::newRow("weekly until a day") << QByteArray() << days + "RRULE:FREQ=WEEKLY;UNTIL=20270131"
                                            << Outcome::movedOn
                                            << QByteArrayList{"DUE;VALUE=DATE:20261217",
                                                              "RRULE:FREQ=WEEKLY;UNTIL=20270131"};
        QTest::newRow("monthly without end") << QByteArray() << days + "RRULE:FREQ=MONTHLY" << Outcome::movedOn
                                             << QByteArrayList{"DUE;VALUE=DATE:20270110"};
        QTest::newRow("last weekday of the month")
            << QByteArray() << QByteArray("DTSTART;VALUE=DATE:20261231|DUE;VALUE=DATE:20261231|"
                                          "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;COUNT=4")
            << Outcome::movedOn
            << QByteArrayList{"DUE;VALUE=DATE:20270129", "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;COUNT=3"};
        // COUNT counts the excluded days too.
        QTest::newRow("excluded days")
            << QByteArray() << days + "RRULE:FREQ=DAILY;COUNT=5|EXDATE;VALUE=DATE:20261211,20261212" << Outcome::movedOn
            << QByteArrayList{"DUE;VALUE=DATE:20261213", "RRULE:FREQ=DAILY;COUNT=2",
                              "EXDATE;VALUE=DATE:20261211,20261212"};
        QTest::newRow("an added day after the rule's")
            << QByteArray() << days + "RRULE:FREQ=DAILY;COUNT=3|RDATE;VALUE=DATE:20270101" << Outcome::movedOn
            << QByteArrayList{"DUE;VALUE=DATE:20261211", "RRULE:FREQ=DAILY;COUNT=2", "RDATE;VALUE=DATE:20270101"};
        QTest::newRow("a zone unknown to the system")
            << QByteArray() << QByteArray("DTSTART;TZID=Mars/Olympus:20261210T090000|"
                                          "DUE;TZID=Mars/Olympus:20261210T093000|RRULE:FREQ=DAILY;COUNT=3")
            << Outcome::movedOn
            << QByteArrayList{"DTSTART;TZID=Mars/Olympus:20261211T090000", "DUE;TZID=Mars/Olympus:20261211T093000"};
        QTest::newRow("a zone of the file's own")
            << QByteArray("BEGIN:VTIMEZONE\r\nTZID:Office Time\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                          "TZOFFSETFROM:+0530\r\nTZOFFSETTO:+0530\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n")
            << QByteArray("DTSTART;TZID=\"Office Time\":20261210T090000|DUE;TZID=\"Office Time\":20261210T090000|"
                          "RRULE:FREQ=WEEKLY;COUNT=4")
            << Outcome::movedOn << QByteArrayList{"DUE;TZID=\"Office Time\":20261217T090000"};
        QTest::newRow("a zone the system knows")
            << QByteArray() << QByteArray("DTSTART;TZID=Europe/Berlin:20261210T090000|"
                                          "DUE;TZID=Europe/Berlin:20261210T090000|RRULE:FREQ=WEEKLY;COUNT=30")
            << Outcome::movedOn << QByteArrayList{"DUE;TZID=Europe/Berlin:20261217T090000", "RRULE:FREQ=WEEKLY;COUNT=29"};

        // A series written with a start and no due date moves on by its start; an alarm at a moment moves with it.
        QTest::newRow("a start in UTC, no due")
            << QByteArray() << QByteArray("DTSTART:20261215T090000Z|RRULE:FREQ=DAILY;COUNT=4|BEGIN:VALARM|"
                                          "ACTION:DISPLAY|DESCRIPTION:Series|TRIGGER;VALUE=DATE-TIME:20261215T083000Z|"
                                          "END:VALARM")
            << Outcome::movedOn
            << QByteArrayList{"DTSTART:20261216T090000Z", "RRULE:FREQ=DAILY;COUNT=3",
                              "TRIGGER;VALUE=DATE-TIME:20261216T083000Z"};
        QTest::newRow("a day's start, no due, Mondays without end")
            << QByteArray() << QByteArray("DTSTART;VALUE=DATE:20261214|RRULE:FREQ=WEEKLY;BYDAY=MO") << Outcome::movedOn
            << QByteArrayList{"DTSTART;VALUE=DATE:20261221", "RRULE:FREQ=WEEKLY;BYDAY=MO"};
        QTest::newRow("a start in a zone, no due")
            << QByteArray() << QByteArray("DTSTART;TZID=America/New_York:20261215T090000|RRULE:FREQ=DAILY;COUNT=3")
            << Outcome::movedOn
            << QByteArrayList{"DTSTART;TZID=America/New_York:20261216T090000", "RRULE:FREQ=DAILY;COUNT=2"};

        // The start is what the other rules and COUNT count from: these cannot move on unchanged.
        QTest::newRow("two rules") << QByteArray() << days + "RRULE:FREQ=WEEKLY;COUNT=3|RRULE:FREQ=MONTHLY;COUNT=2"
                                   << Outcome::refused << QByteArrayList{};
        QTest::newRow("an added day before the rule's next")
            << QByteArray() << days + "RRULE:FREQ=WEEKLY;COUNT=3|RDATE;VALUE=DATE:20261212" << Outcome::refused
            << QByteArrayList{};
        QTest::newRow("a count used up before an added day")
            << QByteArray() << days + "RRULE:FREQ=DAILY;COUNT=1|RDATE;VALUE=DATE:20261224" << Outcome::refused
            << QByteArrayList{};
        QTest::newRow("an exclusion rule") << QByteArray() << days + "RRULE:FREQ=DAILY;COUNT=5|EXRULE:FREQ=WEEKLY;BYDAY=SA"
                                           << Outcome::refused << QByteArrayList{};
        QTest::newRow("the last occurrence") << QByteArray() << days + "RRULE:FREQ=DAILY;COUNT=1" << Outcome::completed
                                             << QByteArrayList{};
    }

    void shouldMoveOnWithoutChangingTheSeriesOtherDates()
    {
        QFETCH(QByteArray, zones);
        QFETCH(QByteArray, lines);
        QFETCH(Outcome, outcome);
        QFETCH(QByteArrayList, written);
        const QByteArray text = seriesFile(zones, lines);
        const Dates before = datesOf(text);
        QVERIFY(before.all.contains(before.start));

        const Completion done = completeTheSeries(text);

        switch (outcome) {
        case Outcome::movedOn: {
            QVERIFY2(done.saved, qPrintable(done.error));
            verifyMovedOn(text, done.after);
            if (QTest::currentTestFailed())
                return;
            for (const QByteArray &line : std::as_const(written))
                QVERIFY2(done.after.contains(QByteArray("\r\n" + line + "\r\n")), line.constData());
            QCOMPARE(done.files.size(), 2);
            QVERIFY(!done.stillCompleted);
            break;
        }
        case Outcome::refused:
            QVERIFY(!done.saved);
            QCOMPARE(done.error, EKEventStore::seriesCannotMoveOnText());
            QCOMPARE(done.after, text);
            QCOMPARE(done.files, QStringList{"s.ics"});
            break;
        case Outcome::completed:
            QVERIFY2(done.saved, qPrintable(done.error));
            QVERIFY(done.after.contains("\r\nSTATUS:COMPLETED\r\n"));
            QCOMPARE(done.files, QStringList{"s.ics"});
            break;
        }
    }
};

NVL_TEST_GUI_MAIN(CalendarStoreSeriesTest)
#include "tst_calendarstore_series.moc"
