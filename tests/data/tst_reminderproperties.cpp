/*
 * Checks the free functions that read and write reminder properties: tags, flag, urgency, due date
 * and its alarm, and recurrence rules. Each setter returns whether it changed anything. Two tests
 * save through an EKEventStore under the temporary directory m_dir, in their own subfolders. They
 * check the lines written to the .ics file, and that the values read back from a reopened store or
 * survive a later save.
 */
#include "NvlTest.h"
#include "ReminderFixtures.h"
#include "SharedSettingsFixture.h"
#include "data/ReminderProperties.h"
#include "data/UserPreferences.h"
#include "platform/foundation/UserDefaults.h"

#include <QTemporaryDir>

namespace {

EKReminderPtr tagged(const QStringList &tagNames)
{
    nvl::calendarstore::ReminderRecord record;
    record.uid = u"t"_qs;
    record.tags = tagNames;
    return makeReminder(record);
}

// Local 17:00 on 17 December 2026, the due moment used throughout.
const QDateTime fivePm(QDate(2026, 12, 17), QTime(17, 0));

} // namespace

class ReminderPropertiesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_settings.reset()); }

    void shouldReadTagsOncePerIdentifierSortedByName()
    {
        const EKReminderPtr r = tagged({u"zoo"_qs, u"Home"_qs, u"home"_qs, u"art"_qs});
        // "Home" and "home" share one id, so the first spelling is kept, and the result is sorted
        // by name.
        QCOMPARE(names(tags(*r)), (QStringList{u"art"_qs, u"Home"_qs, u"zoo"_qs}));
    }

    void shouldWriteTagsOnlyWhenTheSetChanges()
    {
        const EKReminderPtr r = tagged({u"work"_qs, u"Home"_qs});
        // The same set in another case and order writes nothing and reports false, and the stored
        // spellings stay as they were.
        QVERIFY(!setTags(*r, {Tag::fromName(u"Work"_qs), Tag::fromName(u"home"_qs)}));
        QCOMPARE(r->tags(), (QStringList{u"work"_qs, u"Home"_qs}));

        // A different set is written in the order given, not sorted.
        QVERIFY(setTags(*r, {Tag::fromName(u"b"_qs), Tag::fromName(u"a"_qs)}));
        QCOMPARE(r->tags(), (QStringList{u"b"_qs, u"a"_qs}));
        // Clearing reports true once. A second clear finds nothing to change.
        QVERIFY(setTags(*r, {}));
        QVERIFY(r->tags().isEmpty());
        QVERIFY(!setTags(*r, {}));
    }

    void shouldSetFlagAndUrgencyOnlyWhenTheyDiffer()
    {
        const EKReminderPtr r = makeReminder(u"r"_qs);
        // Setting a value the reminder already has returns false.
        QVERIFY(!setFlagged(*r, false));
        QVERIFY(!setUrgent(*r, false));
        QVERIFY(setFlagged(*r, true));
        QVERIFY(setUrgent(*r, true));
        QVERIFY(isFlagged(*r) && isUrgent(*r));
        QVERIFY(r->hasChanges());
    }

    void shouldTellWhetherTheDueDateHasATime()
    {
        const EKReminderPtr r = makeReminder(u"r"_qs);
        QVERIFY(!hasDueDate(*r) && !hasTime(*r));
        // Without a due date, both the expiration date and the relative description are empty.
        QVERIFY(!dueDateExpirationDate(*r) && !relativeDueDateDescription(*r));

        // Midnight with the time flag set counts as a time, and the due date gets one alarm.
        setDueDate(*r, QDateTime(QDate(2026, 12, 17), QTime(0, 0)), true);
        QVERIFY(hasTime(*r)); // midnight is a time
        QCOMPARE(r->alarms().size(), 1);

        removeDueDate(*r);
        // Without a time there is no alarm, and the due date expires at the start of the next day:
        // 17 December gives 18 December 00:00.
        setDueDate(*r, fivePm, false);
        QVERIFY(hasDueDate(*r) && !hasTime(*r));
        QVERIFY(r->alarms().isEmpty());
        QCOMPARE(dueDateExpirationDate(*r), std::optional(QDateTime(QDate(2026, 12, 18), QTime(0, 0))));
        QVERIFY(!relativeDueDateDescription(*r)->isEmpty());
    }

    void shouldAddOneAlarmBesideExistingOnes()
    {
        const EKReminderPtr r = makeReminder(u"r"_qs);
        // The existing alarm a day earlier stays. The due-date alarm is appended last, at fivePm,
        // which is also the expiration with a time.
        r->addAlarm(EKAlarm::alarmWithAbsoluteDate(fivePm.addDays(-1)));
        setDueDate(*r, fivePm, true);
        QCOMPARE(r->alarms().size(), 2);
        QCOMPARE(r->alarms().last()->absoluteDate(), std::optional(fivePm));
        QCOMPARE(dueDateExpirationDate(*r), std::optional(fivePm));
    }

    void shouldRemoveOnlyTheAlarmsTiedToTheDueDate()
    {
        const EKReminderPtr r = makeReminder(u"r"_qs);
        setDueDate(*r, fivePm, true);                                  // at the due moment: goes
        const EKAlarmPtr elsewhere = EKAlarm::alarmWithAbsoluteDate(fivePm.addSecs(-3600));
        r->addAlarm(elsewhere);                                        // another program's: stays
        const EKAlarmPtr relative = EKAlarm::alarmWithRelativeOffset(-900);
        r->addAlarm(relative);                                         // relative to the due date: stays
        // Only the absolute alarm at the due moment goes. The earlier absolute alarm and the
        // relative one are kept, in their order.
        removeDueDate(*r);
        QVERIFY(!hasDueDate(*r));
        QCOMPARE(r->alarms(), (QList<EKAlarmPtr>{elsewhere, relative}));
    }

    void shouldRemoveEveryRecurrenceRule()
    {
        const EKReminderPtr r = makeReminder(u"r"_qs);
        // Two rules of different frequency, both removed by the one call.
        r->addRecurrenceRule(EKRecurrenceRule(EKRecurrenceFrequency::Daily, 1));
        r->addRecurrenceRule(EKRecurrenceRule(EKRecurrenceFrequency::Weekly, 2));
        removeAllRecurrenceRules(*r);
        QVERIFY(r->recurrenceRules().isEmpty());
    }

    void shouldStoreThePrivateFieldsInTheReminderFile()
    {
        const QString root = m_dir.filePath(u"store"_qs);
        // A parent reminder in the list "work", so the child's RELATED-TO can name it.
        writeReminderFile(root, u"work"_qs, u"parent.ics"_qs, vtodo("parent"));
        EKEventStore store(root);
        const EKReminderPtr reminder = EKReminder::reminderWithEventStore(&store);
        reminder->setTitle(u"child"_qs);
        reminder->setCalendar(store.calendarWithIdentifier(u"work"_qs));
        reminder->setParentReminderIdentifier(u"parent"_qs);
        reminder->setAttachedURL(QUrl(u"https://example.com/a"_qs));
        // The comma inside "a,b" is written escaped as "a\,b" in CATEGORIES, as the expected line
        // shows.
        setTags(*reminder, {Tag::fromName(u"Home"_qs), Tag::fromName(u"a,b"_qs)});
        setFlagged(*reminder, true);
        setUrgent(*reminder, true);
        QString error;
        QVERIFY2(store.saveReminder(reminder, true, &error), qPrintable(error));

        // The file is named after the reminder's calendarItemIdentifier, inside its list's folder.
        const QByteArray file = readReminderFile(root + u"/work/"_qs + reminder->calendarItemIdentifier() + u".ics"_qs);
        for (const QByteArray &line : {QByteArray("X-NUVOLET-FLAGGED:TRUE"), QByteArray("X-NUVOLET-URGENT:TRUE"),
                                      QByteArray("CATEGORIES:Home,a\\,b"), QByteArray("RELATED-TO:parent"),
                                      QByteArray("URL:https://example.com/a")})
            QVERIFY2(file.contains(line), line.constData());

        // A fresh store reads the file from disk. Tags come back sorted, so "a,b" comes before
        // "Home".
        EKEventStore reopened(root);
        const QList<EKReminderPtr> all = fetchAll(reopened);
        const auto child = std::find_if(all.cbegin(), all.cend(), [&](const EKReminderPtr &r) { return r->title() == u"child"; });
        QVERIFY(child != all.cend());
        QVERIFY(isFlagged(**child) && isUrgent(**child));
        QCOMPARE(tags(**child), (QList<Tag>{Tag::fromName(u"a,b"_qs), Tag::fromName(u"Home"_qs)}));
        QCOMPARE(parentReminderIdentifier(**child), std::optional<QString>(u"parent"_qs));
        QCOMPARE(attachedURL(**child), std::optional(QUrl(u"https://example.com/a"_qs)));
    }

    void shouldKeepAnotherProgramsAlarmAcrossADueDateChange()
    {
        const QString root = m_dir.filePath(u"alarms"_qs);
        // Two alarms the program did not write: an absolute audio alarm at 08:00Z and a display
        // alarm 15 minutes before the end.
        const QByteArray foreignAlarm = "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER;VALUE=DATE-TIME:20261217T080000Z\r\nEND:VALARM\r\n"
                                        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER;RELATED=END:-PT15M\r\nEND:VALARM\r\n";
        // The reminder's own alarm sits at its due moment, 16:00Z.
        writeReminderFile(root, u"l"_qs, u"r.ics"_qs,
                          vtodo("r", "DUE:20261217T160000Z\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:r\r\n"
                                     "TRIGGER;VALUE=DATE-TIME:20261217T160000Z\r\nEND:VALARM\r\n" + foreignAlarm));
        EKEventStore store(root);
        const QList<EKReminderPtr> all = fetchAll(store);
        QCOMPARE(all.size(), 1);
        // Removing the due date drops only its own alarm. The new due date adds one, so 2 foreign
        // plus 1 new gives the 3 VALARM blocks counted below.
        removeDueDate(*all.first());
        setDueDate(*all.first(), fivePm.addDays(1), true);
        QString error;
        QVERIFY2(store.saveReminder(all.first(), true, &error), qPrintable(error));
        const QByteArray file = readReminderFile(root + u"/l/r.ics"_qs);
        QVERIFY(file.contains(foreignAlarm));
        QVERIFY(!file.contains("TRIGGER;VALUE=DATE-TIME:20261217T160000Z"));
        QCOMPARE(file.count("BEGIN:VALARM"), 3);
    }

private:
    SharedSettingsFixture m_settings;
    QTemporaryDir m_dir;
};

NVL_TEST_MAIN(ReminderPropertiesTest)
#include "tst_reminderproperties.moc"
