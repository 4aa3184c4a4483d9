#include "data/ReminderItem.h"

#include "data/ReminderProperties.h"
#include "data/UserPreferences.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>

namespace {

QDateTime distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}

QDateTime dueKey(const ReminderItem &item)
{
    return dueDate(*item.reminder).value_or(distantPast());
}

QDateTime ageKey(const ReminderItem &item)
{
    if (const auto completed = item.reminder->completionDate())
        return *completed;
    return item.reminder->creationDate().value_or(distantPast());
}

} // namespace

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
        std::stable_sort(items.begin(), items.end(), compareNewestFirst);
        break;
    case NvlSortingOrder::oldestFirst:
        std::stable_sort(items.begin(), items.end(), compareOldestFirst);
        break;
    }
    return items;
}

QList<ReminderItem> ReminderItem::sortByListOrder(QList<ReminderItem> items)
{
    QHash<QString, qint64> positions;
    QSet<QString> seenLists;
    for (const ReminderItem &item : items) {
        const EKCalendarPtr calendar = item.reminder->calendar();
        const QString listId = calendar ? calendar->calendarIdentifier() : QString();
        if (!calendar || seenLists.contains(listId))
            continue;
        seenLists.insert(listId);
        const auto ordering = reminderIdentifiersOrdering(*calendar);
        if (!ordering)
            continue;
        for (qsizetype i = 0; i < ordering->size(); ++i)
            positions.insert(ordering->at(i), i);
    }
    if (positions.isEmpty())
        return items;
    const auto position = [&positions](const ReminderItem &item) {
        return positions.value(item.id, std::numeric_limits<qint64>::max());
    };
    std::stable_sort(items.begin(), items.end(),
                     [&position](const ReminderItem &a, const ReminderItem &b) { return position(a) < position(b); });
    return items;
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
    // Working out a due date is costly; a long list would do it twice at every comparison.
    QList<std::pair<qint64, qsizetype>> keys;
    keys.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        keys.append({dueKey(items[i]).toMSecsSinceEpoch(), i});
    std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<ReminderItem> sorted;
    sorted.reserve(items.size());
    for (const auto &key : std::as_const(keys))
        sorted.append(std::move(items[key.second]));
    return sorted;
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
