#include "DayPieces.h"

namespace datedetect {

using datelang::Role;

namespace {

// A weekday's name with the dot of its abbreviation.
struct Weekday
{
    int value = 0; // 1 Monday ... 7 Sunday
    int end = 0;
    const CompiledPhrase *phrase = nullptr;
};

// An abbreviation that is also an ordinary word ("do", "so") only where a word before it makes it a weekday.
std::optional<Weekday> weekdayAt(const Scanner &s, int k, bool supported)
{
    const auto weekday = s.phrase(k, Role::Weekday);
    if (!weekday || weekday->phrase->hour >= 0 // not "Freitagabend"
        || (!supported && (weekday->phrase->flags & datelang::NeedsSupport)))
        return std::nullopt;
    return Weekday{weekday->phrase->value, s.afterAbbreviationDot(weekday->end), weekday->phrase};
}

// A whole number of weeks ("two weeks", "a fortnight", "zwei Wochen").
std::optional<std::pair<int, int>> weeksAt(const Scanner &s, int k)
{
    const auto amount = amountAt(s, k);
    if (!amount || amount->sixtieths % Amount::whole != 0)
        return std::nullopt;
    const int count = int(amount->sixtieths / Amount::whole);
    if (count < 1)
        return std::nullopt;
    if (amount->unit == datelang::Week)
        return std::pair{count, amount->end};
    if (amount->unit == datelang::Fortnight)
        return std::pair{2 * count, amount->end};
    return std::nullopt;
}

// The week, weekend or month after next ("the week after next", "übernächstes Wochenende"): its first day (a
// weekend's Saturday).
std::optional<QDate> periodAfterNext(const Scanner &s, int k, int &end)
{
    const QDate today = s.today();
    if (auto weekend = s.phrase(k, Role::Weekend)) {
        end = weekend->end;
        return mondayOfThisWeek(today).addDays(14 + 5);
    }
    const auto unit = s.phrase(k, Role::Unit);
    if (!unit)
        return std::nullopt;
    end = unit->end;
    if (unit->phrase->value == datelang::Week)
        return mondayOfThisWeek(today).addDays(14);
    if (unit->phrase->value == datelang::MonthUnit)
        return QDate(today.year(), today.month(), 1).addMonths(2);
    return std::nullopt;
}

} // namespace

// Weeks counted from a day, as the week is counted in "next friday" (the next calendar week's):
// - "the Friday after next" and "übernächsten Freitag" are a week after next Friday; "the week after next",
//   "the weekend after next", "übernächstes Wochenende" and "übernächsten Monat" the period after the next one;
// - "Friday in two weeks", "Freitag in zwei Wochen" and "in zwei Wochen am Freitag" are the Friday of the calendar
//   week two weeks on;
// - "Thursday week" is a week after the coming Thursday.
std::optional<Reading> parseCountedWeeks(const Scanner &s, int i)
{
    int j = i;
    if (auto on = s.phrase(j, Role::On))
        j = on->end;
    const QDate monday = mondayOfThisWeek(s.today());
    auto weekdayInWeek = [&](int weeks, int weekday, int end) {
        return dateReading(i, end, monday.addDays(7 * weeks + weekday - 1));
    };
    if (auto afterNext = s.phrase(j, Role::AfterNext)) { // "übernächsten Montag", "übernächstes Wochenende"
        if (auto weekday = weekdayAt(s, afterNext->end, true))
            return weekdayInWeek(2, weekday->value, weekday->end);
        int end = 0;
        if (auto date = periodAfterNext(s, afterNext->end, end))
            return dateReading(i, end, *date);
        return std::nullopt;
    }
    if (auto in = s.phrase(j, Role::In)) { // "in zwei Wochen am Freitag"
        const auto weeks = weeksAt(s, in->end);
        if (!weeks)
            return std::nullopt;
        const auto on = s.phrase(weeks->second, Role::On);
        const auto weekday = weekdayAt(s, on ? on->end : weeks->second, on.has_value());
        return weekday ? std::optional(weekdayInWeek(weeks->first, weekday->value, weekday->end)) : std::nullopt;
    }
    if (auto article = s.phrase(j, Role::Article))
        j = article->end;
    if (const auto weekday = weekdayAt(s, j, j > i)) {
        const int end = weekday->end;
        if (auto afterNext = s.phrase(end, Role::AfterNext)) // "the Friday after next"
            return weekdayInWeek(2, weekday->value, afterNext->end);
        if (auto in = s.phrase(end, Role::In)) { // "Friday in two weeks"
            if (auto weeks = weeksAt(s, in->end))
                return weekdayInWeek(weeks->first, weekday->value, weeks->second);
        }
        // "Thursday week", in the weekday's language, and not "sat week" or "sun week"
        const auto week = s.phrase(end, Role::WeekLater);
        if (week && week->phrase->language == weekday->phrase->language
            && !(weekday->phrase->flags & datelang::Weak)) {
            const QDate today = s.today();
            return dateReading(i, week->end, today.addDays((weekday->value - today.dayOfWeek() + 7) % 7 + 7));
        }
        return std::nullopt;
    }
    int end = 0;
    const auto date = periodAfterNext(s, j, end); // "the weekend after next"
    const auto afterNext = date ? s.phrase(end, Role::AfterNext) : std::nullopt;
    return afterNext ? std::optional(dateReading(i, afterNext->end, *date)) : std::nullopt;
}

} // namespace datedetect
