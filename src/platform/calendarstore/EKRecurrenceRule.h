#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <optional>

// Recurrence values. Frequencies keep their established raw values; a rule of another RRULE frequency
// (hourly and finer) reads as `Other` and is written back as it was read.
enum class EKRecurrenceFrequency { Daily = 0, Weekly = 1, Monthly = 2, Yearly = 3, Other = 4 };
enum class EKWeekday { Sunday = 1, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

struct EKRecurrenceDayOfWeek
{
    EKWeekday dayOfTheWeek = EKWeekday::Monday;
    int weekNumber = 0;   // 0: every such day; 1 first, -1 last, ...
    friend bool operator==(const EKRecurrenceDayOfWeek &, const EKRecurrenceDayOfWeek &) = default;
};

// The end of a rule: an end date or a number of occurrences.
struct EKRecurrenceEnd
{
    std::optional<QDateTime> endDate;
    int occurrenceCount = 0;

    static EKRecurrenceEnd withEndDate(const QDateTime &date) { return {date, 0}; }
    static EKRecurrenceEnd withOccurrenceCount(int count) { return {std::nullopt, count}; }
    friend bool operator==(const EKRecurrenceEnd &, const EKRecurrenceEnd &) = default;
};

// An immutable recurrence rule, mapped to and from an RRULE value through libical.
class EKRecurrenceRule
{
public:
    // initRecurrenceWithFrequency:interval:end:
    EKRecurrenceRule(EKRecurrenceFrequency frequency, int interval, std::optional<EKRecurrenceEnd> end = {});
    EKRecurrenceRule(EKRecurrenceFrequency frequency, int interval,
                     std::optional<QList<EKRecurrenceDayOfWeek>> daysOfTheWeek,
                     std::optional<QList<int>> daysOfTheMonth, std::optional<QList<int>> monthsOfTheYear,
                     std::optional<QList<int>> weeksOfTheYear, std::optional<QList<int>> daysOfTheYear,
                     std::optional<QList<int>> setPositions, std::optional<EKRecurrenceEnd> end);

    EKRecurrenceFrequency frequency() const { return m_frequency; }
    int interval() const { return m_interval; }
    const std::optional<EKRecurrenceEnd> &recurrenceEnd() const { return m_end; }
    const std::optional<QList<EKRecurrenceDayOfWeek>> &daysOfTheWeek() const { return m_daysOfTheWeek; }
    const std::optional<QList<int>> &daysOfTheMonth() const { return m_daysOfTheMonth; }
    const std::optional<QList<int>> &daysOfTheYear() const { return m_daysOfTheYear; }
    const std::optional<QList<int>> &weeksOfTheYear() const { return m_weeksOfTheYear; }
    const std::optional<QList<int>> &monthsOfTheYear() const { return m_monthsOfTheYear; }
    const std::optional<QList<int>> &setPositions() const { return m_setPositions; }

    // RRULE value <-> rule. A rule read from a file is written back exactly as it was read.
    static std::optional<EKRecurrenceRule> fromRRule(const QByteArray &value);
    QByteArray toRRule(bool dateOnlyStart) const;

    // Equal when every modelled part agrees.
    friend bool operator==(const EKRecurrenceRule &a, const EKRecurrenceRule &b);

private:
    EKRecurrenceFrequency m_frequency;
    int m_interval;
    std::optional<EKRecurrenceEnd> m_end;
    std::optional<QList<EKRecurrenceDayOfWeek>> m_daysOfTheWeek;
    std::optional<QList<int>> m_daysOfTheMonth, m_daysOfTheYear, m_weeksOfTheYear, m_monthsOfTheYear, m_setPositions;
    QByteArray m_source;   // the RRULE value as read, if read from a file
};
