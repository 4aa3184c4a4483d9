#pragma once

#include "EKCalendar.h"
#include "EKReminder.h"
#include "FolderProblem.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;
class QThreadPool;
class QTimer;
namespace nvl::calendarstore { class VdirIndex; struct ParsedContent; enum class SeriesOutcome; }

// The access states with their stored raw values; only fullAccess (3, also called authorized) counts as access.
enum class EKAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, FullAccess = 3, Authorized = 3 };

// A query: all reminders of some or all lists, or the incomplete ones due in an optional range.
struct EKPredicate
{
    enum class Kind { Reminders, IncompleteReminders };
    Kind kind = Kind::Reminders;
    std::optional<QStringList> calendarIdentifiers;   // absent: all lists; empty: none
    std::optional<QDateTime> start;                    // due at or after (inclusive)
    std::optional<QDateTime> end;                      // due at or before (inclusive)
};

// The calendar store: a vdir folder whose sub-folders are reminder lists and whose `*.ics` files are reminders.
// All calls are made on the main thread; fetches parse off it and answer on it.
class EKEventStore : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *changedNotificationName = "EKEventStoreChangedNotification";
    // The change notification comes this long after the first change of a burst; while other programs keep changing
    // files, at most once in each spacing. The program's own saves and removals are told after the gathering time.
    static constexpr qint64 changeGatherMs = 30;
    static constexpr qint64 changeSpacingMs = 1000;

    // The store at defaultRootPath().
    explicit EKEventStore(QObject *parent = nullptr);
    explicit EKEventStore(QString rootPath, QObject *parent = nullptr);
    ~EKEventStore() override;

    // `override` (from --store), else $NUVOLET_STORE, else $XDG_DATA_HOME/nuvolet/reminders.
    static QString defaultRootPath(const std::optional<QString> &override = std::nullopt);
    QString rootPath() const { return m_root; }

    // Root readable: fullAccess (a read-only store is shown; only saving in it fails); missing and never seen by
    // this store: notDetermined; present but unreadable, or gone after it was there: denied.
    EKAuthorizationStatus authorizationStatus() const;
    // What keeps the root from being read (missing, not a folder, not readable); nothing when it can be.
    std::optional<FolderProblem> rootProblem() const;
    // Why nothing can be saved in the root (read-only); nothing when it can be, or when it cannot be read at all.
    std::optional<FolderProblem> rootWriteProblem() const;
    // Why saving or removing `reminder` cannot work: a folder it is written into or removed from cannot be written
    // (or is not there); nothing when all can be.
    std::optional<FolderProblem> writeProblem(const EKReminder &reminder) const;
    // Answers on the main thread, later. A missing root is created with one list "Reminders" unless it was there
    // before.
    void requestFullAccessToReminders(std::function<void(bool granted, QString error)> completion);
    // This store made its root, with the one list "Reminders", at an access request.
    bool madeRoot() const { return m_madeRoot; }
    // Opens the root again by its path, with everything in it: what is there now is read and followed from then on,
    // not the folders found before (another drive mounted over it, a folder put in its place).
    void reopen();

    // The reminder lists in store order. The same object stands for a list across calls.
    QList<EKCalendarPtr> calendars();
    // The sub-folders of the root that cannot be lists because their names are not UTF-8, as calendars() last found
    // them: their paths, with the bytes that are not UTF-8 shown as U+FFFD.
    QStringList foldersNotUtf8() const;
    EKCalendarPtr calendarWithIdentifier(const QString &identifier);
    // The first list in store order; null when there is none.
    EKCalendarPtr defaultCalendarForNewReminders();

    EKPredicate predicateForReminders(const std::optional<QList<EKCalendarPtr>> &calendars) const;
    EKPredicate predicateForIncompleteReminders(const std::optional<QDateTime> &start,
                                                const std::optional<QDateTime> &end,
                                                const std::optional<QList<EKCalendarPtr>> &calendars) const;
    // Answers on the main thread, in call order, with the reminders in list order then file-name order; nothing
    // without access.
    void fetchReminders(const EKPredicate &predicate,
                        std::function<void(std::optional<QList<EKReminderPtr>>)> completion);
    // Which of the given reminder identifiers a file of the store holds now, in any list, completed or not. Answers
    // like a fetch: on the main thread, in call order; nothing without access.
    void fetchExistingIdentifiers(const QSet<QString> &identifiers,
                                  std::function<void(std::optional<QSet<QString>>)> completion);
    // The reminders that stand below `reminder` now: its subtasks and theirs, in any list, completed or not, level by
    // level from the top. While another file holds the same identifier (a copy a sync left in two lists), that copy
    // keeps them: none stands below this one. Taken from the records the store holds, with the files that changed
    // read first; at once, on the calling (main) thread. Nothing without access.
    std::optional<QList<EKReminderPtr>> remindersBelow(const EKReminder &reminder);

    // Every tag name on a reminder of the store, completed ones too: each spelling once, in the order a fetch of all
    // reminders meets them. Answers like a fetch, without making a reminder object for each file; nothing without
    // access.
    void fetchTagNames(std::function<void(std::optional<QStringList>)> completion);

    // A reminder's file as it is now: what acting on the reminder starts from (another program may have changed or
    // deleted the file since the reminder was read).
    struct Reading
    {
        enum class State {
            asRead,       // the file holds what the reminder was read from, or it was never saved
            changed,      // the file holds the reminder in another state (also without a new LAST-MODIFIED)
            gone,         // no file is there: another program deleted the reminder or its list
            unreadable,   // a file is there but cannot be read as this reminder now (half written, another item)
        };
        State state = State::asRead;
        // The reminder as the file holds it: the given object while it is as read, a new one when it changed. When
        // the file is gone or unreadable, the given object, so that acting on it fails with the store's reason.
        EKReminderPtr reminder;
    };
    // Reads the file whole each time: a rewrite in place may keep its size and modification time.
    Reading readAgain(const EKReminderPtr &reminder);

    // With commit the change is on disk when the call returns; without it, it waits for commit(). A file that would
    // pass the size the store reads (1 MiB) is never written: saving then fails.
    bool saveReminder(const EKReminderPtr &reminder, bool commit, QString *error = nullptr);
    bool removeReminder(const EKReminderPtr &reminder, bool commit, QString *error = nullptr);
    // Removes the reminders in the given order, with commit. None goes when one of them is in the way (no access,
    // its file no longer holding it, a folder that does not let it go); each file is looked at once for that. A
    // failure while removing (another program acting in between) stops there: those before it stay removed.
    // *failed is the reminder that was in the way or failed.
    bool removeReminders(const QList<EKReminderPtr> &reminders, QString *error = nullptr,
                         EKReminderPtr *failed = nullptr);
    // Whether saving the reminder now would make its file larger than the store reads, and so fail.
    bool isTooLargeToSave(const EKReminder &reminder) const;
    // What a save says when it completes an occurrence of a series that cannot move on to its next date without
    // changing its other dates (it then writes nothing); callers may tell it in the user's language.
    static QString seriesCannotMoveOnText();
    bool commit(QString *error = nullptr);
    void reset();

Q_SIGNALS:
    // Emitted with the notification, for users that prefer a signal.
    void storeChanged();
    // This store wrote or removed a reminder, told at once (the change notification follows later).
    void reminderSaved(const EKReminderPtr &reminder);
    void reminderRemoved(const QString &calendarItemIdentifier);

private:
    struct Pending { EKReminderPtr reminder; bool remove; };

    EKAuthorizationStatus accessStatus(QString *error) const;
    // A save or removal, at once with commit, else kept for commit().
    bool change(const Pending &change, bool commit, QString *error);
    bool apply(const Pending &change, QString *error);
    bool writeReminder(const EKReminderPtr &reminder, QString *error);
    // The bytes the reminder's file is to hold: the fields changed since `before` written onto the file as it is
    // now (*read: the identity it was read with), or onto a new file. With `moveOn` the save completes the occurrence
    // the series stands at: the file is moved on past it instead, and *moveOn says whether it could be.
    std::optional<QByteArray> composedFile(const EKReminder &reminder, const nvl::calendarstore::ReminderRecord &before,
                                           const nvl::calendarstore::ReminderRecord &wanted, const QDateTime &now,
                                           nvl::calendarstore::FileIdentity *read, QString *error,
                                           nvl::calendarstore::SeriesOutcome *moveOn = nullptr) const;
    // A file found removable: where it is and what it was then.
    struct RemovableFile
    {
        QString path;
        nvl::calendarstore::FileIdentity identity;
    };
    // The reminder's file when removing it would find nothing in its way; else nothing and *error. `folders` keeps
    // what was found of each list's folder (what keeps it from letting a file go, or empty), so that a removal of
    // many looks at each folder once.
    std::optional<RemovableFile> removableFile(const EKReminder &reminder, QHash<QString, QString> &folders,
                                               QString *error) const;
    static bool holdsSameReminder(const nvl::calendarstore::ParsedContent &content, const QString &uid,
                                  QString *error);
    bool completeOccurrence(const EKReminderPtr &reminder, const nvl::calendarstore::ReminderRecord &before,
                            const nvl::calendarstore::ReminderRecord &wanted, bool *movesOn, QString *copyPath,
                            nvl::calendarstore::FileIdentity *copyIdentity, QString *error);
    EKCalendarPtr calendarFor(const QString &identifier);
    // Runs `read` on the fetch thread and hands its result to `completion` on the main thread, in call order with the
    // fetches; nothing without access.
    template <typename T>
    void readIndex(std::function<T(nvl::calendarstore::VdirIndex &)> read,
                   std::function<void(std::optional<T>)> completion);
    void watch();
    void followRoot();
    // `ownChange`: a save or removal of this store, which the user waits to see.
    void scheduleChanged(bool ownChange = false);

    QString m_root;
    mutable bool m_rootSeen = false;   // the root was there at some time since the store was made
    bool m_madeRoot = false;
    std::shared_ptr<nvl::calendarstore::VdirIndex> m_index;
    QHash<QString, EKCalendarPtr> m_calendars;
    QList<Pending> m_pending;
    QThreadPool *m_pool = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_changeTimer = nullptr;
    QElapsedTimer m_lastChangePosted;
    // Nothing tells when a missing or unreadable root comes back (inotify watches what is there): it is looked at
    // every second until it does.
    QTimer *m_rootPoll = nullptr;
    std::optional<FolderProblem> m_polledProblem;
};
