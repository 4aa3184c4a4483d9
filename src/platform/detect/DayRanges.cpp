#include "DayPieces.h"

namespace datedetect {

using datelang::Role;

namespace {

// What joins the two ends of a range of days: a dash glued to both ("Tue-Thu") or standing free ("Aug 30 - Sep 2"),
// or a word ("to", "bis"). Returns the token after it.
std::optional<int> afterJoinOfDays(const Scanner &s, int k, bool &gluedDash)
{
    gluedDash = isRangeDash(s, k);
    if (gluedDash)
        return k + 1;
    const bool freeDash = isDash(s, k) && s.token(k).spaceBefore && s.usable(k + 1) && s.token(k + 1).spaceBefore;
    if (freeDash)
        return k + 1;
    if (auto through = s.phrase(k, Role::Through))
        return through->end;
    return std::nullopt;
}

} // namespace

int afterRangeOfDays(const Scanner &s, Parser parse, const Reading &start)
{
    if (!start.date || start.hasTime() || start.seconds)
        return start.last;
    bool gluedDash = false;
    const auto k = afterJoinOfDays(s, start.last, gluedDash);
    const auto end = k ? parse(s, *k) : std::nullopt;
    if (!end || !end->date || end->hasTime() || end->seconds)
        return start.last;
    // "Mo-Fr" is a range, "Friday to do" and "do to Friday" are not; "Fri - Sat nav" neither, nor "1/16 to 1/2"
    if (((start.needsSupport || end->needsSupport) && !gluedDash) || (end->weak && !s.weakMayEndBefore(end->last))
        || (!start.bareWeekday && end->date->month() == start.date->month() && end->date->day() < start.date->day()))
        return start.last;
    return end->last;
}

// "from the 10th to the 12th", "von Montag bis Mittwoch", "vom 10. bis 12. August", "from 10 to 12 August": the first
// day, with "from" and the whole range the phrase.
std::optional<Reading> parseRangeOfDays(const Scanner &s, int i)
{
    auto from = s.phrase(i, Role::From);
    if (!from)
        from = s.phrase(i, Role::FromDay);
    if (!from)
        return std::nullopt;
    const int j = from->end;
    for (Parser parse : {parseWeekday, parseMonthDate, parseNumericDate, parseOrdinalDay}) {
        const auto start = parse(s, j);
        if (!start)
            continue;
        if (const int end = afterRangeOfDays(s, parse, *start); end > start->last) {
            Reading r = *start;
            r.first = i;
            r.last = end;
            r.weak = r.needsSupport = false;
            return r;
        }
    }
    // A day number whose month comes with the end of the range, or none at all ("vom 10. bis 12.")
    const auto day = dayNumberAt(s, j, false);
    bool gluedDash = false;
    const auto k = day ? afterJoinOfDays(s, day->end, gluedDash) : std::nullopt;
    if (!k)
        return std::nullopt;
    if (const auto end = parseMonthDate(s, *k); end && end->date && !end->hasTime()) {
        const auto date = makeDate(end->date->year(), end->date->month(), day->day);
        if (!date || *date > *end->date)
            return std::nullopt;
        Reading r = dateReading(i, end->last, *date);
        r.hasYear = end->hasYear;
        r.explicitDay = true;
        return r;
    }
    const auto last = dayNumberAt(s, *k, false);
    const auto date = day->marked && last && last->marked && last->day > day->day
                          ? comingDayOfMonth(s.today(), day->day)
                          : std::nullopt;
    if (!date)
        return std::nullopt;
    Reading r = dateReading(i, last->end, *date);
    r.explicitDay = true;
    return r;
}

} // namespace datedetect
