// Files other programs wrote: what they may legally hold, and what they may hold by mistake, is read as far as it
// can be and never damaged by an edit.

#include "NvlTest.h"
#include "StoreTestSupport.h"

#include <QRegularExpression>
#include <QStringDecoder>

using namespace storetest;

class CalendarStoreForeignTest : public QObject
{
    Q_OBJECT

    // Fetches once expecting one warning matching `pattern`, then again expecting none.
    static QList<EKReminderPtr> fetchWarnedOnce(EKEventStore &store, const QString &pattern)
    {
        // QTest::ignoreMessage expects exactly one matching warning from this first scan, and the
        // test fails if it does not come; the second scan then runs under failOnWarning, so the
        // store must not warn again about the same file.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(pattern));
        fetchAll(store);
        // failOnWarning stays in force until the test function ends, so every later
        // "calendarstore: " warning in the calling test also fails it.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^calendarstore: ")));
        return fetchAll(store);
    }

private Q_SLOTS:
    void shouldSkipAFileHoldingTwoRemindersAndLeaveIt()
    {
        QTemporaryDir dir;
        // Replacing END:VCALENDAR puts a second VTODO with UID b just before the calendar closes,
        // so one file holds two components, each of which could be read on its own.
        const QByteArray two = todo("a").replace("END:VCALENDAR\r\n", "BEGIN:VTODO\r\nUID:b\r\nSUMMARY:second\r\n"
                                                                     "END:VTODO\r\nEND:VCALENDAR\r\n");
        writeFile(dir.path() + "/list/two.ics", two);
        writeFile(dir.path() + "/list/good.ics", todo("good"));
        EKEventStore store(dir.path());
        // Only good.ics yields a reminder, so the count below is 1; the pattern names the skipped
        // file so a warning about good.ics would not satisfy it.
        const auto reminders = fetchWarnedOnce(store, "skipping .*/two.ics: the file holds more than one reminder");
        QCOMPARE(reminders.size(), 1);
        // A byte-for-byte comparison shows the scan neither rewrote, split nor removed the file it
        // skipped.
        QCOMPARE(readFile(dir.path() + "/list/two.ics"), two);
        // Neither of the two can be edited, completed, moved or removed without the other: the list names the file.
        const QList<UnreadableItem> unreadable = reminders.first()->calendar()->unreadableItems();
        QCOMPARE(unreadable.size(), 1);
        QCOMPARE(unreadable.first().fileName, "two.ics");
        QCOMPARE(unreadable.first().reason, UnreadableItem::Reason::severalReminders);
    }

    // Older writers wrote Latin-1: such a line is read as Latin-1, the file's UTF-8 lines as UTF-8. The file is left
    // as it is until the reminder itself is saved, which writes it in UTF-8.
    void shouldReadLinesThatAreNotUtf8AsLatin1AndWriteUtf8OnlyWhenSaved()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/list/old.ics";
        // "Café" in UTF-8; "crème brûlée" in Latin-1, folded after its space.
        const QByteArray old = todo("old", "DESCRIPTION:cr\xE8me \r\n br\xFBl\xE9\x65|X-OTHER:\xE0 garder")
                                   .replace("SUMMARY:Task old", "SUMMARY:Caf\xC3\xA9");
        writeFile(path, old);
        writeFile(dir.path() + "/list/other.ics", todo("other"));
        EKEventStore store(dir.path());
        // Set before the first fetch, this makes any warning about the Latin-1 lines fail the
        // test: mixed encodings are read silently.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^calendarstore: ")));
        auto reminders = fetchAll(store);
        QCOMPARE(reminders.size(), 2);
        // The fetch order is not assumed; the reminder is picked by its identifier "old" and the
        // other one is whichever is left.
        const EKReminderPtr read = reminders.first()->calendarItemIdentifier() == "old" ? reminders.first()
                                                                                          : reminders.last();
        const EKReminderPtr other = read == reminders.first() ? reminders.last() : reminders.first();
        QCOMPARE(read->title(), QString::fromUtf8("Café"));
        QCOMPARE(read->notes(), QString::fromUtf8("crème brûlée"));
        QVERIFY(read->calendar()->unreadableItems().isEmpty());

        // Another reminder completed, the store read again: the file is not touched.
        other->setCompleted(true);
        QString error;
        // Saving a different reminder of the same list must leave old.ics byte-identical:
        // re-encoding happens only when its own reminder is saved.
        QVERIFY2(store.saveReminder(other, true, &error), qPrintable(error));
        QCOMPARE(fetchAll(store).size(), 2);
        QCOMPARE(readFile(path), old);

        read->setTitle(QString::fromUtf8("Café noir"));
        QVERIFY2(store.saveReminder(read, true, &error), qPrintable(error));
        const QByteArray saved = readFile(path);
        // Decoding the whole saved file and then checking hasError shows every byte sequence in it
        // is valid UTF-8, not only the edited line.
        QStringDecoder utf8(QStringDecoder::Utf8);
        QVERIFY(!QString(utf8.decode(saved)).isEmpty() && !utf8.hasError());
        QVERIFY(saved.contains("SUMMARY:Caf\xC3\xA9 noir\r\n"));
        // The fold stays after "crème ", and each Latin-1 byte has become its two-byte UTF-8 form;
        // the X-OTHER line, which the store does not interpret, is converted the same way.
        QVERIFY(saved.contains("DESCRIPTION:cr\xC3\xA8me \r\n br\xC3\xBBl\xC3\xA9\x65\r\n"));
        QVERIFY(saved.contains("X-OTHER:\xC3\xA0 garder\r\n"));
        QVERIFY(nvl::calendarstore::parseContent(saved, &error).has_value());
        // Parsing the saved bytes again no longer needs the Latin-1 fallback, so the file reads as
        // pure UTF-8.
        QVERIFY(!nvl::calendarstore::parseContent(saved, &error)->readAsLatin1);
    }

    // A list's name is read as its reminders' text is: UTF-8 when it is UTF-8, else Latin-1. The file stays as it is.
    void shouldReadAListsNameAsUtf8ElseAsLatin1_data()
    {
        // The bytes are written as the list folder's "displayname" file, whose content gives the
        // list's title.
        QTest::addColumn<QByteArray>("displayname");
        QTest::addColumn<QString>("title");
        // The trailing "\n" here and "\r\n" in the Latin-1 row must not reach the title.
        QTest::newRow("UTF-8") << QByteArray("Gr\xC3\xBCn\n") << QString::fromUtf8("Grün");
        // Each two-byte pair here is also a pair of valid Latin-1 characters; the expected "été"
        // shows UTF-8 is chosen whenever the whole name decodes as UTF-8.
        QTest::newRow("UTF-8 whose bytes are Latin-1 letters too") << QByteArray("\xC3\xA9t\xC3\xA9") << QString::fromUtf8("été");
        // A lone \xFC starts no valid UTF-8 sequence, so the name falls back to Latin-1.
        QTest::newRow("Latin-1") << QByteArray("Gr\xFCn") << QString::fromUtf8("Grün");
        QTest::newRow("Latin-1 with a line end") << QByteArray("Caf\xE9\r\n") << QString::fromUtf8("Café");
        QTest::newRow("ASCII") << QByteArray("Work") << QStringLiteral("Work");
    }
    void shouldReadAListsNameAsUtf8ElseAsLatin1()
    {
        QFETCH(QByteArray, displayname);
        QFETCH(QString, title);
        QTemporaryDir dir;
        writeFile(dir.path() + "/list/displayname", displayname);
        writeFile(dir.path() + "/list/r.ics", todo("r"));
        EKEventStore store(dir.path());
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^calendarstore: ")));
        const auto lists = store.calendars();
        QCOMPARE(lists.size(), 1);
        QCOMPARE(lists.first()->title(), title);
        // The title must match both from the calendar list and from a fetched reminder's calendar.
        QCOMPARE(fetchAll(store).first()->calendar()->title(), title);
        // Reading converts only in memory; the displayname file keeps its original bytes.
        QCOMPARE(readFile(dir.path() + "/list/displayname"), displayname);
    }

    void shouldReadTheRestOfAReminderWithABadValue_data()
    {
        QTest::addColumn<QByteArray>("badLine");
        QTest::addColumn<QString>("property");
        // Each row's value breaks its property's syntax in a different way: dashes in a date, an
        // unknown frequency, the 30th of February, a word for a time.
        QTest::newRow("due") << QByteArray("DUE:2025-03-20") << "DUE";
        QTest::newRow("rule") << QByteArray("RRULE:FREQ=FORTNIGHTLY") << "RRULE";
        QTest::newRow("start") << QByteArray("DTSTART:20250230T100000") << "DTSTART";
        QTest::newRow("completed") << QByteArray("COMPLETED:yesterday") << "COMPLETED";
        // The calendar has no year 0: such a day is no day to show, and is read as no due date.
        QTest::newRow("due in year 0000") << QByteArray("DUE;VALUE=DATE:00000101") << "DUE";
        QTest::newRow("due at a time in year 0000") << QByteArray("DUE:00000229T090000Z") << "DUE";
    }

    void shouldReadTheRestOfAReminderWithABadValue()
    {
        QFETCH(QByteArray, badLine);
        QFETCH(QString, property);
        QTemporaryDir dir;
        const QString path = dir.path() + "/list/r.ics";
        writeFile(path, todo("r", "DESCRIPTION:notes|PRIORITY:1|" + badLine));
        EKEventStore store(dir.path());
        // The trailing "$" requires the warning to end with the property name, so each row checks
        // that its own property is the one named.
        const auto reminders = fetchWarnedOnce(store, "r.ics: ignoring what does not parse: " + property + "$");
        QCOMPARE(reminders.size(), 1);
        const EKReminderPtr r = reminders.first();
        QCOMPARE(r->title(), "Task r");
        QCOMPARE(r->notes(), "notes");
        QCOMPARE(r->priority(), 1);
        // Whichever row ran, no due date, start or rule is read; the description and priority on
        // the same file still are.
        QVERIFY(!r->dueDateComponents() && !r->startDateComponents() && r->recurrenceRules().isEmpty());
        r->setTitle("edited");
        QString error;
        QVERIFY2(store.saveReminder(r, true, &error), qPrintable(error));
        const QByteArray after = readFile(path);
        QVERIFY(after.contains("SUMMARY:edited\r\n"));
        // After an edit of the title, the unparsed line is written back verbatim between line ends
        // rather than dropped.
        QVERIFY(after.contains(QByteArray("\r\n" + badLine + "\r\n")));
    }

    // Every due value RFC 5545 allows names one moment, the same for the lists' queries and for the rows; an edit of
    // another field leaves its line as written.
    void shouldReadEveryDueMomentAndKeepItsLine_data()
    {
        QTest::addColumn<QByteArray>("due");
        QTest::addColumn<QString>("moment");
        // In a gap the offset before it holds: 02:30 +01:00 is 03:30 +02:00.
        QTest::newRow("in the spring gap") << QByteArray("DUE;TZID=Europe/Berlin:20270328T023000")
                                           << "2027-03-28T01:30:00Z";
        // The expectation puts floating 02:45 at 01:45Z, an offset of +01:00, the one that holds
        // before the gap on that day.
        QTest::newRow("floating, in the gap") << QByteArray("DUE:20270328T024500") << "2027-03-28T01:45:00Z";
        // New York moves from 02:00 to 03:00 that day; 02:15 taken at -05:00 gives 07:15Z.
        QTest::newRow("in another zone's gap") << QByteArray("DUE;TZID=America/New_York:20270314T021500")
                                               << "2027-03-14T07:15:00Z";
        // Berlin turns 03:00 back to 02:00 that day, so 02:30 occurs twice; the first, at +02:00,
        // is 00:30Z.
        QTest::newRow("repeated: the first") << QByteArray("DUE;TZID=Europe/Berlin:20271031T023000")
                                             << "2027-10-31T00:30:00Z";
        QTest::newRow("the last second of 9999") << QByteArray("DUE:99991231T235959Z") << "9999-12-31T23:59:59Z";
        // A date-only due is expected at 23:00Z the day before, which is midnight at an offset of
        // +01:00.
        QTest::newRow("a day in 9999") << QByteArray("DUE;VALUE=DATE:99990101") << "9998-12-31T23:00:00Z";
        QTest::newRow("year one") << QByteArray("DUE:00010101T000000Z") << "0001-01-01T00:00:00Z";
    }
    void shouldReadEveryDueMomentAndKeepItsLine()
    {
        QFETCH(QByteArray, due);
        QFETCH(QString, moment);
        QTemporaryDir dir;
        const QString path = dir.path() + "/list/r.ics";
        writeFile(path, todo("r", due));
        EKEventStore store(dir.path());
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^calendarstore: ")));
        const EKReminderPtr r = fetchAll(store).value(0);
        QVERIFY(r);
        QVERIFY(r->dueDateComponents());
        const QDateTime expected = QDateTime::fromString(moment, Qt::ISODate);
        QCOMPARE(r->dueDateComponents()->toDateTime().toUTC(), expected);
        // The date components and the millisecond value must name the same moment.
        QCOMPARE(r->dueMSecsSinceEpoch(), std::optional(expected.toMSecsSinceEpoch()));
        // The predicate has no start and only an end, so it counts the incomplete reminders due
        // before that end.
        const auto dueBy = [&store](const QDateTime &end) {
            return fetch(store, store.predicateForIncompleteReminders(std::nullopt, end, {})).size();
        };
        // One second on either side pins the moment the query uses to the same second the row
        // names.
        QCOMPARE(dueBy(expected.addSecs(-1)), 0);
        QCOMPARE(dueBy(expected.addSecs(1)), 1);

        r->setTitle("edited");
        QString error;
        QVERIFY2(store.saveReminder(r, true, &error), qPrintable(error));
        // The due line, parameters included, must survive the title edit unchanged.
        QVERIFY(readFile(path).contains(QByteArray("\r\n" + due + "\r\n")));
    }

    void shouldReadAndEditALineFoldedInsideACharacter()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/list/r.ics";
        // "Grüße" folded between the two bytes of "ü".
        writeFile(path, todo("r").replace("SUMMARY:Task r\r\n", "SUMMARY:Gr\xC3\r\n \xBC\xC3\x9F" "e\r\n"));
        EKEventStore store(dir.path());
        const auto reminders = fetchAll(store);
        QCOMPARE(reminders.size(), 1);
        QCOMPARE(reminders.first()->title(), QString::fromUtf8("Grüße"));
        reminders.first()->setNotes("noted");
        QString error;
        QVERIFY2(store.saveReminder(reminders.first(), true, &error), qPrintable(error));
        // The untouched summary is written back with its fold exactly where it was, and the new
        // DESCRIPTION follows it directly.
        QVERIFY(readFile(path).contains("SUMMARY:Gr\xC3\r\n \xBC\xC3\x9F" "e\r\nDESCRIPTION:noted\r\n"));
    }

    void shouldReadNamesInAnyLetterCase()
    {
        QTemporaryDir dir;
        // Component, property and parameter names are in lower or mixed case ("Begin:Valarm"),
        // which the store must read as if upper case.
        writeFile(dir.path() + "/lower/r.ics",
                  "begin:vcalendar\r\nversion:2.0\r\nprodid:-//test//EN\r\nbegin:vtodo\r\nuid:low\r\n"
                  "summary:lower case\r\ndue;value=date:20250320\r\nBegin:Valarm\r\naction:display\r\n"
                  "trigger;related=end:-PT15M\r\nend:valarm\r\nend:vtodo\r\nend:vcalendar\r\n");
        EKEventStore store(dir.path());
        const auto calendars = store.calendars();
        QCOMPARE(calendars.size(), 1);
        // The identifier comes from the folder name.
        QCOMPARE(calendars.first()->calendarIdentifier(), "lower");
        const auto reminders = fetchAll(store);
        QCOMPARE(reminders.size(), 1);
        QCOMPARE(reminders.first()->title(), "lower case");
        QCOMPARE(reminders.first()->dueDateComponents()->day, std::optional(20));
        // -PT15M is -15 × 60 = -900 seconds.
        QCOMPARE(reminders.first()->alarms().first()->relativeOffset(), std::optional<qint64>(-900));
    }

    void shouldKeepWhatAnAlarmIsRelativeTo()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/list/r.ics";
        // The first alarm is relative to DTSTART and the second to DUE, with different offsets so
        // the two cannot be mistaken.
        writeFile(path, todo("r", "DTSTART:20250320T080000Z|DUE:20250321T080000Z|BEGIN:VALARM|ACTION:DISPLAY|"
                                  "TRIGGER;RELATED=START:-PT1H|END:VALARM|BEGIN:VALARM|ACTION:DISPLAY|"
                                  "TRIGGER;RELATED=END:-PT15M|END:VALARM"));
        EKEventStore store(dir.path());
        const EKReminderPtr r = fetchAll(store).first();
        const auto alarms = r->alarms();
        QCOMPARE(alarms.size(), 2);
        QVERIFY(alarms[0]->isRelativeToStart());
        QVERIFY(!alarms[1]->isRelativeToStart());
        // -7200 seconds must be written as -PT2H and -600 as -PT10M, each keeping its own RELATED
        // parameter.
        alarms[0]->setRelativeOffset(-7200);
        alarms[1]->setRelativeOffset(-600);
        QString error;
        QVERIFY2(store.saveReminder(r, true, &error), qPrintable(error));
        const QByteArray after = readFile(path);
        QVERIFY(after.contains("TRIGGER;RELATED=START:-PT2H\r\n"));
        QVERIFY(after.contains("TRIGGER;RELATED=END:-PT10M\r\n"));
        // A store opened afresh reads RELATED=START back from disk, not from the objects in
        // memory.
        EKEventStore reopened(dir.path());
        QVERIFY(fetchAll(reopened).first()->alarms().first()->isRelativeToStart());
    }

    void shouldRemoveOneOfTwoIdenticalAlarms()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/list/r.ics";
        const QByteArray alarm = "BEGIN:VALARM|ACTION:DISPLAY|TRIGGER:-PT5M|END:VALARM|";
        // The two alarms are byte-identical, so removal must take out one of them, not every alarm
        // equal to it.
        writeFile(path, todo("r", alarm + alarm));
        EKEventStore store(dir.path());
        const EKReminderPtr r = fetchAll(store).first();
        QCOMPARE(r->alarms().size(), 2);
        r->removeAlarm(r->alarms().last());
        QString error;
        QVERIFY2(store.saveReminder(r, true, &error), qPrintable(error));
        QCOMPARE(readFile(path).count("BEGIN:VALARM"), 1);
        EKEventStore reopened(dir.path());
        QCOMPARE(fetchAll(reopened).first()->alarms().size(), 1);
    }

    // A display alarm that says the title says the new one, also where it was written without what a title may hold
    // and an alarm's text drops: spaces around it, a control character. Other alarms keep their texts.
    void shouldLetOnlyTheTitlesDisplayAlarmFollowANewTitle_data()
    {
        QTest::addColumn<QByteArray>("summary");
        QTest::addColumn<QByteArray>("description");
        // A language parameter on DESCRIPTION; the expected line keeps whatever stands before the
        // colon.
        QTest::newRow("the title") << QByteArray("SUMMARY:Task r") << QByteArray("DESCRIPTION;LANGUAGE=en:Task r");
        // The title here is padded with spaces; the alarm's text matches it once trimmed.
        QTest::newRow("the title, trimmed") << QByteArray("SUMMARY:  Task r ") << QByteArray("DESCRIPTION:Task r");
        // The title carries a BEL control character that the alarm's text lacks; it still counts
        // as the title.
        QTest::newRow("without its control character")
            << QByteArray("SUMMARY:Task r\x07") << QByteArray("DESCRIPTION;LANGUAGE=en:Task r");
    }
    void shouldLetOnlyTheTitlesDisplayAlarmFollowANewTitle()
    {
        QFETCH(QByteArray, summary);
        QFETCH(QByteArray, description);
        QTemporaryDir dir;
        const QString path = dir.path() + "/list/r.ics";
        // A display alarm with other text and an email alarm whose texts equal the title: neither
        // may be rewritten, only the display alarm that shows the title.
        const QByteArray others = "BEGIN:VALARM|ACTION:DISPLAY|DESCRIPTION:Pack the car|TRIGGER:-PT5M|END:VALARM|"
                                  "BEGIN:VALARM|ACTION:EMAIL|DESCRIPTION:Task r|SUMMARY:Task r|TRIGGER:-PT9M|"
                                  "END:VALARM|";
        QByteArray file = todo("r", "BEGIN:VALARM|ACTION:DISPLAY|" + description
                                        + "|TRIGGER;VALUE=DATE-TIME:20250320T080000Z|END:VALARM|" + others);
        const QByteArray title = "SUMMARY:Task r\r\n";
        // The generated SUMMARY line is replaced in place by the row's variant.
        writeFile(path, file.replace(file.indexOf(title), title.size(), QByteArray(summary + "\r\n")));
        EKEventStore store(dir.path());
        const EKReminderPtr r = fetchAll(store).first();
        // The comma must be escaped as "\," in the written DESCRIPTION, as RFC 5545 requires for
        // text values.
        r->setTitle("Call Ann, Bob");
        QString error;
        QVERIFY2(store.saveReminder(r, true, &error), qPrintable(error));

        const QByteArray after = readFile(path);
        // The retitled alarm keeps its line order and DESCRIPTION's name and parameters up to the
        // colon.
        const QByteArray retitled = "BEGIN:VALARM\r\nACTION:DISPLAY\r\n" + description.left(description.indexOf(':'))
                                    + ":Call Ann\\, Bob\r\nTRIGGER;VALUE=DATE-TIME:20250320T080000Z\r\n";
        QVERIFY2(after.contains(retitled), after.constData());
        // The other alarms must appear exactly as written, with '|' becoming line ends.
        QVERIFY2(after.contains(QByteArray(others).replace('|', "\r\n")), after.constData());
        EKEventStore reopened(dir.path());
        // All three alarms are read back after the rewrite.
        QCOMPARE(fetchAll(reopened).first()->alarms().size(), 3);
    }

    void shouldWriteTextWithoutControlCharacters()
    {
        QTemporaryDir dir;
        // The list folder is created before the store opens, so calendarWithIdentifier("list")
        // finds it.
        QDir().mkpath(dir.path() + "/list");
        EKEventStore store(dir.path());
        const EKReminderPtr r = EKReminder::reminderWithEventStore(&store);
        r->setCalendar(store.calendarWithIdentifier("list"));
        // The explicit length of 15 keeps the embedded NUL and the characters after it in the
        // string.
        r->setTitle(QString::fromLatin1("a\0b\x01" "c\rd\x08" "e\x0c" "f\tg\x1b" "h", 15));
        r->setNotes("one\r\ntwo\nthree\x7f");
        // Length 4 keeps the NUL inside the tag.
        r->setTags({QString::fromLatin1("t\0ag", 4)});
        QString error;
        QVERIFY2(store.saveReminder(r, true, &error), qPrintable(error));
        const QByteArray file = readFile(dir.path() + "/list/" + r->fileName());
        for (const char c : file)
            QVERIFY2(uchar(c) >= 0x20 || c == '\r' || c == '\n' || c == '\t', qPrintable(QString::number(c)));
        EKEventStore reopened(dir.path());
        const EKReminderPtr read = fetchAll(reopened).first();
        // Every control but tab is dropped from the title, so "a\0b\x01c\rd\x08e\x0cf\tg\x1bh"
        // reads back as "abcdef\tgh".
        QCOMPARE(read->title(), "abcdef\tgh");
        // In the notes CRLF becomes one "\n", and DEL (0x7F) is kept.
        QCOMPARE(read->notes(), "one\ntwo\nthree\x7f");
        QCOMPARE(read->tags(), QStringList{"tag"});
        // The saved object itself holds the stripped title, so what is in memory matches what was
        // written.
        QCOMPARE(r->title(), read->title());
    }
};

NVL_TEST_GUI_MAIN(CalendarStoreForeignTest)
#include "tst_calendarstore_foreign.moc"
