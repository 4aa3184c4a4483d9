#include "data/ReminderItem.h"

#include "data/ReminderProperties.h"
#include "data/UserPreferences.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

// Reminders without a date sort as if dated at the start of year 1.
const QDateTime &distantPast()
{
    static const QDateTime past(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    return past;
}

// A moment as a number that orders as QDateTime does: an invalid date-time before every valid one.
qint64 momentKey(const QDateTime &moment)
{
    return moment.isValid() ? moment.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

QDateTime dueKey(const ReminderItem &item)
{
    std::optional<QDateTime> due = dueDate(*item.reminder);
    return due ? *std::move(due) : distantPast();
}

QDateTime ageKey(const ReminderItem &item)
{
    if (auto completed = item.reminder->completionDate())
        return *std::move(completed);
    std::optional<QDateTime> created = item.reminder->creationDate();
    return created ? *std::move(created) : distantPast();
}

// dueKey as a number, without making a date-time in the due date's zone.
qint64 dueMomentKey(const ReminderItem &item)
{
    static const qint64 past = distantPast().toMSecsSinceEpoch();
    return item.reminder->dueMSecsSinceEpoch().value_or(past);
}

// A stable sort by a key worked out once per item: keys can be costly, and a sort asks for them at every comparison.
template <typename Key, typename Less = std::less<qint64>>
QList<ReminderItem> sortedByKey(QList<ReminderItem> items, Key key, Less less = {})
{
    if (items.size() < 2)
        return items;
    QList<std::pair<qint64, qsizetype>> keys;
    keys.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        keys.append({key(items[i]), i});
    std::stable_sort(keys.begin(), keys.end(), [&less](const auto &a, const auto &b) { return less(a.first, b.first); });
    QList<ReminderItem> sorted;
    sorted.reserve(items.size());
    for (const auto &k : std::as_const(keys))
        sorted.append(std::move(items[k.second]));
    return sorted;
}

// One list's manual order as positions by reminder identifier; none when the list gives no order.
using Positions = std::optional<QHash<QString, qint64>>;

std::shared_ptr<const Positions> readPositions(const EKCalendar &calendar)
{
    // The store hands out the same order until the list changes: its positions are then those of the last reload.
    // Main thread only, like every sort.
    struct Known
    {
        QStringList ordering;
        std::shared_ptr<const Positions> positions;
    };
    static QHash<QString, Known> known;
    const auto ordering = reminderIdentifiersOrdering(calendar);
    if (!ordering) {
        known.remove(calendar.calendarIdentifier());
        return std::make_shared<const Positions>();
    }
    Known &last = known[calendar.calendarIdentifier()];
    if (last.positions && last.ordering.isSharedWith(*ordering))
        return last.positions;
    QHash<QString, qint64> positions;
    positions.reserve(ordering->size());
    for (qsizetype i = 0; i < ordering->size(); ++i)
        positions.insert(ordering->at(i), i);
    last = {*ordering, std::make_shared<const Positions>(std::move(positions))};
    return last.positions;
}

} // namespace

struct ListOrderScope::Readings
{
    QHash<QString, std::shared_ptr<const Positions>> byList;
};

namespace {

std::weak_ptr<ListOrderScope::Readings> &activeReadings()
{
    static std::weak_ptr<ListOrderScope::Readings> readings;
    return readings;
}

std::shared_ptr<const Positions> positionsOf(const EKCalendar &calendar)
{
    const std::shared_ptr<ListOrderScope::Readings> readings = activeReadings().lock();
    if (!readings)
        return readPositions(calendar);
    std::shared_ptr<const Positions> &known = readings->byList[calendar.calendarIdentifier()];
    if (!known)
        known = readPositions(calendar);
    return known;
}

} // namespace

ListOrderScope::ListOrderScope() : m_readings(activeReadings().lock())
{
    if (!m_readings) {
        m_readings = std::make_shared<Readings>();
        activeReadings() = m_readings;
    }
}

ListOrderScope::~ListOrderScope() = default;

qsizetype ReminderItem::partition(QList<ReminderItem> &items, const std::function<bool(const ReminderItem &)> &test)
{
    qsizetype lo = 0;
    qsizetype hi = items.size();
    while (true) {
        while (lo < hi && !test(items[lo]))
            ++lo;
        if (lo == hi)
            return lo;
        do {
            --hi;
            if (lo == hi)
                return lo;
        } while (test(items[hi]));
        items.swapItemsAt(lo, hi);
        ++lo;
    }
}

QList<ReminderItem> ReminderItem::sortItems(QList<ReminderItem> items)
{
    const UserPreferences &preferences = UserPreferences::shared();
    const bool dueFirst = preferences.showRemindersWithDueDateOnTop();
    const bool byFlagAndPriority = preferences.sortRemindersByFlagAndPriority();
    const NvlSortingOrder order = preferences.reminderSortingOrder();
    if (!dueFirst)
        return sortByFlagAndPriority(std::move(items), byFlagAndPriority, order);

    const qsizetype firstDue = partition(items, [](const ReminderItem &i) { return hasDueDate(*i.reminder); });
    return sortByDueDate(items.mid(firstDue)) + sortByFlagAndPriority(items.first(firstDue), byFlagAndPriority, order);
}

QList<ReminderItem> ReminderItem::sortByFlagAndPriority(QList<ReminderItem> items, bool byFlagAndPriority,
                                                        NvlSortingOrder order)
{
    if (!byFlagAndPriority)
        return sortByOrder(std::move(items), order);
    const qsizetype firstFlagged = partition(items, [](const ReminderItem &i) { return isFlagged(*i.reminder); });
    QList<ReminderItem> result = sortByOrder(items.mid(firstFlagged), order);
    for (QList<ReminderItem> &group : groupByPriority(items.first(firstFlagged)))
        result += sortByOrder(std::move(group), order);
    return result;
}

QList<ReminderItem> ReminderItem::sortByOrder(QList<ReminderItem> items, NvlSortingOrder order)
{
    switch (order) {
    case NvlSortingOrder::defaultOrder:
        return sortByListOrder(std::move(items));
    case NvlSortingOrder::newestFirst:
        return sortedByKey(std::move(items), [](const ReminderItem &item) { return momentKey(ageKey(item)); },
                           std::greater<qint64>());
    case NvlSortingOrder::oldestFirst:
        return sortedByKey(std::move(items), [](const ReminderItem &item) { return momentKey(ageKey(item)); });
    }
    return items;
}

QList<ReminderItem> ReminderItem::sortByListOrder(QList<ReminderItem> items)
{
    // The lists of the items in the order first met, each with its manual order. Where two lists name one identifier,
    // the later list's position counts.
    QList<std::pair<QString, std::shared_ptr<const Positions>>> lists;
    bool anyOrder = false;
    for (const ReminderItem &item : items) {
        const EKCalendarPtr calendar = item.reminder->calendar();
        if (!calendar)
            continue;
        const QString listId = calendar->calendarIdentifier();
        if (std::any_of(lists.cbegin(), lists.cend(), [&listId](const auto &list) { return list.first == listId; }))
            continue;
        lists.append({listId, positionsOf(*calendar)});
        anyOrder = anyOrder || lists.last().second->has_value();
    }
    if (!anyOrder)
        return items;
    const auto position = [&lists](const ReminderItem &item) {
        for (auto list = lists.crbegin(); list != lists.crend(); ++list) {
            if (!*list->second)
                continue;
            const auto found = (*list->second)->constFind(item.id);
            if (found != (*list->second)->cend())
                return *found;
        }
        return std::numeric_limits<qint64>::max();
    };
    return sortedByKey(std::move(items), position);
}

std::array<QList<ReminderItem>, 4> ReminderItem::groupByPriority(const QList<ReminderItem> &items)
{
    std::array<QList<ReminderItem>, 4> groups;
    for (const ReminderItem &item : items) {
        switch (item.reminder->priority()) {
        case 1: groups[0].append(item); break;
        case 5: groups[1].append(item); break;
        case 9: groups[2].append(item); break;
        default: groups[3].append(item); break;
        }
    }
    return groups;
}

QList<ReminderItem> ReminderItem::sortByDueDate(QList<ReminderItem> items)
{
    return sortedByKey(std::move(items), dueMomentKey);
}

bool ReminderItem::compareDueDates(const ReminderItem &a, const ReminderItem &b)
{
    return dueKey(a) < dueKey(b);
}

bool ReminderItem::compareNewestFirst(const ReminderItem &a, const ReminderItem &b)
{
    return ageKey(a) > ageKey(b);
}

bool ReminderItem::compareOldestFirst(const ReminderItem &a, const ReminderItem &b)
{
    return ageKey(a) < ageKey(b);
}
