#pragma once

#include "data/Tag.h"
#include "platform/calendarstore/EKCalendar.h"
#include "platform/calendarstore/EKReminder.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The reminder fields that live beside the public ones (flag, urgency, tags, parent, links, a list's manual order)
// and the due-date operations the lists, menus and editor share. The writes only change the reminder in memory:
// they reach the file with the reminder's next save, in the same single write as every other field.

std::optional<QString> parentReminderIdentifier(const EKReminder &reminder);
// The reminder's tags, one per identifier, sorted by name.
QList<Tag> tags(const EKReminder &reminder);
bool isFlagged(const EKReminder &reminder);
bool isUrgent(const EKReminder &reminder);
std::optional<QUrl> attachedURL(const EKReminder &reminder);
std::optional<QUrl> mailMessageURL(const EKReminder &reminder);
// The identifiers of the list's reminders in its manual order; nothing when it has none.
std::optional<QStringList> reminderIdentifiersOrdering(const EKCalendar &calendar);

// Replaces the tags, in the given order; nothing changes when the two sets of identifiers are equal (so the case
// of a stored name is kept). Returns whether anything changed.
bool setTags(EKReminder &reminder, const QList<Tag> &tags);
// Sets the state when it differs; returns whether anything changed.
bool setUrgent(EKReminder &reminder, bool urgent);
bool setFlagged(EKReminder &reminder, bool flagged);

bool hasDueDate(const EKReminder &reminder);
// The due date carries an hour (midnight counts).
bool hasTime(const EKReminder &reminder);
// The moment of the due date (its day's start when it has no time), nothing without one.
std::optional<QDateTime> dueDate(const EKReminder &reminder);
// Clears the due date and the alarms tied to it: an absolute alarm at the old due moment and every alarm relative
// to the due date. Alarms at other moments, which another program may have set, stay.
void removeDueDate(EKReminder &reminder);
// Sets the due date (with its time when hasTime) and, for a timed one, adds an alarm at that moment. Existing
// alarms stay: callers that replace a due date remove it first.
void setDueDate(EKReminder &reminder, const QDateTime &date, bool hasTime);
void removeAllRecurrenceRules(EKReminder &reminder);
// "No due date": clears the due date, every alarm of any kind (one left behind still rings in the programs that sync
// the list, and an alarm relative to the start date would keep counting from it) and the recurrence. The start
// date stays.
void removeDueDateAlarmsAndRecurrence(EKReminder &reminder);
// The due date as the rows write it ("Tomorrow, 5:00 PM"), nothing without one.
std::optional<QString> relativeDueDateDescription(const EKReminder &reminder);
// From this moment on the reminder is overdue: the due moment, or for a day without time the next day's start.
std::optional<QDateTime> dueDateExpirationDate(const EKReminder &reminder);
