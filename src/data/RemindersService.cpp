/*
 * Serves the reminder views from an EKEventStore owned by a RemindersService, which is reachable
 * through shared(). Each query builds a predicate and fetches asynchronously. In the completion,
 * it filters, groups or counts the reminders before handing them on. Saves and removals run
 * synchronously and turn a store failure into a message. Lists with subtasks go through
 * ParentLinks: it links each reminder to a parent among the fetched ones and collects the parents
 * it could not find, so parentsInStore asks the store about them in one call. It then builds
 * top-level items with their subtasks flattened beneath.
 */
#include "data/RemindersService.h"

#include "data/Localization.h"
#include "data/ReminderProperties.h"
#include "data/StoreProblemText.h"
#include "platform/foundation/Clock.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Held in a function-local static, so shared() and resetSharedForTesting act on the same instance.
std::unique_ptr<RemindersService> &sharedInstance()
{
    static std::unique_ptr<RemindersService> instance;
    return instance;
}

// Due before `now`: a timed reminder from its due time on, an all-day one from the start of the next day.
bool isDue(const EKReminder &reminder, const QDateTime &now)
{
    const std::optional<QDateTime> date = dueDate(reminder);
    if (!date)
        return false;
    const QDateTime moment = hasTime(reminder) ? *date : date->addDays(1);
    // An invalid due date, or one whose next day cannot be formed, never counts as due.
    return moment.isValid() && moment < now;
}

// What stands in a reminder's place in `parentOf` when it has no parent among the given ones: none at all (or one no
// file holds), one held elsewhere in the store, or one the store is still to be asked about.
constexpr qsizetype noParent = -1;
// The markers are negative, so they never clash with an index. absentParent is only ever stored in
// ParentLinks::m_parentOf, and items replaces it before calling topLevelAncestors, which handles
// only noParent, parentElsewhere and indices.
constexpr qsizetype parentElsewhere = -2;
constexpr qsizetype absentParent = -3;
// What topLevelAncestors gives for a reminder below a parent held elsewhere.
constexpr qsizetype leftOut = -3;

// The top-level reminder of each one: the end of its chain of parents, or leftOut when the chain leads to a parent
// held elsewhere. A chain that runs into a loop ends at the loop's first reminder in the given order, so a loop
// shows once, under that reminder.
std::vector<qsizetype> topLevelAncestors(const std::vector<qsizetype> &parentOf)
{
    // root holds unknown until a reminder's chain is walked, onPath while it lies on the chain
    // being walked, then its top or leftOut. Each reminder is settled once.
    constexpr qsizetype unknown = -1;
    constexpr qsizetype onPath = -2;
    std::vector<qsizetype> root(parentOf.size(), unknown);
    std::vector<qsizetype> path;
    for (qsizetype start = 0; start < qsizetype(parentOf.size()); ++start) {
        path.clear();
        qsizetype at = start;
        qsizetype top = unknown;
        while (top == unknown) {
            // A settled reminder ends the walk with its own answer, so later chains reuse earlier
            // ones.
            if (root[size_t(at)] >= 0 || root[size_t(at)] == leftOut) {
                top = root[size_t(at)];
            } else if (root[size_t(at)] == onPath) {
                // Meeting a reminder already on this walk means a loop: the path from that
                // reminder on. Its lowest index becomes the top of the loop and of everything
                // walked into it. Example: parentOf {1, 2, 0} walks 0, 1, 2, meets 0 again and
                // roots all three at 0. items then shows 0, with 2 under it and 1 under 2.
                top = *std::min_element(std::find(path.begin(), path.end(), at), path.end());
            } else {
                root[size_t(at)] = onPath;
                path.push_back(at);
                const qsizetype parent = parentOf[size_t(at)];
                if (parent == noParent)
                    top = at;
                else if (parent == parentElsewhere)
                    top = leftOut;
                else
                    at = parent;
            }
        }
        // Every reminder on the path shares the one answer, whether the walk ended at a root, a
        // loop or leftOut.
        for (const qsizetype i : path)
            root[size_t(i)] = top;
    }
    return root;
}

// Each reminder's parent among the given ones, worked out once: the parents named but not among them are asked of the
// store before the items are made.
class ParentLinks
{
public:
    explicit ParentLinks(const QList<EKReminderPtr> &reminders);
    const QSet<QString> &absentParents() const { return m_absent; }
    // RemindersService::buildReminderItems.
    QList<ReminderItem> items(const QSet<QString> &parentsInStore) const;

private:
    // The reminders in input order; the indices in the other members refer to this list.
    QList<EKReminderPtr> m_reminders;
    // For each reminder: its parent's index here, noParent, or absentParent until the store has
    // answered.
    std::vector<qsizetype> m_parentOf;
    // Reminder index mapped to the identifier of its parent that was not found among the
    // reminders.
    QHash<qsizetype, QString> m_absentParentOf;
    // The identifiers of m_absentParentOf, each once, to ask the store about.
    QSet<QString> m_absent;
};

} // namespace

RemindersService::RemindersService(std::unique_ptr<EKEventStore> store) : m_store(std::move(store))
{
}

RemindersService::~RemindersService() = default;

RemindersService &RemindersService::shared()
{
    auto &instance = sharedInstance();
    if (!instance)
        instance = std::make_unique<RemindersService>(std::make_unique<EKEventStore>());
    return *instance;
}

void RemindersService::resetSharedForTesting(const QString &rootPath)
{
    // The previous service and its store are destroyed, so a reference taken from shared() before
    // this call no longer refers to a live object.
    sharedInstance() = std::make_unique<RemindersService>(std::make_unique<EKEventStore>(rootPath));
}

void RemindersService::requestAccess(std::function<void(bool, std::optional<QString>)> completion)
{
    m_store->requestFullAccessToReminders([completion = std::move(completion)](bool granted, const QString &error) {
        // An empty error text becomes std::nullopt, so the completion sees an error only when
        // there is text.
        completion(granted, error.isEmpty() ? std::nullopt : std::optional<QString>(error));
    });
}

EKCalendarPtr RemindersService::getDefaultCalendar()
{
    // Falls back to the first of the store's calendars, and to null when there are none.
    if (EKCalendarPtr calendar = m_store->defaultCalendarForNewReminders())
        return calendar;
    const QList<EKCalendarPtr> calendars = m_store->calendars();
    return calendars.isEmpty() ? nullptr : calendars.first();
}

QList<EKCalendarPtr> RemindersService::keptCalendars(const QStringList &identifiers) const
{
    // Calendars come in the store's order, not in the order of the identifiers, and unknown
    // identifiers are skipped.
    const QSet<QString> wanted(identifiers.cbegin(), identifiers.cend());
    QList<EKCalendarPtr> kept;
    for (const EKCalendarPtr &calendar : m_store->calendars())
        if (wanted.contains(calendar->calendarIdentifier()))
            kept.append(calendar);
    return kept;
}

std::optional<QList<EKCalendarPtr>> RemindersService::keptCalendars(const std::optional<QStringList> &identifiers) const
{
    // Without identifiers the answer stays std::nullopt and goes to the store's predicate
    // unchanged. An empty list instead keeps no calendars.
    if (!identifiers)
        return std::nullopt;
    return keptCalendars(*identifiers);
}

void RemindersService::fetch(const EKPredicate &predicate, Completion<std::optional<QList<EKReminderPtr>>> completion)
{
    m_store->fetchReminders(predicate, std::move(completion));
}

void RemindersService::fetchReminders(const EKPredicate &predicate, Completion<QList<EKReminderPtr>> completion)
{
    fetch(predicate, [completion = std::move(completion)](std::optional<QList<EKReminderPtr>> reminders) {
        // A failed fetch, reported as std::nullopt, reaches the caller as an empty list, the same
        // as having no reminders.
        completion(reminders.value_or(QList<EKReminderPtr>()));
    });
}

void RemindersService::getCalendarReminderLists(const QStringList &identifiers,
                                                Completion<QList<CalendarReminderList>> completion)
{
    const QList<EKCalendarPtr> calendars = keptCalendars(identifiers);
    const EKPredicate predicate = m_store->predicateForIncompleteReminders(std::nullopt, std::nullopt, calendars);
    // Every open reminder of a list shows in its section: a subtask whose parent the section does not show (a
    // completed one, one in another list) stands at the top level, so the store need not be asked about parents.
    fetchReminders(predicate, [calendars, completion = std::move(completion)](const QList<EKReminderPtr> &reminders) {
        const ListOrderScope orders;
        // The store answers list by list: the list is looked up once per run of its reminders.
        QHash<QString, QList<EKReminderPtr>> byList;
        // runOf compares calendar objects by address. If one list's reminders arrive in several
        // runs, each run still appends to the same entry of byList.
        const EKCalendar *runOf = nullptr;
        QList<EKReminderPtr> *run = nullptr;
        for (const EKReminderPtr &reminder : reminders) {
            const EKCalendar *calendar = reminder->calendar().get();
            // A reminder without a calendar falls in no section.
            if (!calendar)
                continue;
            if (calendar != runOf) {
                runOf = calendar;
                run = &byList[calendar->calendarIdentifier()];
            }
            run->append(reminder);
        }
        QList<CalendarReminderList> lists;
        // Sections follow keptCalendars' order. A list with no open reminders still gets an empty
        // section.
        for (const EKCalendarPtr &calendar : calendars) {
            const QString id = calendar->calendarIdentifier();
            lists.append({id, calendar, ReminderItem::sortItems(buildReminderItems(byList.value(id))),
                          calendar->unreadableItems()});
        }
        completion(lists);
    });
}

void RemindersService::getRecentReminders(Completion<QList<ReminderItem>> completion)
{
    fetchReminders(m_store->predicateForReminders(std::nullopt),
                   [completion = std::move(completion)](const QList<EKReminderPtr> &reminders) {
        const QDateTime past = QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
        // The window reaches 90 days back from now in local time. If that date cannot be formed,
        // the bound becomes the earliest date, so every reminder is kept.
        QDateTime bound = Clock::shared().now().toLocalTime().addDays(-90);
        if (!bound.isValid())
            bound = past;
        QList<ReminderItem> items;
        items.reserve(reminders.size());
        for (const EKReminderPtr &reminder : reminders)
            if (reminder->lastModifiedDate().value_or(past) >= bound)
                items.append(ReminderItem(reminder));
        std::stable_sort(items.begin(), items.end(), [&past](const ReminderItem &a, const ReminderItem &b) {
            return a.lastModifiedDate.value_or(past) > b.lastModifiedDate.value_or(past);
        });
        completion(items);
    });
}

void RemindersService::getUpcomingReminders(ReminderInterval interval, const std::optional<QStringList> &identifiers,
                                            Completion<QList<ReminderItem>> completion)
{
    // An explicitly empty selection of lists answers at once with nothing, without asking the
    // store.
    if (identifiers && identifiers->isEmpty()) {
        completion({});
        return;
    }
    // In UTC: the store compares it with every due date, and a local time is converted anew at each comparison.
    std::optional<QDateTime> end = endDate(interval, Clock::shared().now());
    if (end)
        end = end->toUTC();
    const EKPredicate predicate = m_store->predicateForIncompleteReminders(std::nullopt, end, keptCalendars(identifiers));
    fetchReminders(predicate, [interval, completion = std::move(completion)](const QList<EKReminderPtr> &reminders) {
        QList<ReminderItem> items;
        items.reserve(reminders.size());
        const QDateTime now = Clock::shared().now();
        for (const EKReminderPtr &reminder : reminders)
            if (interval != ReminderInterval::due || isDue(*reminder, now))
                items.append(ReminderItem(reminder));
        completion(ReminderItem::sortByDueDate(std::move(items)));
    });
}

void RemindersService::getIncompleteRemindersCount(const std::optional<QStringList> &identifiers,
                                                   Completion<int> completion)
{
    if (identifiers && identifiers->isEmpty()) {
        completion(0);
        return;
    }
    const EKPredicate predicate =
        m_store->predicateForIncompleteReminders(std::nullopt, std::nullopt, keptCalendars(identifiers));
    fetchReminders(predicate, [completion = std::move(completion)](const QList<EKReminderPtr> &reminders) {
        // The count is the number of open reminders returned, so a failed fetch counts 0.
        completion(int(reminders.size()));
    });
}

bool RemindersService::saveReminder(const EKReminderPtr &reminder, QString *error)
{
    // Returns true on success. On failure it prints the store's text and, when error is given,
    // fills it with failureText's message.
    return commitChange(&EKEventStore::saveReminder, "Error saving reminder:", reminder, error);
}

bool RemindersService::removeReminder(const EKReminderPtr &reminder, QString *error)
{
    return commitChange(&EKEventStore::removeReminder, "Error removing reminder:", reminder, error);
}

bool RemindersService::removeReminders(const QList<EKReminderPtr> &reminders, QString *error)
{
    QString text;
    EKReminderPtr failedAt;
    // The store reports which reminder failed, so the message can name its folder problem. A null
    // failedAt skips that check in failureText.
    return m_store->removeReminders(reminders, &text, &failedAt)
           || failed("Error removing reminder:", failedAt, text, error);
}

QString RemindersService::failureText(const EKReminderPtr &reminder, const QString &storeText) const
{
    // A folder problem with writing the reminder takes precedence. The store's text for a
    // repeating series that cannot move on becomes a localized message, and any other text passes
    // through as is.
    if (const std::optional<FolderProblem> problem = reminder ? m_store->writeProblem(*reminder) : std::nullopt)
        return folderProblemMessage(*problem);
    if (storeText == EKEventStore::seriesCannotMoveOnText())
        return nvlLocalized(LocalizedKey::repeatCannotMoveOnMessage);
    return storeText;
}

void RemindersService::parentsInStore(const QSet<QString> &absent, Completion<QSet<QString>> completion)
{
    // With nothing to ask, the completion runs before this returns.
    if (absent.isEmpty()) {
        completion({});
        return;
    }
    m_store->fetchExistingIdentifiers(absent, [completion = std::move(completion)](std::optional<QSet<QString>> held) {
        // When the store cannot answer, no parent is taken as held, so the subtasks of those
        // parents stand at the top level.
        completion(held.value_or(QSet<QString>()));
    });
}

bool RemindersService::hasOpenSubtasks(const EKReminder &reminder)
{
    const std::optional<QList<EKReminderPtr>> below = remindersBelow(reminder);
    // std::nullopt from remindersBelow means no open subtasks.
    return below
           && std::any_of(below->cbegin(), below->cend(), [](const EKReminderPtr &r) { return !r->isCompleted(); });
}

bool RemindersService::commitChange(bool (EKEventStore::*change)(const EKReminderPtr &, bool, QString *),
                                    const char *failurePrefix, const EKReminderPtr &reminder, QString *error)
{
    QString text;
    // Calls the given store member through the pointer. failed always returns false, so the result
    // is the store's own success.
    return (*m_store.*change)(reminder, true, &text) || failed(failurePrefix, reminder, text, error);
}

bool RemindersService::failed(const char *failurePrefix, const EKReminderPtr &reminder, const QString &storeText,
                              QString *error) const
{
    // The prefix and the store's text go to standard output and are flushed before the text is
    // turned into a message for the user.
    std::printf("%s %s\n", failurePrefix, qPrintable(storeText));
    std::fflush(stdout);
    if (error)
        *error = failureText(reminder, storeText);
    return false;
}

void RemindersService::getAllTags(Completion<std::optional<QList<Tag>>> completion)
{
    // The store names each spelling once: a spelling met before needs no lower-casing again.
    m_store->fetchTagNames([completion = std::move(completion)](const std::optional<QStringList> &names) {
        // A failed tag fetch is passed on as std::nullopt, unlike fetchReminders, which turns a
        // failure into an empty list.
        if (!names) {
            completion(std::nullopt);
            return;
        }
        QSet<QString> seen;
        QList<Tag> tags;
        for (const QString &name : *names) {
            Tag tag = Tag::fromName(name);
            // Spellings that give the same Tag id collapse into the tag of the first spelling met.
            if (!seen.contains(tag.id)) {
                seen.insert(tag.id);
                tags.append(std::move(tag));
            }
        }
        sortTags(tags);
        completion(tags);
    });
}

void RemindersService::getTagReminderLists(const QList<Tag> &tags, const std::optional<QStringList> &identifiers,
                                           Completion<QList<TagReminderList>> completion)
{
    // No tags, or an empty selection of lists, gives no sections without a fetch.
    if (tags.isEmpty() || (identifiers && identifiers->isEmpty())) {
        completion({});
        return;
    }
    const EKPredicate predicate =
        m_store->predicateForIncompleteReminders(std::nullopt, std::nullopt, keptCalendars(identifiers));
    fetchReminders(predicate, [this, tags, completion = std::move(completion)](const QList<EKReminderPtr> &reminders) {
        // Each reminder goes to the section of every tag it carries, in one pass over the reminders.
        QHash<QString, QList<EKReminderPtr>> carrying;
        for (const Tag &tag : tags)
            carrying.insert(tag.id, {});
        QHash<QString, QString> idOfName;   // lower-casing each spelling once
        for (const EKReminderPtr &reminder : reminders) {
            const QStringList names = reminder->tags();
            QStringList ids;
            for (const QString &name : names) {
                auto id = idOfName.constFind(name);
                if (id == idOfName.cend())
                    id = idOfName.insert(name, Tag::fromName(name).id);
                // Two spellings of one tag on the same reminder put it in that tag's section only
                // once.
                if (ids.contains(*id))
                    continue;
                ids.append(*id);
                if (const auto section = carrying.find(*id); section != carrying.end())
                    section->append(reminder);
            }
        }
        QList<ParentLinks> links;
        QSet<QString> absent;
        for (const Tag &tag : tags) {
            // Each section links parents only among its own reminders. A subtask whose parent
            // lacks the tag has that parent looked up in the store: if the store holds it, the
            // subtask is left out of this section; otherwise it stands at the top level.
            links.append(ParentLinks(carrying.value(tag.id)));
            absent.unite(links.constLast().absentParents());
        }
        // The missing parents of all sections go to the store in one request. The sections are
        // built, in the order of tags, only once it answers.
        parentsInStore(absent, [tags, links, completion](const QSet<QString> &inStore) {
            const ListOrderScope orders;
            QList<TagReminderList> lists;
            for (qsizetype i = 0; i < tags.size(); ++i)
                lists.append({tags[i], ReminderItem::sortItems(links[i].items(inStore))});
            completion(lists);
        });
    });
}

QList<ReminderItem> RemindersService::buildReminderItems(const QList<EKReminderPtr> &reminders,
                                                         const QSet<QString> &parentsInStore)
{
    // A missing parent not in parentsInStore leaves its subtask at the top level.
    return ParentLinks(reminders).items(parentsInStore);
}

ParentLinks::ParentLinks(const QList<EKReminderPtr> &reminders)
    : m_reminders(reminders), m_parentOf(size_t(reminders.size()), noParent)
{
    const qsizetype count = reminders.size();
    // Only the parents named are looked for, each at the first reminder with its identifier (-1 until one is met):
    // most reminders of a list are nobody's parent.
    std::vector<std::pair<qsizetype, QString>> named;
    QHash<QString, qsizetype> indexOf;
    for (qsizetype i = 0; i < count; ++i) {
        if (std::optional<QString> parent = parentReminderIdentifier(*reminders[i])) {
            // indexOf first gets -1 for each named parent. The pass below fills in the first
            // reminder holding that identifier, so with duplicate identifiers the earliest one is
            // the parent.
            indexOf.insert(*parent, -1);
            named.emplace_back(i, *std::move(parent));
        }
    }
    if (named.empty())
        return;
    for (qsizetype i = 0; i < count; ++i) {
        const auto found = indexOf.find(reminders[i]->calendarItemIdentifier());
        if (found != indexOf.end() && *found < 0)
            *found = i;
    }
    // A reminder naming itself gets its own index: a loop of one, which topLevelAncestors turns
    // back into a top-level reminder.
    for (const auto &[i, parent] : named) {
        if (const qsizetype found = indexOf.value(parent); found >= 0) {
            m_parentOf[size_t(i)] = found;
        } else {
            // A parent not among the reminders waits as absentParent until items learns from the
            // store whether it exists.
            m_parentOf[size_t(i)] = absentParent;
            m_absentParentOf.insert(i, parent);
            m_absent.insert(parent);
        }
    }
}

QList<ReminderItem> ParentLinks::items(const QSet<QString> &parentsInStore) const
{
    const qsizetype count = m_reminders.size();
    // A copy, so items can be called again with another answer from the store.
    std::vector<qsizetype> parentOf = m_parentOf;
    for (auto it = m_absentParentOf.cbegin(); it != m_absentParentOf.cend(); ++it)
        parentOf[size_t(it.key())] = parentsInStore.contains(it.value()) ? parentElsewhere : noParent;
    const std::vector<qsizetype> rootOf = topLevelAncestors(parentOf);

    // The subtasks of each shown reminder, in input order, as linked lists.
    std::vector<qsizetype> firstChild(size_t(count), -1);
    std::vector<qsizetype> nextSibling(size_t(count), -1);
    // Walking backwards and pushing each reminder at the head of its parent's list leaves every
    // list in input order. Example: reminders 3 and 5 under 1 give firstChild[1] = 3 and
    // nextSibling[3] = 5.
    for (qsizetype i = count - 1; i >= 0; --i) {
        const qsizetype root = rootOf[size_t(i)];
        // Top-level and left-out reminders get no link. Loop members other than the loop's top
        // keep the link to their parent, which turns the loop into a chain.
        if (root == leftOut || root == i)
            continue;
        const qsizetype parent = parentOf[size_t(i)];
        nextSibling[size_t(i)] = firstChild[size_t(parent)];
        firstChild[size_t(parent)] = i;
    }
    const auto childItemsOf = [&](qsizetype parent) {
        QList<ReminderItem> children;
        for (qsizetype c = firstChild[size_t(parent)]; c >= 0; c = nextSibling[size_t(c)])
            children.append(ReminderItem(m_reminders[c], {}, true));
        return ReminderItem::sortItems(std::move(children));
    };
    QHash<const EKReminder *, qsizetype> indexOfReminder;
    // The subtasks of `parent` in display order, each followed by its own (depth first, without recursion: chains
    // from other programs may be thousands deep).
    const auto descendants = [&](qsizetype parent) {
        bool deeper = false;
        // If no child has subtasks of its own, the sorted children are the whole answer and the
        // stack below is skipped.
        for (qsizetype c = firstChild[size_t(parent)]; c >= 0 && !deeper; c = nextSibling[size_t(c)])
            deeper = firstChild[size_t(c)] >= 0;
        if (!deeper)
            return childItemsOf(parent);
        QList<ReminderItem> ordered;
        std::vector<std::pair<ReminderItem, qsizetype>> pending;
        const auto pushChildrenOf = [&](qsizetype of) {
            for (qsizetype c = firstChild[size_t(of)]; c >= 0; c = nextSibling[size_t(c)])
                indexOfReminder.insert(m_reminders[c].get(), c);
            const QList<ReminderItem> children = childItemsOf(of);
            // Pushed last to first, so the first child in display order is popped first and is
            // followed by all its subtasks before its next sibling.
            for (qsizetype k = children.size() - 1; k >= 0; --k)
                pending.emplace_back(children[k], indexOfReminder.value(children[k].reminder.get()));
        };
        pushChildrenOf(parent);
        while (!pending.empty()) {
            auto [item, index] = std::move(pending.back());
            pending.pop_back();
            ordered.append(std::move(item));
            if (firstChild[size_t(index)] >= 0)
                pushChildrenOf(index);
        }
        return ordered;
    };

    QList<ReminderItem> items;
    items.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        // Only reminders that are their own top appear at this level. The rest appear inside their
        // top's childReminders as one flat depth-first list, or not at all when left out.
        if (rootOf[size_t(i)] != i)
            continue;
        ReminderItem item(m_reminders[i]);
        if (firstChild[size_t(i)] >= 0) {
            item.childReminders = descendants(i);
            item.hasChildren = true;
        }
        items.append(std::move(item));
    }
    return items;
}
