// Real-world files from other clients: each is read, edited in one field, written, and compared. Only the lines
// of that field (and LAST-MODIFIED, DTSTAMP) may differ; every other byte stays.

#include "NvlTest.h"
#include "StoreTestSupport.h"
#include "platform/calendarstore/VtodoCodec.h"
#include "platform/foundation/Clock.h"

#include <functional>

using namespace storetest;
using Edit = std::function<void(EKReminder &)>;
// Registering the std::function alias as a metatype lets QTest carry each edit in a data column
// and hand it back through QFETCH.
Q_DECLARE_METATYPE(Edit)

class CalendarStoreFixturesTest : public QObject
{
    Q_OBJECT

    // The file's content lines with their bytes, leaving out those named in `skipped`.
    static QList<QByteArray> linesWithout(const QByteArray &bytes, const QSet<QByteArray> &skipped)
    {
        QString error;
        const auto content = nvl::calendarstore::parseContent(bytes, &error);
        // On a parse failure the single marker line carries the error text, so the comparison
        // fails and prints why.
        if (!content)
            return {QByteArray("unparsable: ") + error.toUtf8()};
        QList<QByteArray> out;
        // Each parsed line records byte offsets into the original buffer, so slicing raw bytes
        // keeps folding, escaping and line endings exactly as written, and the comparison is
        // byte-exact.
        for (const auto &line : content->lines)
            if (!skipped.contains(line.name))
                out.append(bytes.mid(line.begin, line.end - line.begin));
        return out;
    }

private Q_SLOTS:
    void shouldChangeOnlyTheEditedLines_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QStringList>("changed");
        const QStringList files{"apple-reminders.ics", "tasks-org.ics", "thunderbird.ics", "nextcloud-tasks.ics",
                                "todoman.ics"};
        // Each entry pairs a row name, a mutation and the property names it may rewrite; priority
        // flips between 5 and 9, and flag and completed are negated, so these edits change the
        // value whatever the fixture holds.
        const QList<std::tuple<const char *, Edit, QStringList>> edits{
            {"title", [](EKReminder &r) { r.setTitle("Edited title, with a comma; and a much longer text than "
                                                     "seventy-five octets so that it must fold: äöü"); },
             {"SUMMARY"}},
            {"notes", [](EKReminder &r) { r.setNotes("New notes\nsecond line"); }, {"DESCRIPTION"}},
            {"priority", [](EKReminder &r) { r.setPriority(r.priority() == 5 ? 9 : 5); }, {"PRIORITY"}},
            {"due", [](EKReminder &r) {
                 DateComponents d;
                 d.calendar = "gregorian";
                 d.era = 1;
                 d.year = 2025;
                 d.month = 1;
                 d.day = 2;
                 r.setDueDateComponents(d);
             }, {"DUE", "DTSTART"}},
            {"tags", [](EKReminder &r) { r.setTags(r.tags() + QStringList{"Added, tag"}); }, {"CATEGORIES"}},
            {"flag", [](EKReminder &r) { r.setFlagged(!r.isFlagged()); }, {"X-NUVOLET-FLAGGED"}},
            {"completed", [](EKReminder &r) { r.setCompleted(!r.isCompleted()); },
             {"STATUS", "COMPLETED", "PERCENT-COMPLETE"}},
            {"url", [](EKReminder &r) { r.setAttachedURL(QUrl("https://example.com/x?y=1")); }, {"URL"}},
            {"parent", [](EKReminder &r) { r.setParentReminderIdentifier(QString("NEW-PARENT")); }, {"RELATED-TO"}},
        };
        for (const QString &file : files)
            for (const auto &[name, edit, changed] : edits) {
                // Skipping this one pair leaves four completed rows, so the table has five files
                // times nine edits minus one, which is 44 rows.
                if (file == "todoman.ics" && QByteArray(name) == "completed")
                    continue;   // a recurring reminder: completing it makes a copy (tested in the contract)
                // Row names combine file and edit, for example "thunderbird.ics due".
                QTest::newRow(qPrintable(file + " " + name)) << file << edit << changed;
            }
    }

    void shouldChangeOnlyTheEditedLines()
    {
        QFETCH(QString, file);
        QFETCH(Edit, edit);
        QFETCH(QStringList, changed);
        // A fixed clock at 2024-06-01 12:00 UTC makes the written LAST-MODIFIED predictable, which
        // the check below relies on.
        ManualClock clock(QDateTime(QDate(2024, 6, 1), QTime(12, 0), QTimeZone::utc()));
        Clock::setShared(&clock);
        QTemporaryDir dir;
        const QString path = dir.path() + "/list/" + file;
        const QByteArray before = fixture(file);
        QVERIFY(!before.isEmpty());
        // The fixture goes into a list subdirectory of the store root; the test then expects
        // exactly one reminder to load from it.
        writeFile(path, before);

        EKEventStore store(dir.path());
        auto reminders = fetchAll(store);
        QCOMPARE(reminders.size(), 1);
        EKReminderPtr r = reminders.first();
        edit(*r);
        QVERIFY(r->hasChanges());
        // The record is captured before saving, so the read-back is checked against what the edit
        // produced rather than against what the save wrote.
        const nvl::calendarstore::ReminderRecord wanted = r->record();
        QString error;
        QVERIFY2(store.saveReminder(r, true, &error), qPrintable(error));
        const QByteArray after = readFile(path);

        // The timestamps are always excluded because a save rewrites them; the edited properties
        // are added on top, and every other line must match the original in order and content.
        QSet<QByteArray> skipped{"LAST-MODIFIED", "DTSTAMP"};
        for (const QString &name : changed)
            skipped.insert(name.toLatin1());
        QCOMPARE(linesWithout(after, skipped), linesWithout(before, skipped));
        QVERIFY(after != before);
        // Whichever line-ending style the fixture used must survive the rewrite.
        QCOMPARE(after.contains("\r\n"), before.contains("\r\n"));
        QVERIFY(after.contains("LAST-MODIFIED:20240601T120000Z"));
        const QList<QByteArray> oldLines = before.split('\n');
        // Splitting on LF leaves the CR on each line, so 75 octets plus CR gives 76; lines copied
        // unchanged from the fixture may be longer, which is why they are exempt.
        for (const QByteArray &line : after.split('\n'))   // lines we wrote: 75 octets at most, and the CR
            QVERIFY2(oldLines.contains(line) || line.size() <= 76, line.constData());

        // The edit reads back.
        auto back = fetchAll(store).first();
        QCOMPARE(back->title(), wanted.title);
        QCOMPARE(back->notes(), wanted.notes);
        // Priority is compared in its normalized form, because the read-back reports the
        // normalized value rather than the raw one that was set.
        QCOMPARE(back->priority(), nvl::calendarstore::normalizedPriority(wanted.priority));
        QCOMPARE(back->dueDateComponents(), wanted.due);
        QCOMPARE(back->tags(), wanted.tags);
        QCOMPARE(back->isFlagged(), wanted.flagged);
        QCOMPARE(back->isCompleted(), wanted.completed);
        QCOMPARE(back->attachedURL(), wanted.url);
        QCOMPARE(back->parentReminderIdentifier(), wanted.parentId);
        // A freshly fetched reminder must report no pending changes.
        QVERIFY(!back->hasChanges());
        // Clearing the shared clock keeps later tests from seeing the stack-allocated one after it
        // is destroyed.
        Clock::setShared(nullptr);
    }

    void shouldRemoveOnlyTheRemovedAlarmBlock()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/list/a.ics";
        const QByteArray before = fixture("apple-reminders.ics");
        writeFile(path, before);
        EKEventStore store(dir.path());
        auto r = fetchAll(store).first();
        r->removeAlarm(r->alarms().first());
        QVERIFY(store.saveReminder(r, true, nullptr));
        const QByteArray after = readFile(path);
        // The expected file is the original with its first alarm block cut out; 12 is the length
        // of "END:VALARM\r\n", so the CRLF after it is removed too.
        const qsizetype begin = before.indexOf("BEGIN:VALARM");
        const qsizetype end = before.indexOf("END:VALARM\r\n") + 12;
        QByteArray expected = before;
        expected.remove(begin, end - begin);
        const QSet<QByteArray> skipped{"LAST-MODIFIED", "DTSTAMP"};
        QCOMPARE(linesWithout(after, skipped), linesWithout(expected, skipped));
    }

    void shouldKeepAnotherClientsAlarmWhenAddingOne()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/list/t.ics";
        const QByteArray before = fixture("thunderbird.ics");
        writeFile(path, before);
        EKEventStore store(dir.path());
        auto r = fetchAll(store).first();
        QCOMPARE(r->alarms().size(), 1);
        // An offset of -900 seconds is fifteen minutes before, matching the
        // TRIGGER;RELATED=END:-PT15M line asserted below.
        QCOMPARE(*r->alarms().first()->relativeOffset(), -900);
        QCOMPARE(r->dueDateComponents()->timeZone->id(), QByteArray("Europe/Berlin"));
        // An absolute alarm given in UTC should serialize as a DATE-TIME with a Z suffix, here
        // 20240131T170000Z.
        r->addAlarm(EKAlarm::alarmWithAbsoluteDate(QDateTime(QDate(2024, 1, 31), QTime(17, 0), QTimeZone::utc())));
        QVERIFY(store.saveReminder(r, true, nullptr));
        const QByteArray after = readFile(path);
        // The other client's alarm must stay byte for byte, including its own DESCRIPTION line.
        QVERIFY(after.contains("TRIGGER;VALUE=DURATION;RELATED=END:-PT15M\r\nDESCRIPTION:Default Mozilla"));
        // The new block is written after the existing alarm, directly before END:VTODO.
        QVERIFY(after.contains("BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Steuererklärung abgeben\r\n"
                               "TRIGGER;VALUE=DATE-TIME:20240131T170000Z\r\nEND:VALARM\r\nEND:VTODO"));
        // Both the kept and the added alarm load back.
        QCOMPARE(fetchAll(store).first()->alarms().size(), 2);
    }
};

NVL_TEST_GUI_MAIN(CalendarStoreFixturesTest)
#include "tst_calendarstore_fixtures.moc"
