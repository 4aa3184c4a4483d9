// Removing reminders: every file is found removable before the first goes, and only the item that was read goes.

#include "EKEventStore.h"

#include "ContentLines.h"
#include "EKEventStoreAccess.h"
#include "FileOps.h"
#include "FolderProblem.h"
#include "VdirIndex.h"

#include <cerrno>
#include <unistd.h>

using namespace nvl::calendarstore;

// The checks run in order: never saved, unsafe list name, file missing (reported as ENOENT),
// folder that cannot let a file go, then a file whose identity changed and no longer holds this
// reminder. Removing an entry needs write and search permission on the folder, hence W_OK|X_OK.
// Each folder's answer is kept in `folders` by list id, an empty text meaning no obstacle.
std::optional<EKEventStore::RemovableFile> EKEventStore::removableFile(const EKReminder &reminder,
                                                                       QHash<QString, QString> &folders,
                                                                       QString *error) const
{
    if (reminder.isNew()) {
        *error = tr("The reminder was never saved.");
        return std::nullopt;
    }
    const QString listId = reminder.readCalendarIdentifier();
    if (!fileops::isSafeFolderName(listId)) {
        *error = tr("The reminder's list is not valid.");
        return std::nullopt;
    }
    const QString dir = m_root + u'/' + listId;
    const QString path = dir + u'/' + reminder.fileName();
    // The identity taken here is the one returned and compared again just before the file goes.
    std::optional<FileIdentity> now = fileops::identityOf(path);
    if (!now) {
        *error = fileops::errorText(ENOENT);
        return std::nullopt;
    }
    auto folder = folders.constFind(listId);
    if (folder == folders.cend()) {
        QString problemText;
        if (const std::optional<FolderProblem> problem = folderProblem(dir, true);
            problem && problem->kind == FolderProblem::Kind::notWritable)
            problemText = tr("Nothing can be removed from the read-only folder %1: %2")
                              .arg(problem->path, problem->systemText);
        else if (::access(dir.toLocal8Bit().constData(), W_OK | X_OK) != 0)
            problemText = fileops::errorText(errno);
        folder = folders.insert(listId, problemText);
    }
    if (!folder->isEmpty()) {
        *error = *folder;
        return std::nullopt;
    }
    // Another program may have put another item under this name since it was read: that file is not ours to remove.
    if (!(*now == reminder.identity())) {
        QByteArray current;
        QString why;
        std::optional<ParsedContent> content;
        if (fileops::readFile(path, &current, &*now, &why))
            content = parseContent(current, &why);
        if (!content || !holdsSameReminder(*content, reminder.readRecord().uid, &why)) {
            *error = tr("Another program replaced the reminder's file; it was left as it is.");
            return std::nullopt;
        }
    }
    return RemovableFile{path, *now};
}

// Without access, *failed is the first reminder, or null for an empty list. An empty list with
// access answers true and removes nothing.
bool EKEventStore::removeReminders(const QList<EKReminderPtr> &reminders, QString *error, EKReminderPtr *failed)
{
    QString text;
    const auto fail = [&](const EKReminderPtr &reminder) {
        if (error)
            *error = text;
        if (failed)
            *failed = reminder;
        return false;
    };
    if (statusOf(m_root, &text) != EKAuthorizationStatus::FullAccess) {
        text = tr("No access to the reminder store: %1").arg(text);
        return fail(reminders.value(0));
    }
    // Every file is found removable before the first goes.
    QHash<QString, QString> folders;
    QList<RemovableFile> files;
    files.reserve(reminders.size());
    for (const EKReminderPtr &reminder : reminders) {
        // The text is reset for each reminder, so a null one fails with this message.
        text = tr("No reminder was given.");
        std::optional<RemovableFile> file = reminder ? removableFile(*reminder, folders, &text) : std::nullopt;
        if (!file)
            return fail(reminder);
        files.append(std::move(*file));
    }
    // Every pointer here was checked non-null in the first pass. A file whose identity moved since
    // then is checked again, with the same `folders` answers reused, so folders are not looked at
    // again.
    for (qsizetype i = 0; i < reminders.size(); ++i) {
        const EKReminder &reminder = *reminders[i];
        RemovableFile file = files[i];
        // Changed since it was looked at (another program acting in between): removed only if what it holds now is
        // still this reminder.
        if (fileops::identityOf(file.path) != std::optional(file.identity)) {
            std::optional<RemovableFile> again = removableFile(reminder, folders, &text);
            if (!again)
                return fail(reminders[i]);
            file = std::move(*again);
        }
        if (!fileops::removeFile(file.path, &text))
            return fail(reminders[i]);
        // After each file goes, the index is told, the notification is scheduled as the store's
        // own change, and the identifier that was read is signalled. A later failure leaves these
        // earlier removals in place.
        m_index->noteRemoved(reminder.readCalendarIdentifier(), reminder.fileName());
        scheduleChanged(true);
        Q_EMIT reminderRemoved(reminder.readRecord().uid);
    }
    return true;
}
