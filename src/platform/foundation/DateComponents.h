#pragma once

#include "LocalZone.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

// A date as calendar components, each optional, reduced to what the program stores.
// A due date is a day (year, month, day) and, when timed, an hour, minute, second and a time zone.
// Without a time zone the components are floating: they are read in the system's zone.
struct DateComponents
{
    QString calendar;   // calendar identifier; empty or "gregorian" (the only one supported)
    std::optional<int> era;
    std::optional<int> year;
    std::optional<int> month;
    std::optional<int> day;
    std::optional<int> hour;
    std::optional<int> minute;
    std::optional<int> second;
    std::optional<QTimeZone> timeZone;

    // The components of `dateTime` in `zone` (calendar, era, year, month, day; with time also the zone, hour,
    // minute and second).
    static DateComponents fromDateTime(const QDateTime &dateTime, bool includeTime,
                                       const QTimeZone &zone = LocalZone::current().timeZone());

    bool hasDate() const { return year && month && day; }
    bool hasTime() const { return hour.has_value(); }
    QDate date() const;
    // The moment the components name: their day at their time (00:00:00 without a time) in their zone (the system
    // zone when they have none); invalid without a valid date. A wall time skipped by a clock change is read, as a
    // stored iCalendar time is, with the offset before the change: 02:30 in a gap of one hour is 03:30.
    QDateTime toDateTime() const;
    // The same moment in milliseconds since the epoch, without making a date-time in its zone (which is what costs
    // when thousands are compared); nothing where toDateTime() is invalid.
    std::optional<qint64> toMSecsSinceEpoch() const;

    // The zone the components are read in: their own, else the system's.
    const LocalZone &zone() const;

    // Equal only when every component agrees (the same instant in another zone is a different value).
    friend bool operator==(const DateComponents &a, const DateComponents &b);
};
