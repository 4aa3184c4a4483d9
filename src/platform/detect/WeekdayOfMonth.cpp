#include "DayPieces.h"

namespace datedetect {

using datelang::Role;

namespace {

// The n-th weekday of a month (n = -1: the last), if the month has it.
std::optional<QDate> nthWeekday(int year, int month, int weekday, int n)
{
    if (n < 0) {
        const QDate last = QDate(year, month, 1).addMonths(1).addDays(-1);
        return last.addDays(-((last.dayOfWeek() - weekday + 7) % 7));
    }
    const QDate first(year, month, 1);
    const QDate day = first.addDays((weekday - first.dayOfWeek() + 7) % 7 + 7 * (n - 1));
    return day.month() == month ? std::optional(day) : std::nullopt;
}

// "first", "2nd", "2.", "erster", "last", "letzter": which of a month's weekdays (-1 the last), and the token after.
std::optional<std::pair<int, int>> countOfWeekdayAt(const Scanner &s, int k)
{
    if (auto ordinal = s.phrase(k, Role::Ordinal))
        return std::pair{ordinal->phrase->value, ordinal->end};
    if (auto last = s.phrase(k, Role::Last))
        return std::pair{-1, last->end};
    const auto number = dayNumberAt(s, k, false);
    if (number && number->marked && number->day <= 5)
        return std::pair{number->day, number->end};
    return std::nullopt;
}

} // namespace

// "the second Thursday of August", "last Monday in May", "first Sunday of next month", "erster Montag im Juli",
// "letzter Freitag im Monat": a named month is this year's (or the written year's); "the month" is this one while
// its day is still to come, else the next.
std::optional<Reading> parseWeekdayOfMonth(const Scanner &s, int i)
{
    int j = i;
    if (auto on = s.phrase(j, Role::On))
        j = on->end;
    if (auto article = s.phrase(j, Role::Article))
        j = article->end;
    const auto count = countOfWeekdayAt(s, j);
    const auto weekday = count ? s.phrase(count->second, Role::Weekday) : std::nullopt;
    if (!weekday || weekday->phrase->hour >= 0)
        return std::nullopt;
    j = s.afterAbbreviationDot(weekday->end);
    if (auto of = s.phrase(j, Role::Of))
        j = of->end;
    else if (auto in = s.phrase(j, Role::InMonth))
        j = in->end;
    else
        return std::nullopt;
    const int n = count->first;
    const int wanted = weekday->phrase->value;
    const QDate today = s.today();
    if (auto month = s.phrase(j, Role::Month)) { // "of August", "of September 2026"
        j = s.afterAbbreviationDot(month->end);
        const auto written = yearAt(s, j);
        const auto date = nthWeekday(written ? written->first : today.year(), month->phrase->value, wanted, n);
        if (!date)
            return std::nullopt;
        Reading r = dateReading(i, written ? written->second : j, *date);
        r.hasYear = written.has_value();
        return r;
    }
    bool next = false;
    j = afterPeriodModifier(s, j, next);
    const auto unit = s.phrase(j, Role::Unit);
    if (!unit || unit->phrase->value != datelang::MonthUnit)
        return std::nullopt;
    const QDate thisMonth(today.year(), today.month(), 1);
    auto inMonth = [&](int ahead) {
        const QDate month = thisMonth.addMonths(ahead);
        return nthWeekday(month.year(), month.month(), wanted, n);
    };
    auto date = inMonth(next ? 1 : 0);
    if (!next && (!date || *date < today)) // "of the month": the coming one
        date = inMonth(1);
    if (!date)
        return std::nullopt;
    return dateReading(i, unit->end, *date);
}

} // namespace datedetect
