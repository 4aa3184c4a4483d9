#include "DayPieces.h"

namespace datedetect {

using datelang::Role;

namespace {

// A number written with digits, or as a word of three letters or more ("one", "nine"; not the article "a").
int hourAt(const Scanner &s, int k, int &end)
{
    if (const int h = s.number(k, 2); h >= 0) {
        end = k + 1;
        return h;
    }
    const auto word = s.phrase(k, Role::Count);
    if (!word || word->end != k + 1 || s.token(k).end - s.token(k).begin < 3)
        return -1;
    end = word->end;
    return word->phrase->value;
}

// "um 5 am Freitag", "um 9 am 14.", "um 7 am Abend": the German "on" before a day or a part of the day, not a.m.
// (but "5 am do laundry").
bool onBeforeADay(const Scanner &s, int k)
{
    const auto on = s.phrase(k, Role::On);
    if (!on)
        return false;
    if (s.phrase(k, Role::PartOfDay)) // a phrase of its own ("am Abend")
        return true;
    for (Role day : {Role::Weekday, Role::Weekend}) {
        const auto word = s.phrase(on->end, day);
        if (word && word->phrase->language == on->phrase->language
            && !(word->phrase->flags & datelang::NeedsSupport))
            return true;
    }
    const auto number = dayNumberAt(s, on->end, false);
    return number && number->dot;
}

// "Uhr" after an hour the number does not fix: as written ("um 5 Uhr" is 5:00), unless a part of the day says
// otherwise ("um 8 Uhr abends" is 20:00).
void keepHourOfUhr(Reading &r)
{
    if (!r.hourFixed)
        r.hourFixed = r.partOfDayMoves = true;
}

// An hour after "quarter past", "half past", "quarter to", "halb" or "dreiviertel", then an optional a.m./p.m.,
// "Uhr" or "o'clock". The hour is the one named; the minutes before it are taken off when it is resolved, so that
// "quarter to 7" keeps 7 as written (6:45) and "quarter to 1" moves to the afternoon like "at 1" (12:45).
std::optional<Reading> fractionTime(const Scanner &s, int first, int k, int minute, int minutesBefore)
{
    Reading r;
    r.first = first;
    r.minute = minute;
    r.minutesBefore = minutesBefore;
    if (auto named = s.phrase(k, Role::NamedTime)) { // "quarter to midnight", "half past noon"
        r.hour = named->phrase->hour;
        r.minute += named->phrase->value;
        r.hourFixed = true;
        r.last = named->end;
        return r;
    }
    int end = k;
    const int h = hourAt(s, k, end);
    if (h < 0 || h > 23)
        return std::nullopt;
    r.hour = h;
    r.hourFixed = h == 0 || h >= 13;
    if (auto m = s.phrase(end, Role::Meridiem); m && h >= 1 && h <= 12 && !onBeforeADay(s, end)) {
        r.hour = h % 12 + m->phrase->value;
        r.hourFixed = true;
        end = m->end;
    } else if (auto suffix = s.phrase(end, Role::HourSuffix)) {
        if (suffix->phrase->flags & datelang::TwentyFourHour)
            keepHourOfUhr(r);
        end = suffix->end;
    }
    r.last = end;
    return r;
}

// The end of a range of hours that starts with hour `h` ("9-10am", "11-1pm", "9:30-11 am", "9-10 Uhr"): the reading
// of its start, when the end carries a.m., p.m., "Uhr" or "o'clock" or the range follows "at" ("at 9-10"). "pages
// 10-12" is no time.
std::optional<Reading> rangeOfHours(const Scanner &s, int h, int minute, int k, bool at)
{
    const int h2 = s.glued(k) ? s.number(k, 2) : -1;
    if (h > 23 || h2 < 0 || h2 > 23)
        return std::nullopt;
    int end = k + 1;
    if (s.symbol(end, u':') && s.glued(end) && s.glued(end + 1) && s.token(end + 1).digits == 2
        && s.number(end + 1, 2) < 60)
        end += 2;
    Reading r;
    r.minute = minute;
    auto m = s.phrase(end, Role::Meridiem);
    if (m && s.phrase(end, Role::On) && s.number(m->end, 2) >= 0)
        m.reset(); // the German "am" before a day: "10-12 am 15."
    if (m && h >= 1 && h <= 12 && h2 >= 1 && h2 <= 12) {
        const int endHour = h2 % 12 + m->phrase->value;
        r.hour = h % 12 + m->phrase->value;
        if (r.hour > endHour) // "11-1pm" starts before noon, "11-1am" the evening before; "10-12am" is meant
            r.hour = h2 == 12 ? h % 12 : (r.hour + 12) % 24; // as a morning, like "10-12pm"
        r.hourFixed = true;
        r.last = m->end;
    } else if (auto suffix = s.phrase(end, Role::HourSuffix)) {
        r.hour = h;
        r.hourFixed = h == 0 || h >= 13;
        if (suffix->phrase->flags & datelang::TwentyFourHour)
            keepHourOfUhr(r);
        r.last = suffix->end;
    } else if (at) { // weak as a bare hour is: "sell at 10-12 percent"
        r.hour = h;
        r.hourFixed = h == 0 || h >= 13;
        r.last = end;
        r.weak = true;
    } else {
        return std::nullopt;
    }
    return r;
}

std::optional<Reading> clockTimeAt(const Scanner &s, int first, int j, bool at, bool rangeMayFollow = true);

// The British "half 9" and "half seven" (9:30, 7:30): an hour of the 12-hour clock in digits or in words of the same
// language, not a named time and not the start of a range ("half 3-5").
std::optional<Reading> pastHourTime(const Scanner &s, int first, const Scanner::Match &past)
{
    const auto word = s.phrase(past.end, Role::Count);
    if ((word && word->phrase->language != past.phrase->language) || s.phrase(past.end, Role::NamedTime))
        return std::nullopt;
    auto reading = fractionTime(s, first, past.end, past.phrase->value, 0);
    if (!reading || reading->hourFixed || reading->hour < 1 || reading->hour > 12
        || (s.symbol(reading->last, u'-') && s.glued(reading->last)))
        return std::nullopt;
    return reading;
}

// After a time that ends before token k, the end of a range that follows it ("2pm-4pm", "10:00-12:00", "9am to
// 11am"): the token after the range's end, else k. An end after a word must carry its a.m., p.m. or minutes.
int afterEndOfRange(const Scanner &s, int first, int k)
{
    std::optional<Reading> end;
    if (isRangeDash(s, k)) {
        end = clockTimeAt(s, first, k + 1, true);
    } else {
        auto to = s.phrase(k, Role::To);
        if (to && !(to->phrase->flags & datelang::EndsRange))
            to.reset();
        if (auto word = to ? to : s.phrase(k, Role::By))
            end = clockTimeAt(s, first, word->end, false);
    }
    return end && end->hasTime() && !end->minutesBefore ? end->last : k;
}

// "between 2 and 4", "from 9am to 5pm", "zwischen 14 und 16 Uhr", "von 14 bis 16 Uhr": the start is the moment, the
// whole range the phrase. A start without a.m. or p.m. takes the end's ("between 2 and 4pm" starts at 14:00); an end
// without either is weak as a bare hour is ("between 2 and 4 people").
std::optional<Reading> rangeOfTimes(const Scanner &s, int first, int j, bool afterFrom)
{
    auto start = clockTimeAt(s, first, j, true, false);
    if (!start || !start->hasTime() || start->minutesBefore)
        return std::nullopt;
    std::optional<Scanner::Match> connector;
    if (!afterFrom)
        connector = s.phrase(start->last, Role::And);
    else if (auto to = s.phrase(start->last, Role::To); to && (to->phrase->flags & datelang::EndsRange))
        connector = to;
    else
        connector = s.phrase(start->last, Role::By);
    if (!connector)
        return std::nullopt;
    const auto end = clockTimeAt(s, first, connector->end, true);
    if (!end || !end->hasTime() || end->minutesBefore)
        return std::nullopt;
    Reading r = *start;
    r.last = end->last;
    r.weak = end->weak && !((connector->phrase->flags & datelang::TimesOnly) && !s.countedThings(end->last));
    if (!r.hourFixed && end->hourFixed) {
        if (end->hour >= 12 && r.hour >= 1 && r.hour <= 11 && r.hour + 12 <= end->hour)
            r.hour += 12;
        r.hourFixed = true;
        r.partOfDayMoves = end->partOfDayMoves;
    }
    return r;
}

// An hour with minutes (":" or, with a marker, "."), then a.m./p.m., "Uhr" or "o'clock"; a bare hour only after
// "at", "um" or a lone "@" (weak: "look at 5 options" is not a time); a range of hours whose end carries the a.m.,
// p.m. or "Uhr" ("9-10am"), of which the start is taken; a quarter or half of an hour ("half past 7", "viertel vor
// 6", "halb 8", "half 9"; "halb" and "half" without "at" or "um" are weak). Whether the hour is fixed or may still
// move to the afternoon is decided when the reading is resolved (DateDetector). The phrase begins at token `first`,
// its time at token j; a range that follows ("2pm-4pm") is part of it when `rangeMayFollow`.
std::optional<Reading> clockTimeAt(const Scanner &s, int first, int j, bool at, bool rangeMayFollow)
{
    const int i = first;
    Reading r;
    r.first = i;
    if (auto named = s.phrase(j, Role::NamedTime)) {
        r.last = named->end;
        r.hour = named->phrase->hour;
        r.minute = named->phrase->value;
        r.hourFixed = true;
        r.endsDay = named->phrase->flags & datelang::EndsDay;
        return r;
    }
    if (auto fraction = s.phrase(j, Role::ClockFraction)) {
        if (auto past = s.phrase(fraction->end, Role::Past))
            return fractionTime(s, i, past->end, fraction->phrase->value, 0);
        if (auto to = s.phrase(fraction->end, Role::To))
            return fractionTime(s, i, to->end, 0, fraction->phrase->value);
    }
    // "halb 8" is 7:30, "half 9" 9:30; without "at" or "um" weak ("halb 8 Kilo")
    const auto before = s.phrase(j, Role::BeforeHour);
    if (const auto past = before ? std::nullopt : s.phrase(j, Role::PastHour); before || past) {
        auto reading = before ? fractionTime(s, i, before->end, 0, before->phrase->value) : pastHourTime(s, i, *past);
        if (reading)
            reading->weak = !at;
        return reading;
    }
    const int h = s.number(j, 2);
    if (h < 0)
        return std::nullopt;
    enum { Bare, Colon, Dot } form = Bare;
    int minute = 0;
    int k = j + 1;
    auto minutesAt = [&](int m) { // two glued digits below 60
        return s.glued(m) && s.token(m).digits == 2 && s.number(m, 2) < 60 ? s.number(m, 2) : -1;
    };
    if (s.symbol(k, u':') && s.glued(k) && minutesAt(k + 1) >= 0) {
        minute = minutesAt(k + 1);
        k += 2;
        form = Colon;
        if (s.symbol(k, u':') && s.glued(k) && minutesAt(k + 1) >= 0) // seconds are read and dropped
            k += 2;
    } else if (s.symbol(k, u'.') && s.glued(k) && minutesAt(k + 1) >= 0) {
        minute = minutesAt(k + 1);
        form = Dot;
    }
    const int afterMinutes = form == Dot ? k + 2 : k;
    if (h == 12 && minute == 0) { // "12 noon", "12:00 midnight", "12 Uhr mittags": the number names the same hour
        const auto suffix = s.phrase(afterMinutes, Role::HourSuffix);
        if (auto named = s.phrase(suffix ? suffix->end : afterMinutes, Role::NamedTime);
            named && named->phrase->hour % 12 == 0 && named->phrase->value == 0) {
            r.last = named->end;
            r.hour = named->phrase->hour;
            r.hourFixed = true;
            r.endsDay = named->phrase->flags & datelang::EndsDay;
            return r;
        }
    }
    if (form != Dot && s.symbol(afterMinutes, u'-') && s.glued(afterMinutes)) {
        if (auto range = rangeOfHours(s, h, minute, afterMinutes + 1, at && form == Bare)) {
            range->first = i;
            return range;
        }
    }
    int meridiem = -1;
    int end = afterMinutes;
    if (auto m = s.phrase(afterMinutes, Role::Meridiem)) {
        meridiem = m->phrase->value;
        end = m->end;
    } else if ((s.letter(afterMinutes, u'a') || s.letter(afterMinutes, u'p')) && s.symbol(afterMinutes + 1, u'.')
               && s.glued(afterMinutes + 1) && s.letter(afterMinutes + 2, u'm') && s.glued(afterMinutes + 2)) {
        meridiem = s.letter(afterMinutes, u'p') ? 12 : 0;
        end = afterMinutes + 3;
        if (s.symbol(end, u'.') && s.glued(end))
            ++end;
    }
    const bool leadingZero = s.token(j).digits == 2 && h < 10;
    bool twentyFourHour = false;
    if (meridiem >= 0 && (h < 1 || h > 12 || onBeforeADay(s, afterMinutes))) { // "um 17 am Montag": not a.m.
        meridiem = -1;
        end = afterMinutes;
    }
    if (meridiem >= 0) {
        r.hour = h % 12 + meridiem;
        r.hourFixed = true;
    } else if (auto suffix = s.phrase(afterMinutes, Role::HourSuffix)) {
        end = suffix->end;
        r.hour = h;
        twentyFourHour = suffix->phrase->flags & datelang::TwentyFourHour;
    } else if (form == Colon || (at && form == Dot)) {
        end = afterMinutes;
        r.hour = h;
    } else if (at && form == Bare) {
        const auto day = dayNumberAt(s, j, false);
        if (day && day->dot && s.phrase(day->end, Role::Month)) // "bis 15. Juni" is a day
            return std::nullopt;
        end = k;
        r.hour = h;
        r.weak = true;
    } else {
        return std::nullopt;
    }
    if (r.hour > 23)
        return std::nullopt;
    if (meridiem < 0) {
        r.hourFixed = h == 0 || h >= 13 || leadingZero;
        if (twentyFourHour)
            keepHourOfUhr(r);
    }
    r.minute = minute;
    r.last = r.weak || !rangeMayFollow ? end : afterEndOfRange(s, i, end);
    return r;
}

} // namespace

std::optional<Reading> parseClockTime(const Scanner &s, int i)
{
    if (auto at = s.phrase(i, Role::At))
        return clockTimeAt(s, i, at->end, true);
    if (auto between = s.phrase(i, Role::Between))
        return rangeOfTimes(s, i, between->end, false);
    if (auto from = s.phrase(i, Role::From))
        return rangeOfTimes(s, i, from->end, true);
    if (s.atSign(i))
        return clockTimeAt(s, i, i + 1, true);
    return clockTimeAt(s, i, i, false);
}

namespace {

std::optional<Reading> partOfDayAt(const Scanner &s, int i, bool alone)
{
    // Those that stand alone end in a word that is a part of the day of its own ("evening", "Abend"), one or two
    // words on: before most other words, "in" and "am" begin none.
    auto partOfDayWord = [&](int k) { return s.usable(k) && (s.token(k).roles & Vocabulary::bit(Role::PartOfDay)); };
    if (alone && !partOfDayWord(i + 1) && !partOfDayWord(i + 2))
        return std::nullopt;
    const auto part = s.phrase(i, Role::PartOfDay);
    if (!part || bool(part->phrase->flags & datelang::StandsAlone) != alone)
        return std::nullopt;
    Reading r;
    r.first = i;
    r.last = part->end;
    r.partOfDayHour = part->phrase->hour;
    return r;
}

} // namespace

// The parts of the day that stand alone are read where a phrase starts, so they are not read here again.
std::optional<Reading> parsePartOfDay(const Scanner &s, int i)
{
    return partOfDayAt(s, i, false);
}

std::optional<Reading> parsePartOfDayAlone(const Scanner &s, int i)
{
    return partOfDayAt(s, i, true);
}

std::optional<Reading> parseDeadline(const Scanner &s, int i)
{
    const auto by = s.phrase(i, Role::By);
    return by ? clockTimeAt(s, i, by->end, true) : std::nullopt;
}

std::optional<Reading> parseStartTime(const Scanner &s, int i)
{
    const auto from = s.phrase(i, Role::From);
    return from ? clockTimeAt(s, i, from->end, true) : std::nullopt;
}

} // namespace datedetect
