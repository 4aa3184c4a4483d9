#pragma once

#include "DateParsers.h"

#include <optional>
#include <utility>

// What several day parsers read or work out: a week's Monday, a coming day of the month, a day number, a year.
namespace datedetect {

QDate mondayOfThisWeek(QDate today);
QDate mondayOfNextWeek(QDate today);
// The coming day of this month (today counts), else of the first later month that has it.
std::optional<QDate> comingDayOfMonth(QDate today, int day);
std::optional<QDate> makeDate(int year, int month, int day);
Reading dateReading(int first, int last, QDate date);

// An optional comma, then a four-digit year (1900-2199). Returns the year and the token after it.
std::optional<std::pair<int, int>> yearAt(const Scanner &s, int k);

// A day number, then the ordinal ending written onto it ("8th") or, in German, a dot ("8.").
struct DayNumber
{
    int day = -1;
    int end = 0;
    bool marked = false; // "th" or "."
    bool dot = false;    // "."
};

std::optional<DayNumber> dayNumberAt(const Scanner &s, int k, bool dotMayFollowWithNumber);

// A count and a unit: "3 days", "ten days", "an hour", "half an hour", "two and a half hours", "an hour and a half",
// "2.5 hours", "anderthalb Stunden", "einer dreiviertel Stunde". It is counted in sixtieths of its unit, so that
// halves, quarters and tenths are whole.
struct Amount
{
    static constexpr qint64 whole = 60;
    qint64 sixtieths = 0;
    int unit = 0;
    int end = 0; // the token after it
};

std::optional<Amount> amountAt(const Scanner &s, int j);

// "next", "this" or "the" before a period ("of next month", "im Monat"): the token after it, with `next` set for
// "next"; k when there is none.
int afterPeriodModifier(const Scanner &s, int k, bool &next);

// A hyphen or an en dash.
bool isDash(const Scanner &s, int k);
// A dash glued to what stands on both sides of it ("3-5", "2pm-4pm").
bool isRangeDash(const Scanner &s, int k);

} // namespace datedetect
