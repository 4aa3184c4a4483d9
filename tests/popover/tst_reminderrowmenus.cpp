/*
 * Tests the reminder row menus of the popover. The first group covers the due-date menu's pure day
 * arithmetic. The second covers the menu actions that write priority, due date, list moves and
 * cleared dates into iCalendar files on disk. The third covers removing a reminder together with
 * every subtask below it. Each store test builds folders of lists with StoreFixture, opens a
 * service over them, and acts through ReminderMenuActions, ReminderRemoval, the edit form or
 * removeReminderAlert; it then reads the files back. SwitchableService makes writes fail on
 * demand, and AnsweringAlertPresenter scripts the confirmation dialog.
 */
#include "NvlTest.h"
#include "SharedSettingsFixture.h"
#include "StoreFixture.h"

#include "data/ReminderProperties.h"
#include "data/RemindersService.h"
#include "data/UserPreferences.h"
#include "editor/ReminderEditModel.h"
#include "platform/desktop/AlertPresenter.h"
#include "popover/DueDateMenu.h"
#include "popover/ReminderMenuActions.h"

#include <QDir>
#include <QTimeZone>

using DueDateMenu::ScheduleOption;
using OptionalOption = std::optional<ScheduleOption>;

namespace {

// The weekend handed explicitly to the due-date functions in most tests, so the expected days in
// the tables are worked out against a Saturday and Sunday weekend.
const QList<Qt::DayOfWeek> saturdaySunday{Qt::Saturday, Qt::Sunday};

// 2026: 9 March is a Monday, 14 and 15 March the weekend.
QDateTime at(int day, int hour = 12, int minute = 0)
{
    // Builds a local date-time, the QDateTime default, on the given day of that month, at noon
    // unless told otherwise. So at(14) is Saturday 12:00, and at(12, 0) is Thursday at midnight,
    // which the tables treat as an all-day due.
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

// Saves through the real store, or fails every write when told to.
class SwitchableService : public RemindersService
{
public:
    using RemindersService::RemindersService;
    // While set, saveReminder writes nothing and returns false with the error text; the tests
    // raise it only around the calls that must fail.
    bool failSaves = false;
    bool failRemovals = false;
    bool saveReminder(const EKReminderPtr &reminder, QString *error) override
    {
        // The error text is written only when the caller passed somewhere to put it, since callers
        // here also pass nullptr.
        if (failSaves) {
            if (error)
                *error = u"disk full"_qs;
            return false;
        }
        // Otherwise the base class does the real write, so every passing path goes through the
        // actual store.
        return RemindersService::saveReminder(reminder, error);
    }
    bool removeReminders(const QList<EKReminderPtr> &reminders, QString *error) override
    {
        // Same switch as for saves, for removals; shouldRemoveTheSubtasksWithTheReminder relies on
        // the files staying put while it is set.
        if (failRemovals) {
            if (error)
                *error = u"read-only"_qs;
            return false;
        }
        return RemindersService::removeReminders(reminders, error);
    }
};

// Answers from a queue (Cancel when it runs dry), keeps each message, and lets something happen while it asks.
class AnsweringAlertPresenter final : public AlertPresenter
{
public:
    // Records the informative text so the tests can compare the exact wording of every question,
    // including repeated ones.
    int runModal(const Alert &alert) override
    {
        shown.append(alert.informativeText);
        // std::exchange empties whileAsked before calling it, so the hook runs during one question
        // only and not again on the re-ask it provokes.
        if (whileAsked)
            std::exchange(whileAsked, {})();
        // firstButton + 1 is the second button, which the Delete/Cancel alert checked in
        // shouldRemoveTheSubtasksWithTheReminder labels Cancel; so an unscripted question is
        // refused.
        return answers.isEmpty() ? firstButton + 1 : answers.takeFirst();
    }

    // Button indices given back in order, one per question asked.
    QList<int> answers;
    QStringList shown;
    // Runs during the next question only, to change the store while the dialog is open.
    std::function<void()> whileAsked;
};

} // namespace

class ReminderRowMenusTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Resets the shared settings before every test, so that a preferred language set by one test
    // (German in shouldSayWhatARemovalWasRefusedFor) does not carry into the next.
    void init() { QVERIFY(m_settings.reset()); }

    // Each row gives the current moment, the existing due date, the chosen option and the
    // resulting due. The option picks the day; the base's time of day is kept. For example, on
    // Wednesday, next week from a Monday 9:00 due gives Wednesday 18 at 9:00, seven days on. On
    // Saturday or Sunday it gives Monday 16.
    void shouldMoveTheDueDateOntoTheOptionsDay_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("base");
        QTest::addColumn<ScheduleOption>("option");
        QTest::addColumn<QDateTime>("expected");
        // Now is 15:00, so "today" at 9:00 already lies in the past and is still expected: the
        // option sets the day, not a moment after now.
        const QDateTime wednesday = at(11, 15);
        const QDateTime mondayNine = at(9, 9);
        QTest::newRow("Wed: today keeps the time") << wednesday << mondayNine << ScheduleOption::today << at(11, 9);
        QTest::newRow("Wed: tomorrow") << wednesday << mondayNine << ScheduleOption::tomorrow << at(12, 9);
        QTest::newRow("Wed: this weekend is Saturday")
            << wednesday << mondayNine << ScheduleOption::thisWeekend << at(14, 9);
        QTest::newRow("Wed: next week") << wednesday << mondayNine << ScheduleOption::nextWeek << at(18, 9);
        QTest::newRow("Sat: next week is Monday") << at(14) << mondayNine << ScheduleOption::nextWeek << at(16, 9);
        QTest::newRow("Sun: next week is Monday") << at(15) << mondayNine << ScheduleOption::nextWeek << at(16, 9);
        QTest::newRow("Sat: this weekend is this Saturday")
            << at(14) << mondayNine << ScheduleOption::thisWeekend << at(14, 9);
        QTest::newRow("Sun: this weekend is today, not next Saturday")
            << at(15) << mondayNine << ScheduleOption::thisWeekend << at(15, 9);
        // The base lies in a later week; only its 8:30 time of day is carried onto the Saturday.
        QTest::newRow("Fri: this weekend is tomorrow") << at(13) << at(20, 8, 30) << ScheduleOption::thisWeekend
                                                       << at(14, 8, 30);
        // A due date ahead of the chosen day is brought back too: today keeps 7:00 and drops the
        // later day.
        QTest::newRow("a date in the future comes back") << wednesday << at(30, 7) << ScheduleOption::today
                                                         << at(11, 7);
    }
    void shouldMoveTheDueDateOntoTheOptionsDay()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, base);
        QFETCH(ScheduleOption, option);
        QFETCH(QDateTime, expected);
        // scheduledDate takes the option, the old due moment, the current moment and the weekend
        // days, and returns the new due moment.
        QCOMPARE(DueDateMenu::scheduledDate(option, base, now, saturdaySunday), expected);
    }

    // Expected checkmark of the menu for a given due date, or none. Rows pin the order of
    // preference when two options land on the same day. On Friday a Saturday due is both tomorrow
    // and this weekend, and tomorrow is expected. On Sunday a Monday due is both tomorrow and next
    // week, and tomorrow wins again.
    void shouldCheckTheOptionOfTheDueDay_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<std::optional<QDateTime>>("due");
        QTest::addColumn<OptionalOption>("expected");
        const QDateTime wednesday = at(11, 15);
        QTest::newRow("no due date") << wednesday << std::optional<QDateTime>() << OptionalOption();
        QTest::newRow("due today") << wednesday << std::optional(at(11, 8)) << OptionalOption(ScheduleOption::today);
        // Midnight stands for an all-day due on Thursday, which is still recognised as tomorrow.
        QTest::newRow("due tomorrow, all day")
            << wednesday << std::optional(at(12, 0)) << OptionalOption(ScheduleOption::tomorrow);
        QTest::newRow("due Saturday") << wednesday << std::optional(at(14)) << OptionalOption(ScheduleOption::thisWeekend);
        // A Sunday due counts as this weekend although the option itself would schedule the
        // Saturday.
        QTest::newRow("due Sunday: the same weekend")
            << wednesday << std::optional(at(15)) << OptionalOption(ScheduleOption::thisWeekend);
        QTest::newRow("due next Wednesday") << wednesday << std::optional(at(18)) << OptionalOption(ScheduleOption::nextWeek);
        // A due before today matches no option at all.
        QTest::newRow("overdue") << wednesday << std::optional(at(9)) << OptionalOption();
        QTest::newRow("Fri, due Saturday: tomorrow comes first")
            << at(13) << std::optional(at(14)) << OptionalOption(ScheduleOption::tomorrow);
        QTest::newRow("Sat, due Saturday: today comes first")
            << at(14) << std::optional(at(14, 18)) << OptionalOption(ScheduleOption::today);
        QTest::newRow("Sun, due Monday: tomorrow") << at(15) << std::optional(at(16)) << OptionalOption(ScheduleOption::tomorrow);
        // On Sunday this weekend is today, and next week means Monday 16, so a due on Saturday 21
        // matches neither.
        QTest::newRow("Sun, due next Saturday: not this weekend") << at(15) << std::optional(at(21)) << OptionalOption();
    }
    void shouldCheckTheOptionOfTheDueDay()
    {
        QFETCH(QDateTime, now);
        QFETCH(std::optional<QDateTime>, due);
        QFETCH(OptionalOption, expected);
        // currentOption gives an empty optional when no option's day matches the due date,
        // including when there is no due date.
        QCOMPARE(DueDateMenu::currentOption(due, now, saturdaySunday), expected);
    }

    void shouldFollowTheRegionsWeekend()
    {
        // A Friday and Saturday weekend: on Thursday "This weekend" is Friday, and Saturday belongs to it.
        const QList<Qt::DayOfWeek> fridaySaturday{Qt::Friday, Qt::Saturday};
        // Thursday 12 with a Friday and Saturday weekend gives Friday 13.
        QCOMPARE(DueDateMenu::targetDay(ScheduleOption::thisWeekend, QDate(2026, 3, 12), fridaySaturday),
                 QDate(2026, 3, 13));
        // A Saturday due seen from Wednesday belongs to that weekend.
        QCOMPARE(DueDateMenu::currentOption(at(14), at(11), fridaySaturday), OptionalOption(ScheduleOption::thisWeekend));
        // No weekend at all: today.
        QCOMPARE(DueDateMenu::targetDay(ScheduleOption::thisWeekend, QDate(2026, 3, 12), {}), QDate(2026, 3, 12));
    }

    void shouldWriteTheMenusChoicesToTheFile()
    {
        StoreFixture fixture;
        fixture.addList(u"work"_qs, "Work");
        fixture.addList(u"home"_qs, "Home & Garden");
        // Timed, with the alarm at the due moment and another one a different program set.
        fixture.add(u"work"_qs, "timed",
                    "DUE;TZID=Europe/Berlin:20260309T090000|BEGIN:VALARM|ACTION:DISPLAY|DESCRIPTION:due|"
                    "TRIGGER;VALUE=DATE-TIME:20260309T080000Z|END:VALARM|BEGIN:VALARM|ACTION:AUDIO|"
                    "TRIGGER;VALUE=DATE-TIME:20260308T170000Z|END:VALARM|RRULE:FREQ=WEEKLY");
        fixture.add(u"work"_qs, "child", "RELATED-TO:timed|DUE;VALUE=DATE:20260312");
        SwitchableService service(std::make_unique<EKEventStore>(fixture.root()));
        // The reporting callback calls QFAIL, so any error the actions report marks the test
        // failed.
        ReminderMenuActions actions(&service, [](const QString &, const QString &) { QFAIL("no failure expected"); });
        const QList<EKReminderPtr> all = fetchAll(service.eventStore());
        const EKReminderPtr timed = byId(all, u"timed"_qs);
        const EKReminderPtr child = byId(all, u"child"_qs);
        const QDateTime now = fixture.clock().now();   // Tuesday 10 March, 12:00 in Berlin

        // Both actions must succeed and write; the file is read only afterwards, so it holds the
        // result of the two writes together.
        QVERIFY(actions.setPriority(timed, 1));
        QVERIFY(actions.applyOption(timed, ScheduleOption::tomorrow, now, saturdaySunday));
        QByteArray file = readReminderFile(fixture.root() + u"/work/timed.ics"_qs);
        QVERIFY2(file.contains("PRIORITY:1\r\n"), file.constData());
        // Tomorrow from Tuesday is Wednesday, so the due moves two days and keeps its 09:00 wall
        // time and its TZID.
        QVERIFY2(file.contains("DUE;TZID=Europe/Berlin:20260311T090000\r\n"), file.constData());
        // 09:00 in Berlin is 08:00 UTC in March before the clocks change. The alarm whose trigger
        // sat at the due moment therefore moves with it by the same two days.
        QVERIFY2(file.contains("20260311T080000Z"), file.constData());          // the due alarm moved
        QVERIFY2(!file.contains("20260309T080000Z"), file.constData());
        // The audio alarm with its own trigger time is left exactly as written.
        QVERIFY2(file.contains("TRIGGER;VALUE=DATE-TIME:20260308T170000Z"), file.constData()); // the other stays
        QVERIFY2(file.contains("RRULE:FREQ=WEEKLY"), file.constData());

        // An all-day reminder stays all-day and gets no alarm.
        QVERIFY(actions.applyOption(child, ScheduleOption::today, now, saturdaySunday));
        file = readReminderFile(fixture.root() + u"/work/child.ics"_qs);
        // The child's due was date-only, so today gives a date-only due on the current day, and
        // the action adds no VALARM.
        QVERIFY2(file.contains("DUE;VALUE=DATE:20260310\r\n") && !file.contains("VALARM"), file.constData());

        // A subtask moved to another list keeps its parent.
        const EKCalendarPtr home = service.eventStore().calendarWithIdentifier(u"home"_qs);
        // The child's parent stays in the work list while the child goes to home.
        QVERIFY(actions.moveReminder(child, home));
        QVERIFY(!QFile::exists(fixture.root() + u"/work/child.ics"_qs));
        const QList<EKReminderPtr> afterMove = fetchAll(service.eventStore());
        QCOMPARE(byId(afterMove, u"child"_qs)->calendar()->calendarIdentifier(), u"home"_qs);
        // The parent identifier survives the move even though parent and child now live in
        // different lists.
        QCOMPARE(byId(afterMove, u"child"_qs)->parentReminderIdentifier(), std::optional(u"timed"_qs));

        // No due date: the date, every alarm (another program's too, which would still ring) and the repetition go.
        QVERIFY(actions.clearDueDate(timed));
        file = readReminderFile(fixture.root() + u"/work/timed.ics"_qs);
        QVERIFY2(!file.contains("\nDUE") && !file.contains("RRULE:FREQ=WEEKLY") && !file.contains("VALARM"),
                 file.constData());
    }

    // Moved to another list, from its row's menu or with the form's list picker, a subtask keeps its RELATED-TO line
    // as written, so that other programs still show it under its parent; the new list's section shows it on its own,
    // the old one its parent without it.
    void shouldKeepASubtasksParentWhenMovingItToAnotherList_data()
    {
        QTest::addColumn<bool>("fromTheForm");
        QTest::newRow("row menu") << false;
        QTest::newRow("form's list picker") << true;
    }
    void shouldKeepASubtasksParentWhenMovingItToAnotherList()
    {
        QFETCH(bool, fromTheForm);
        StoreFixture fixture;
        fixture.addList(u"work"_qs, "Work");
        fixture.addList(u"home"_qs, "Home");
        fixture.add(u"work"_qs, "parent");
        // The link carries RELTYPE and an extra unknown parameter. The moved file must contain
        // this whole line byte for byte, unknown parameter included.
        const QByteArray link = "RELATED-TO;RELTYPE=PARENT;X-SYNC-NOTE=kept:parent\r\n";
        // Handed to the fixture without the trailing CRLF; the check on the moved file expects the
        // line back with it.
        fixture.add(u"work"_qs, "child", link.chopped(2));
        SwitchableService service(std::make_unique<EKEventStore>(fixture.root()));
        const EKReminderPtr child = byId(fetchAll(service.eventStore()), u"child"_qs);
        const EKCalendarPtr home = service.eventStore().calendarWithIdentifier(u"home"_qs);

        if (fromTheForm) {
            ReminderEditModel::Services services;
            services.service = &service;
            // The form edits the same fetched reminder object; changing its calendar and saving
            // must do what the row menu's move does.
            ReminderEditModel form(ReminderEditModel::Mode::edit(child, false), services);
            form.reminder().setCalendar(home);
            QCOMPARE(form.save(), ReminderEditModel::SaveOutcome::saved);
        } else {
            ReminderMenuActions actions(&service, [](const QString &, const QString &) { QFAIL("reported"); });
            QVERIFY(actions.moveReminder(child, home));
        }

        QVERIFY(!QFile::exists(fixture.root() + u"/work/child.ics"_qs));
        const QByteArray moved = readReminderFile(fixture.root() + u"/home/child.ics"_qs);
        QVERIFY2(moved.contains(link), moved.constData());
        // awaitAnswer turns the callback-style section fetch into a return value.
        const auto lists = awaitAnswer<QList<CalendarReminderList>>(
            [&](auto done) { service.getCalendarReminderLists({u"work"_qs, u"home"_qs}, done); });
        // Sections come back with home first, so lists.at(0) is home and lists.at(1) is work.
        QCOMPARE(sectionIds(lists), (QStringList{u"home"_qs, u"work"_qs}));
        // In home the child appears at top level because its parent is not in that list.
        QCOMPARE(tree(lists.at(0).reminders), QStringList{u"child"_qs});
        // In work the parent appears with no subtask under it.
        QCOMPARE(tree(lists.at(1).reminders), QStringList{u"parent"_qs});
    }

    // A menu changes one field, and so does the completion circle: the title line stays as another program wrote
    // it, in the moved file and in the completed copy of a recurring reminder too.
    void shouldLeaveTheTitleLineAsWritten()
    {
        StoreFixture fixture;
        fixture.addList(u"work"_qs, "Work");
        fixture.addList(u"home"_qs, "Home");
        // A title line with a language parameter, an escaped comma, a control byte, a NUL byte, a
        // CRLF followed by spaces (an iCalendar folded continuation) and trailing spaces. Each of
        // these must reach the files unchanged.
        QByteArray title = "SUMMARY;LANGUAGE=de:Miete\\, bar \x07";
        title += '\0';
        title += "  \r\n  zahlen ";
        // The check below looks for the whole line including its CRLF, so any re-folding,
        // unescaping or trimming would fail it.
        const QByteArray line = title + "\r\n";
        writeReminderFile(fixture.root(), u"work"_qs, u"r.ics"_qs,
                          "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VTODO\r\nUID:r\r\n" + line
                              + "DTSTAMP:20260101T000000Z\r\nDUE;TZID=Europe/Berlin:20260309T090000\r\n"
                                "RRULE:FREQ=WEEKLY\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
        SwitchableService service(std::make_unique<EKEventStore>(fixture.root()));
        ReminderMenuActions actions(&service, [](const QString &, const QString &) { QFAIL("no failure expected"); });
        // value(0) gives a null pointer if nothing was fetched, which the next check catches
        // before it is dereferenced.
        const EKReminderPtr r = fetchAll(service.eventStore()).value(0);
        QVERIFY(r);

        QVERIFY(actions.setPriority(r, 5));
        QVERIFY(actions.applyOption(r, ScheduleOption::tomorrow, fixture.clock().now(), saturdaySunday));
        QVERIFY(actions.moveReminder(r, service.eventStore().calendarWithIdentifier(u"home"_qs)));
        // Completing the weekly reminder through a plain save is what produces the second file
        // counted below.
        r->setCompleted(true);
        QVERIFY(service.saveReminder(r, nullptr));

        const QStringList files = QDir(fixture.root() + u"/home"_qs).entryList({u"*.ics"_qs}, QDir::Files);
        QCOMPARE(files.size(), 2); // the series and its completed occurrence
        for (const QString &name : files) {
            const QByteArray file = readReminderFile(fixture.root() + u"/home/"_qs + name);
            // qPrintable(name) puts the failing file's name in the message.
            QVERIFY2(file.contains(line), qPrintable(name));
        }
    }

    void shouldChangeTheReminderAsItsFileHoldsItNow()
    {
        StoreFixture fixture;
        fixture.addList(u"work"_qs, "Work");
        fixture.add(u"work"_qs, "r", "DUE;TZID=Europe/Berlin:20260309T090000");
        SwitchableService service(std::make_unique<EKEventStore>(fixture.root()));
        ReminderMenuActions actions(&service, [](const QString &, const QString &) { QFAIL("no failure expected"); });
        // Fetched before another program rewrites the file, so this object holds the old 9:00 due
        // and the old title.
        const EKReminderPtr shown = fetchAll(service.eventStore()).value(0);
        // Another program moves it to 10:00, keeping its time stamps.
        replaceReminderFile(fixture.root(), u"work"_qs, u"r.ics"_qs,
                            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VTODO\r\nUID:r\r\n"
                            "SUMMARY:r at ten\r\nDTSTAMP:20260101T000000Z\r\n"
                            "DUE;TZID=Europe/Berlin:20260309T100000\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
        // The action works from what the file holds now. So tomorrow keeps 10:00 and not the 9:00
        // of the stale object, and the other program's title survives the write.
        QVERIFY(actions.applyOption(shown, ScheduleOption::tomorrow, fixture.clock().now(), saturdaySunday));
        const QByteArray file = readReminderFile(fixture.root() + u"/work/r.ics"_qs);
        QVERIFY2(file.contains("DUE;TZID=Europe/Berlin:20260311T100000\r\n"), file.constData());
        QVERIFY2(file.contains("SUMMARY:r at ten\r\n"), file.constData());
    }

    void shouldKeepTheReminderAsOnDiskWhenAWriteFails()
    {
        StoreFixture fixture;
        fixture.addList(u"work"_qs, "Work");
        fixture.addList(u"home"_qs, "Home");
        fixture.add(u"work"_qs, "r", "PRIORITY:5|DUE;VALUE=DATE:20260309");
        SwitchableService service(std::make_unique<EKEventStore>(fixture.root()));
        QStringList told;
        // Collects message and detail joined by " / " so the exact text of each report can be
        // compared.
        ReminderMenuActions actions(&service, [&told](const QString &message, const QString &detail) {
            told << message + u" / "_qs + detail;
        });
        const EKReminderPtr reminder = fetchAll(service.eventStore()).value(0);
        const QByteArray before = readReminderFile(fixture.root() + u"/work/r.ics"_qs);
        const QDateTime now = fixture.clock().now();

        // From here every save fails; each of the three actions must return false and report once.
        service.failSaves = true;
        QVERIFY(!actions.setPriority(reminder, 1));
        QVERIFY(!actions.applyOption(reminder, ScheduleOption::nextWeek, now, saturdaySunday));
        QVERIFY(!actions.moveReminder(reminder, service.eventStore().calendarWithIdentifier(u"home"_qs)));
        // Three reports, one per failed action, each with the service's error text as its detail.
        QCOMPARE(told.size(), 3);
        QCOMPARE(told.first(), u"The reminder could not be saved. / disk full"_qs);
        // The in-memory reminder is rolled back to what the file still holds: old priority, old
        // list and old date-only due, shown at midnight.
        QCOMPARE(reminder->priority(), 5);
        QCOMPARE(reminder->calendar()->calendarIdentifier(), u"work"_qs);
        QCOMPARE(dueDate(*reminder), std::optional(QDateTime(QDate(2026, 3, 9), QTime(0, 0))));
        // No pending changes may remain, or the next save would write the failed edits along with
        // its own.
        QVERIFY(!reminder->hasChanges());

        // A later, unrelated save writes only its own change.
        service.failSaves = false;
        reminder->setTitle(u"renamed"_qs);
        // Passing nullptr is allowed here: no error text is wanted for a save that must succeed.
        QVERIFY(service.saveReminder(reminder, nullptr));
        QByteArray after = readReminderFile(fixture.root() + u"/work/r.ics"_qs);
        // The unrelated save writes the original priority and due, not the values from the failed
        // actions.
        QVERIFY2(after.contains("PRIORITY:5") && after.contains("DUE;VALUE=DATE:20260309"), after.constData());
        // The file did change, so the rename really was written and the check above is not
        // comparing an untouched file.
        QVERIFY(before != after);
    }

    // Everything below the reminder goes with it: subtasks of subtasks, completed ones, one in another list.
    void shouldRemoveTheSubtasksWithTheReminder()
    {
        StoreFixture fixture;
        addFamily(fixture);
        SwitchableService service(std::make_unique<EKEventStore>(fixture.root()));
        QStringList told;
        ReminderRemoval removal(&service, [&told](const QString &m, const QString &d) { told << m + u' ' + d; });

        // confirmation takes the reminder and the subtask count to put in the sentence; here the
        // four of addFamily.
        const Alert alert = ReminderRemoval::confirmation(*byId(fetchAll(service.eventStore()), u"parent"_qs), 4);
        // The title is set apart from the sentence, so its direction marks cannot turn the sentence around.
        QCOMPARE(alert.informativeText,
                 u"“\u2068parent\u2069” and its 4 subtasks will be deleted. This cannot be undone."_qs);
        // cancelButton indexes buttons, so this checks that the index points at the Cancel label
        // and not just that one exists.
        QCOMPARE(alert.buttons.value(alert.cancelButton), u"Cancel"_qs);
        QCOMPARE(alert.buttons, (QStringList{u"Delete"_qs, u"Cancel"_qs}));

        // Each subtask before its own parent, the reminder last.
        const std::optional<ReminderRemoval::Subtree> tree =
            removal.subtree(byId(fetchAll(service.eventStore()), u"parent"_qs));
        QVERIFY(tree);
        QCOMPARE(tree->reminder->calendarItemIdentifier(), u"parent"_qs);
        // ids keeps subtree order. deep is a subtask of open, so it must come earlier in the list
        // than its own parent.
        QStringList order = ids(tree->subtasks);
        QCOMPARE(order.size(), 4);
        QVERIFY(order.indexOf(u"deep"_qs) < order.indexOf(u"open"_qs));
        QCOMPARE(QSet<QString>(order.cbegin(), order.cend()),
                 (QSet<QString>{u"open"_qs, u"done"_qs, u"deep"_qs, u"away"_qs}));

        // The removal fails: the parent stays and the user is told.
        service.failRemovals = true;
        // With removals failing, remove returns false and reports once, with the service's error
        // as detail.
        QVERIFY(!removal.remove(*tree));
        QCOMPARE(told, QStringList{u"The reminder could not be deleted. read-only"_qs});
        QVERIFY(QFile::exists(fixture.root() + u"/work/parent.ics"_qs));

        service.failRemovals = false;
        // A fresh subtree is fetched after the failed attempt rather than reusing the earlier one.
        QVERIFY(removal.remove(*removal.subtree(byId(fetchAll(service.eventStore()), u"parent"_qs))));
        // Only the two reminders outside the family remain, one in each list.
        QCOMPARE(QDir(fixture.root() + u"/work"_qs).entryList({u"*.ics"_qs}), QStringList{u"other.ics"_qs});
        QCOMPARE(QDir(fixture.root() + u"/home"_qs).entryList({u"*.ics"_qs}), QStringList{u"errand.ics"_qs});
    }

    // One of them cannot be removed (another program put another item in a subtask's file): none of them goes.
    void shouldRemoveAllOrNothing()
    {
        StoreFixture fixture;
        addFamily(fixture);
        // A plain service: the failure here comes from the store itself, not from a switch.
        RemindersService service(std::make_unique<EKEventStore>(fixture.root()));
        QStringList told;
        ReminderRemoval removal(&service, [&told](const QString &m, const QString &) { told << m; });
        const std::optional<ReminderRemoval::Subtree> tree =
            removal.subtree(byId(fetchAll(service.eventStore()), u"parent"_qs));
        // Rewrites the completed subtask's file with an item of another UID, after the subtree was
        // taken, so that one of its members can no longer be removed.
        writeReminderFile(fixture.root(), u"work"_qs, u"done.ics"_qs,
                          "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VTODO\r\nUID:theirs\r\n"
                          "SUMMARY:theirs\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
        QVERIFY(!removal.remove(*tree));
        // Only the message is collected here; the detail argument is ignored.
        QCOMPARE(told, QStringList{u"The reminder could not be deleted."_qs});
        // addFamily put five files in work (parent, open, done, deep, other) and two in home
        // (away, errand); all are still there.
        QCOMPARE(QDir(fixture.root() + u"/work"_qs).entryList({u"*.ics"_qs}).size(), 5);
        QCOMPARE(QDir(fixture.root() + u"/home"_qs).entryList({u"*.ics"_qs}).size(), 2);
    }

    // A removal refused by a folder that cannot be written says so in the words of a removal, and names the subtask
    // that kept the reminder when it is one of them; nothing goes. Root may write anything: the removal runs in a
    // child as an ordinary user.
    void shouldSayWhatARemovalWasRefusedFor_data()
    {
        QTest::addColumn<QString>("readOnly");
        QTest::addColumn<QByteArray>("removed");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("told");   // %1: the read-only folder
        // home read-only: away, a subtask in home, blocks the parent's removal and is named in the
        // detail.
        QTest::newRow("a subtask's list") << u"home"_qs << QByteArray("parent") << u"en"_qs
                                          << u"The reminder could not be deleted. / The subtask “\u2068away\u2069” is in "
                                             "the read-only folder %1 and cannot be deleted with it."_qs;
        QTest::newRow("a subtask's list, German")
            << u"home"_qs << QByteArray("parent") << u"de"_qs
            << u"Die Erinnerung konnte nicht gelöscht werden. / Die Unteraufgabe „\u2068away\u2069“ liegt im "
               "schreibgeschützten Ordner %1 und kann nicht mit ihr gelöscht werden."_qs;
        // work read-only and "other" has no subtasks, so the detail speaks of the reminder's own
        // folder.
        QTest::newRow("its own list") << u"work"_qs << QByteArray("other") << u"en"_qs
                                      << u"The reminder could not be deleted. / The folder %1 is read-only, so no "
                                         "reminder can be deleted from it."_qs;
    }
    void shouldSayWhatARemovalWasRefusedFor()
    {
        QFETCH(QString, readOnly);
        QFETCH(QByteArray, removed);
        QFETCH(QString, language);
        QFETCH(QString, told);
        StoreFixture fixture;
        addFamily(fixture);
        // Set in the parent before the child runs, so the child's messages use this language; init
        // resets it for the next test.
        UserPreferences::shared().setPreferredLanguage(language);
        const QString folder = fixture.root() + u'/' + readOnly;
        // The lambda's return value comes back as the result, and each step that can go wrong has
        // its own code. 101 means the permissions could not be set, 102 a missing subtree or a
        // removal that succeeded, 103 other words than expected, and 104 files that went missing.
        const int result = inChildAsOrdinaryUser(fixture.root(), [&] {
            // Owner read and execute but no write: the folder can still be listed and read, but no
            // file in it can be deleted.
            if (!QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner))
                return 101;
            // Swallows all log output in the child so expected warnings from the refused removal
            // do not clutter the run.
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
            RemindersService service(std::make_unique<EKEventStore>(fixture.root()));
            QStringList shown;
            ReminderRemoval removal(&service, [&shown](const QString &m, const QString &d) { shown << m + u" / "_qs + d; });
            const std::optional<ReminderRemoval::Subtree> tree =
                removal.subtree(byId(fetchAll(service.eventStore()), QString::fromLatin1(removed)));
            if (!tree || removal.remove(*tree))
                return 102;
            const bool allThere = QDir(fixture.root() + u"/work"_qs).entryList({u"*.ics"_qs}).size() == 5
                                  && QDir(fixture.root() + u"/home"_qs).entryList({u"*.ics"_qs}).size() == 2;
            // told.arg(folder) fills %1 with the full path of the read-only folder.
            return shown == QStringList{told.arg(folder)} ? (allThere ? 0 : 104) : 103;
        });
        // Gives the folder its write bit back after the child ends, whatever it returned, so the
        // fixture can delete its files.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(result, 0);
    }

    // The question counts the subtasks whenever the store holds any below the reminder, at any depth, whatever the row
    // showed (the upcoming, search and recent rows show none); subtasks that turn up while it is open make it ask
    // again.
    void shouldAskWithTheSubtasksTheStoreHolds()
    {
        StoreFixture fixture;
        addFamily(fixture);
        // removeReminderAlert works on the shared service, so it is pointed at this fixture's
        // folder first.
        RemindersService::resetSharedForTesting(fixture.root());
        RemindersService &service = RemindersService::shared();
        AnsweringAlertPresenter alerts;
        // Scripted answers replace real dialogs for every question asked through the shared
        // presenter.
        AlertPresenter::setShared(&alerts);
        const QString withSubtasks = u"“\u2068parent\u2069” and its 4 subtasks will be deleted. This cannot be undone."_qs;

        // A flat row of the parent; Cancel keeps everything.
        const ReminderItem flat(byId(fetchAll(service.eventStore()), u"parent"_qs));
        QVERIFY(!flat.hasChildren);
        alerts.answers = {AlertPresenter::firstButton + 1};
        removeReminderAlert(flat.reminder);
        // QTRY_COMPARE waits, since the question may be asked later than the call returns.
        QTRY_COMPARE(alerts.shown, QStringList{withSubtasks});
        QCOMPARE(QDir(fixture.root() + u"/work"_qs).entryList({u"*.ics"_qs}).size(), 5);

        // One more turns up while it asks: more would go than it said, so it asks again with them counted.
        alerts.shown.clear();
        // Two Delete answers. The first question is answered while whileAsked adds "later" under
        // deep, which raises the count to five. The removal then asks again and the second answer
        // confirms.
        alerts.answers = {AlertPresenter::firstButton, AlertPresenter::firstButton};
        alerts.whileAsked = [&fixture] { fixture.add(u"home"_qs, "later", "RELATED-TO:deep"); };
        bool gone = false;
        removeReminderAlert(flat.reminder, [&gone] { gone = true; });
        QTRY_VERIFY(gone);
        QCOMPARE(alerts.shown,
                 (QStringList{withSubtasks,
                              u"“\u2068parent\u2069” and its 5 subtasks will be deleted. This cannot be undone."_qs}));
        // away and later are gone from home along with the rest; only errand, outside the family,
        // is left.
        QCOMPARE(QDir(fixture.root() + u"/home"_qs).entryList({u"*.ics"_qs}), QStringList{u"errand.ics"_qs});

        // No subtask: the plain question. Another program gives it one while the question is open: asked again.
        alerts.shown.clear();
        alerts.answers = {AlertPresenter::firstButton, AlertPresenter::firstButton};
        // other starts with no subtask; late is added under it during the first, plain question.
        alerts.whileAsked = [&fixture] { fixture.add(u"home"_qs, "late", "RELATED-TO:other"); };
        bool closed = false;
        removeReminderAlert(byId(fetchAll(service.eventStore()), u"other"_qs), [&closed] { closed = true; });
        QTRY_VERIFY(closed);
        QCOMPARE(alerts.shown,
                 (QStringList{u"“\u2068other\u2069” will be deleted. This cannot be undone."_qs,
                              u"“\u2068other\u2069” and its 1 subtask will be deleted. This cannot be undone."_qs}));
        QVERIFY(!QFile::exists(fixture.root() + u"/work/other.ics"_qs));
        QVERIFY(!QFile::exists(fixture.root() + u"/home/late.ics"_qs));
        // Left pointing at this test's presenter, the shared pointer would reach a destroyed local
        // once the test returns.
        AlertPresenter::setShared(nullptr);
    }

    // A sync left the reminder in both lists, its subtasks in Work. Deleting the copy in Home takes that file alone,
    // and the question says so; the copy that stays takes them when it goes.
    void shouldLeaveTheSubtasksWithTheCopyThatStays()
    {
        StoreFixture fixture;
        addCopies(fixture);
        RemindersService::resetSharedForTesting(fixture.root());
        RemindersService &service = RemindersService::shared();
        AnsweringAlertPresenter alerts;
        AlertPresenter::setShared(&alerts);
        // Deletes the copy in `list` with the user's confirmation; the question asked.
        const auto deleteCopy = [&](const QString &list) {
            alerts.shown.clear();
            // One Delete answer; a re-ask would get Cancel and leave the copy.
            alerts.answers = {AlertPresenter::firstButton};
            bool removed = false;
            removeReminderAlert(copyIn(service, list), [&removed] { removed = true; });
            if (!QTest::qWaitFor([&removed] { return removed; }))
                return QStringList();
            return alerts.shown;
        };
        const auto files = [&fixture](const QString &list) {
            return QDir(fixture.root() + u'/' + list).entryList({u"*.ics"_qs});
        };

        // The home copy is deleted with the plain question, since its subtasks stay with the copy
        // in work.
        QCOMPARE(deleteCopy(u"home"_qs), QStringList{u"“\u2068bath\u2069” will be deleted. This cannot be undone."_qs});
        QCOMPARE(files(u"home"_qs), QStringList());
        QCOMPARE(files(u"work"_qs), (QStringList{u"bath.ics"_qs, u"grout.ics"_qs, u"tiles.ics"_qs}));

        // The remaining copy now counts tiles and grout, grout being a subtask of tiles.
        QCOMPARE(deleteCopy(u"work"_qs),
                 QStringList{u"“\u2068bath\u2069” and its 2 subtasks will be deleted. This cannot be undone."_qs});
        QCOMPARE(files(u"work"_qs), QStringList());
        AlertPresenter::setShared(nullptr);
    }

    // Moving one copy to another list leaves the subtasks where they are, under the copy that stays.
    void shouldMoveACopyWithoutItsSubtasks()
    {
        StoreFixture fixture;
        addCopies(fixture);
        RemindersService service(std::make_unique<EKEventStore>(fixture.root()));
        ReminderMenuActions actions(&service, [](const QString &, const QString &) { QFAIL("reported"); });
        const EKReminderPtr home = copyIn(service, u"home"_qs);
        // The home copy reports no open subtasks, although tiles in work points at the same
        // identifier.
        QVERIFY(!service.hasOpenSubtasks(*home));

        QVERIFY(actions.moveReminder(home, service.eventStore().calendarWithIdentifier(u"spare"_qs)));

        QVERIFY(QFile::exists(fixture.root() + u"/spare/bath.ics"_qs));
        QVERIFY(!QFile::exists(fixture.root() + u"/home/bath.ics"_qs));
        QVERIFY(QFile::exists(fixture.root() + u"/work/bath.ics"_qs));
        // The subtask in work still names bath as its parent, now the copy that stayed there.
        QVERIFY(readReminderFile(fixture.root() + u"/work/tiles.ics"_qs).contains("RELATED-TO:bath"));
    }

private:
    // A parent with subtasks: open (with one of its own, deep), completed, and one in another list; two others.
    static void addFamily(StoreFixture &fixture)
    {
        fixture.addList(u"work"_qs, "Work");
        fixture.addList(u"home"_qs, "Home");
        fixture.add(u"work"_qs, "parent");
        fixture.add(u"work"_qs, "open", "RELATED-TO;RELTYPE=PARENT:parent");
        fixture.add(u"work"_qs, "done", "RELATED-TO:parent|STATUS:COMPLETED");
        fixture.add(u"work"_qs, "deep", "RELATED-TO:open");
        fixture.add(u"home"_qs, "away", "RELATED-TO:parent");
        fixture.add(u"work"_qs, "other");
        fixture.add(u"home"_qs, "errand");
    }

    // One reminder in Home and in Work, as a sync leaves it; its subtask, with one of its own, in Work.
    static void addCopies(StoreFixture &fixture)
    {
        fixture.addList(u"work"_qs, "Work");
        fixture.addList(u"home"_qs, "Home");
        fixture.addList(u"spare"_qs, "Spare");
        fixture.add(u"home"_qs, "bath");
        fixture.add(u"work"_qs, "bath");
        fixture.add(u"work"_qs, "tiles", "RELATED-TO:bath");
        fixture.add(u"work"_qs, "grout", "RELATED-TO:tiles");
    }

    // byId would return whichever bath it meets first, so copies are told apart by their list as
    // well.
    static EKReminderPtr copyIn(RemindersService &service, const QString &list)
    {
        for (const EKReminderPtr &reminder : fetchAll(service.eventStore()))
            if (reminder->calendarItemIdentifier() == u"bath" && reminder->readCalendarIdentifier() == list)
                return reminder;
        // qFatal stops the whole test run; the return after it only satisfies the compiler.
        qFatal("no copy in %s", qPrintable(list));
        return {};
    }

    static QStringList ids(const QList<EKReminderPtr> &reminders)
    {
        QStringList result;
        for (const EKReminderPtr &reminder : reminders)
            result << reminder->calendarItemIdentifier();
        return result;
    }

    // Returns the first reminder with that identifier; the tests using it have one reminder per
    // identifier.
    static EKReminderPtr byId(const QList<EKReminderPtr> &reminders, const QString &uid)
    {
        for (const EKReminderPtr &reminder : reminders)
            if (reminder->calendarItemIdentifier() == uid)
                return reminder;
        qFatal("no such reminder");
        return {};
    }

    // Reset at the start of every test by init.
    SharedSettingsFixture m_settings;
};

// The Q_OBJECT class is declared in this source file, so its moc output is included at the end of
// it.
NVL_TEST_GUI_MAIN(ReminderRowMenusTest)
#include "tst_reminderrowmenus.moc"
