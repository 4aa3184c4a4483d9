// Reading the store: predicates, fetches answered on the main thread from the index read off it, what stands below a
// reminder, and a reminder's file read again.

#include "EKEventStore.h"

#include "EKEventStoreAccess.h"
#include "FileOps.h"
#include "VdirIndex.h"
#include "platform/foundation/SystemTimeZone.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <limits>

using namespace nvl::calendarstore;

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

// For Reminders every entry matches, because the list filter was already applied when the entries
// were read. For incomplete ones, completed entries fail first. With no bound at all, any
// incomplete entry matches, even without a due date; with a bound, the due date must carry a day.
// A missing due moment counts as invalidMoment: it fails any start bound but passes an end-only
// bound. Example: start 1000, end 2000 takes a due of 1500 or 2000, both ends being inclusive.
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

namespace {
// Null pointers are skipped, so a list holding only nulls yields an empty set of ids, which means
// no list at all, not every list.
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

// The index pointer, the root path and a guarded pointer to the store are copied into the pool
// task. Parsing and matching run there, and the reminder objects are made back on the main thread.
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
        // Access is checked on the pool thread at read time; without it, found stays empty and the
        // answer is nothing.
        if (statusOf(root, nullptr) == EKAuthorizationStatus::FullAccess) {
            found.emplace();
            std::optional<QSet<QString>> ids;
            if (predicate.calendarIdentifiers)
                ids = QSet<QString>(predicate.calendarIdentifiers->begin(), predicate.calendarIdentifiers->end());
            // An empty id set reads nothing, yet found exists, so the answer is an empty list
            // rather than nothing.
            if (!ids || !ids->isEmpty())
                found->lists = index->entries(ids, &found->unreadable);
            const DueRange range(predicate);
            // The entry pointers in `matching` point into the snapshots held by found->lists. They
            // stay valid because both travel together in the same Found.
            if (predicate.kind != EKPredicate::Kind::Reminders)
                for (qsizetype i = 0; i < found->lists.size(); ++i)
                    for (const Entry &e : *found->lists[i])
                        if (matches(predicate, range, e))
                            found->matching.emplace_back(i, &e);
        }
        // The answer is queued to the application object, so it runs on the main thread's event
        // loop.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, completion, found = std::move(found), index, all = predicate.kind == EKPredicate::Kind::Reminders] {
                // If the store was destroyed meanwhile, the completion is never called.
                if (!self)
                    return;
                // When the index reports a change it found while reading, the store's change
                // notification is scheduled here on the main thread.
                if (index->takeChanged())
                    self->scheduleChanged();
                if (!found) {
                    completion(std::nullopt);
                    return;
                }
                QList<EKReminderPtr> reminders;
                QString lastId;
                EKCalendarPtr calendar;
                // Entries arrive list by list, so the calendar is looked up once per run of one
                // list id. A null result is looked up again for the next entry.
                const auto add = [&](const EntrySnapshot &list, const Entry &e) {
                    if (e.listId != lastId || !calendar) {
                        calendar = self->calendarFor(e.listId);
                        lastId = e.listId;
                    }
                    reminders.append(std::make_shared<EKReminder>(list, e, calendar, self.data()));
                };
                // Without a filter, every entry of every list is taken, with room reserved for the
                // total count first.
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
                // An empty set of unreadable items only updates a calendar object already kept,
                // which clears the items it had before; a non-empty one may make or refresh the
                // object through calendarFor.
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

// The same path as fetchReminders, for any read of the index: access is checked and `read` run on
// a pool thread, and the answer is queued to the main thread. It is dropped if the store is gone.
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
    // Every list is read unfiltered, completed reminders included. The seen set keeps the first
    // spelling met and compares exactly, so "Work" and "work" are both kept.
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

// Runs at once on the main thread against m_index itself. It passes the identifier, the list read
// from and the file name, so the index can tell this file from other copies with the same
// identifier.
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

// The path comes from the list the file was read from, not the reminder's current calendar, which
// may have been changed in memory. A null or never-saved reminder answers asRead with itself.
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
    // An unsafe list name is not read; kind stays Missing, and the answer is gone.
    const auto record =
        fileops::isSafeFolderName(listId) ? VdirIndex::parseFile(path, &kind, &identity, &why) : nullptr;
    // No record, or a record with another identifier: a regular file there is unreadable, anything
    // else is gone. Example: a file rewritten to hold another item gives unreadable.
    if (!record || record->uid != reminder->readRecord().uid)
        return {kind == fileops::FileKind::Regular ? State::unreadable : State::gone, reminder};
    // Both the file identity and the record must match to stay asRead. A file rewritten with equal
    // content but a new identity still gives changed, with a new object.
    if (identity == reminder->identity() && *record == reminder->readRecord())
        return {State::asRead, reminder};
    // The new object keeps the file name and read list and is bound to this store, so acting on it
    // targets the same file.
    auto copy = std::make_shared<EKReminder>();
    copy->load(record, calendarFor(listId), listId, reminder->fileName(), identity);
    copy->setStore(this);
    return {State::changed, copy};
}
