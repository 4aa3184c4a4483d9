/*
 * Wraps EKReminder and EKCalendar reads so the results are tidied: tags are unique and sorted,
 * only absolute attached links are returned, and an empty manual order reads as none. The setters
 * report whether they changed anything. The due-date helpers rest on dueDate, which turns the
 * stored components into a moment. removeDueDate reads that moment before clearing it, so it can
 * find the alarm that setDueDate added.
 */
#include "data/ReminderProperties.h"

#include "data/DateUtilities.h"

#include <QSet>

std::optional<QString> parentReminderIdentifier(const EKReminder &reminder)
{
    return reminder.parentReminderIdentifier();
}

QList<Tag> tags(const EKReminder &reminder)
{
    QList<Tag> result;
    for (const QString &name : reminder.tags())
        result.append(Tag::fromName(name));
    // Repeats are removed before sorting, so each identifier appears once in the sorted result.
    result = uniqueTags(result);
    sortTags(result);
    return result;
}

bool isFlagged(const EKReminder &reminder)
{
    return reminder.isFlagged();
}

bool isUrgent(const EKReminder &reminder)
{
    return reminder.isUrgent();
}

std::optional<QUrl> attachedURL(const EKReminder &reminder)
{
    // A link is absolute: an empty "URL:" or one holding words ("URL:not a link") opens nothing.
    std::optional<QUrl> url = reminder.attachedURL();
    if (url && (!url->isValid() || url->isRelative()))
        return std::nullopt;
    return url;
}

std::optional<QUrl> mailMessageURL(const EKReminder &reminder)
{
    return reminder.mailMessageURL();
}

std::optional<QStringList> reminderIdentifiersOrdering(const EKCalendar &calendar)
{
    auto ordering = calendar.reminderIdentifiersOrdering();
    // An empty list counts as none, so callers need only test whether a value is present.
    if (ordering && ordering->isEmpty())
        return std::nullopt;
    return ordering;
}

bool setTags(EKReminder &reminder, const QList<Tag> &newTags)
{
    const QList<Tag> current = tags(reminder);
    // The tags are compared as sets, so a new order of the same tags counts as no change and
    // nothing is written.
    if (QSet<Tag>(current.cbegin(), current.cend()) == QSet<Tag>(newTags.cbegin(), newTags.cend()))
        return false;
    QStringList names;
    for (const Tag &tag : newTags)
        names.append(tag.name);
    reminder.setTags(names);
    return true;
}

bool setUrgent(EKReminder &reminder, bool urgent)
{
    if (reminder.isUrgent() == urgent)
        return false;
    reminder.setUrgent(urgent);
    return true;
}

bool setFlagged(EKReminder &reminder, bool flagged)
{
    if (reminder.isFlagged() == flagged)
        return false;
    reminder.setFlagged(flagged);
    return true;
}

bool hasDueDate(const EKReminder &reminder)
{
    return reminder.dueDateComponents().has_value();
}

bool hasTime(const EKReminder &reminder)
{
    const auto &due = reminder.dueDateComponents();
    return due && due->hasTime();
}

std::optional<QDateTime> dueDate(const EKReminder &reminder)
{
    const auto &due = reminder.dueDateComponents();
    if (!due)
        return std::nullopt;
    const QDateTime moment = dueMoment(*due);
    if (!moment.isValid())
        return std::nullopt;
    return moment;
}

void removeDueDate(EKReminder &reminder)
{
    // The old moment must be read before the components are cleared. A date without a time never
    // got an alarm from setDueDate, so nothing is matched for it.
    const std::optional<QDateTime> oldDue = hasTime(reminder) ? dueDate(reminder) : std::nullopt;
    reminder.setDueDateComponents(std::nullopt);
    // Only the alarm set at the due moment goes; an alarm relative to the due date moves with it, and other
    // programs' alarms stay.
    for (const EKAlarmPtr &alarm : reminder.alarms()) {
        // An alarm is matched only by exact equality with the old due moment; one set a minute
        // later stays.
        const bool atOldDue = oldDue && alarm->absoluteDate() && *alarm->absoluteDate() == *oldDue;
        if (atOldDue)
            reminder.removeAlarm(alarm);
    }
}

void setDueDate(EKReminder &reminder, const QDateTime &date, bool withTime)
{
    const DateComponents components = reminderDateComponents(date, withTime);
    reminder.setDueDateComponents(components);
    if (withTime) {
        const QDateTime moment = components.toDateTime();
        // An invalid moment gets no alarm, but the due date itself is still set.
        if (moment.isValid())
            reminder.addAlarm(EKAlarm::alarmWithAbsoluteDate(moment));
    }
}

void removeAllRecurrenceRules(EKReminder &reminder)
{
    for (const EKRecurrenceRule &rule : reminder.recurrenceRules())
        reminder.removeRecurrenceRule(rule);
}

void removeDueDateAlarmsAndRecurrence(EKReminder &reminder)
{
    // removeDueDate runs first, while the due date still exists for its alarm matching; the loop
    // after it then clears every alarm that remains.
    removeDueDate(reminder);
    for (const EKAlarmPtr &alarm : reminder.alarms())
        reminder.removeAlarm(alarm);
    removeAllRecurrenceRules(reminder);
}

std::optional<QString> relativeDueDateDescription(const EKReminder &reminder)
{
    const auto date = dueDate(reminder);
    if (!date)
        return std::nullopt;
    return relativeDescription(*date, hasTime(reminder), true);
}

std::optional<QDateTime> dueDateExpirationDate(const EKReminder &reminder)
{
    const auto date = dueDate(reminder);
    if (!date)
        return std::nullopt;
    if (hasTime(reminder))
        return date;
    // A due date without a time expires at the start of the next day in the date's own zone; for
    // example, due on day 4 means overdue from day 5 at 00:00.
    const QDateTime nextDay = date->date().addDays(1).startOfDay(date->timeZone());
    // If that day's start cannot be formed, no expiry is given rather than an invalid date-time.
    if (!nextDay.isValid())
        return std::nullopt;
    return nextDay;
}
