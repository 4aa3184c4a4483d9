/*
 * Exercises ReminderEditModel, which drives the reminder form: it holds an NvlReminder, saves or
 * removes it through a RemindersService, reports a SaveOutcome with a message, and turns to
 * callbacks in its Services for removal confirmation, conflicts, the pasteboard and closing the
 * popover. Each test gets its own directory holding a "work" list with one stored reminder of
 * priority 9 and an empty "home" list, served by a RecordingService that counts writes and
 * removals and can be made to fail them. Results are checked by reading the files again with a
 * fresh store, so the tests assert what reached disk as well as the model's state. Several tests
 * change the file behind an open form to check that the model follows the store and asks when both
 * sides changed the same field.
 */
#include "EditorEnvironment.h"
#include "NvlTest.h"
#include "ReminderFixtures.h"
#include "data/ReminderProperties.h"
#include "data/RemindersData.h"
#include "data/RemindersService.h"
#include "data/UserPreferences.h"
#include "data/Localization.h"
#include "editor/ReminderEditModel.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

// The real service over a temporary store that counts its writes and can be told to fail them.
class RecordingService : public RemindersService
{
public:
    // The service owns an event store over root.
    explicit RecordingService(const QString &root) : RemindersService(std::make_unique<EKEventStore>(root)) {}

    // Every call is counted, failing ones included; with failWith empty the call goes to the real
    // save, otherwise it returns false without calling the base, so nothing is written.
    bool saveReminder(const EKReminderPtr &reminder, QString *error) override
    {
        ++saves;
        if (failWith.isEmpty())
            return RemindersService::saveReminder(reminder, error);
        // error may be null; it is then left alone.
        if (error)
            *error = failWith;
        return false;
    }
    // Same pattern as saveReminder, for removals.
    bool removeReminder(const EKReminderPtr &reminder, QString *error) override
    {
        ++removals;
        if (failWith.isEmpty())
            return RemindersService::removeReminder(reminder, error);
        if (error)
            *error = failWith;
        return false;
    }

    int saves = 0;
    int removals = 0;
    // Empty means pass through; any text is handed back as the store's error.
    QString failWith;
};

using Outcome = ReminderEditModel::SaveOutcome;
using Field = ReminderEditModel::Field;

} // namespace

class ReminderEditModelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Fails the test function early if the environment cannot be reset.
        QVERIFY(m_env.reset());
        // The temporary directory is shared by all tests of this object; each one works in a
        // subdirectory of it.
        QVERIFY(m_dir.isValid());
        // A store of its own for each row of a table too.
        m_root = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + u'-'
                                + QString::fromLatin1(QTest::currentDataTag()).replace(u'/', u'-'));
        // A reminder with UID "stored" and priority 9 in the "work" list, which storedReminder and
        // reread find.
        writeReminderFile(m_root, u"work"_qs, u"stored.ics"_qs, vtodo("stored", "PRIORITY:9\r\n"));
        // "home" exists but holds no reminder.
        QDir().mkpath(m_root + u"/home"_qs);
        m_service = std::make_unique<RecordingService>(m_root);
        // The shared calendar parser gets the store's lists, so "@work" and "@home" in a title
        // resolve to them.
        CalendarParser::updateShared(m_service->eventStore().calendars());
        // With "Phone" known, a typed "#phone" is saved in that spelling.
        TagParser::shared().knownTags = {Tag::fromName(u"Phone"_qs)};
    }

    void shouldWriteANewReminderWithTagsFlagAndUrgencyInOneSave()
    {
        ReminderEditModel model(ReminderEditModel::Mode::create(), services());
        QSignalSpy closed(&model, &ReminderEditModel::closeRequested);
        // One title carries every kind of word that is parsed.
        model.reminder().setTitle(u"Call Ann tomorrow at 5pm !! !f !u @work #phone"_qs);

        QCOMPARE(model.save(), Outcome::saved);

        // All fields, the private ones included, reach disk in a single write.
        QCOMPARE(m_service->saves, 1);
        QCOMPARE(closed.count(), 1);
        const EKReminderPtr saved = reread(u"Call Ann"_qs);
        QVERIFY(saved);
        QCOMPARE(saved->calendar()->calendarIdentifier(), u"work"_qs);
        // "!!" maps to priority 5.
        QCOMPARE(saved->priority(), 5);
        // "tomorrow at 5pm" from 11 June gives 12 June at 17:00.
        QCOMPARE(dueDate(*saved), std::optional(at(2025, 6, 12, 17)));
        // A due time comes with one alarm.
        QCOMPARE(saved->alarms().size(), 1);
        QCOMPARE(saved->tags(), QStringList{u"Phone"_qs});
        QVERIFY(isFlagged(*saved));
        QVERIFY(isUrgent(*saved));
    }

    void shouldKeepEverythingTypedWhenTheSaveFails_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("language");
        QTest::newRow("create") << false << u"en"_qs;
        QTest::newRow("edit") << true << u"en"_qs;
        QTest::newRow("edit, German") << true << u"de"_qs;
    }
    void shouldKeepEverythingTypedWhenTheSaveFails()
    {
        QFETCH(bool, editing);
        QFETCH(QString, language);
        UserPreferences::shared().setPreferredLanguage(language);
        const EKReminderPtr stored = editing ? storedReminder() : nullptr;
        ReminderEditModel model(editing ? ReminderEditModel::Mode::edit(stored, false)
                                        : ReminderEditModel::Mode::create(),
                                services());
        // The list is chosen by hand, so the form has a list, and when editing it differs from the
        // stored "work".
        model.reminder().setCalendar(m_service->eventStore().calendarWithIdentifier(u"home"_qs));
        QSignalSpy closed(&model, &ReminderEditModel::closeRequested);
        const QString typed = u"Renew passport friday #phone !f"_qs;
        model.reminder().setTitle(typed);
        // The service now refuses every save with this reason.
        m_service->failWith = u"The disk is full."_qs;

        QCOMPARE(model.save(), Outcome::failed);

        QCOMPARE(closed.count(), 0);
        // Said in the interface language, with the store's reason on a line of its own, as the row menus give it.
        QCOMPARE(model.errorMessage(),
                 nvlLocalized(LocalizedKey::editReminderSaveFailedNotice) + u"\nThe disk is full."_qs);
        // The general message shows the same text as the error message.
        QCOMPARE(model.message(), model.errorMessage());
        QVERIFY(model.errorMessage().startsWith(language == u"de" ? u"Die Erinnerung" : u"The reminder"));
        QCOMPARE(model.reminder().title(), typed);
        // The failed save undoes prepareToSave, so the title still carries its recognised words.
        QVERIFY(!model.reminder().isPreparingToSave());
        // The last highlight is the tag word "#phone", six characters, still recognised.
        QCOMPARE(model.reminder().highlightedTexts().constLast().range.length, 6);
        if (editing) {
            // The reminder the lists show is untouched, private fields included.
            QCOMPARE(stored->title(), u"stored"_qs);
            QVERIFY(!isFlagged(*stored));
            QVERIFY(tags(*stored).isEmpty());
            QCOMPARE(stored->calendar()->calendarIdentifier(), u"work"_qs);
        }

        // With failWith cleared the same model saves at once without retyping.
        m_service->failWith.clear();
        QCOMPARE(model.save(), Outcome::saved);
        // A successful save clears the error.
        QVERIFY(model.errorMessage().isEmpty());
        QCOMPARE(reread(u"Renew passport"_qs)->tags(), QStringList{u"Phone"_qs});
        if (editing) {
            // The in-memory stored reminder takes the saved values only now.
            QCOMPARE(stored->title(), u"Renew passport"_qs);
            QVERIFY(isFlagged(*stored));
            QCOMPARE(stored->calendar()->calendarIdentifier(), u"home"_qs);
        }
    }

    // The disk cannot take the file: the form says why, in the system's words, under its own sentence in the
    // interface language, and nothing is written. A file size limit stands in for the full disk.
    void shouldSayWhyTheDiskRefusedTheSave_data() { shouldKeepEverythingTypedWhenTheSaveFails_data(); }
    void shouldSayWhyTheDiskRefusedTheSave()
    {
        QFETCH(bool, editing);
        QFETCH(QString, language);
        UserPreferences::shared().setPreferredLanguage(language);
        const QByteArray before = readReminderFile(m_root + u"/work/stored.ics"_qs);
        ReminderEditModel model(editing ? ReminderEditModel::Mode::edit(storedReminder(), false)
                                        : ReminderEditModel::Mode::create(),
                                services());
        model.reminder().setCalendar(m_service->eventStore().calendarWithIdentifier(u"work"_qs));
        model.reminder().setTitle(u"Renew passport"_qs);

        // The current limits, kept to restore them after the save.
        rlimit limit{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        // A 64 byte file size limit with the hard limit left as it was; a reminder file needs more
        // than that.
        const rlimit full{64, limit.rlim_max};
        // Past the limit the kernel sends SIGXFSZ, whose default ends the process; ignored, the
        // write fails with EFBIG.
        const auto signal = ::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &full), 0);
        // The limit covers only this call; both the limit and the signal handler are restored
        // right after it.
        const Outcome outcome = model.save();
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, signal);

        QCOMPARE(outcome, Outcome::failed);
        QCOMPARE(model.errorMessage(), nvlLocalized(LocalizedKey::editReminderSaveFailedNotice) + u'\n'
                                           + QString::fromLocal8Bit(std::strerror(EFBIG)));
        // The stored file is byte for byte what it was before.
        QCOMPARE(readReminderFile(m_root + u"/work/stored.ics"_qs), before);
        // Hidden files are listed too, so a leftover temporary file would show up here.
        QCOMPARE(QDir(m_root + u"/work"_qs).entryList(QDir::Files | QDir::Hidden), QStringList{u"stored.ics"_qs});
    }

    // A file over 1 MiB is one the store no longer reads: such a save is refused before anything is written, in
    // the interface language, and the form keeps what was typed. Shorter notes then save.
    void shouldRefuseAReminderTooLargeForItsFile_data() { shouldKeepEverythingTypedWhenTheSaveFails_data(); }
    void shouldRefuseAReminderTooLargeForItsFile()
    {
        QFETCH(bool, editing);
        QFETCH(QString, language);
        UserPreferences::shared().setPreferredLanguage(language);
        const QString path = m_root + u"/work/stored.ics"_qs;
        const QByteArray before = readReminderFile(path);
        ReminderEditModel model(editing ? ReminderEditModel::Mode::edit(storedReminder(), false)
                                        : ReminderEditModel::Mode::create(),
                                services());
        model.reminder().setTitle(u"Minutes @work"_qs);
        // Short lines: each is written with an escaped line break, so the file passes 1 MiB before the text does.
        const QString notes = QString(u"Item of the minutes\n"_qs).repeated(50000);
        QVERIFY(notes.size() < 1024 * 1024);
        model.reminder().setNotes(notes);

        QCOMPARE(model.save(), Outcome::failed);

        QCOMPARE(model.errorMessage(), nvlLocalized(LocalizedKey::editReminderTooLargeMessage));
        // The message names the limit.
        QVERIFY(model.errorMessage().contains(u"1 MiB"_qs));
        QCOMPARE(model.reminder().notes(), notes);
        QCOMPARE(readReminderFile(path), before);
        QCOMPARE(QDir(m_root + u"/work"_qs).entryList(QDir::Files | QDir::Hidden).size(), 1);

        // Half the notes, 525,000 bytes when written, stay under the limit.
        model.reminder().setNotes(notes.left(notes.size() / 2));
        QCOMPARE(model.save(), Outcome::saved);
        QVERIFY(reread(u"Minutes"_qs));
    }

    void shouldSaveAnEditWhereOnlyTheFlagChanged()
    {
        const EKReminderPtr stored = storedReminder();
        ReminderEditModel model(ReminderEditModel::Mode::edit(stored, false), services());
        model.reminder().setFlaggedByHand(true);

        QCOMPARE(model.save(), Outcome::saved);

        // A change to the flag alone still needs a write.
        QCOMPARE(m_service->saves, 1);
        QVERIFY(isFlagged(*reread(u"stored"_qs)));
        // The reminder shown in the lists takes the flag as well.
        QVERIFY(isFlagged(*stored));
    }

    void shouldCloseWithoutWritingWhenNothingChanged()
    {
        ReminderEditModel model(ReminderEditModel::Mode::edit(storedReminder(), false), services());
        QSignalSpy closed(&model, &ReminderEditModel::closeRequested);

        // Nothing typed or chosen differs from the stored reminder.
        QCOMPARE(model.save(), Outcome::closedWithoutWrite);

        // The service was not called at all.
        QCOMPARE(m_service->saves, 0);
        QCOMPARE(closed.count(), 1);
    }

    void shouldKeepTheListOfAReminderWithSubtasks_data()
    {
        QTest::addColumn<bool>("rowShowsThem");
        // A subtask in another list: "open", "done", or "copy" (open, with a copy of the reminder in a third list); or
        // none.
        QTest::addColumn<QString>("inStore");
        QTest::addColumn<bool>("keepsList");
        QTest::newRow("its row shows them") << true << QString() << true;
        QTest::newRow("a row that shows none, an open one in the store") << false << u"open"_qs << true;
        QTest::newRow("a row that shows none, only a done one") << false << u"done"_qs << false;
        QTest::newRow("a row that shows none, an open one staying with a copy") << false << u"copy"_qs << false;
    }
    // Its subtasks would stay behind in the old list: the form of a reminder with an open one has no list row and
    // saves it in its list, whichever row it was opened from. Subtasks that stay with another copy of it do not count.
    void shouldKeepTheListOfAReminderWithSubtasks()
    {
        QFETCH(bool, rowShowsThem);
        QFETCH(QString, inStore);
        QFETCH(bool, keepsList);
        // No subtask is written for the empty case.
        if (!inStore.isEmpty())
            writeReminderFile(m_root, u"home"_qs, u"sub.ics"_qs,
                              vtodo("sub", inStore == u"done" ? "RELATED-TO:stored\r\nSTATUS:COMPLETED\r\n"
                                                              : "RELATED-TO:stored\r\n"));
        // A second file with UID "stored" in a third list, "spare".
        if (inStore == u"copy")
            writeReminderFile(m_root, u"spare"_qs, u"stored.ics"_qs, vtodo("stored", "PRIORITY:9\r\n"));
        const EKReminderPtr stored = storedReminder();
        // rowShowsThem tells the model the row it was opened from shows subtasks.
        ReminderEditModel model(ReminderEditModel::Mode::edit(stored, rowShowsThem), services());
        // The list row is hidden exactly when the list is kept.
        QCOMPARE(model.showsListRow(), !keepsList);
        // "@home" would move it to "home".
        model.reminder().setTitle(u"stored again @home"_qs);

        QCOMPARE(model.save(), Outcome::saved);

        const EKReminderPtr saved = reread(u"stored again"_qs);
        QVERIFY(saved);
        // Kept, the reminder stays in "work" despite "@home"; otherwise it moves to "home".
        QCOMPARE(saved->calendar()->calendarIdentifier(), keepsList ? u"work"_qs : u"home"_qs);
    }

    void shouldRefuseToSaveWithoutTitleOrList()
    {
        ReminderEditModel model(ReminderEditModel::Mode::create(), services());
        QSignalSpy canSave(&model, &ReminderEditModel::canSaveChanged);
        model.reminder().setTitle(u"Buy milk"_qs);
        // A title without a list cannot be saved.
        QVERIFY(!model.canSave());
        QVERIFY(!model.saveHint().isEmpty());
        // blocked writes nothing and keeps the form as it is.
        QCOMPARE(model.save(), Outcome::blocked);

        model.reminder().setTitle(u"Buy milk @home"_qs);
        QVERIFY(model.canSave());
        QVERIFY(model.saveHint().isEmpty());
        // canSaveChanged fired once, when the list word made saving possible.
        QCOMPARE(canSave.count(), 1);

        // Every word here is recognised, so the title to save is empty.
        model.reminder().setTitle(u"tomorrow @home #phone"_qs);
        QVERIFY(!model.canSave());
        QCOMPARE(model.save(), Outcome::blocked);
        // Neither blocked attempt reached the service.
        QCOMPARE(m_service->saves, 0);
    }

    void shouldStripControlCharactersBeforeTheStore()
    {
        ReminderEditModel model(ReminderEditModel::Mode::create(), services());
        // A bell and an escape character in the title, with "@home" for a list.
        model.reminder().setTitle(u"Pay\u0007 rent\u001b[0m @home"_qs);
        // A CR LF pair, a tab, a NUL and a DEL in the notes.
        model.reminder().setNotes(u"line one\r\nline\ttwo\u0000\u007f"_qs);

        QCOMPARE(model.save(), Outcome::saved);

        // The bell and the escape character are gone, so "[0m" stays glued to "rent"; "@home" is
        // cut.
        const EKReminderPtr saved = reread(u"Pay rent[0m"_qs);
        QVERIFY(saved);
        // CR LF becomes a line break; the tab stays; the NUL and the DEL are removed.
        QCOMPARE(saved->notes(), u"line one\nline\ttwo"_qs);
    }

    // A title and notes the user left alone are written back as the file holds them, also after another program
    // changed them while the form was open; only what the user typed is trimmed and cleaned.
    void shouldLeaveTheLinesOfFieldsTheUserDidNotChange_data()
    {
        QTest::addColumn<bool>("changedMeanwhile");
        QTest::addColumn<QString>("typedTitle"); // empty: the title is left alone
        QTest::newRow("only the flag") << false << QString();
        QTest::newRow("only the flag, file changed meanwhile") << true << QString();
        QTest::newRow("the title typed") << false << u"  Pay\u0007 rent  "_qs;
    }
    void shouldLeaveTheLinesOfFieldsTheUserDidNotChange()
    {
        QFETCH(bool, changedMeanwhile);
        QFETCH(QString, typedTitle);
        // Trailing spaces, a control character, a NUL, escapes and a folded line, in both fields.
        const auto file = [](const QByteArray &word) -> QByteArray {
            // "\\," is an escaped comma; the bell and the trailing spaces are kept as they are.
            QByteArray lines = "SUMMARY;LANGUAGE=en:" + word + " rent\\, now \x07";
            // Appended on its own, because a NUL inside the string literal would end it there.
            lines += '\0';
            // The line starting with two spaces after CR LF continues the SUMMARY line; the notes
            // carry an escaped line break, a control character, a tab and a trailing space.
            lines += "  \r\n  and more  \r\nDESCRIPTION:line one\\nline two\x01\t \r\nPRIORITY:3\r\n";
            return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VTODO\r\nUID:stored\r\n" + lines
                   + "DTSTAMP:20261201T090000Z\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
        };
        const QString path = m_root + u"/work/stored.ics"_qs;
        writeReminderFile(m_root, u"work"_qs, u"stored.ics"_qs, file("Pay"));
        ReminderEditModel model(ReminderEditModel::Mode::edit(storedReminder(), false), services());
        // Another program rewrites the file after the form opened, changing only the first word of
        // the title.
        if (changedMeanwhile)
            replaceReminderFile(m_root, u"work"_qs, u"stored.ics"_qs, file("Owe"));
        // Taken after that change, so the expected file is the one the other program left.
        const QByteArray before = readReminderFile(path);
        model.reminder().setFlaggedByHand(true);
        // An empty typedTitle leaves the title alone.
        if (!typedTitle.isEmpty())
            model.reminder().setTitle(typedTitle);

        QCOMPARE(model.save(), Outcome::saved);

        // Every line as it was but for the flag, the two time stamps and the title the user typed.
        const QList<QByteArray> written{"DTSTAMP", "LAST-MODIFIED", "X-NUVOLET-FLAGGED"};
        QByteArray expected = before;
        if (!typedTitle.isEmpty())
            expected.replace(expected.indexOf("SUMMARY"), expected.indexOf("DESCRIPTION") - expected.indexOf("SUMMARY"),
                             "SUMMARY;LANGUAGE=en:Pay rent\r\n");
        const QByteArray after = readReminderFile(path);
        // The comparison leaves out the lines named in written.
        QCOMPARE(linesWithout(after, written), linesWithout(expected, written));
        // The flag is written as its own property.
        QVERIFY(after.contains("X-NUVOLET-FLAGGED:TRUE\r\n"));
    }

    // A list the popover does not show is said once it opens again: the close that follows the save leaves the note.
    void shouldRememberTheListAndClosePopoverAfterCreating()
    {
        UserPreferences::shared().setClosePopoverAfterCreatingReminder(true);
        RemindersData data(nullptr, m_service.get());
        // The lists show only "work", so a reminder saved in "home" is out of sight.
        data.setCalendarIdentifiersFilter({u"work"_qs});
        int popoverClosed = 0;
        ReminderEditModel::Services s = services();
        s.remindersData = &data;
        // Clears the note as a closing popover does; that the note is still set afterwards shows
        // the model records it after the popover has closed.
        s.closePopover = [&] {
            ++popoverClosed;
            data.clearSavedOutOfSight();
        };
        ReminderEditModel model(ReminderEditModel::Mode::create(), s);
        model.reminder().setTitle(u"Water plants @home"_qs);

        QCOMPARE(model.save(), Outcome::saved);
        QCOMPARE(popoverClosed, 1);
        // The list saved to becomes the list for the next new reminder.
        QCOMPARE(data.calendarForSaving()->calendarIdentifier(), u"home"_qs);
        QVERIFY(data.savedOutOfSight());
        QCOMPARE(data.savedOutOfSight()->calendarIdentifier(), u"home"_qs);
    }

    void shouldKeepTheFormOpenWhenRemovalFails()
    {
        const EKReminderPtr stored = storedReminder();
        bool confirm = false;
        ReminderEditModel::Services s = services();
        // The removal goes ahead only when the callback returns true.
        s.confirmRemoval = [&](const EKReminderPtr &) { return confirm; };
        ReminderEditModel model(ReminderEditModel::Mode::edit(stored, false), s);
        QSignalSpy closed(&model, &ReminderEditModel::closeRequested);

        // Refused at the confirmation, so the service is not called.
        QVERIFY(!model.remove());
        QCOMPARE(m_service->removals, 0);

        confirm = true;
        m_service->failWith = u"Permission denied"_qs;
        // Confirmed, but the service fails; the form stays open with the error.
        QVERIFY(!model.remove());
        QCOMPARE(closed.count(), 0);
        QCOMPARE(model.errorMessage(), nvlLocalized(LocalizedKey::editReminderRemoveFailedNotice));

        m_service->failWith.clear();
        // The third attempt removes the file and closes the form.
        QVERIFY(model.remove());
        QCOMPARE(closed.count(), 1);
        QVERIFY(!reread(u"stored"_qs));
    }

    // A removal asked and refused by the popover's alert is said in the form, which stays open.
    void shouldSayInTheFormWhyTheRemovalWasRefused()
    {
        ReminderEditModel::Services s = services();
        // The alert hands its refusal to the removalFailed callback with a reason.
        s.removeWithAlert = [](const EKReminderPtr &, std::function<void()>,
                               std::function<void(const QString &)> removalFailed) {
            removalFailed(u"The subtask “step” is in the read-only folder /shared and cannot be deleted with it."_qs);
        };
        ReminderEditModel model(ReminderEditModel::Mode::edit(storedReminder(), true), s);
        QSignalSpy closed(&model, &ReminderEditModel::closeRequested);
        // remove() returns true because the removal was handed to the alert, yet no close follows.
        QVERIFY(model.remove());
        QCOMPARE(closed.count(), 0);
        // The localized sentence, here in English, then the reason on a line of its own.
        QCOMPARE(model.message(), u"The reminder could not be deleted.\nThe subtask “step” is in the read-only folder "
                                  "/shared and cannot be deleted with it."_qs);
    }

    void shouldShowCopiedOrNothingToCopy()
    {
        bool copies = false;
        ReminderEditModel::Services s = services();
        // The callback's result tells whether anything was copied.
        s.copyToPasteboard = [&](const EKReminderPtr &) { return copies; };
        ReminderEditModel model(ReminderEditModel::Mode::edit(storedReminder(), false), s);
        // How long the notice shows, shortened here so that the test need not wait it out twice.
        const QList<QTimer *> timers = model.findChildren<QTimer *>();
        // Finds the notice timer by its interval, among the model's child timers.
        const auto notice = std::find_if(timers.cbegin(), timers.cend(), [](const QTimer *timer) {
            return timer->interval() == ReminderEditModel::copiedFeedbackMilliseconds;
        });
        QVERIFY(notice != timers.cend());
        (*notice)->setInterval(50);

        model.copy();
        QVERIFY(!model.isCopied());
        // Nothing copied: the copied notice is off and the nothing-to-copy notice is on.
        QVERIFY(model.isNothingToCopy());
        copies = true;
        model.copy();
        QVERIFY(model.isCopied());
        // The two notices exclude each other.
        QVERIFY(!model.isNothingToCopy());
        // The timer clears the notice; QTRY polls up to 3000 ms.
        QTRY_VERIFY_WITH_TIMEOUT(!model.isCopied(), 3000);
        copies = false;
        model.copy();
        QVERIFY(model.isNothingToCopy());
        // The same timer clears the nothing-to-copy notice.
        QTRY_VERIFY_WITH_TIMEOUT(!model.isNothingToCopy(), 3000);
    }

    void shouldOpenOnTheFileAsItIsNow()
    {
        // Taken before the file changes, so this copy still holds priority 9 and no notes.
        const EKReminderPtr listed = storedReminder();
        // Another program rewrites the file, keeping LAST-MODIFIED (there is none): the lists still hold the old copy.
        writeReminderFile(m_root, u"work"_qs, u"stored.ics"_qs,
                          vtodo("stored", "PRIORITY:1\r\nDESCRIPTION:new\r\n"));

        // The model reads the file as it is now, not the listed copy.
        ReminderEditModel model(ReminderEditModel::Mode::edit(listed, false), services());

        QCOMPARE(model.reminder().notes(), u"new"_qs);
        QCOMPARE(model.reminder().priority(), 1);
        // The values read on opening are the baseline, so with nothing typed there is nothing to
        // write.
        QCOMPARE(model.save(), Outcome::closedWithoutWrite);
    }

    void shouldFollowTheFileInWhatTheUserLeftAlone()
    {
        ReminderEditModel::Services s = services();
        // Fails the test if called: nothing here should count as a conflict.
        s.resolveConflict = [](const ReminderEditModel::Conflict &) -> ReminderEditModel::ConflictChoice {
            QTest::qFail("nothing to ask about", __FILE__, __LINE__);
            return ReminderEditModel::ConflictChoice::backToForm;
        };
        ReminderEditModel model(ReminderEditModel::Mode::edit(storedReminder(), false), s);
        model.reminder().setFlaggedByHand(true);
        // The same priority the other program writes, so both sides agree.
        model.reminder().setPriority(1);
        // The other program adds notes and a due date, fields the user left alone.
        writeReminderFile(m_root, u"work"_qs, u"stored.ics"_qs,
                          vtodo("stored", "PRIORITY:1\r\nDESCRIPTION:Gate code 4711\r\nDUE;VALUE=DATE:20250620\r\n"));

        // The form hears of the change from the store and shows it.
        QTRY_COMPARE(model.reminder().notes(), u"Gate code 4711"_qs);
        QVERIFY(model.reminder().hasDueDate());
        // The flag chosen by hand survives the update.
        QVERIFY(model.reminder().isFlagged());
        QCOMPARE(model.save(), Outcome::saved);

        const EKReminderPtr saved = reread(u"stored"_qs);
        QCOMPARE(saved->notes(), u"Gate code 4711"_qs);
        // The due day 20 from the file was saved.
        QCOMPARE(saved->dueDateComponents()->day, std::optional(20));
        QCOMPARE(saved->priority(), 1);
        QVERIFY(isFlagged(*saved));
    }

    // Another program deletes the reminder while its form is open: the form says so at once, and a save asks. Kept,
    // the reminder is written again in its list under its own UID, with the form's values (and what the form keeps
    // without showing), so its subtask keeps its parent; taken, the deletion stands and the form closes; back to the
    // form, nothing happens. A cancel leaves it deleted without asking.
    void shouldAskBeforeMakingAReminderDeletedElsewhereAgain_data()
    {
        using Choice = ReminderEditModel::ConflictChoice;
        QTest::addColumn<bool>("save");
        QTest::addColumn<Choice>("choice");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("language");
        QTest::newRow("keep mine") << true << Choice::keepMine << Outcome::saved << u"en"_qs;
        QTest::newRow("keep mine, German") << true << Choice::keepMine << Outcome::saved << u"de"_qs;
        QTest::newRow("take theirs") << true << Choice::takeTheirs << Outcome::closedWithoutWrite << u"en"_qs;
        QTest::newRow("back to the form") << true << Choice::backToForm << Outcome::keptOpen << u"en"_qs;
        QTest::newRow("cancel") << false << Choice::backToForm << Outcome::closedWithoutWrite << u"en"_qs;
    }
    void shouldAskBeforeMakingAReminderDeletedElsewhereAgain()
    {
        QFETCH(bool, save);
        QFETCH(ReminderEditModel::ConflictChoice, choice);
        QFETCH(Outcome, outcome);
        QFETCH(QString, language);
        UserPreferences::shared().setPreferredLanguage(language);
        // A due time, a rule every 2 days, a link, a parent and a creation time, none of which the
        // user touches.
        writeReminderFile(m_root, u"work"_qs, u"stored.ics"_qs,
                          vtodo("stored", "PRIORITY:9\r\nDUE:20250620T090000Z\r\nRRULE:FREQ=DAILY;INTERVAL=2\r\n"
                                          "URL:https://example.org/form\r\nRELATED-TO:project\r\n"
                                          "CREATED:20250101T080000Z\r\n"));
        // A subtask of "stored" in the same list.
        writeReminderFile(m_root, u"work"_qs, u"step.ics"_qs, vtodo("step", "RELATED-TO:stored\r\n"));
        QList<ReminderEditModel::Conflict> asked;
        ReminderEditModel::Services s = services();
        s.resolveConflict = [&](const ReminderEditModel::Conflict &conflict) {
            // Records each conflict and answers with the row's choice.
            asked.append(conflict);
            return choice;
        };
        ReminderEditModel model(ReminderEditModel::Mode::edit(storedReminder(), true), s);
        QSignalSpy closed(&model, &ReminderEditModel::closeRequested);
        model.reminder().setNotes(u"Bring ID"_qs);
        model.reminder().setFlaggedByHand(true);
        // Another program deletes the file while the form is open.
        QVERIFY(QFile::remove(m_root + u"/work/stored.ics"_qs));

        // QTRY waits for the store to report the deletion.
        QTRY_VERIFY(model.isDeletedElsewhere());
        QCOMPARE(model.message(), nvlLocalized(LocalizedKey::editReminderDeletedElsewhereMessage));
        QVERIFY(model.message().startsWith(language == u"de" ? u"Ein anderes Programm" : u"Another program"));
        // Saving stays possible, so the user can write it again.
        QVERIFY(model.canSave());
        if (save) {
            QCOMPARE(model.save(), outcome);
        } else {
            // A cancel never reaches the conflict callback.
            model.cancel();
        }

        QCOMPARE(asked.size(), save ? 1 : 0);
        if (save) {
            QVERIFY(asked.first().deleted);
            // A deletion is one conflict with no parts named.
            QVERIFY(asked.first().partNames.isEmpty());
        }
        // Every outcome closes the form except keptOpen.
        QCOMPARE(closed.count(), outcome == Outcome::keptOpen ? 0 : 1);
        QVERIFY(model.errorMessage().isEmpty());
        if (outcome != Outcome::saved) {
            QCOMPARE(m_service->saves, 0);
            // Only the subtask file remains; nothing was written again.
            QCOMPARE(QDir(m_root + u"/work"_qs).entryList({u"*.ics"_qs}), QStringList{u"step.ics"_qs});
            // The form still holds what was typed.
            QCOMPARE(model.reminder().notes(), u"Bring ID"_qs);
            return;
        }
        const QByteArray file = readReminderFile(m_root + u"/work/stored.ics"_qs);
        // Rewritten under its own UID with the creation time from the deleted file.
        QVERIFY2(file.contains("UID:stored\r\n") && file.contains("CREATED:20250101T080000Z\r\n"), file.constData());
        const EKReminderPtr made = reread(u"stored"_qs);
        QVERIFY(made);
        QCOMPARE(made->calendarItemIdentifier(), u"stored"_qs);
        QCOMPARE(made->calendar()->calendarIdentifier(), u"work"_qs);
        QCOMPARE(made->notes(), u"Bring ID"_qs);
        // Priority 9 comes from the values the form held, not from anything typed.
        QCOMPARE(made->priority(), 9);
        QVERIFY(isFlagged(*made));
        // The file's 09:00 UTC is expected back as 11:00 in the wall time at() returns.
        QCOMPARE(dueDate(*made), std::optional(at(2025, 6, 20, 11)));
        QCOMPARE(made->recurrenceRules().size(), 1);
        QCOMPARE(made->recurrenceRules().at(0).interval(), 2);
        QCOMPARE(made->attachedURL(), std::optional(QUrl(u"https://example.org/form"_qs)));
        QCOMPARE(made->parentReminderIdentifier(), std::optional(u"project"_qs));
        // A fresh service finds the subtask's parent again.
        QVERIFY(RemindersService(std::make_unique<EKEventStore>(m_root)).hasOpenSubtasks(*made));
    }

    // Kept, a deleted reminder whose write fails is said so, and nothing is written: the form stays open as typed, and
    // the next save asks again and writes it.
    void shouldChangeNothingWhenADeletedReminderCannotBeWrittenAgain()
    {
        ReminderEditModel::Services s = services();
        int asked = 0;
        s.resolveConflict = [&](const ReminderEditModel::Conflict &) {
            ++asked;
            return ReminderEditModel::ConflictChoice::keepMine;
        };
        ReminderEditModel model(ReminderEditModel::Mode::edit(storedReminder(), false), s);
        QSignalSpy closed(&model, &ReminderEditModel::closeRequested);
        model.reminder().setNotes(u"Bring ID"_qs);
        QVERIFY(QFile::remove(m_root + u"/work/stored.ics"_qs));
        // Keep mine is answered, but the write then fails.
        m_service->failWith = u"The disk is full."_qs;

        QCOMPARE(model.save(), Outcome::failed);
        QCOMPARE(model.errorMessage(),
                 nvlLocalized(LocalizedKey::editReminderSaveFailedNotice) + u"\nThe disk is full."_qs);
        QCOMPARE(closed.count(), 0);
        // No reminder file was written in "work".
        QVERIFY(QDir(m_root + u"/work"_qs).entryList({u"*.ics"_qs}).isEmpty());
        QCOMPARE(model.reminder().notes(), u"Bring ID"_qs);

        m_service->failWith.clear();
        QCOMPARE(model.save(), Outcome::saved);
        // The second save asks again before writing.
        QCOMPARE(asked, 2);
        QCOMPARE(reread(u"stored"_qs)->calendarItemIdentifier(), u"stored"_qs);
    }

    // A file another program is still writing cannot be read for a moment: that is no deleted reminder. The form keeps
    // what it read last and follows the file once it is whole again.
    void shouldWaitForAFileBeingWritten()
    {
        ReminderEditModel model(ReminderEditModel::Mode::edit(storedReminder(), false), services());
        // A file cut off after the UID, as if still being written.
        writeReminderFile(m_root, u"work"_qs, u"stored.ics"_qs, "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:stored\r\n");
        // Makes the model read the file now instead of waiting for the store's notice.
        model.followStoredReminder();
        QVERIFY(!model.isDeletedElsewhere());
        // The model keeps the reminder it read last, priority 9.
        QCOMPARE(model.storedReminder()->priority(), 9);

        writeReminderFile(m_root, u"work"_qs, u"stored.ics"_qs, vtodo("stored", "PRIORITY:1\r\n"));
        model.followStoredReminder();
        QVERIFY(!model.isDeletedElsewhere());
        // The whole file is followed into the form.
        QCOMPARE(model.reminder().priority(), 1);
    }

    // The list of the reminder went away: the form names it, in the interface language, and keeps everything typed.
    void shouldSayWhenTheListIsGone()
    {
        // The message is checked in German.
        UserPreferences::shared().setPreferredLanguage(u"de"_qs);
        ReminderEditModel model(ReminderEditModel::Mode::create(), services());
        model.reminder().setCalendar(m_service->eventStore().calendarWithIdentifier(u"home"_qs));
        model.reminder().setTitle(u"Water the plants"_qs);
        // The list's directory is gone before the save.
        QVERIFY(QDir(m_root + u"/home"_qs).removeRecursively());

        QCOMPARE(model.save(), Outcome::failed);
        // The sentence names the list by its identifier and asks for another.
        QCOMPARE(model.errorMessage(), u"Die Liste „home“ gibt es nicht mehr. Wählen Sie eine andere Liste und "
                                       "speichern Sie erneut."_qs);
        QCOMPARE(model.reminder().title(), u"Water the plants"_qs);
    }

    // Text left in the tags input without a comma, space, Return or Tab becomes a tag when the form is saved.
    void shouldMakeTheTextLeftInTheTagsInputATagOnSave()
    {
        ReminderEditModel model(ReminderEditModel::Mode::create(), services());
        QSignalSpy pending(&model, &ReminderEditModel::pendingTagTextChanged);
        // "#errand," is finished by its comma; "sho" has nothing after it.
        model.setPendingTagText(u"#errand, sho"_qs);
        // Without a title the save is blocked and the pending text stays as typed.
        QCOMPARE(model.save(), Outcome::blocked);   // no title: nothing happens to it yet
        QCOMPARE(model.pendingTagText(), u"#errand, sho"_qs);

        model.reminder().setTitle(u"Buy milk @work"_qs);
        QCOMPARE(model.save(), Outcome::saved);
        // A successful save turns the pending text into tags and empties it.
        QVERIFY(model.pendingTagText().isEmpty());
        // Once when set, once when cleared by the save.
        QCOMPARE(pending.count(), 2);
        // A leading "#" is dropped from the name.
        QCOMPARE(reread(u"Buy milk"_qs)->tags(), (QStringList{u"errand"_qs, u"sho"_qs}));
    }

    void shouldAskBeforeWritingOverAnotherProgramsChange_data()
    {
        QTest::addColumn<ReminderEditModel::ConflictChoice>("choice");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("notesInFile");
        QTest::addColumn<bool>("flaggedInFile");
        using Choice = ReminderEditModel::ConflictChoice;
        QTest::newRow("keep mine") << Choice::keepMine << Outcome::saved << u"Bring ID"_qs << true;
        QTest::newRow("take theirs") << Choice::takeTheirs << Outcome::saved << u"Gate code 4711"_qs << true;
        QTest::newRow("back to the form") << Choice::backToForm << Outcome::keptOpen << u"Gate code 4711"_qs << false;
    }
    void shouldAskBeforeWritingOverAnotherProgramsChange()
    {
        QFETCH(ReminderEditModel::ConflictChoice, choice);
        QFETCH(Outcome, outcome);
        QFETCH(QString, notesInFile);
        QFETCH(bool, flaggedInFile);
        QStringList asked;
        ReminderEditModel::Services s = services();
        s.resolveConflict = [&](const ReminderEditModel::Conflict &conflict) {
            // Collects the names of the fields in conflict, or "deleted".
            asked += conflict.deleted ? QStringList{u"deleted"_qs} : conflict.partNames;
            return choice;
        };
        ReminderEditModel model(ReminderEditModel::Mode::edit(storedReminder(), false), s);
        model.reminder().setNotes(u"Bring ID"_qs);
        // The user changes the notes and the flag.
        model.reminder().setFlaggedByHand(true);
        // Another program adds notes and renames it; the save comes before the store has told the form.
        QByteArray changed = vtodo("stored", "PRIORITY:9\r\nDESCRIPTION:Gate code 4711\r\n");
        // The other program writes new notes and renames the reminder.
        writeReminderFile(m_root, u"work"_qs, u"stored.ics"_qs, changed.replace("SUMMARY:stored", "SUMMARY:renamed"));

        // The save reads the file before writing, even though the store has not yet told the form.
        QCOMPARE(model.save(), outcome);

        // Only the notes changed on both sides; the title was changed only in the file.
        QCOMPARE(asked, QStringList{u"Notes"_qs});
        const EKReminderPtr inFile = reread(u"renamed"_qs);
        QVERIFY(inFile);
        QCOMPARE(inFile->notes(), notesInFile);
        // Take theirs keeps the file's notes yet still writes the flag, which the file did not
        // change.
        QCOMPARE(isFlagged(*inFile), flaggedInFile);
        if (outcome == Outcome::keptOpen) {
            QCOMPARE(model.reminder().notes(), u"Bring ID"_qs);
            // Back in the form, the typed notes stay and the title follows the file.
            QCOMPARE(model.reminder().title(), u"renamed"_qs);
        }
    }

    void shouldMoveFocusAroundTheThreeInputs_data()
    {
        QTest::addColumn<Field>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<Field>("to");
        QTest::newRow("title forward") << Field::title << true << Field::notes;
        QTest::newRow("tags forward wraps") << Field::tags << true << Field::title;
        QTest::newRow("title backward wraps") << Field::title << false << Field::tags;
        QTest::newRow("tags backward") << Field::tags << false << Field::notes;
    }
    void shouldMoveFocusAroundTheThreeInputs()
    {
        QFETCH(Field, from);
        QFETCH(bool, forward);
        QFETCH(Field, to);
        ReminderEditModel model(ReminderEditModel::Mode::create(), services());
        QSignalSpy focus(&model, &ReminderEditModel::focusRequested);
        model.moveFocus(from, forward ? editorinput::FocusDirection::forward : editorinput::FocusDirection::backward);
        QCOMPARE(focus.count(), 1);
        // The requested field arrives as the signal's first argument.
        QCOMPARE(focus.at(0).at(0).value<Field>(), to);
    }

private:
    ReminderEditModel::Services services()
    {
        // Only the service is set; every other callback keeps its default.
        ReminderEditModel::Services s;
        s.service = m_service.get();
        return s;
    }

    EKReminderPtr storedReminder()
    {
        // Looks in the service's own store, which the model also uses.
        for (const EKReminderPtr &r : fetchAll(m_service->eventStore()))
            if (r->calendarItemIdentifier() == u"stored")
                return r;
        // An empty pointer when no reminder has UID "stored".
        return {};
    }

    // The reminder with this title as a fresh store reads it from its file.
    EKReminderPtr reread(const QString &title)
    {
        // A new store reads the files from disk, apart from the service's store.
        EKEventStore store(m_root);
        for (const EKReminderPtr &r : fetchAll(store))
            if (r->title() == title)
                return r;
        // An empty pointer when no reminder has this title.
        return {};
    }

    EditorEnvironment m_env;
    // Removed with everything under it when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_root;
    // Made anew in init, so counts and failWith start from zero for every test.
    std::unique_ptr<RecordingService> m_service;
};

NVL_TEST_MAIN(ReminderEditModelTest)
#include "tst_remindereditmodel.moc"
