/*
 * Converts between EKRecurrenceRule and RRULE text using the nvl::ical parser and former.
 * fromRRule parses a value, maps its frequency, end and BY-lists onto the rule's fields, and keeps
 * the original bytes. toRRule writes those kept bytes back unchanged when there are any, and
 * builds a fresh value from the fields only for a rule made in code. Equality compares the
 * modelled fields, except for `Other` frequencies, whose fields cannot stand for the rule.
 */
#include "EKRecurrenceRule.h"

#include "ical/IcalValues.h"

#include <QTimeZone>

using nvl::ical::Recurrence;

// The interval is clamped to at least 1, so 0 or -3 both become 1.
EKRecurrenceRule::EKRecurrenceRule(EKRecurrenceFrequency frequency, int interval, std::optional<EKRecurrenceEnd> end)
    : m_frequency(frequency), m_interval(qMax(1, interval)), m_end(std::move(end))
{
}

EKRecurrenceRule::EKRecurrenceRule(EKRecurrenceFrequency frequency, int interval,
                                   std::optional<QList<EKRecurrenceDayOfWeek>> daysOfTheWeek,
                                   std::optional<QList<int>> daysOfTheMonth, std::optional<QList<int>> monthsOfTheYear,
                                   std::optional<QList<int>> weeksOfTheYear, std::optional<QList<int>> daysOfTheYear,
                                   std::optional<QList<int>> setPositions, std::optional<EKRecurrenceEnd> end)
    : m_frequency(frequency), m_interval(qMax(1, interval)), m_end(std::move(end)),
      m_daysOfTheWeek(std::move(daysOfTheWeek)), m_daysOfTheMonth(std::move(daysOfTheMonth)),
      m_daysOfTheYear(std::move(daysOfTheYear)), m_weeksOfTheYear(std::move(weeksOfTheYear)),
      m_monthsOfTheYear(std::move(monthsOfTheYear)), m_setPositions(std::move(setPositions))
{
}

std::optional<EKRecurrenceRule> EKRecurrenceRule::fromRRule(const QByteArray &value)
{
    const auto r = nvl::ical::parseRecurrence(value);
    if (!r)
        return std::nullopt;
    // Hourly and finer frequencies stay `Other`; the rest of the rule is still read, and the kept
    // source preserves it.
    EKRecurrenceFrequency frequency = EKRecurrenceFrequency::Other;
    switch (r->frequency) {
    case Recurrence::Daily: frequency = EKRecurrenceFrequency::Daily; break;
    case Recurrence::Weekly: frequency = EKRecurrenceFrequency::Weekly; break;
    case Recurrence::Monthly: frequency = EKRecurrenceFrequency::Monthly; break;
    case Recurrence::Yearly: frequency = EKRecurrenceFrequency::Yearly; break;
    default: break;
    }
    std::optional<EKRecurrenceEnd> end;
    // When the parsed value has both a count above zero and an UNTIL, the count wins and the UNTIL
    // is dropped.
    if (r->count > 0) {
        end = EKRecurrenceEnd::withOccurrenceCount(r->count);
    } else if (r->until) {
        const auto &u = *r->until;
        const QDate date(u.year, u.month, u.day);
        // A date-only UNTIL becomes midnight. The second is capped at 59 because QTime rejects 60.
        // A non-UTC UNTIL is read as local time.
        const QTime time = u.isDate ? QTime(0, 0) : QTime(u.hour, u.minute, qMin(u.second, 59));
        end = EKRecurrenceEnd::withEndDate(u.isUtc ? QDateTime(date, time, QTimeZone::utc()) : QDateTime(date, time));
    }
    std::optional<QList<EKRecurrenceDayOfWeek>> days;
    if (r->byDay) {
        days.emplace();
        for (const auto &d : *r->byDay)
            days->append({EKWeekday(qBound(1, d.weekday, 7)), d.position});
    }
    EKRecurrenceRule rule(frequency, r->interval, days, r->byMonthDay, r->byMonth, r->byWeekNo, r->byYearDay,
                          r->bySetPos, end);
    // Keeping the read bytes lets toRRule return them byte for byte, including any parts the
    // fields do not model.
    rule.m_source = value;
    return rule;
}

QByteArray EKRecurrenceRule::toRRule(bool dateOnlyStart) const
{
    // A rule read from a file never gets reformatted. Only rules built through the constructors
    // reach the code below.
    if (!m_source.isEmpty())
        return m_source;
    Recurrence r;
    switch (m_frequency) {
    case EKRecurrenceFrequency::Daily: r.frequency = Recurrence::Daily; break;
    case EKRecurrenceFrequency::Weekly: r.frequency = Recurrence::Weekly; break;
    case EKRecurrenceFrequency::Monthly: r.frequency = Recurrence::Monthly; break;
    case EKRecurrenceFrequency::Yearly: r.frequency = Recurrence::Yearly; break;
    // An `Other` rule made in code has no source to fall back on, so it yields an empty value.
    case EKRecurrenceFrequency::Other: return {};
    }
    r.interval = m_interval;
    // A positive occurrence count takes precedence over an end date, the same order fromRRule
    // reads them in.
    if (m_end && m_end->occurrenceCount > 0) {
        r.count = m_end->occurrenceCount;
    } else if (m_end && m_end->endDate) {
        // UNTIL takes the form of DTSTART: a date for a day, else a UTC time.
        nvl::ical::TimeValue until;
        // For a day-only start, the end's local calendar date is used. Otherwise it is converted
        // to UTC, which can move it to the neighbouring day when the local zone is far from UTC.
        const QDateTime end = dateOnlyStart ? m_end->endDate->toLocalTime() : m_end->endDate->toUTC();
        until.year = end.date().year();
        until.month = end.date().month();
        until.day = end.date().day();
        until.isDate = dateOnlyStart;
        until.isUtc = !dateOnlyStart;
        until.hour = end.time().hour();
        until.minute = end.time().minute();
        until.second = end.time().second();
        r.until = until;
    }
    if (m_daysOfTheWeek) {
        r.byDay.emplace();
        for (const auto &d : *m_daysOfTheWeek)
            r.byDay->append({int(d.dayOfTheWeek), d.weekNumber});
    }
    r.byMonthDay = m_daysOfTheMonth;
    r.byYearDay = m_daysOfTheYear;
    r.byWeekNo = m_weeksOfTheYear;
    r.byMonth = m_monthsOfTheYear;
    r.bySetPos = m_setPositions;
    return nvl::ical::formRecurrence(r);
}

bool operator==(const EKRecurrenceRule &a, const EKRecurrenceRule &b)
{
    // Two `Other` rules are equal only when their source bytes match. A read rule and a built one
    // with the same modelled fields compare equal even though their sources differ.
    if (a.m_frequency == EKRecurrenceFrequency::Other || b.m_frequency == EKRecurrenceFrequency::Other)
        return a.m_frequency == b.m_frequency && a.m_source == b.m_source;
    return a.m_frequency == b.m_frequency && a.m_interval == b.m_interval && a.m_end == b.m_end
        && a.m_daysOfTheWeek == b.m_daysOfTheWeek && a.m_daysOfTheMonth == b.m_daysOfTheMonth
        && a.m_daysOfTheYear == b.m_daysOfTheYear && a.m_weeksOfTheYear == b.m_weeksOfTheYear
        && a.m_monthsOfTheYear == b.m_monthsOfTheYear && a.m_setPositions == b.m_setPositions;
}
