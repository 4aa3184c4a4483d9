#include "data/ReminderItem.h"

ReminderItem::ReminderItem(EKReminderPtr r, const QList<ReminderItem> &childItems, bool child)
    : id(r ? r->calendarItemIdentifier() : QString())
    , reminder(std::move(r))
    , lastModifiedDate(reminder ? reminder->lastModifiedDate() : std::nullopt)
    , childReminders(childItems.isEmpty() ? childItems : sortItems(childItems))
    , isChild(child)
    , hasChildren(!childItems.isEmpty())
{
}

bool operator==(const ReminderItem &a, const ReminderItem &b)
{
    return a.id == b.id && a.lastModifiedDate == b.lastModifiedDate && a.childReminders == b.childReminders;
}

QString ReminderListSection::id() const
{
    if (const auto *list = calendar())
        return u"calendar-"_qs + list->id;
    return u"tag-"_qs + tag()->tag.id;
}

const QList<ReminderItem> &ReminderListSection::reminders() const
{
    if (const auto *list = calendar())
        return list->reminders;
    return tag()->reminders;
}
