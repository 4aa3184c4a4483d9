/*
 * Checks how updateReminder copies an edited NvlReminder onto a stored EKReminder, and what ends
 * up in the calendar files. Each test starts from init, which gives it a fresh folder holding one
 * stored reminder with a due date, a two-weekly rule and two alarms. A test then either saves a
 * brand-new reminder or edits that stored one. Tests that save either reopen the folder or read
 * the raw file text to show what was written, while the others inspect the reminder in memory
 * right after the update.
 */
#include "EditorEnvironment.h"
#include "NvlTest.h"
#include "ReminderFixtures.h"
#include "data/ReminderProperties.h"
#include "editor/NvlReminder.h"
#include "editor/ReminderUpdate.h"

#include <QTemporaryDir>

namespace {

// A stored reminder due 20 June 2025 at 9:00 UTC with an alarm then, another program's alarm, and a rule the
// editor cannot show.
const QByteArray dueLines = "DUE:20250620T090000Z\r\nRRULE:FREQ=WEEKLY;INTERVAL=2\r\n";
// The first alarm rings at the due time; the audio one, a day earlier, stands for another
// program's alarm, which an edit of the due date must leave in place.
const QByteArray alarmLines = "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:r\r\n"
                              "TRIGGER;VALUE=DATE-TIME:20250620T090000Z\r\nEND:VALARM\r\n"
                              "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER;VALUE=DATE-TIME:20250619T080000Z\r\n"
                              "END:VALARM\r\n";

} // namespace

class ReminderUpdateTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_env.reset());
        QVERIFY(m_dir.isValid());
        // Naming the folder after the running test keeps each test's files apart inside the one
        // temporary directory, which lasts as long as the test object.
        m_root = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()));
        writeReminderFile(m_root, u"work"_qs, u"stored.ics"_qs, vtodo("stored", dueLines + alarmLines));
        // The empty home folder is the calendar the new reminder starts in, before its title moves
        // it elsewhere.
        QDir().mkpath(m_root + u"/home"_qs);
        // Cleared so that tags seen by an earlier test do not carry over into this one.
        TagParser::shared().knownTags.clear();
    }

    void shouldSaveANewReminderTypedInOneLine()
    {
        EKEventStore store(m_root);
        CalendarParser::updateShared(store.calendars());
        NvlReminder copy;
        copy.setCalendar(store.calendarWithIdentifier(u"home"_qs));
        // The title carries a date, time, priority, calendar and tag. The checks below expect it
        // cut to Dentist, moved to work, due 12 June 2025 at 17:00 with one alarm, given priority
        // 5 for the two marks, and tagged health.
        copy.setTitle(u"  Dentist tomorrow at 5pm !! @work #health"_qs);
        copy.setNotes(u"bring the card"_qs);

        copy.prepareToSave();
        const EKReminderPtr reminder = EKReminder::reminderWithEventStore(&store);
        updateReminder(*reminder, copy);
        setTags(*reminder, copy.tags());
        QString error;
        QVERIFY2(store.saveReminder(reminder, true, &error), qPrintable(error));

        // A second store on the same folder sees only what was written to disk, not the first
        // store's in-memory state.
        EKEventStore reopened(m_root);
        const QList<EKReminderPtr> all = fetchAll(reopened);
        const auto saved = std::find_if(all.cbegin(), all.cend(),
                                        [](const EKReminderPtr &r) { return r->title() == u"Dentist"; });
        QVERIFY(saved != all.cend());
        const EKReminder &r = **saved;
        QCOMPARE(r.calendar()->calendarIdentifier(), u"work"_qs);
        QCOMPARE(r.notes(), u"bring the card"_qs);
        QCOMPARE(dueDate(r), std::optional(at(2025, 6, 12, 17)));
        QVERIFY(hasTime(r));
        QCOMPARE(r.alarms().size(), 1);
        QCOMPARE(r.priority(), 5);
        QCOMPARE(names(tags(r)), QStringList{u"health"_qs});
        QVERIFY(r.recurrenceRules().isEmpty());
    }

    void shouldLeaveAnUnchangedDateAndACustomRuleAlone()
    {
        EKEventStore store(m_root);
        const QList<EKReminderPtr> all = fetchAll(store);
        QCOMPARE(all.size(), 1);
        const auto copy = NvlReminder::makeFromReminder(all.first());
        // The leading no-break space and the trailing tab must both be trimmed, as the SUMMARY
        // check shows. The date was not touched, so the due, rule and alarm lines must come back
        // byte for byte.
        copy->setTitle(u" \u00a0Renamed\t"_qs);

        updateReminder(*all.first(), *copy);
        QString error;
        QVERIFY2(store.saveReminder(all.first(), true, &error), qPrintable(error));

        const QByteArray file = readReminderFile(m_root + u"/work/stored.ics"_qs);
        QVERIFY(file.contains("SUMMARY:Renamed\r\n"));
        QVERIFY2(file.contains(dueLines) && file.contains(alarmLines), file.constData());
    }

    void shouldKeepTheTitleWhenTheNewOneIsBlank()
    {
        EKEventStore store(m_root);
        const EKReminderPtr stored = fetchAll(store).value(0);
        QVERIFY(stored);
        const auto copy = NvlReminder::makeFromReminder(stored);
        copy->setTitle(u" \t "_qs);
        updateReminder(*stored, *copy);
        QCOMPARE(stored->title(), u"stored"_qs);
        // A blank title is ignored outright, leaving the reminder with no pending changes at all.
        QVERIFY(!stored->hasChanges());
    }

    void shouldRewriteTheDueDateAndRuleWhenChanged()
    {
        EKEventStore store(m_root);
        const EKReminderPtr stored = fetchAll(store).value(0);
        QVERIFY(stored);
        const auto copy = NvlReminder::makeFromReminder(stored);
        // Moving the due date from 20 June 9:00 to 21 June 8:00 replaces the due alarm, and the
        // daily option replaces the two-weekly rule with a single rule.
        copy->setDateByHand(at(2025, 6, 21, 8));
        copy->setRecurrence(NvlRecurrenceOption::daily);

        updateReminder(*stored, *copy);

        QCOMPARE(dueDate(*stored), std::optional(at(2025, 6, 21, 8)));
        QCOMPARE(stored->alarms().size(), 2); // the old due alarm went, the new one came, the other stayed
        QCOMPARE(recurrenceOption(stored->recurrenceRules()), NvlRecurrenceOption::daily);
        QCOMPARE(stored->recurrenceRules().size(), 1);

        copy->setHasDueDateByHand(false); // also sets the recurrence to none
        updateReminder(*stored, *copy);
        // Without a due date nothing is left: no rule, and not even the other program's alarm.
        QVERIFY(!hasDueDate(*stored));
        QVERIFY(stored->recurrenceRules().isEmpty());
        QCOMPARE(stored->alarms().size(), 0);
    }

    void shouldRemoveEveryAlarmAndTheRuleWithTheDueDate()
    {
        // Another program's alarm counted from the start, one at a fixed moment and the due alarm: all would still
        // ring elsewhere if the file kept them. A custom rule, which the form cannot show, goes too.
        writeReminderFile(m_root, u"work"_qs, u"stored.ics"_qs,
                          vtodo("stored", "DTSTART:20250620T090000Z\r\n" + dueLines + alarmLines
                                              + "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:soon\r\n"
                                                "TRIGGER;RELATED=START:-PT1H\r\nEND:VALARM\r\n"));
        EKEventStore store(m_root);
        const EKReminderPtr stored = fetchAll(store).value(0);
        QVERIFY(stored);
        QCOMPARE(stored->alarms().size(), 3);
        const auto copy = NvlReminder::makeFromReminder(stored);
        copy->setHasDueDateByHand(false);

        updateReminder(*stored, *copy);
        QString error;
        QVERIFY2(store.saveReminder(stored, true, &error), qPrintable(error));

        const QByteArray file = readReminderFile(m_root + u"/work/stored.ics"_qs);
        // Searching for a newline followed by DUE matches only a property line that starts with
        // DUE, so the letters inside other text do not count.
        QVERIFY2(!file.contains("VALARM") && !file.contains("RRULE") && !file.contains("\nDUE"), file.constData());
        // The start date does not depend on the due date and must survive its removal.
        QVERIFY2(file.contains("DTSTART:20250620T090000Z\r\n"), file.constData());
    }

private:
    // Reset before every test in init; the test fails at once if that reset does not succeed.
    EditorEnvironment m_env;
    QTemporaryDir m_dir;
    QString m_root;
};

NVL_TEST_MAIN(ReminderUpdateTest)
#include "tst_reminderupdate.moc"
