#include "data/ReminderItem.h"

#include "data/ReminderProperties.h"
#include "data/UserPreferences.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <vector>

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

// The display order as positions in the items handed to a sort: each step orders a range of positions, and the items
// are moved into place once, at the end (moving and copying items is most of what sorting thousands costs).
using Order = std::vector<qsizetype>;
using Range = std::pair<Order::iterator, Order::iterator>;

Order identityOrder(qsizetype count)
{
    Order order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), qsizetype(0));
    return order;
}

QList<ReminderItem> inOrder(QList<ReminderItem> items, const Order &order)
{
    if (std::is_sorted(order.cbegin(), order.cend()))
        return items;
    QList<ReminderItem> sorted;
    sorted.reserve(items.size());
    if (items.isDetached()) {
        for (const qsizetype i : order)
            sorted.append(std::move(items[i]));
    } else {   // shared with the caller: copied rather than detached first
        for (const qsizetype i : order)
            sorted.append(std::as_const(items)[i]);
    }
    return sorted;
}

// A stable sort of the range by a key worked out once per item: keys can be costly, and a sort asks for them at every
// comparison.
template <typename Key, typename Less = std::less<qint64>>
void sortRangeByKey(const QList<ReminderItem> &items, Range range, Key key, Less less = {})
{
    const auto [first, last] = range;
    if (last - first < 2)
        return;
    std::vector<std::pair<qint64, qsizetype>> keys;
    keys.reserve(size_t(last - first));
    for (auto it = first; it != last; ++it)
        keys.emplace_back(key(items[*it]), *it);
    std::stable_sort(keys.begin(), keys.end(), [&less](const auto &a, const auto &b) { return less(a.first, b.first); });
    auto out = first;
    for (const auto &k : keys)
        *out++ = k.second;
}

// The two-index partition of ReminderItem::partition, over a range of positions.
template <typename Test>
Order::iterator partitionRange(const QList<ReminderItem> &items, Range range, Test test)
{
    auto [lo, hi] = range;
    while (true) {
        while (lo < hi && !test(items[*lo]))
            ++lo;
        if (lo == hi)
            return lo;
        do {
            --hi;
            if (lo == hi)
                return lo;
        } while (test(items[*hi]));
        std::iter_swap(lo, hi);
        ++lo;
    }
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
    Order order = identityOrder(items.size());
    const qsizetype firstPassing = partitionRange(items, {order.begin(), order.end()}, test) - order.begin();
    items = inOrder(std::move(items), order);
    return firstPassing;
}

namespace {

void orderByListOrder(const QList<ReminderItem> &items, Range range)
{
    // The lists of the items in the order first met, each with its manual order. Where two lists name one identifier,
    // the later list's position counts.
    QList<std::pair<QString, std::shared_ptr<const Positions>>> lists;
    bool anyOrder = false;
    for (auto it = range.first; it != range.second; ++it) {
        const EKCalendarPtr calendar = items[*it].reminder->calendar();
        if (!calendar)
            continue;
        const QString listId = calendar->calendarIdentifier();
        if (std::any_of(lists.cbegin(), lists.cend(), [&listId](const auto &list) { return list.first == listId; }))
            continue;
        lists.append({listId, positionsOf(*calendar)});
        anyOrder = anyOrder || lists.last().second->has_value();
    }
    if (!anyOrder)
        return;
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
    sortRangeByKey(items, range, position);
}

void orderByOrder(const QList<ReminderItem> &items, Range range, NvlSortingOrder order)
{
    const auto age = [](const ReminderItem &item) { return momentKey(ageKey(item)); };
    switch (order) {
    case NvlSortingOrder::defaultOrder:
        orderByListOrder(items, range);
        return;
    case NvlSortingOrder::newestFirst:
        sortRangeByKey(items, range, age, std::greater<qint64>());
        return;
    case NvlSortingOrder::oldestFirst:
        sortRangeByKey(items, range, age);
        return;
    }
}

// High (1), medium (5), low (9), then every other priority.
qint64 priorityGroup(const ReminderItem &item)
{
    switch (item.reminder->priority()) {
    case 1: return 0;
    case 5: return 1;
    case 9: return 2;
    default: return 3;
    }
}

void orderByFlagAndPriority(const QList<ReminderItem> &items, Range range, bool byFlagAndPriority,
                            NvlSortingOrder order)
{
    if (!byFlagAndPriority) {
        orderByOrder(items, range, order);
        return;
    }
    auto [first, last] = range;
    // The flagged part, which the partition leaves at the back, comes first; then each priority group in turn.
    const auto firstFlagged =
        partitionRange(items, range, [](const ReminderItem &item) { return isFlagged(*item.reminder); });
    const auto unflagged = std::rotate(first, firstFlagged, last);
    orderByOrder(items, {first, unflagged}, order);
    sortRangeByKey(items, {unflagged, last}, priorityGroup);
    for (auto group = unflagged; group != last;) {
        const qint64 key = priorityGroup(items[*group]);
        const auto end = std::find_if(group, last, [&](qsizetype i) { return priorityGroup(items[i]) != key; });
        orderByOrder(items, {group, end}, order);
        group = end;
    }
}

} // namespace

QList<ReminderItem> ReminderItem::sortItems(QList<ReminderItem> items)
{
    const UserPreferences &preferences = UserPreferences::shared();
    const bool dueFirst = preferences.showRemindersWithDueDateOnTop();
    const bool byFlagAndPriority = preferences.sortRemindersByFlagAndPriority();
    const NvlSortingOrder order = preferences.reminderSortingOrder();
    if (items.size() < 2)
        return items;
    Order positions = identityOrder(items.size());
    if (!dueFirst) {
        orderByFlagAndPriority(items, {positions.begin(), positions.end()}, byFlagAndPriority, order);
        return inOrder(std::move(items), positions);
    }
    // The dated part, which the partition leaves at the back, comes first, by due date alone.
    const auto firstDue = partitionRange(items, {positions.begin(), positions.end()},
                                         [](const ReminderItem &i) { return hasDueDate(*i.reminder); });
    const auto undated = std::rotate(positions.begin(), firstDue, positions.end());
    sortRangeByKey(items, {positions.begin(), undated}, dueMomentKey);
    orderByFlagAndPriority(items, {undated, positions.end()}, byFlagAndPriority, order);
    return inOrder(std::move(items), positions);
}

QList<ReminderItem> ReminderItem::sortByFlagAndPriority(QList<ReminderItem> items, bool byFlagAndPriority,
                                                        NvlSortingOrder order)
{
    Order positions = identityOrder(items.size());
    orderByFlagAndPriority(items, {positions.begin(), positions.end()}, byFlagAndPriority, order);
    return inOrder(std::move(items), positions);
}

QList<ReminderItem> ReminderItem::sortByOrder(QList<ReminderItem> items, NvlSortingOrder order)
{
    Order positions = identityOrder(items.size());
    orderByOrder(items, {positions.begin(), positions.end()}, order);
    return inOrder(std::move(items), positions);
}

QList<ReminderItem> ReminderItem::sortByListOrder(QList<ReminderItem> items)
{
    Order positions = identityOrder(items.size());
    orderByListOrder(items, {positions.begin(), positions.end()});
    return inOrder(std::move(items), positions);
}

std::array<QList<ReminderItem>, 4> ReminderItem::groupByPriority(const QList<ReminderItem> &items)
{
    std::array<QList<ReminderItem>, 4> groups;
    for (const ReminderItem &item : items)
        groups[size_t(priorityGroup(item))].append(item);
    return groups;
}

QList<ReminderItem> ReminderItem::sortByDueDate(QList<ReminderItem> items)
{
    Order positions = identityOrder(items.size());
    sortRangeByKey(items, {positions.begin(), positions.end()}, dueMomentKey);
    return inOrder(std::move(items), positions);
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
