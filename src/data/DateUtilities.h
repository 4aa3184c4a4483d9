#pragma once

#include "platform/foundation/DateComponents.h"

#include <QDateTime>
#include <QString>

// The program's date conventions. Days and wall times are those of the system's time zone; "now" is the shared
// clock's.

// How a due date is stored: the day, and with the time also the hour, minute, second and the system's time zone.
DateComponents reminderDateComponents(const QDateTime &date, bool includeTime);

// The moment of a reminder's due-date components, as DateComponents::toDateTime gives it, worked out once per
// components and zone: a reload asks for each reminder's due date several times (the upcoming filter, the sorts, the
// preview), and the store hands out the same components reload after reload. Main thread only.
QDateTime dueMoment(const DateComponents &components);

// The time a new reminder gets on the day of `date`: the next full hour, or 23:00 during the last hour of today.
QDateTime defaultReminderTime(const QDateTime &date);

// The day of `day` at the hour, minute and second of `time`; `day` itself when that wall time cannot be made.
QDateTime withTimeOfDay(const QDateTime &day, const QDateTime &time);

bool isDayBeforeYesterday(const QDateTime &date);

// The date as the user reads it in the app locale: a medium date, or a word such as "Tomorrow" when `relative` is
// set and the language has one for that day; with the time after ", " in the user's 12- or 24-hour clock.
QString relativeDescription(const QDateTime &date, bool withTime, bool relative);

// Calendar days from the first date's day to the second's: positive when the second lies later.
qint64 numberOfDaysBetween(const QDateTime &first, const QDateTime &second);
