#include "DateParsers.h"

namespace datedetect {

using datelang::Role;

// "in 3 days" is a day (no time of day); "in 2 hours" and "in half an hour" are a moment from the reference time.
std::optional<Reading> parseDuration(const Scanner &s, int i)
{
    const auto in = s.phrase(i, Role::In);
    if (!in)
        return std::nullopt;
    int j = in->end;
    int count = s.number(j, 3);
    bool half = false;
    if (count >= 0) {
        ++j;
    } else if (auto h = s.phrase(j, Role::Half)) { // before the count: "einer halben" begins with "einer"
        half = true;
        j = h->end;
    } else if (auto word = s.phrase(j, Role::Count)) {
        count = word->phrase->value;
        j = word->end;
    } else {
        return std::nullopt;
    }
    const auto unit = s.phrase(j, Role::Unit);
    if (!unit)
        return std::nullopt;
    Reading r;
    r.first = i;
    r.last = unit->end;
    const QDate today = s.today();
    switch (unit->phrase->value) {
    case datelang::Minute: r.seconds = half ? 30 : qint64(count) * 60; break;
    case datelang::Hour: r.seconds = half ? 1800 : qint64(count) * 3600; break;
    case datelang::Day: r.date = today.addDays(count); break;
    case datelang::Week: r.date = today.addDays(qint64(count) * 7); break;
    case datelang::MonthUnit: r.date = today.addMonths(count); break;
    case datelang::Year: r.date = today.addYears(count); break;
    default: return std::nullopt;
    }
    if (half && r.date)
        return std::nullopt;
    return r;
}

// An hour with minutes (":" or, with a marker, "."), then a.m./p.m., "Uhr" or "o'clock"; a bare hour only after
// "at" or "um" (weak: "look at 5 options" is not a time). Whether the hour is fixed or may still move to the
// afternoon is decided when the reading is resolved (DateDetector).
std::optional<Reading> parseClockTime(const Scanner &s, int i)
{
    int j = i;
    const auto at = s.phrase(j, Role::At);
    if (at)
        j = at->end;
    Reading r;
    r.first = i;
    if (auto named = s.phrase(j, Role::NamedTime)) {
        r.last = named->end;
        r.hour = named->phrase->hour;
        r.minute = named->phrase->value;
        r.hourFixed = true;
        return r;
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
    if (meridiem >= 0 && (h < 1 || h > 12)) { // "um 17 am Montag": German "am", not a.m.
        meridiem = -1;
        end = afterMinutes;
    }
    if (meridiem >= 0) {
        r.hour = h % 12 + meridiem;
        r.hourFixed = true;
    } else if (auto suffix = s.phrase(afterMinutes, Role::HourSuffix)) {
        end = suffix->end;
        r.hour = h;
        twentyFourHour = suffix->phrase->value == 1;
    } else if (form == Colon || (at && form == Dot)) {
        end = afterMinutes;
        r.hour = h;
    } else if (at && form == Bare) {
        end = k;
        r.hour = h;
        r.weak = true;
    } else {
        return std::nullopt;
    }
    if (r.hour > 23)
        return std::nullopt;
    if (meridiem < 0)
        r.hourFixed = h == 0 || h >= 13 || leadingZero || twentyFourHour;
    r.minute = minute;
    r.last = end;
    return r;
}

std::optional<Reading> parsePartOfDay(const Scanner &s, int i)
{
    const auto part = s.phrase(i, Role::PartOfDay);
    if (!part)
        return std::nullopt;
    Reading r;
    r.first = i;
    r.last = part->end;
    r.partOfDayHour = part->phrase->hour;
    return r;
}

} // namespace datedetect
