#include "DayPieces.h"

namespace datedetect {

using datelang::Role;

namespace {

constexpr qint64 whole = Amount::whole;

// A number, or one with a decimal fraction of whole sixtieths ("2.5", "1,5", "0.75").
std::optional<std::pair<qint64, int>> numberAt(const Scanner &s, int j)
{
    const int n = s.number(j, 3);
    if (n < 0)
        return std::nullopt;
    if (!(s.symbol(j + 1, u'.') || s.symbol(j + 1, u',')) || !s.glued(j + 1) || s.number(j + 2, 2) < 0
        || !s.glued(j + 2))
        return std::pair{n * whole, j + 1};
    const qint64 scale = s.token(j + 2).digits == 1 ? 10 : 100;
    const qint64 decimals = s.number(j + 2, 2) * whole;
    if (decimals % scale != 0)
        return std::nullopt;
    return std::pair{n * whole + decimals / scale, j + 3};
}

// The day an amount of days, weeks, months or years after today: only whole days or months ("half a year" is six
// months; "half a week" is none).
std::optional<QDate> dayAfter(QDate today, const Amount &a)
{
    auto wholeOf = [&](qint64 perUnit) -> std::optional<qint64> {
        const qint64 n = a.sixtieths * perUnit;
        return n % whole == 0 ? std::optional(n / whole) : std::nullopt;
    };
    std::optional<qint64> days, months;
    switch (a.unit) {
    case datelang::Day: days = wholeOf(1); break;
    case datelang::Week: days = wholeOf(7); break;
    case datelang::Fortnight: days = wholeOf(14); break;
    case datelang::MonthUnit: months = wholeOf(1); break;
    case datelang::Year:
        if (auto years = wholeOf(1))
            return today.addYears(int(*years));
        months = wholeOf(12);
        break;
    default: break;
    }
    if (days)
        return today.addDays(*days);
    if (months)
        return today.addMonths(int(*months));
    return std::nullopt;
}

} // namespace

std::optional<Amount> amountAt(const Scanner &s, int j)
{
    Amount a;
    bool fraction = false;
    if (auto number = numberAt(s, j)) {
        a.sixtieths = number->first;
        j = number->second;
    } else if (auto f = s.phrase(j, Role::Fraction)) { // before the count: "einer halben" begins with "einer"
        a.sixtieths = f->phrase->value;
        j = f->end;
        fraction = true;
    } else if (auto word = s.phrase(j, Role::Count)) {
        a.sixtieths = word->phrase->value * whole;
        j = word->end;
    } else {
        return std::nullopt;
    }
    if (auto more = fraction ? std::nullopt : s.phrase(j, Role::AndFraction)) { // "two and a half hours"
        a.sixtieths += more->phrase->value;
        j = more->end;
        fraction = true;
    }
    const auto unit = s.phrase(j, Role::Unit);
    if (!unit)
        return std::nullopt;
    a.unit = unit->phrase->value;
    a.end = unit->end;
    if (auto more = fraction ? std::nullopt : s.phrase(a.end, Role::AndFraction)) { // "an hour and a half"
        a.sixtieths += more->phrase->value;
        a.end = more->end;
    }
    return a;
}

// "in 3 days" and "ten days from now" are a day (no time of day); "in 2 hours", "3 hours from now", "in half an
// hour" and "in anderthalb Stunden" are a moment from the reference time.
std::optional<Reading> parseDuration(const Scanner &s, int i)
{
    const auto in = s.phrase(i, Role::In);
    const auto amount = amountAt(s, in ? in->end : i);
    if (!amount)
        return std::nullopt;
    const auto fromNow = s.phrase(amount->end, Role::FromNow);
    if (!in && !fromNow)
        return std::nullopt;
    Reading r;
    r.first = i;
    r.last = fromNow ? fromNow->end : amount->end;
    switch (amount->unit) {
    case datelang::Minute: r.seconds = amount->sixtieths; break;
    case datelang::QuarterHour: r.seconds = amount->sixtieths * 15; break;
    case datelang::Hour: r.seconds = amount->sixtieths * 60; break;
    default:
        r.date = dayAfter(s.today(), *amount);
        if (!r.date)
            return std::nullopt;
    }
    return r;
}

} // namespace datedetect
