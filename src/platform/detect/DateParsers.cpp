#include "DayPieces.h"

namespace datedetect {

using datelang::Role;

namespace {

// Of the coming days of the month with that number, the first that falls on the weekday ("Monday the 3rd"); the
// coming one when none of the next fourteen months has it on that weekday.
std::optional<QDate> comingDayOfMonthOnWeekday(QDate today, int day, int weekday)
{
    QDate month(today.year(), today.month(), 1);
    for (int i = 0; i < 14; ++i, month = month.addMonths(1)) {
        const QDate candidate(month.year(), month.month(), day);
        if (candidate.isValid() && candidate >= today && candidate.dayOfWeek() == weekday)
            return candidate;
    }
    return comingDayOfMonth(today, day);
}

// "T08:00" or "T08:00:00" glued to an ISO date; the seconds are read and dropped.
struct IsoTime
{
    int hour = 0;
    int minute = 0;
    int end = 0;
};

std::optional<IsoTime> isoTimeAt(const Scanner &s, int k)
{
    auto twoDigits = [&](int t, int limit) {
        return s.glued(t) && s.token(t).digits == 2 && s.number(t, 2) < limit ? s.number(t, 2) : -1;
    };
    if (!s.letter(k, u't') || !s.glued(k) || !s.symbol(k + 2, u':') || !s.glued(k + 2))
        return std::nullopt;
    const int hour = twoDigits(k + 1, 24);
    const int minute = twoDigits(k + 3, 60);
    if (hour < 0 || minute < 0)
        return std::nullopt;
    int end = k + 4;
    if (s.symbol(end, u':') && s.glued(end) && twoDigits(end + 1, 60) >= 0)
        end += 2;
    return IsoTime{hour, minute, end};
}

// The end of a range of days written after day `day` at token k ("3-5", "3rd-5th", "3.-5.", "10. bis 12."): the
// token after it, else k.
int afterDaysOfMonth(const Scanner &s, int k, int day)
{
    int dash = k;
    if (s.symbol(dash, u'.') && s.glued(dash))
        ++dash;
    if (isRangeDash(s, dash)) {
        const auto last = dayNumberAt(s, dash + 1, false);
        return last && last->day > day ? last->end : k;
    }
    const auto through = s.phrase(dash, Role::Through); // not "June 3 to 5pm"
    const auto last = through ? dayNumberAt(s, through->end, false) : std::nullopt;
    if (!last || last->day <= day || s.phrase(last->end, Role::Meridiem) || s.phrase(last->end, Role::HourSuffix)
        || s.symbol(last->end, u':'))
        return k;
    return last->end;
}

} // namespace

std::optional<Reading> parseRelativeDay(const Scanner &s, int i)
{
    if (auto day = s.phrase(i, Role::RelativeDay)) {
        Reading r = dateReading(i, day->end, s.today().addDays(day->phrase->value));
        r.partOfDayHour = day->phrase->hour;
        return r;
    }
    if (auto modifier = s.phrase(i, Role::This)) { // "this morning"
        if (auto part = s.phrase(modifier->end, Role::PartOfDay)) {
            Reading r = dateReading(i, part->end, s.today());
            r.partOfDayHour = part->phrase->hour;
            return r;
        }
    }
    return std::nullopt;
}

// "friday" and "this friday" are the coming Friday (today on a Friday); "next friday" and "friday next week" are the
// Friday of the next calendar week, weeks starting on Monday (on a Wednesday: in nine days; on a Saturday: in six);
// "last friday" and "friday last week" are the Friday of the previous calendar week.
std::optional<Reading> parseWeekday(const Scanner &s, int i)
{
    int j = i;
    bool supported = false;
    if (auto on = s.phrase(j, Role::On)) {
        j = on->end;
        supported = true;
    }
    int weeksAhead = 0; // 1 next week, -1 last week, 0 the coming day
    bool modified = false;
    if (auto m = s.phrase(j, Role::This)) {
        j = m->end;
        modified = true;
    } else if (auto n = s.phrase(j, Role::Next)) {
        j = n->end;
        modified = true;
        weeksAhead = 1;
    } else if (auto l = s.phrase(j, Role::Last)) {
        j = l->end;
        modified = true;
        weeksAhead = -1;
    }
    const auto weekday = s.phrase(j, Role::Weekday);
    if (!weekday)
        return std::nullopt;
    const unsigned short flags = weekday->phrase->flags;
    int end = s.afterAbbreviationDot(weekday->end);
    // "Mi.", "Sat.": the dot of an abbreviation makes it a date, unless it may be another word's dot.
    const bool dotted = end > weekday->end && !(flags & datelang::DotIsAnotherWord)
                        && (!(flags & datelang::EndsSentences) || end < s.size());
    // A name that begins with a weekday after "at" or "from": "lunch at Friday's", "order from Sunday Riley".
    constexpr RoleSet placePrepositions =
        Vocabulary::bit(Role::At) | Vocabulary::bit(Role::Between) | Vocabulary::bit(Role::From);
    if (!modified && !supported && i > 0 && (s.token(i - 1).roles & placePrepositions)
        && (s.possessive(end) || (s.capitalisedWord(end) && !s.glued(end))))
        return std::nullopt;
    if (!modified) { // "friday next week", "friday last week"
        const auto next = s.phrase(end, Role::Next);
        const auto last = next ? std::nullopt : s.phrase(end, Role::Last);
        if (next || last) {
            const auto unit = s.phrase(next ? next->end : last->end, Role::Unit);
            if (unit && unit->phrase->value == datelang::Week) {
                end = unit->end;
                modified = true;
                weeksAhead = next ? 1 : -1;
            }
        }
    }
    const int wanted = weekday->phrase->value;
    const QDate today = s.today();
    // "Monday the 3rd", "Thu 14th", "Mo 16." (with a month after it, the month's date; before a noun that it
    // counts, "Sun 3rd anniversary", the ordinal is no day)
    if (weeksAhead == 0) {
        int k = end;
        if (s.symbol(k, u','))
            ++k;
        if (auto article = s.phrase(k, Role::Article))
            k = article->end;
        const auto day = dayNumberAt(s, k, false);
        if (day && day->marked && !s.phrase(day->end, Role::Month) && !s.phrase(day->end, Role::Of)
            && !s.phrase(day->end, Role::CountedNoun)) {
            if (auto date = comingDayOfMonthOnWeekday(today, day->day, wanted)) {
                Reading r = dateReading(i, day->end, *date);
                r.explicitDay = true;
                r.partOfDayHour = weekday->phrase->hour;
                return r;
            }
        }
    }
    const QDate date = weeksAhead != 0 ? mondayOfThisWeek(today).addDays(7 * weeksAhead + wanted - 1)
                                       : today.addDays((wanted - today.dayOfWeek() + 7) % 7);
    Reading r = dateReading(i, end, date);
    r.bareWeekday = true;
    r.partOfDayHour = weekday->phrase->hour; // "Freitagabend"
    r.weak = (flags & datelang::Weak) && !modified && !dotted;
    r.needsSupport = (flags & datelang::NeedsSupport) && !supported && !modified && !dotted;
    return r;
}

// "this weekend", "on the weekend" and "over the weekend": the coming Saturday (today on a Saturday or Sunday);
// "next weekend": the Saturday of the next calendar week. "next week": its Monday, or the weekday that follows
// ("next week friday"); "next month" and "next year": their first day.
std::optional<Reading> parsePeriod(const Scanner &s, int i)
{
    int j = i;
    bool on = false;
    bool weekendOnly = false; // "during", "übers": only a weekend follows
    if (auto m = s.phrase(j, Role::On)) {
        j = m->end;
        on = true;
    } else if (auto w = s.phrase(j, Role::BeforeWeekend)) {
        j = w->end;
        on = weekendOnly = true;
    }
    int modifier = 0; // 1 this, 2 next
    if (auto m = s.phrase(j, Role::This)) {
        j = m->end;
        modifier = 1;
    } else if (auto n = s.phrase(j, Role::Next)) {
        j = n->end;
        modifier = 2;
    } else if (auto article = s.phrase(j, Role::Article); article && on) {
        j = article->end;
    }
    const QDate today = s.today();
    if (auto weekend = s.phrase(j, Role::Weekend)) {
        if (!on && modifier == 0)
            return std::nullopt;
        if (modifier == 2)
            return dateReading(i, weekend->end, mondayOfNextWeek(today).addDays(5));
        const int dow = today.dayOfWeek();
        return dateReading(i, weekend->end, dow >= 6 ? today : today.addDays(6 - dow));
    }
    if (modifier != 2 || weekendOnly)
        return std::nullopt;
    if (auto unit = s.phrase(j, Role::Unit)) {
        switch (unit->phrase->value) {
        case datelang::Week: {
            const auto onDay = s.phrase(unit->end, Role::On);
            if (auto weekday = s.phrase(onDay ? onDay->end : unit->end, Role::Weekday)) {
                Reading r = dateReading(i, s.afterAbbreviationDot(weekday->end),
                                        mondayOfNextWeek(today).addDays(weekday->phrase->value - 1));
                r.bareWeekday = true;
                return r;
            }
            return dateReading(i, unit->end, mondayOfNextWeek(today));
        }
        case datelang::MonthUnit:
            return dateReading(i, unit->end, QDate(today.year(), today.month(), 1).addMonths(1));
        case datelang::Year:
            return dateReading(i, unit->end, QDate(today.year() + 1, 1, 1));
        default:
            break;
        }
    }
    return std::nullopt;
}

// A day and a month name, in either order, with an optional year or "next year"; without a year it is in the current
// year.
std::optional<Reading> parseMonthDate(const Scanner &s, int i)
{
    int j = i;
    if (auto on = s.phrase(j, Role::On))
        j = on->end;
    int month = 0;
    std::optional<DayNumber> day;
    int k = j;
    if (auto name = s.phrase(j, Role::Month)) { // June 8, June 8th
        month = name->phrase->value;
        day = dayNumberAt(s, s.afterAbbreviationDot(name->end), false);
        if (!day)
            return std::nullopt;
        k = afterDaysOfMonth(s, day->end, day->day); // "Oct 3-5": the range is the phrase, its first day the date
    } else { // 8 June, 8th of June, the 8th of June, 8. Juni
        if (auto article = s.phrase(k, Role::Article))
            k = article->end;
        day = dayNumberAt(s, k, false);
        if (!day)
            return std::nullopt;
        k = afterDaysOfMonth(s, day->end, day->day); // "3-5 June", "3.-5. Juni"
        if (auto of = s.phrase(k, Role::Of))
            k = of->end;
        const auto monthName = s.phrase(k, Role::Month);
        if (!monthName)
            return std::nullopt;
        month = monthName->phrase->value;
        k = s.afterAbbreviationDot(monthName->end);
    }
    int year = s.today().year();
    bool hasYear = false;
    if (auto written = yearAt(s, k)) {
        year = written->first;
        k = written->second;
        hasYear = true;
    } else if (auto next = s.phrase(k, Role::Next)) { // "June 8 next year"
        if (auto unit = s.phrase(next->end, Role::Unit); unit && unit->phrase->value == datelang::Year) {
            ++year;
            k = unit->end;
            hasYear = true;
        }
    }
    const auto date = makeDate(year, month, day->day);
    if (!date)
        return std::nullopt;
    Reading r = dateReading(i, k, *date);
    r.hasYear = hasYear;
    r.explicitDay = true;
    return r;
}

// A day of the month alone: the coming one (this month if it is still to come, else the next month that has it).
// It needs "the", "on" or "am" before it, so "15th" in "my 15th birthday" stays a word, and an ordinary word may not
// follow it ("on the 3rd floor"), except after the German "am" with its dot ("am 15. Miete zahlen").
std::optional<Reading> parseOrdinalDay(const Scanner &s, int i)
{
    int j = i;
    bool on = false;
    if (auto m = s.phrase(j, Role::On)) {
        j = m->end;
        on = true;
    }
    bool article = false;
    if (auto m = s.phrase(j, Role::Article)) {
        j = m->end;
        article = true;
    }
    if (!on && !article)
        return std::nullopt;
    const auto day = dayNumberAt(s, j, false);
    if (!day || !day->marked || s.phrase(day->end, Role::CountedNoun)) // "am 3. Jahrestag"
        return std::nullopt;
    const auto date = comingDayOfMonth(s.today(), day->day);
    if (!date)
        return std::nullopt;
    Reading r = dateReading(i, day->end, *date);
    r.explicitDay = true;
    r.weak = !on || !day->dot;
    return r;
}

// Numbers joined by "/", "." or "-" in the locale's order; a four-digit first number is a year (ISO 8601). Without a
// year: "/" always, "." only with its closing dot ("8.6.", since "8.6" is a decimal), "-" never (a range). When only
// the other order of day and month gives a date ("31/01/2027" where the month comes first), that order is read. An
// ISO date may carry a time after a "T" ("2027-01-15T08:00").
std::optional<Reading> parseNumericDate(const Scanner &s, int i)
{
    int j = i;
    if (auto on = s.phrase(j, Role::On))
        j = on->end;
    const int a = s.number(j, 4);
    if (a < 0 || !s.glued(j + 1))
        return std::nullopt;
    const char16_t sep = s.token(j + 1).symbol;
    const bool counted = j > 0 && (s.token(j - 1).roles & Vocabulary::bit(Role::Count)); // "a", "one", "two"
    if (sep != u'/' && sep != u'.' && sep != u'-')
        return std::nullopt;
    const int b = s.number(j + 2, 2);
    if (b < 0 || !s.glued(j + 2))
        return std::nullopt;
    int k = j + 3;
    int c = -1;
    int cDigits = 0;
    bool closingDot = false;
    if (s.symbol(k, sep) && s.glued(k) && s.glued(k + 1) && s.number(k + 1, 4) >= 0) {
        c = s.number(k + 1, 4);
        cDigits = s.token(k + 1).digits;
        k += 2;
    } else if (sep == u'.' && s.symbol(k, u'.') && s.glued(k)) {
        closingDot = true;
        ++k;
    }
    const int aDigits = s.token(j).digits;
    int year = s.today().year();
    int month = 0;
    int day = 0;
    int hour = -1;
    int minute = 0;
    if (aDigits == 4) {
        if (c < 0 || cDigits > 2)
            return std::nullopt;
        year = a;
        month = b;
        day = c;
        if (auto time = isoTimeAt(s, k)) {
            hour = time->hour;
            minute = time->minute;
            k = time->end;
        }
    } else if (aDigits > 2) {
        return std::nullopt;
    } else if (c >= 0 && s.order() == DateOrder::YearMonthDay) { // "25/8/6"
        if (aDigits != 2 || cDigits > 2)
            return std::nullopt;
        year = 2000 + a;
        month = b;
        day = c;
    } else if (c >= 0) {
        if (cDigits != 2 && cDigits != 4)
            return std::nullopt;
        year = cDigits == 2 ? 2000 + c : c;
        day = s.order() == DateOrder::DayMonthYear ? a : b;
        month = s.order() == DateOrder::DayMonthYear ? b : a;
        if (!QDate::isValid(year, month, day))
            std::swap(day, month);
    } else {
        if (sep == u'-' || (sep == u'.' && !closingDot))
            return std::nullopt;
        if (s.order() == DateOrder::DayMonthYear) {
            day = a;
            month = b;
        } else {
            month = a;
            day = b;
        }
        if (!QDate::isValid(year, month, day))
            std::swap(day, month);
    }
    const auto date = makeDate(year, month, day);
    if (!date)
        return std::nullopt;
    Reading r = dateReading(i, k, *date);
    r.hasYear = c >= 0;
    r.explicitDay = true;
    r.hour = hour;
    r.minute = minute;
    r.hourFixed = hour >= 0;
    r.weak = sep == u'/' && c < 0 && a <= b && b <= 10; // "1/2 cup", "5/5 stars": a fraction or score, then a word
    if (r.weak && counted) // "gave it a 9/10": a rating whatever follows
        return std::nullopt;
    // "gave it 8/10", "unit 2/7", "1/16 tsp": a score, a rating, a flat's number or a measure
    if (sep == u'/' && c < 0 && (s.phraseEndsBefore(j, Role::NumberLabel) || s.phrase(k, Role::Measure)))
        return std::nullopt;
    return r;
}

// A count of days, weeks, months or years from, after or before a day ("three weeks from Friday", "two days after
// Monday", "a week from tomorrow", "drei Tage nach Montag"): that day moved by the count. The phrase is the whole.
std::optional<Reading> parseOffsetDate(const Scanner &s, int i)
{
    int count = s.number(i, 3);
    int j = i + 1;
    if (count < 0) {
        const auto word = s.phrase(i, Role::Count);
        if (!word)
            return std::nullopt;
        count = word->phrase->value;
        j = word->end;
    }
    const auto unit = s.phrase(j, Role::Unit);
    if (!unit || unit->phrase->value < datelang::Day || unit->phrase->value == datelang::Quarter)
        return std::nullopt;
    j = unit->end;
    int sign = 1;
    if (auto from = s.phrase(j, Role::From)) {
        j = from->end;
    } else if (auto after = s.phrase(j, Role::Past); after && (after->phrase->flags & datelang::AlsoDays)) {
        j = after->end;
    } else if (auto before = s.phrase(j, Role::To); before && (before->phrase->flags & datelang::AlsoDays)) {
        j = before->end;
        sign = -1;
    } else {
        return std::nullopt;
    }
    std::optional<Reading> base;
    for (Parser parse : {parseRelativeDay, parseWeekday, parseMonthDate, parseNumericDate}) {
        auto r = parse(s, j);
        if (r && r->date && !r->seconds && (!base || r->last > base->last))
            base = r;
    }
    if (!base)
        return std::nullopt;
    const qint64 n = qint64(sign) * count;
    QDate date = *base->date;
    switch (unit->phrase->value) {
    case datelang::Day: date = date.addDays(n); break;
    case datelang::Week: date = date.addDays(7 * n); break;
    case datelang::Fortnight: date = date.addDays(14 * n); break;
    case datelang::MonthUnit: date = date.addMonths(int(n)); break;
    default: date = date.addYears(int(n)); break;
    }
    Reading r = *base;
    r.first = i;
    r.date = date;
    r.bareWeekday = r.explicitDay = false;
    r.weak = r.needsSupport = false;
    return r;
}

} // namespace datedetect
