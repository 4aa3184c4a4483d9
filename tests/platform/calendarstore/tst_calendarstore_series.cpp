// Completing one occurrence of a series: the series moves on to its next date and keeps every other date it had, or
// it is left as it was and the save says why. The dates are found with libical's own expansion of the whole file.

#include "NvlTest.h"
#include "StoreTestSupport.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimeZone>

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

        // A time in UTC or in a zone of its own names a moment: it is met where that moment falls in the start's
        // zone, not at its wall-clock time.
        const QByteArray berlin = "DTSTART;TZID=Europe/Berlin:20261210T090000|DUE;TZID=Europe/Berlin:20261210T090000|";
        QTest::newRow("an excluded moment in UTC")
            << QByteArray() << berlin + "RRULE:FREQ=DAILY;COUNT=5|EXDATE:20261211T080000Z" << Outcome::movedOn
            << QByteArrayList{"DTSTART;TZID=Europe/Berlin:20261212T090000", "DUE;TZID=Europe/Berlin:20261212T090000",
                              "RRULE:FREQ=DAILY;COUNT=3", "EXDATE:20261211T080000Z"};
        QTest::newRow("an excluded moment in another zone, at none of the dates")
            << QByteArray() << QByteArray("DTSTART;TZID=Europe/Berlin:20261214T090000|"
                                          "DUE;TZID=Europe/Berlin:20261214T090000|RRULE:FREQ=DAILY;COUNT=4|"
                                          "EXDATE;TZID=America/New_York:20261215T090000")
            << Outcome::movedOn
            << QByteArrayList{"DTSTART;TZID=Europe/Berlin:20261215T090000", "DUE;TZID=Europe/Berlin:20261215T090000",
                              "RRULE:FREQ=DAILY;COUNT=3", "EXDATE;TZID=America/New_York:20261215T090000"};
        QTest::newRow("an added moment in UTC after the rule's next")
            << QByteArray() << berlin + "RRULE:FREQ=DAILY;COUNT=3|RDATE:20261211T083000Z" << Outcome::movedOn
            << QByteArrayList{"DTSTART;TZID=Europe/Berlin:20261211T090000", "RRULE:FREQ=DAILY;COUNT=2",
                              "RDATE:20261211T083000Z"};
        // The file's own zone changes its clocks on 28 March: 07:00 in UTC is 09:00 there that day.
        QTest::newRow("an excluded moment in UTC, the file's own zone with summer time")
            << QByteArray("BEGIN:VTIMEZONE\r\nTZID:Office\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
                          "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                          "END:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\n"
                          "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
                          "END:DAYLIGHT\r\nEND:VTIMEZONE\r\n")
            << QByteArray("DTSTART;TZID=Office:20270327T090000|DUE;TZID=Office:20270327T100000|"
                          "RRULE:FREQ=DAILY;COUNT=5|EXDATE:20270328T070000Z")
            << Outcome::movedOn
            << QByteArrayList{"DTSTART;TZID=Office:20270329T090000", "DUE;TZID=Office:20270329T100000",
                              "RRULE:FREQ=DAILY;COUNT=3"};
        // DUE keeps its exact distance from the start: two hours, though the clocks change in between.
        QTest::newRow("a due in UTC over a change of clocks")
            << QByteArray() << QByteArray("DTSTART;TZID=Europe/Berlin:20270326T090000|DUE:20270326T100000Z|"
                                          "RRULE:FREQ=WEEKLY;COUNT=4")
            << Outcome::movedOn
            << QByteArrayList{"DTSTART;TZID=Europe/Berlin:20270402T090000", "DUE:20270402T090000Z",
                              "RRULE:FREQ=WEEKLY;COUNT=3"};
        // Times in the start's own zone need no moment, known or not.
        QTest::newRow("an excluded time in the start's unknown zone")
            << QByteArray() << QByteArray("DTSTART;TZID=Mars/Olympus:20261210T090000|"
                                          "DUE;TZID=Mars/Olympus:20261210T093000|RRULE:FREQ=DAILY;COUNT=4|"
                                          "EXDATE;TZID=Mars/Olympus:20261211T090000")
            << Outcome::movedOn
            << QByteArrayList{"DTSTART;TZID=Mars/Olympus:20261212T090000", "DUE;TZID=Mars/Olympus:20261212T093000",
                              "RRULE:FREQ=DAILY;COUNT=2"};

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
        // A moment in a zone no one knows cannot be placed beside the others.
        QTest::newRow("an excluded time in a zone no one knows")
            << QByteArray() << berlin + "RRULE:FREQ=DAILY;COUNT=5|EXDATE;TZID=Mars/Olympus:20261211T090000"
            << Outcome::refused << QByteArrayList{};
        QTest::newRow("a start in a zone no one knows, an excluded moment in UTC")
            << QByteArray() << QByteArray("DTSTART;TZID=Mars/Olympus:20261210T090000|"
                                          "DUE;TZID=Mars/Olympus:20261210T090000|RRULE:FREQ=DAILY;COUNT=5|"
                                          "EXDATE:20261211T090000Z")
            << Outcome::refused << QByteArrayList{};
        QTest::newRow("a start in a zone no one knows, a due in UTC")
            << QByteArray() << QByteArray("DTSTART;TZID=Mars/Olympus:20261210T090000|DUE:20261210T100000Z|"
                                          "RRULE:FREQ=DAILY;COUNT=5")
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

    // Series whose start, due date and excluded moments stand in zones of their own, around the clocks' changes:
    // completing the first occurrence moves the series on, and libical reads the same dates from the file before
    // and after, but the one completed.
    void shouldKeepTheDatesOfSeriesAcrossZones()
    {
        const QByteArrayList zones{"UTC", "Europe/Berlin", "America/New_York", "Asia/Kolkata", "Australia/Lord_Howe"};
        QRandomGenerator random(20270328);
        // `name` naming `moment` in `zone`; in UTC where the zone shows that wall-clock time twice.
        const auto line = [](const QByteArray &name, const QByteArray &zone, const QDateTime &moment) -> QByteArray {
            const QDateTime wall = moment.toTimeZone(QTimeZone(zone));
            if (zone == "UTC" || QDateTime(wall.date(), wall.time(), QTimeZone(zone)) != moment)
                return name + ':' + moment.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs).toLatin1();
            return name + ";TZID=" + zone + ':' + wall.toString(u"yyyyMMdd'T'HHmmss"_qs).toLatin1();
        };
        for (int round = 0; round < 120; ++round) {
            const QByteArray startZone = zones[random.bounded(zones.size())];
            const QDate day = (random.bounded(2) ? QDate(2027, 3, 8) : QDate(2027, 9, 26)).addDays(random.bounded(45));
            const QDateTime start(day, QTime(6 + 3 * random.bounded(5), 0), QTimeZone(startZone));
            QByteArrayList lines{line("DTSTART", startZone, start),
                                 (random.bounded(2) ? "RRULE:FREQ=DAILY;COUNT=" : "RRULE:FREQ=WEEKLY;COUNT=")
                                     + QByteArray::number(2 + random.bounded(5))};
            if (random.bounded(3) > 0)
                lines << line("DUE", random.bounded(2) ? startZone : QByteArray("UTC"),
                              start.addSecs(3600 * QList<int>{1, 2, 24, 48}[random.bounded(4)]));
            // Excluded: occurrences after the start, or moments an hour beside them.
            const QStringList occurrences = datesOf(seriesFile({}, lines.join('|'))).all;
            for (int i = random.bounded(3); i > 0; --i) {
                QDateTime occurrence = QDateTime::fromString(occurrences[1 + random.bounded(occurrences.size() - 1)],
                                                             u"yyyyMMdd'T'HHmmss'Z'"_qs);
                occurrence.setTimeZone(QTimeZone::utc());
                lines << line("EXDATE", zones[random.bounded(zones.size())],
                              occurrence.addSecs(3600 * (random.bounded(3) - 1)));
            }
            const QByteArray text = seriesFile({}, lines.join('|'));
            const Dates before = datesOf(text);
            const Completion done = completeTheSeries(text);
            QVERIFY2(done.saved, qPrintable(done.error + u'\n' + QString::fromLatin1(text)));
            if (before.all.last() == before.start) {
                QVERIFY2(done.after.contains("\r\nSTATUS:COMPLETED\r\n"), text.constData());
                continue;
            }
            verifyMovedOn(text, done.after);
            if (QTest::currentTestFailed())
                qWarning("%s\n->\n%s", text.constData(), done.after.constData());
            QVERIFY(!QTest::currentTestFailed());
        }
    }
};

NVL_TEST_GUI_MAIN(CalendarStoreSeriesTest)
#include "tst_calendarstore_series.moc"
