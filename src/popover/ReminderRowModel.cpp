/*
 * Turns a reminder item into the values one row draws, worked out at a given moment: title, flag,
 * priority symbol, list colour and name, notes, tags and the due-date line. refreshAt tells the
 * caller when those values go stale. showsListOf tells it whether the drawn list colour or name
 * still matches the reminder's calendar.
 */
#include "popover/ReminderRowModel.h"

#include "data/RecurrenceOption.h"
#include "data/ReminderProperties.h"
#include "data/TextUtilities.h"

namespace {

std::optional<NvlSymbol> prioritySymbol(int priority)
{
    // Only 1, 5 and 9 map to symbols; 0 and every other value, for example 3, give none.
    switch (priority) {
    case 1: return NvlSymbol::priorityHigh;
    case 5: return NvlSymbol::priorityMedium;
    case 9: return NvlSymbol::priorityLow;
    default: return std::nullopt;
    }
}

QColor listColorOf(const EKCalendar *calendar)
{
    // A missing calendar and a calendar without a valid colour both get the default, so they
    // compare equal in showsListOf.
    return calendar && calendar->color().isValid() ? calendar->color() : EKCalendar::defaultColor();
}

} // namespace

bool ReminderRowModel::showsListOf(const ReminderItem &item) const
{
    // A row without a reminder has nothing to go stale against, so it counts as still showing its
    // list.
    if (!item.reminder)
        return true;
    const EKCalendar *calendar = item.reminder->calendar().get();
    // A row built without a list name compares only the colour. The same holds when the reminder
    // now has no calendar.
    return listColor == listColorOf(calendar) && (!listName || !calendar || *listName == calendar->title());
}

QString ReminderRowModel::accessibleName() const
{
    QStringList parts{title};
    if (dateLine)
        parts << dateLine->description;
    if (listName)
        parts << *listName;
    return parts.join(u", "_qs);
}

ReminderRowModel makeRowModel(const ReminderItem &item, bool showCalendarTitle, const QDateTime &now,
                              const RowSettings &settings)
{
    ReminderRowModel row;
    row.id = item.id;
    row.isChild = item.isChild;
    const EKReminderPtr &reminder = item.reminder;
    // Without a reminder, only the id and the child flag are set; every other field keeps its
    // default.
    if (!reminder)
        return row;
    const EKCalendarPtr calendar = reminder->calendar();
    row.title = withoutNul(reminder->title());
    row.isFlagged = isFlagged(*reminder);
    row.prioritySymbol = prioritySymbol(reminder->priority());
    row.listColor = listColorOf(calendar.get());
    row.isCompleted = reminder->isCompleted();
    if (const QString notes = withoutNul(reminder->notes()); settings.showNotes && !notes.isEmpty())
        row.notes = notes;
    for (const Tag &tag : tags(*reminder))
        row.tagNames << tag.name;
    if (showCalendarTitle && calendar)
        row.listName = calendar->title();

    if (const std::optional<QString> description = relativeDueDateDescription(*reminder)) {
        DateLine line;
        line.description = *description;
        const std::optional<QDateTime> expiry = dueDateExpirationDate(*reminder);
        // Due at this very moment counts as due: the refresh at the due time works the row out at that moment.
        line.isExpired = expiry && *expiry <= now;
        line.isUrgent = isUrgent(*reminder);
        line.hasRecurrenceRules = reminder->hasRecurrenceRules();
        const QList<EKRecurrenceRule> rules = reminder->recurrenceRules();
        // Only a single simple rule gets interval text. Two rules, or one complex rule, leave
        // recurrenceText empty while hasRecurrenceRules stays true.
        if (rules.size() == 1 && isSimple(rules.first()))
            line.recurrenceText = intervalDescription(rules.first());
        row.dateLine = line;
        // Only timed reminders whose expiry is still ahead get a refresh time. Built at 14:30 with
        // an expiry of 15:00, the row is refreshed at 15:00, and isExpired is then true because
        // the check uses <=.
        if (hasTime(*reminder) && expiry && *expiry > now)
            row.refreshAt = expiry;
    }
    return row;
}
