#include "EKEventStore.h"

#include "ContentLines.h"
#include "FileOps.h"
#include "FolderProblem.h"
#include "VdirIndex.h"
#include "VtodoCodec.h"
#include "ical/IcalValues.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SystemTimeZone.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QSocketNotifier>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace nvl::calendarstore;

EKAuthorizationStatus statusOf(const QString &root, QString *error);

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

namespace {

// A moment as a number that orders as QDateTime does: an invalid one before every valid one.
constexpr qint64 invalidMoment = std::numeric_limits<qint64>::min();

qint64 momentKey(const QDateTime &moment)
{
    return moment.isValid() ? moment.toMSecsSinceEpoch() : invalidMoment;
}

// A predicate's due range as numbers, worked out once per fetch: the test runs for every reminder of the store.
struct DueRange
{
    explicit DueRange(const EKPredicate &predicate)
        : start(predicate.start ? std::optional(momentKey(*predicate.start)) : std::nullopt)
        , end(predicate.end ? std::optional(momentKey(*predicate.end)) : std::nullopt)
    {
    }
    std::optional<qint64> start;
    std::optional<qint64> end;
};

bool matches(const EKPredicate &predicate, const DueRange &range, const Entry &entry)
{
    if (predicate.kind == EKPredicate::Kind::Reminders)
        return true;
    if (entry.summary.completed)
        return false;
    if (!range.start && !range.end)
        return true;
    if (!entry.summary.dueHasDay)
        return false;
    const qint64 due = entry.dueMSecsSinceEpoch().value_or(invalidMoment);
    return (!range.start || due >= *range.start) && (!range.end || due <= *range.end);
}

} // namespace

EKEventStore::EKEventStore(QObject *parent) : EKEventStore(defaultRootPath(), parent)
{
}

EKEventStore::EKEventStore(QString rootPath, QObject *parent)
    : QObject(parent), m_root(QDir::cleanPath(rootPath)), m_index(std::make_shared<VdirIndex>(m_root))
{
    accessStatus(nullptr);   // notes whether there is a store at the start
    m_pool = new QThreadPool(this);
    m_pool->setMaxThreadCount(1);   // one fetch at a time: answers come in call order
    m_changeTimer = new QTimer(this);
    m_changeTimer->setSingleShot(true);
    connect(m_changeTimer, &QTimer::timeout, this, [this] {
        m_lastChangePosted.start();
        NotificationCenter::defaultCenter().post(QString::fromLatin1(changedNotificationName), this);
        Q_EMIT storeChanged();
    });
    m_rootPoll = new QTimer(this);
    m_rootPoll->setInterval(1000);
    connect(m_rootPoll, &QTimer::timeout, this, &EKEventStore::followRoot);
    m_polledProblem = folderProblem(m_root, false);
    watch();
    followRoot();
}

EKEventStore::~EKEventStore()
{
    m_pool->waitForDone();
}

QString EKEventStore::defaultRootPath(const std::optional<QString> &override)
{
    if (override && !override->isEmpty())
        return *override;
    const QString env = qEnvironmentVariable("NUVOLET_STORE");
    if (!env.isEmpty())
        return env;
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return dataHome + QStringLiteral("/nuvolet/reminders");
}

void EKEventStore::watch()
{
    if (m_index->watchDescriptor() < 0)
        return;
    m_notifier = new QSocketNotifier(m_index->watchDescriptor(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        if (m_index->drainEvents())
            scheduleChanged();
        followRoot();
    });
}

void EKEventStore::followRoot()
{
    // The change is told whoever noticed it first: an event of the folder, a reload, the poll.
    if (std::optional<FolderProblem> problem = folderProblem(m_root, false); problem != m_polledProblem) {
        m_polledProblem = std::move(problem);
        scheduleChanged();
    }
    if (!m_polledProblem)
        m_rootPoll->stop();
    else if (!m_rootPoll->isActive())
        m_rootPoll->start();
}

void EKEventStore::scheduleChanged(bool ownChange)
{
    // A burst of file events becomes one notification, a moment after its first event. While changes keep coming (a
    // sync writing for minutes) one follows each second, no more often: a listener that waits for a pause in the
    // notifications then still hears of the changes as they go on. The program's own change is not held back by the
    // spacing: the user who just made it waits for it.
    if (ownChange) {
        if (!m_changeTimer->isActive() || m_changeTimer->remainingTime() > changeGatherMs)
            m_changeTimer->start(int(changeGatherMs));
        return;
    }
    if (m_changeTimer->isActive())
        return;
    const qint64 sinceLast = m_lastChangePosted.isValid() ? m_lastChangePosted.elapsed() : changeSpacingMs;
    m_changeTimer->start(int(std::max(changeGatherMs, changeSpacingMs - sinceLast)));
}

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
    return problem && problem->kind == FolderProblem::Kind::notWritable ? problem : std::nullopt;
}

std::optional<FolderProblem> EKEventStore::writeProblem(const EKReminder &reminder) const
{
    if (std::optional<FolderProblem> problem = folderProblem(m_root, false))
        return problem;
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
    switch (accessStatus(&error)) {
    case EKAuthorizationStatus::FullAccess:
        granted = true;
        error.clear();
        break;
    case EKAuthorizationStatus::NotDetermined: {
        const QByteArray root = m_root.toLocal8Bit();
        const QByteArray list = root + "/reminders";
        if (!QDir().mkpath(m_root) || ::chmod(root.constData(), 0700) != 0
            || (::mkdir(list.constData(), 0700) != 0 && errno != EEXIST)) {
            error = fileops::errorText(errno);
            break;
        }
        FileIdentity identity;
        if (!fileops::createFile(QString::fromLocal8Bit(list), QStringLiteral("displayname"), "Reminders\n",
                                 &identity, &error)) {
            break;
        }
        granted = true;
        error.clear();
        m_rootSeen = true;
        m_madeRoot = true;
        scheduleChanged();
        break;
    }
    default:
        break;
    }
    QTimer::singleShot(0, this, [completion, granted, error] { completion(granted, error); });
}

QList<EKCalendarPtr> EKEventStore::calendars()
{
    followRoot();
    if (statusOf(m_root, nullptr) != EKAuthorizationStatus::FullAccess)
        return {};
    QList<EKCalendarPtr> out;
    QHash<QString, EKCalendarPtr> kept;
    for (const ListInfo &info : m_index->lists()) {
        EKCalendarPtr calendar = m_calendars.value(info.id);
        if (!calendar)
            calendar = std::make_shared<EKCalendar>(info.id, m_index);
        calendar->update(info.title, info.color, info.order);
        calendar->setFolderProblem(info.problem);
        calendar->setWriteProblem(info.writeProblem);
        kept.insert(info.id, calendar);
        out.append(calendar);
    }
    m_calendars = kept;
    return out;
}

QStringList EKEventStore::foldersNotUtf8() const
{
    QStringList paths;
    for (const QString &name : m_index->foldersNotUtf8())
        paths.append(m_root + u'/' + name);
    return paths;
}

void EKEventStore::reopen()
{
    m_index->reopen();
    followRoot();
}

EKCalendarPtr EKEventStore::calendarWithIdentifier(const QString &identifier)
{
    for (const EKCalendarPtr &calendar : calendars())
        if (calendar->calendarIdentifier() == identifier)
            return calendar;
    return nullptr;
}

EKCalendarPtr EKEventStore::defaultCalendarForNewReminders()
{
    const QList<EKCalendarPtr> all = calendars();
    return all.isEmpty() ? nullptr : all.first();
}

EKCalendarPtr EKEventStore::calendarFor(const QString &identifier)
{
    if (EKCalendarPtr known = m_calendars.value(identifier))
        return known;
    return calendarWithIdentifier(identifier);
}

namespace {
std::optional<QStringList> identifiersOf(const std::optional<QList<EKCalendarPtr>> &calendars)
{
    if (!calendars)
        return std::nullopt;
    QStringList ids;
    for (const EKCalendarPtr &c : *calendars)
        if (c)
            ids.append(c->calendarIdentifier());
    return ids;
}
} // namespace

EKPredicate EKEventStore::predicateForReminders(const std::optional<QList<EKCalendarPtr>> &calendars) const
{
    return {EKPredicate::Kind::Reminders, identifiersOf(calendars), std::nullopt, std::nullopt};
}

EKPredicate EKEventStore::predicateForIncompleteReminders(const std::optional<QDateTime> &start,
                                                          const std::optional<QDateTime> &end,
                                                          const std::optional<QList<EKCalendarPtr>> &calendars) const
{
    return {EKPredicate::Kind::IncompleteReminders, identifiersOf(calendars), start, end};
}

void EKEventStore::fetchReminders(const EKPredicate &predicate,
                                  std::function<void(std::optional<QList<EKReminderPtr>>)> completion)
{
    const auto index = m_index;
    const QPointer<EKEventStore> self(this);
    const QString root = m_root;
    m_pool->start([index, predicate, self, completion, root] {
        const SystemTimeZone::EnvironmentUse environment;   // parsing and matching convert local times
        // The index's shared snapshots travel to the main thread as they are, with the matching entries picked out
        // when the predicate filters; the reminder objects are made there, so their memory comes from and returns
        // to one allocator arena.
        struct Found
        {
            QList<EntrySnapshot> lists;
            std::vector<std::pair<qsizetype, const Entry *>> matching;   // (list, entry) when the predicate filters
            QHash<QString, QList<UnreadableItem>> unreadable;            // of each list read
        };
        std::optional<Found> found;
        if (statusOf(root, nullptr) == EKAuthorizationStatus::FullAccess) {
            found.emplace();
            std::optional<QSet<QString>> ids;
            if (predicate.calendarIdentifiers)
                ids = QSet<QString>(predicate.calendarIdentifiers->begin(), predicate.calendarIdentifiers->end());
            if (!ids || !ids->isEmpty())
                found->lists = index->entries(ids, &found->unreadable);
            const DueRange range(predicate);
            if (predicate.kind != EKPredicate::Kind::Reminders)
                for (qsizetype i = 0; i < found->lists.size(); ++i)
                    for (const Entry &e : *found->lists[i])
                        if (matches(predicate, range, e))
                            found->matching.emplace_back(i, &e);
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, completion, found = std::move(found), index, all = predicate.kind == EKPredicate::Kind::Reminders] {
                if (!self)
                    return;
                if (index->takeChanged())
                    self->scheduleChanged();
                if (!found) {
                    completion(std::nullopt);
                    return;
                }
                QList<EKReminderPtr> reminders;
                QString lastId;
                EKCalendarPtr calendar;
                const auto add = [&](const EntrySnapshot &list, const Entry &e) {
                    if (e.listId != lastId || !calendar) {
                        calendar = self->calendarFor(e.listId);
                        lastId = e.listId;
                    }
                    reminders.append(std::make_shared<EKReminder>(list, e, calendar, self.data()));
                };
                if (all) {
                    qsizetype total = 0;
                    for (const EntrySnapshot &list : found->lists)
                        total += qsizetype(list->size());
                    reminders.reserve(total);
                    for (const EntrySnapshot &list : found->lists)
                        for (const Entry &e : *list)
                            add(list, e);
                } else {
                    reminders.reserve(qsizetype(found->matching.size()));
                    for (const auto &[list, e] : found->matching)
                        add(found->lists[list], *e);
                }
                // Each list read learns which of its files cannot be read (a list known by no reminder of this
                // answer only when it has such files).
                EKEventStore *const store = self.data();
                for (auto it = found->unreadable.cbegin(); it != found->unreadable.cend(); ++it) {
                    const EKCalendarPtr known = it.value().isEmpty() ? store->m_calendars.value(it.key())
                                                                     : store->calendarFor(it.key());
                    if (known)
                        known->setUnreadableItems(it.value());
                }
                completion(reminders);
            },
            Qt::QueuedConnection);
    });
}

template <typename T>
void EKEventStore::readIndex(std::function<T(VdirIndex &)> read, std::function<void(std::optional<T>)> completion)
{
    const auto index = m_index;
    const QPointer<EKEventStore> self(this);
    const QString root = m_root;
    m_pool->start([index, read = std::move(read), self, completion = std::move(completion), root] {
        const SystemTimeZone::EnvironmentUse environment;   // files read again are parsed, which converts local times
        std::optional<T> found;
        if (statusOf(root, nullptr) == EKAuthorizationStatus::FullAccess)
            found = read(*index);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, completion, found = std::move(found), index] {
                if (!self)
                    return;
                if (index->takeChanged())
                    self->scheduleChanged();
                completion(found);
            },
            Qt::QueuedConnection);
    });
}

void EKEventStore::fetchExistingIdentifiers(const QSet<QString> &identifiers,
                                            std::function<void(std::optional<QSet<QString>>)> completion)
{
    readIndex<QSet<QString>>([identifiers](VdirIndex &index) { return index.heldIdentifiers(identifiers); },
                             std::move(completion));
}

void EKEventStore::fetchTagNames(std::function<void(std::optional<QStringList>)> completion)
{
    readIndex<QStringList>(
        [](VdirIndex &index) {
            QStringList names;
            QSet<QString> seen;
            for (const EntrySnapshot &list : index.entries(std::nullopt))
                for (const Entry &e : *list)
                    for (const QString &name : e.record->tags)
                        if (!seen.contains(name)) {
                            seen.insert(name);
                            names.append(name);
                        }
            return names;
        },
        std::move(completion));
}

std::optional<QList<EKReminderPtr>> EKEventStore::remindersBelow(const EKReminder &reminder)
{
    if (statusOf(m_root, nullptr) != EKAuthorizationStatus::FullAccess)
        return std::nullopt;
    QList<EKReminderPtr> below;
    // A reminder never saved has no file name: every file with its identifier is another copy.
    for (const auto &[list, entry] : m_index->entriesBelow(reminder.calendarItemIdentifier(),
                                                           reminder.readCalendarIdentifier(), reminder.fileName()))
        below.append(std::make_shared<EKReminder>(list, *entry, calendarFor(entry->listId), this));
    if (m_index->takeChanged())
        scheduleChanged();
    return below;
}

EKEventStore::Reading EKEventStore::readAgain(const EKReminderPtr &reminder)
{
    using State = Reading::State;
    if (!reminder || reminder->isNew())
        return {State::asRead, reminder};
    const QString listId = reminder->readCalendarIdentifier();
    const QString path = m_root + u'/' + listId + u'/' + reminder->fileName();
    fileops::FileKind kind = fileops::FileKind::Missing;
    FileIdentity identity;
    QString why;
    const auto record =
        fileops::isSafeFolderName(listId) ? VdirIndex::parseFile(path, &kind, &identity, &why) : nullptr;
    if (!record || record->uid != reminder->readRecord().uid)
        return {kind == fileops::FileKind::Regular ? State::unreadable : State::gone, reminder};
    if (identity == reminder->identity() && *record == reminder->readRecord())
        return {State::asRead, reminder};
    auto copy = std::make_shared<EKReminder>();
    copy->load(record, calendarFor(listId), listId, reminder->fileName(), identity);
    copy->setStore(this);
    return {State::changed, copy};
}

bool EKEventStore::saveReminder(const EKReminderPtr &reminder, bool commit, QString *error)
{
    return change({reminder, false}, commit, error);
}

bool EKEventStore::removeReminder(const EKReminderPtr &reminder, bool commit, QString *error)
{
    return change({reminder, true}, commit, error);
}

bool EKEventStore::change(const Pending &change, bool commit, QString *error)
{
    if (!change.reminder) {
        if (error)
            *error = tr("No reminder was given.");
        return false;
    }
    if (!commit) {
        m_pending.append(change);
        return true;
    }
    QString text;
    const bool ok = apply(change, &text);
    if (error)
        *error = text;
    return ok;
}

bool EKEventStore::apply(const Pending &change, QString *error)
{
    return change.remove ? removeReminders({change.reminder}, error) : writeReminder(change.reminder, error);
}

bool EKEventStore::commit(QString *error)
{
    const QList<Pending> pending = std::exchange(m_pending, {});
    bool ok = true;
    for (const Pending &p : pending) {
        QString text;
        const bool done = apply(p, &text);
        if (!done && ok && error)
            *error = text;
        ok = ok && done;
    }
    return ok;
}

void EKEventStore::reset()
{
    m_pending.clear();
}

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
        text = tr("No reminder was given.");
        std::optional<RemovableFile> file = reminder ? removableFile(*reminder, folders, &text) : std::nullopt;
        if (!file)
            return fail(reminder);
        files.append(std::move(*file));
    }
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
        m_index->noteRemoved(reminder.readCalendarIdentifier(), reminder.fileName());
        scheduleChanged(true);
        Q_EMIT reminderRemoved(reminder.readRecord().uid);
    }
    return true;
}
