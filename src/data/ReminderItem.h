#pragma once

#include "data/PreferenceEnums.h"
#include "data/Tag.h"
#include "platform/calendarstore/EKCalendar.h"
#include "platform/calendarstore/EKReminder.h"
#include "platform/calendarstore/UnreadableItem.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

// The program's own reload request, posted with no object and no information.
inline const QString &remindersDataShouldUpdate()
{
    static const QString name = u"remindersDataShouldUpdate"_qs;
    return name;
}

// One reminder as the lists show it, with its subtasks (one level deep) in display order.
struct ReminderItem
{
    QString id;
    EKReminderPtr reminder;
    std::optional<QDateTime> lastModifiedDate;
    QList<ReminderItem> childReminders;
    bool isChild = false;
    bool hasChildren = false;
    // The state of the reminder's file when the item was built (a hash of its identity, which changes with every
    // write). Another program may rewrite a file without a new modification date; the rows tell such an item apart
    // by this.
    size_t revision = 0;

    // The children are put in display order on the way in, by the sorting settings of this moment.
    explicit ReminderItem(EKReminderPtr reminder, const QList<ReminderItem> &childItems = {}, bool isChild = false);

    // Three kinds of sameness, each for its own use:
    // - operator==: equal values: identifier, modification date and subtasks; the reminder object takes no part.
    // - sameRow (rowKey is its text form): the same row, whatever its file holds now: the same UID in the same file
    //   (list folder and file name). One UID may stand in two files (a sync leaves a reminder moved to another list
    //   while another client changed it in both lists): they are two rows. A reminder never saved has its UID alone.
    // - sameFileState: equal, and each reminder (its subtasks' too) read from the same state of its file, so nothing
    //   shown from the two can differ; a file another program rewrote without a new modification date is told so.
    friend bool operator==(const ReminderItem &a, const ReminderItem &b);
    QString rowKey() const;
    static bool sameRow(const ReminderItem &a, const ReminderItem &b);
    static bool sameFileState(const ReminderItem &a, const ReminderItem &b);
    static bool sameFileState(const QList<ReminderItem> &a, const QList<ReminderItem> &b);

    // The display order of a list section, following the three sorting settings.
    static QList<ReminderItem> sortItems(QList<ReminderItem> items);
    static QList<ReminderItem> sortByFlagAndPriority(QList<ReminderItem> items, bool byFlagAndPriority,
                                                     NvlSortingOrder order);
    static QList<ReminderItem> sortByOrder(QList<ReminderItem> items, NvlSortingOrder order);
    static QList<ReminderItem> sortByListOrder(QList<ReminderItem> items);
    // High (1), medium (5), low (9) and none (anything else), each in the order given.
    static std::array<QList<ReminderItem>, 4> groupByPriority(const QList<ReminderItem> &items);
    static bool compareDueDates(const ReminderItem &a, const ReminderItem &b);
    // A stable sort by compareDueDates.
    static QList<ReminderItem> sortByDueDate(QList<ReminderItem> items);
    static bool compareNewestFirst(const ReminderItem &a, const ReminderItem &b);
    static bool compareOldestFirst(const ReminderItem &a, const ReminderItem &b);

    // Moves the items failing `test` to the front and the passing ones to the back, swapping from both ends, and
    // gives the index of the first passing item. The order inside both parts is that of the swaps, not the input's.
    static qsizetype partition(QList<ReminderItem> &items, const std::function<bool(const ReminderItem &)> &test);
};

// Its members hold no pointer into the item itself: a list moves items as bytes when it grows, sorts and splits.
Q_DECLARE_TYPEINFO(ReminderItem, Q_RELOCATABLE_TYPE);

// While one lives, the sorts read each list's manual order once, not at every call: a reload sorts every list, every
// tag, every priority group and the subtasks of every parent, and each read goes through the whole list. Scopes made
// while one is alive share its readings; main thread only.
class ListOrderScope
{
public:
    ListOrderScope();
    ~ListOrderScope();
    ListOrderScope(const ListOrderScope &) = delete;
    ListOrderScope &operator=(const ListOrderScope &) = delete;

    struct Readings;

private:
    std::shared_ptr<Readings> m_readings;
};

// The reminders of one list.
struct CalendarReminderList
{
    QString id;
    EKCalendarPtr calendar;
    QList<ReminderItem> reminders;
    // The list's files that cannot be read, as the fetch of `reminders` found them.
    QList<UnreadableItem> unreadable = {};

    friend bool operator==(const CalendarReminderList &a, const CalendarReminderList &b)
    {
        return a.id == b.id && a.calendar == b.calendar && a.reminders == b.reminders && a.unreadable == b.unreadable;
    }
};

// The reminders that carry one tag.
struct TagReminderList
{
    Tag tag;
    QList<ReminderItem> reminders;

    QString id() const { return tag.id; }
    friend bool operator==(const TagReminderList &a, const TagReminderList &b)
    {
        return a.tag.id == b.tag.id && a.reminders == b.reminders;
    }
};

// One section of the popover's lists: a reminder list or a tag.
class ReminderListSection
{
public:
    ReminderListSection(CalendarReminderList list) : m_value(std::move(list)) {}
    ReminderListSection(TagReminderList list) : m_value(std::move(list)) {}

    // "calendar-<list id>" or "tag-<tag id>": a list and a tag never share an identity.
    QString id() const;
    const CalendarReminderList *calendar() const { return std::get_if<CalendarReminderList>(&m_value); }
    const TagReminderList *tag() const { return std::get_if<TagReminderList>(&m_value); }
    const QList<ReminderItem> &reminders() const;

    friend bool operator==(const ReminderListSection &a, const ReminderListSection &b) { return a.m_value == b.m_value; }

private:
    std::variant<CalendarReminderList, TagReminderList> m_value;
};
