#pragma once

// Every libical call of the program lives behind this header: values are read and formed here, one function per
// kind of value. Nothing here knows files or reminders; callers pass the bytes of one value.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace nvl::ical {

// A DATE or DATE-TIME value as written: wall-clock fields, whether it is a date only, whether it ends in Z.
struct TimeValue
{
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
    bool isDate = false;
    bool isUtc = false;
};

std::optional<TimeValue> parseTime(const QByteArray &value);
QByteArray formTime(const TimeValue &value);

// A DURATION value in seconds (negative before).
std::optional<qint64> parseDuration(const QByteArray &value);
QByteArray formDuration(qint64 seconds);

// RRULE parts the program models; everything else of a rule stays in its text.
struct Recurrence
{
    enum Frequency { Secondly, Minutely, Hourly, Daily, Weekly, Monthly, Yearly, None };
    Frequency frequency = None;
    int interval = 1;
    int count = 0;                       // 0: no count
    std::optional<TimeValue> until;
    struct Day { int weekday; int position; };   // weekday 1 = Sunday ... 7 = Saturday; position 0 = every
    std::optional<QList<Day>> byDay;
    std::optional<QList<int>> byMonthDay, byYearDay, byWeekNo, byMonth, bySetPos;
    bool hasOtherParts = false;          // BYHOUR, BYMINUTE, BYSECOND, RSCALE, a week start other than MO
};

std::optional<Recurrence> parseRecurrence(const QByteArray &value);
QByteArray formRecurrence(const Recurrence &rule);

// The dates of a recurrence set started at `start` (wall clock, as written): the occurrences of `rules` (RRULE
// values) and `dates` (RDATE), less `excluded` (EXDATE), in order, each once. The walk stops at `limit` dates and is
// bounded in steps and in time; `ended` says that the set ended within it. A rule that does not parse, or one finer
// than daily that filters its occurrences (BYxxx), is not walked at all (libical may step through every second of
// centuries looking for a match): it gives nothing and is counted in `unwalkable`.
struct RecurrenceSet
{
    QList<TimeValue> dates;
    bool ended = false;
    int unwalkable = 0;
};
RecurrenceSet expandRecurrence(const QList<QByteArray> &rules, const TimeValue &start, QList<TimeValue> dates,
                               QList<TimeValue> excluded, int limit);
// <0, 0, >0 as a is before, at or after b (fields only; no zones).
int compareTimes(const TimeValue &a, const TimeValue &b);

// TEXT values: escaping as RFC 5545 asks (backslash, semicolon, comma, line break). Reading stays ours: libical's
// getters trim spaces, so text is unescaped by the caller's reader.
// Control characters other than tab and line feed are left out.
QByteArray formText(const QString &text);

// A VTIMEZONE component (lines ending in `eol`) for an IANA zone from the system's time-zone database, with the
// TZID set to `ianaId` itself; empty when libical does not know the zone.
QByteArray vtimezoneFor(const QByteArray &ianaId, const QByteArray &eol);

// The UTC offset (seconds) at a wall-clock time, from a VTIMEZONE component's text; nothing when it cannot be read.
// Observances that recur more often than daily are taken at their first onset only (expanding them would take
// minutes and gigabytes).
std::optional<int> utcOffsetInVtimezone(const QByteArray &vtimezone, const TimeValue &wallClock);
// The same for many wall-clock times, the component read once (libical works out the zone's changes once too).
QList<std::optional<int>> utcOffsetsInVtimezone(const QByteArray &vtimezone, const QList<TimeValue> &wallClocks);
// The wall-clock times a VTIMEZONE component's zone shows at `moments` (DATE-TIMEs in UTC), in order; nothing for
// each when the component cannot be read. The observances are taken as for utcOffsetInVtimezone.
QList<std::optional<TimeValue>> wallClocksInVtimezone(const QByteArray &vtimezone, const QList<TimeValue> &moments);

} // namespace nvl::ical
