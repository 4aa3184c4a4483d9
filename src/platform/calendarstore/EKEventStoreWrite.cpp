// Saving a reminder: the file is re-read, the changed fields are written onto what is there now, and the result
// replaces the file atomically (or is created without clobbering anything).

#include "EKEventStore.h"

#include "ContentLines.h"
#include "EKEventStoreAccess.h"
#include "FileOps.h"
#include "SeriesMove.h"
#include "VdirIndex.h"
#include "VtodoCodec.h"
#include "ical/IcalValues.h"
#include "platform/foundation/Clock.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QUuid>

#include <algorithm>
#include <cerrno>

using namespace nvl::calendarstore;

namespace {

QDateTime nowToTheSecond()
{
    const QDateTime now = Clock::shared().now().toUTC();
    return now.addMSecs(-now.time().msec());
}

QString newUid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Creates `bytes` as a new item of `dir`, under `preferred` when that name is free, else under a fresh name.
bool createItem(const QString &dir, const QString &preferred, const QByteArray &bytes, QString *name,
                FileIdentity *identity, QString *error)
{
    QString candidate = preferred.isEmpty() ? newUid() + QStringLiteral(".ics") : preferred;
    for (int attempt = 0; attempt < 5; ++attempt) {
        int err = 0;
        if (fileops::createFile(dir, candidate, bytes, identity, error, &err)) {
            *name = candidate;
            return true;
        }
        if (err != EEXIST)
            return false;
        candidate = newUid() + QStringLiteral(".ics");
    }
    return false;
}

// The completed copy is this occurrence only: the series' other occurrences (RDATE, EXDATE, the components that
// override single occurrences) stay with the series, else the copy would recur too and carry the series' UID.
QByteArray singleOccurrence(const QByteArray &bytes)
{
    QString why;
    const auto content = parseContent(bytes, &why);
    if (!content || content->todo < 0)
        return bytes;
    const auto hasLine = [&](const Component &c, const char *name) {
        return std::any_of(c.properties.begin(), c.properties.end(),
                           [&](int li) { return content->lines[li].name == name; });
    };
    ContentEditor editor(*content);
    for (int child : content->components[0].children)
        if (child != content->todo && hasLine(content->components[child], "UID"))
            editor.removeRange(content->beginOf(child), content->endOf(child));
    for (int li : content->components[content->todo].properties) {
        const ContentLine &line = content->lines[li];
        if (line.name == "RDATE" || line.name == "EXDATE" || line.name == "EXRULE")
            editor.removeRange(line.begin, line.end);
    }
    return editor.apply();
}

// What saving writes of a reminder read as `before`: its fields, with a start that follows the due date where a
// recurrence needs one (DTSTART) or where the start would come after the due date.
ReminderRecord recordToWrite(const ReminderRecord &before, ReminderRecord wanted)
{
    if (wanted.due && (before.due != wanted.due || before.rules != wanted.rules)) {
        if (!wanted.rules.isEmpty()
            || (wanted.start && wanted.start->toDateTime() > wanted.due->toDateTime()))
            wanted.start = wanted.due;
    }
    return wanted;
}

// The file with the reminder's changes but its completion, moved on past the occurrence completed (*outcome says
// whether it could be; nothing comes back when it was not). Absolute alarms move with the occurrence: by the due
// date's step, else by the start's.
std::optional<QByteArray> movedOn(const ParsedContent &content, const ReminderRecord &before, ReminderRecord wanted,
                                  const QDateTime &now, SeriesOutcome *outcome, QString *error)
{
    wanted.completed = false;
    wanted.completionDate.reset();
    QString why;
    const auto open = parseContent(writeChanges(content, before, wanted, now), &why);
    const auto openRecord = open ? readRecord(*open, &why) : std::nullopt;
    const SeriesMove move = openRecord ? moveSeriesOn(*open) : SeriesMove{SeriesOutcome::refused, {}};
    *outcome = move.outcome;
    if (move.outcome == SeriesOutcome::refused)
        *error = openRecord ? EKEventStore::seriesCannotMoveOnText() : why;
    if (move.outcome != SeriesOutcome::movedOn)
        return std::nullopt;
    const auto moved = parseContent(move.bytes, &why);
    const auto movedRecord = moved ? readRecord(*moved, &why) : std::nullopt;
    if (!movedRecord) {
        *error = why;
        return std::nullopt;
    }
    const auto occurrence = [](const ReminderRecord &r) { return r.due ? r.due : r.start; };
    const std::optional<DateComponents> from = occurrence(*openRecord);
    const std::optional<DateComponents> to = occurrence(*movedRecord);
    if (!from || !to) {
        *error = EKEventStore::seriesCannotMoveOnText();
        return std::nullopt;
    }
    ReminderRecord alarmsMoved = *movedRecord;
    const qint64 step = from->toDateTime().secsTo(to->toDateTime());
    for (AlarmRecord &alarm : alarmsMoved.alarms)
        if (alarm.value.absoluteDate)
            alarm.value.absoluteDate = alarm.value.absoluteDate->addSecs(step);
    return writeChanges(*moved, *movedRecord, alarmsMoved, now);
}

// A file the store would not read back (it skips files over the size limit) is never written.
bool fitsTheStore(const QByteArray &bytes, QString *error)
{
    if (bytes.size() <= fileops::maxFileSize)
        return true;
    *error = EKEventStore::tr("The reminder's file would be larger than 1 MiB, more than the store reads; it was not "
                              "saved.");
    return false;
}

// Takes a file this save wrote away again when the save cannot be finished, so that the failure leaves nothing
// changed. When that fails, or another program changed the file meanwhile (it is theirs then), the file is left and
// *error says so: `left` names it with %1 and says why with %2.
bool takeBack(const QString &path, const FileIdentity &written, const QString &left, QString *error)
{
    QString why = EKEventStore::tr("another program changed it meanwhile");
    if (fileops::identityOf(path) == std::optional(written) && fileops::removeFile(path, &why))
        return true;
    const QString told = left.arg(path, why);
    *error = error->isEmpty() ? told : *error + u' ' + told;
    return false;
}

} // namespace

// Whether the file as it is now still holds the reminder that was read: another program may have put another item
// under its name, and our change must not be written into that. *error says why not.
bool EKEventStore::holdsSameReminder(const ParsedContent &content, const QString &uid, QString *error)
{
    QString why;
    const auto record = readRecord(content, &why);
    if (!record) {
        *error = tr("Another program changed the reminder's file into a form that cannot be read: %1").arg(why);
        return false;
    }
    if (record->uid != uid) {
        *error = tr("Another program put another item under the reminder's file name; it was left as it is.");
        return false;
    }
    return true;
}

std::optional<QByteArray> EKEventStore::composedFile(const EKReminder &reminder, const ReminderRecord &before,
                                                    const ReminderRecord &wanted, const QDateTime &now,
                                                    FileIdentity *read, QString *error,
                                                    SeriesOutcome *moveOn) const
{
    if (reminder.isNew()) {
        ReminderRecord skeletonRecord;
        skeletonRecord.uid = wanted.uid;
        const QByteArray skeleton = newFileSkeleton(wanted.uid, wanted.creationDate.value_or(now));
        const auto content = parseContent(skeleton, error);
        if (!content)
            return std::nullopt;
        return writeChanges(*content, skeletonRecord, wanted, now);
    }
    const QString path = m_root + u'/' + reminder.readCalendarIdentifier() + u'/' + reminder.fileName();
    QByteArray current;
    QString why;
    if (!fileops::readFile(path, &current, read, &why)) {
        *error = tr("The reminder's file cannot be read (%1); another program may have removed it.").arg(why);
        return std::nullopt;
    }
    const auto content = parseContent(current, &why);
    if (!content || !holdsSameReminder(*content, before.uid, &why)) {
        *error = why;
        return std::nullopt;
    }
    // The fields changed here are applied to the file as it is now: another program's changes stay.
    if (moveOn)
        return movedOn(*content, before, wanted, now, moveOn, error);
    return writeChanges(*content, before, wanted, now);
}

QString EKEventStore::seriesCannotMoveOnText()
{
    return tr("The reminder's repeat cannot move on to its next date without changing its other dates; nothing was "
              "changed.");
}

bool EKEventStore::isTooLargeToSave(const EKReminder &reminder) const
{
    const ReminderRecord before = reminder.isNew() ? ReminderRecord{} : reminder.readRecord();
    FileIdentity read;
    QString why;
    const std::optional<QByteArray> bytes =
        composedFile(reminder, before, recordToWrite(before, reminder.record()), nowToTheSecond(), &read, &why);
    return bytes && !fitsTheStore(*bytes, &why);
}

bool EKEventStore::writeReminder(const EKReminderPtr &reminder, QString *error)
{
    QString why;
    if (statusOf(m_root, &why) != EKAuthorizationStatus::FullAccess) {
        *error = tr("No access to the reminder store: %1").arg(why);
        return false;
    }
    const EKCalendarPtr calendar = reminder->calendar();
    if (!calendar) {
        *error = tr("The reminder has no list.");
        return false;
    }
    const QString listId = calendar->calendarIdentifier();
    const QString dir = m_root + u'/' + listId;
    if (!fileops::isSafeFolderName(listId) || !QFileInfo(dir).isDir()) {
        *error = tr("The list \"%1\" does not exist.").arg(calendar->title());
        return false;
    }
    if (const std::optional<FolderProblem> problem = writeProblem(*reminder);
        problem && problem->kind == FolderProblem::Kind::notWritable) {
        *error = tr("Nothing can be saved in the read-only folder %1: %2").arg(problem->path, problem->systemText);
        return false;
    }
    const QDateTime now = nowToTheSecond();
    const ReminderRecord before = reminder->isNew() ? ReminderRecord{} : reminder->readRecord();
    ReminderRecord wanted = recordToWrite(before, reminder->record());
    // The completed copy of an occurrence goes again unless the series it was split from is written too: a
    // failure leaves nothing changed, and completing later makes one copy.
    QString copyPath;
    FileIdentity copyIdentity;
    auto takeBackCopy = qScopeGuard([&copyPath, &copyIdentity, error] {
        if (!copyPath.isEmpty())
            takeBack(copyPath, copyIdentity, tr("The completed copy %1 could not be removed again: %2"), error);
    });
    bool movesOn = false;
    if (!before.completed && wanted.completed && !wanted.rules.isEmpty() && (wanted.due || wanted.start)
        && !reminder->isNew())
        if (!completeOccurrence(reminder, before, wanted, &movesOn, &copyPath, &copyIdentity, error))
            return false;

    QString name;
    FileIdentity identity;
    QByteArray written;
    if (reminder->isNew()) {
        FileIdentity none;
        const std::optional<QByteArray> composed = composedFile(*reminder, before, wanted, now, &none, error);
        if (!composed || !fitsTheStore(*composed, error))
            return false;
        written = *composed;
        if (!createItem(dir, fileops::safeFileNameFor(wanted.uid), written, &name, &identity, error))
            return false;
    } else {
        const QString oldList = reminder->readCalendarIdentifier();
        const QString oldDir = m_root + u'/' + oldList;
        const QString oldPath = oldDir + u'/' + reminder->fileName();
        bool done = false;
        for (int attempt = 0; attempt < 5 && !done; ++attempt) {
            FileIdentity currentIdentity;
            auto outcome = SeriesOutcome::movedOn;
            const std::optional<QByteArray> composed = composedFile(*reminder, before, wanted, now, &currentIdentity,
                                                                    error, movesOn ? &outcome : nullptr);
            if (outcome == SeriesOutcome::ended)
                *error = tr("Another program ended the reminder's repeat meanwhile; nothing was changed.");
            if (!composed || !fitsTheStore(*composed, error))
                return false;
            written = *composed;
            if (oldList == listId) {
                bool raced = false;
                if (fileops::replaceFile(dir, reminder->fileName(), written, currentIdentity, &identity, &raced, error)) {
                    name = reminder->fileName();
                    done = true;
                } else if (!raced) {
                    return false;
                }
                continue;
            }
            // A move writes the new file first, then removes the old one (if it is still what was read). The new one
            // goes again when the old one changed meanwhile (to be written anew from what it holds now) or cannot
            // go: the reminder is never left in both lists.
            if (!createItem(dir, reminder->fileName(), written, &name, &identity, error))
                return false;
            const QString newPath = dir + u'/' + name;
            const QString newLeft = tr("The reminder's file in its new list, %1, could not be removed again: %2");
            const auto stillThere = fileops::identityOf(oldPath);
            if (stillThere && !(*stillThere == currentIdentity)) {
                if (!takeBack(newPath, identity, newLeft, error))
                    return false;
                continue;
            }
            if (stillThere && !fileops::removeFile(oldPath, &why)) {
                *error = tr("The reminder's file %1 could not be removed from its old list: %2").arg(oldPath, why);
                takeBack(newPath, identity, newLeft, error);
                return false;
            }
            m_index->noteRemoved(oldList, reminder->fileName());
            done = true;
        }
        if (!done) {
            *error = tr("The reminder's file kept changing while it was being saved.");
            return false;
        }
    }
    takeBackCopy.dismiss();
    const auto content = parseContent(written, &why);
    const auto record = content ? readRecord(*content, &why) : std::nullopt;
    if (!record) {
        *error = tr("The saved reminder cannot be read back: %1").arg(why);
        return false;
    }
    const auto shared = std::make_shared<const ReminderRecord>(std::move(*record));
    reminder->load(shared, calendar, listId, name, identity);
    reminder->setStore(this);
    m_index->noteWritten(listId, name, shared, identity);
    scheduleChanged(true);
    Q_EMIT reminderSaved(reminder);
    return true;
}

// Completing an occurrence of a recurring reminder: when its series has a next date, a completed copy (new UID, no
// recurrence) is written into the list (*copyPath names it, *copyIdentity is what was written) and *movesOn is set:
// the save then moves the reminder on. Without a next date the save is a plain completion. A series that cannot move
// on is refused before anything is written.
bool EKEventStore::completeOccurrence(const EKReminderPtr &reminder, const ReminderRecord &before,
                                      const ReminderRecord &wanted, bool *movesOn, QString *copyPath,
                                      FileIdentity *copyIdentity, QString *error)
{
    FileIdentity read;
    auto outcome = SeriesOutcome::refused;
    const bool composed = composedFile(*reminder, before, wanted, nowToTheSecond(), &read, error, &outcome).has_value();
    if (outcome == SeriesOutcome::ended)
        return true;
    if (!composed)
        return false;

    ReminderRecord copy = wanted;
    copy.uid = newUid();
    copy.rules.clear();
    copy.sortOrder.reset();
    const QString dir = m_root + u'/' + reminder->calendar()->calendarIdentifier();
    const std::optional<QByteArray> copyFile =
        composedFile(*reminder, before, copy, nowToTheSecond(), &read, error);
    if (!copyFile)
        return false;
    const QByteArray copyBytes = singleOccurrence(*copyFile);
    if (!fitsTheStore(copyBytes, error))
        return false;
    QString copyName;
    if (!createItem(dir, fileops::safeFileNameFor(copy.uid), copyBytes, &copyName, copyIdentity, error))
        return false;
    *copyPath = dir + u'/' + copyName;
    *movesOn = true;
    return true;
}
