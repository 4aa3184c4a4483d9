/*
 * Date helpers shared by the day parsers: week Mondays, the coming day of a month, checked dates
 * and readings, and Scanner readers for a year, a day number with its mark, a period modifier and
 * a dash. The readers take a token index and give back the index after what they read.
 */
#include "DayPieces.h"

namespace datedetect {

using datelang::Role;

QDate mondayOfNextWeek(QDate today)
{
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so a Wednesday adds 5 and a Sunday adds 1.
    return today.addDays(8 - today.dayOfWeek());
}

QDate mondayOfThisWeek(QDate today)
{
    return today.addDays(1 - today.dayOfWeek());
}

std::optional<QDate> comingDayOfMonth(QDate today, int day)
{
    QDate month(today.year(), today.month(), 1);
    // Days a month lacks, such as 30 February, are skipped: from 31 January, day 30 gives 30
    // March.
    for (int i = 0; i < 13; ++i, month = month.addMonths(1)) {
        const QDate candidate(month.year(), month.month(), day);
        if (candidate.isValid() && candidate >= today)
            return candidate;
    }
    return std::nullopt;
}

std::optional<QDate> makeDate(int year, int month, int day)
{
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

Reading dateReading(int first, int last, QDate date)
{
    Reading r;
    r.first = first;
    r.last = last;
    r.date = date;
    return r;
}

std::optional<std::pair<int, int>> yearAt(const Scanner &s, int k)
{
    // The comma lets "June 8, 2025" read its year.
    if (s.symbol(k, u','))
        ++k;
    const int year = s.number(k, 4);
    if (year < 1900 || year > 2199 || s.token(k).digits != 4)
        return std::nullopt;
    return std::pair{year, k + 1};
}

std::optional<DayNumber> dayNumberAt(const Scanner &s, int k, bool dotMayFollowWithNumber)
{
    const int day = s.number(k, 2);
    if (day < 1 || day > 31)
        return std::nullopt;
    DayNumber result{day, k + 1, false};
    if (s.glued(k + 1)) {
        if (auto suffix = s.phrase(k + 1, Role::OrdinalSuffix)) {
            result.end = suffix->end;
            result.marked = true;
        } else if (s.symbol(k + 1, u'.') && (dotMayFollowWithNumber || !s.glued(k + 2))) {
            result.end = k + 2;
            result.marked = result.dot = true;
        }
    }
    return result;
}

int afterPeriodModifier(const Scanner &s, int k, bool &next)
{
    next = false;
    if (auto n = s.phrase(k, Role::Next)) {
        next = true;
        return n->end;
    }
    if (auto m = s.phrase(k, Role::This))
        return m->end;
    if (auto article = s.phrase(k, Role::Article))
        return article->end;
    return k;
}

bool isDash(const Scanner &s, int k)
{
    return s.symbol(k, u'-') || s.symbol(k, u'\u2013');
}

bool isRangeDash(const Scanner &s, int k)
{
    return isDash(s, k) && s.glued(k) && s.glued(k + 1);
}

} // namespace datedetect
