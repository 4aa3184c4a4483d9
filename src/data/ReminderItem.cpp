/*
 * Builds the items the lists show and the tests that tell two items apart. The constructor records
 * the identifier, modification date, sorted subtasks and a hash of the file's identity once.
 * rowKey, sameRow, operator== and sameFileState then compare only those recorded values, and
 * sameFileState recurses through the subtasks. ReminderListSection answers its identity and
 * reminders from whichever of its two alternatives it holds.
 */
#include "data/ReminderItem.h"

#include <QHashFunctions>

#include <algorithm>

namespace {

size_t revisionOf(const EKReminder *reminder)
{
    if (!reminder)
        return 0;
    // Made for every item of every reload, so a plain mix: another state of the same file differs in its time or
    // size, and another file in its inode.
    const nvl::calendarstore::FileIdentity &file = reminder->identity();
    // Each field is multiplied or shifted into different bits before the XOR, so a change in one
    // field seldom cancels a change in another.
    return (size_t(file.inode) * 0x9e3779b97f4a7c15u) ^ size_t(file.mtimeNs) ^ (size_t(file.size) << 40)
           ^ (size_t(file.device) << 20);
}

} // namespace

ReminderItem::ReminderItem(EKReminderPtr r, const QList<ReminderItem> &childItems, bool child)
    : id(r ? r->calendarItemIdentifier() : QString())
    , reminder(std::move(r))
    , lastModifiedDate(reminder ? reminder->lastModifiedDate() : std::nullopt)
    , childReminders(childItems.isEmpty() ? childItems : sortItems(childItems))
    , isChild(child)
    , hasChildren(!childItems.isEmpty())
    , revision(revisionOf(reminder.get()))
{
}

QString ReminderItem::rowKey() const
{
    // An item that has no reminder or is unsaved is keyed by its UID alone, matching sameRow's
    // rule that it equals only another such item.
    if (!reminder || reminder->isNew())
        return id;
    // Neither a folder name nor a file name holds a "/".
    return reminder->readCalendarIdentifier() + u'/' + reminder->fileName() + u'/' + id;
}

bool ReminderItem::sameRow(const ReminderItem &a, const ReminderItem &b)
{
    if (a.id != b.id)
        return false;
    const bool aFiled = a.reminder && !a.reminder->isNew();
    const bool bFiled = b.reminder && !b.reminder->isNew();
    // The UIDs already match, so if either item is unfiled they are the same row only when both
    // are unfiled.
    if (!aFiled || !bFiled)
        return aFiled == bFiled;
    return a.reminder->fileName() == b.reminder->fileName()
           && a.reminder->readCalendarIdentifier() == b.reminder->readCalendarIdentifier();
}

bool operator==(const ReminderItem &a, const ReminderItem &b)
{
    return a.id == b.id && a.lastModifiedDate == b.lastModifiedDate && a.childReminders == b.childReminders;
}

bool ReminderItem::sameFileState(const ReminderItem &a, const ReminderItem &b)
{
    return a.id == b.id && a.revision == b.revision && a.lastModifiedDate == b.lastModifiedDate
           && sameFileState(a.childReminders, b.childReminders);
}

bool ReminderItem::sameFileState(const QList<ReminderItem> &a, const QList<ReminderItem> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const ReminderItem &x, const ReminderItem &y) { return sameFileState(x, y); });
}

QString ReminderListSection::id() const
{
    if (const auto *list = calendar())
        return u"calendar-"_qs + list->id;
    // Without a calendar the variant holds a tag, so tag() is not null here.
    return u"tag-"_qs + tag()->tag.id;
}

const QList<ReminderItem> &ReminderListSection::reminders() const
{
    if (const auto *list = calendar())
        return list->reminders;
    return tag()->reminders;
}
