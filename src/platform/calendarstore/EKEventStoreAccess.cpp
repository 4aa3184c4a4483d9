// Access to the store: what its root allows, which folder keeps a reminder from being saved, and the access request
// that makes a missing root.

#include "EKEventStoreAccess.h"

#include "FileOps.h"
#include "FolderProblem.h"

#include <QDir>
#include <QTimer>

#include <cerrno>
#include <sys/stat.h>

using namespace nvl::calendarstore;

namespace nvl::calendarstore {

// Maps the read check of `root` onto the access states: no problem gives FullAccess, a missing
// folder gives NotDetermined, and any other problem gives Denied, with the system's text in *error
// when one is asked for. It takes the path, not the store, so the pool threads can call it with
// the copy of the root they carry.
EKAuthorizationStatus statusOf(const QString &root, QString *error)
{
    const std::optional<FolderProblem> problem = folderProblem(root, false);
    if (!problem)
        return EKAuthorizationStatus::FullAccess;
    if (error)
        *error = problem->systemText;
    return problem->kind == FolderProblem::Kind::missing ? EKAuthorizationStatus::NotDetermined
                                                         : EKAuthorizationStatus::Denied;
}

} // namespace nvl::calendarstore

// m_rootSeen is set whenever the root is found in any state but missing, readable or not. For
// example, a root once read and then unmounted turns folderProblem's missing into Denied here
// rather than NotDetermined.
EKAuthorizationStatus EKEventStore::accessStatus(QString *error) const
{
    const EKAuthorizationStatus status = statusOf(m_root, error);
    if (status != EKAuthorizationStatus::NotDetermined) {
        m_rootSeen = true;
        return status;
    }
    // A store that was there is never made again in its place: a drive that is not mounted, or a folder deleted by
    // mistake, must show as what it is, not as a new empty store.
    return m_rootSeen ? EKAuthorizationStatus::Denied : EKAuthorizationStatus::NotDetermined;
}

EKAuthorizationStatus EKEventStore::authorizationStatus() const
{
    return accessStatus(nullptr);
}

std::optional<FolderProblem> EKEventStore::rootProblem() const
{
    return folderProblem(m_root, false);
}

std::optional<FolderProblem> EKEventStore::rootWriteProblem() const
{
    std::optional<FolderProblem> problem = folderProblem(m_root, true);
    // The write check can also report a missing or unreadable root; those belong to rootProblem(),
    // so only notWritable is passed on.
    return problem && problem->kind == FolderProblem::Kind::notWritable ? problem : std::nullopt;
}

std::optional<FolderProblem> EKEventStore::writeProblem(const EKReminder &reminder) const
{
    // The root's read problem comes first, so a missing root is reported as that rather than as a
    // problem of a list inside it.
    if (std::optional<FolderProblem> problem = folderProblem(m_root, false))
        return problem;
    // Both the list the reminder is to be written into and, for a saved one, the list its file was
    // read from are checked, since a move both writes into one folder and removes from the other.
    // A name that is not a safe folder name is passed over here.
    QStringList lists;
    if (reminder.calendar())
        lists << reminder.calendar()->calendarIdentifier();
    if (!reminder.isNew())
        lists << reminder.readCalendarIdentifier();
    for (const QString &list : std::as_const(lists))
        if (fileops::isSafeFolderName(list))
            if (std::optional<FolderProblem> problem = folderProblem(m_root + u'/' + list, true))
                return problem;
    return std::nullopt;
}

void EKEventStore::requestFullAccessToReminders(std::function<void(bool, QString)> completion)
{
    bool granted = false;
    QString error;
    // Only NotDetermined makes the root. Any other status, including Denied for a root that was
    // seen and is now gone, answers false with the text accessStatus gave.
    switch (accessStatus(&error)) {
    case EKAuthorizationStatus::FullAccess:
        granted = true;
        error.clear();
        break;
    case EKAuthorizationStatus::NotDetermined: {
        // The root is made (with any missing parents) and set to owner-only 0700, then the
        // "reminders" list folder is made 0700. A list folder already there (EEXIST) is accepted
        // and used.
        const QByteArray root = m_root.toLocal8Bit();
        const QByteArray list = root + "/reminders";
        if (!QDir().mkpath(m_root) || ::chmod(root.constData(), 0700) != 0
            || (::mkdir(list.constData(), 0700) != 0 && errno != EEXIST)) {
            error = fileops::errorText(errno);
            break;
        }
        FileIdentity identity;
        // The list's "displayname" file gives it the title "Reminders".
        if (!fileops::createFile(QString::fromLocal8Bit(list), QStringLiteral("displayname"), "Reminders\n",
                                 &identity, &error)) {
            break;
        }
        granted = true;
        error.clear();
        // From now on a missing root shows as Denied and is never made again.
        m_rootSeen = true;
        m_madeRoot = true;
        scheduleChanged();
        break;
    }
    default:
        break;
    }
    // The answer is posted through the event loop, so the completion always runs after this call
    // returns, on success and failure alike. The values are captured by copy. Qt drops the timer
    // if this store is destroyed first.
    QTimer::singleShot(0, this, [completion, granted, error] { completion(granted, error); });
}
