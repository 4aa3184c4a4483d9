/*
 * Converts between this program's value types and libical: times, durations, recurrence rules,
 * escaped text and VTIMEZONE components, and merges recurrence rules with listed and excluded
 * dates. Each function that reaches libical first calls configureOnce, so a bad value does not end
 * the process. libical strings and objects are held in unique_ptr wrappers with the matching free
 * call, so every return path releases them. TimeValue is the exchange form: toIcal and fromIcal
 * map it to and from icaltimetype. The zone functions rebuild a temporary icaltimezone from a
 * VTIMEZONE's text on each call.
 */
#include "IcalValues.h"

#include <libical/ical.h>

#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace nvl::ical {
namespace {

// Each deleter pairs a libical allocation with the free function libical gives for it.
struct IcalStringFree { void operator()(char *s) const { icalmemory_free_buffer(s); } };
using IcalString = std::unique_ptr<char, IcalStringFree>;
struct ComponentFree { void operator()(icalcomponent *c) const { icalcomponent_free(c); } };
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentFree>;
struct ValueFree { void operator()(icalvalue *v) const { icalvalue_free(v); } };
using ValuePtr = std::unique_ptr<icalvalue, ValueFree>;
struct IteratorFree { void operator()(icalrecur_iterator *i) const { icalrecur_iterator_free(i); } };
using IteratorPtr = std::unique_ptr<icalrecur_iterator, IteratorFree>;
// The second argument 1 frees the zone struct as well as its contents.
struct ZoneFree { void operator()(icaltimezone *z) const { icaltimezone_free(z, 1); } };
using ZonePtr = std::unique_ptr<icaltimezone, ZoneFree>;

void configureOnce()
{
    // libical may be built with errors that abort the process; a bad value in a user's file must not.
    static const bool done = [] {
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    (void)done;
}

QByteArray takeString(char *s)
{
    // Takes ownership of a libical buffer; a null pointer gives an empty array.
    IcalString owned(s);
    return owned ? QByteArray(owned.get()) : QByteArray();
}

icaltimetype toIcal(const TimeValue &v)
{
    // Starts from libical's null time, so every field not set below, the zone included, is
    // cleared.
    icaltimetype t = icaltime_null_time();
    t.year = v.year;
    t.month = v.month;
    t.day = v.day;
    t.is_date = v.isDate ? 1 : 0;
    if (!v.isDate) {
        t.hour = v.hour;
        t.minute = v.minute;
        t.second = v.second;
    }
    // Only a DATE-TIME can be UTC; a DATE's isUtc is ignored, and other values stay floating.
    if (v.isUtc && !v.isDate)
        t.zone = icaltimezone_get_utc_timezone();
    return t;
}

TimeValue fromIcal(const icaltimetype &t)
{
    TimeValue v;
    v.year = t.year;
    v.month = t.month;
    v.day = t.day;
    v.isDate = t.is_date != 0;
    if (!v.isDate) {
        v.hour = t.hour;
        v.minute = t.minute;
        v.second = t.second;
        // isUtc is read only for a DATE-TIME and left unset for a DATE.
        v.isUtc = icaltime_is_utc(t) != 0;
    }
    return v;
}

template <typename Array>
std::optional<QList<int>> readByList(const Array &array, int size, bool months = false)
{
    // libical ends a list with ICAL_RECURRENCE_ARRAY_MAX, so an empty list gives nothing; BYMONTH
    // entries are decoded with icalrecurrencetype_month_month.
    if (size == 0 || array[0] == ICAL_RECURRENCE_ARRAY_MAX)
        return std::nullopt;
    QList<int> out;
    for (int i = 0; i < size && array[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        out.append(months ? icalrecurrencetype_month_month(array[i]) : array[i]);
    return out;
}

template <typename Array>
void writeByList(Array &array, int size, const std::optional<QList<int>> &values)
{
    if (!values)
        return;
    int i = 0;
    for (int value : *values) {
        // One slot is kept for the end marker: with size 3 and values {1, 2, 3}, the array holds
        // 1, 2 and the marker.
        if (i >= size - 1)
            break;
        array[i++] = static_cast<short>(value);
    }
    array[i] = ICAL_RECURRENCE_ARRAY_MAX;
}

bool isDigits(const QByteArray &s, int from, int to)
{
    // The caller keeps from..to inside s.
    for (int i = from; i < to; ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

} // namespace

std::optional<TimeValue> parseTime(const QByteArray &raw)
{
    configureOnce();
    const QByteArray value = raw.trimmed();
    // libical accepts some malformed forms (and reads past them); allow only the three forms RFC 5545 has.
    const bool date = value.size() == 8 && isDigits(value, 0, 8);
    const bool dateTime = (value.size() == 15 || (value.size() == 16 && value[15] == 'Z')) && isDigits(value, 0, 8)
        && value[8] == 'T' && isDigits(value, 9, 15);
    if (!date && !dateTime)
        return std::nullopt;
    // Seconds up to 60 pass the range check below, to allow a leap second.
    const icaltimetype t = icaltime_from_string(value.constData());
    // libical's own validity test refuses years after 3000; four digits allow every year up to 9999.
    if (icaltime_is_null_time(t))
        return std::nullopt;
    // Year 0000 is read by libical, but the calendar goes from 1 BC to AD 1: it names no day that can be shown.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > icaltime_days_in_month(t.month, t.year)
        || t.hour > 23 || t.minute > 59 || t.second > 60)
        return std::nullopt;
    return fromIcal(t);
}

QByteArray formTime(const TimeValue &value)
{
    configureOnce();
    // The text follows the value's form: a DATE, a floating DATE-TIME, or a DATE-TIME ending in Z.
    return takeString(icaltime_as_ical_string_r(toIcal(value)));
}

std::optional<qint64> parseDuration(const QByteArray &value)
{
    configureOnce();
    // A duration libical cannot read gives nothing; a valid one is returned in seconds.
    const icaldurationtype d = icaldurationtype_from_string(value.trimmed().constData());
    if (icaldurationtype_is_bad_duration(d))
        return std::nullopt;
    return qint64(icaldurationtype_as_int(d));
}

QByteArray formDuration(qint64 seconds)
{
    configureOnce();
    return takeString(icaldurationtype_as_ical_string_r(icaldurationtype_from_int(int(seconds))));
}

std::optional<Recurrence> parseRecurrence(const QByteArray &value)
{
    configureOnce();
    icalrecurrencetype r = icalrecurrencetype_from_string(value.trimmed().constData());
    // libical 3.0 allocates RSCALE's text inside the returned structure; it is freed here.
    IcalString rscale(r.rscale);
    // Nulled so no later use of r touches the freed text.
    r.rscale = nullptr;
    // A rule libical cannot read, or one without FREQ, gives nothing.
    if (r.freq == ICAL_NO_RECURRENCE)
        return std::nullopt;
    Recurrence out;
    switch (r.freq) {
    case ICAL_SECONDLY_RECURRENCE: out.frequency = Recurrence::Secondly; break;
    case ICAL_MINUTELY_RECURRENCE: out.frequency = Recurrence::Minutely; break;
    case ICAL_HOURLY_RECURRENCE: out.frequency = Recurrence::Hourly; break;
    case ICAL_DAILY_RECURRENCE: out.frequency = Recurrence::Daily; break;
    case ICAL_WEEKLY_RECURRENCE: out.frequency = Recurrence::Weekly; break;
    case ICAL_MONTHLY_RECURRENCE: out.frequency = Recurrence::Monthly; break;
    case ICAL_YEARLY_RECURRENCE: out.frequency = Recurrence::Yearly; break;
    default: return std::nullopt;
    }
    // An INTERVAL that is absent or not positive reads as 1.
    out.interval = r.interval > 0 ? r.interval : 1;
    out.count = r.count;
    if (!icaltime_is_null_time(r.until))
        out.until = fromIcal(r.until);
    // Each BYDAY entry splits into a weekday and a signed position, 0 when the entry has none.
    if (r.by_day[0] != ICAL_RECURRENCE_ARRAY_MAX) {
        QList<Recurrence::Day> days;
        for (int i = 0; i < ICAL_BY_DAY_SIZE && r.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
            days.append({int(icalrecurrencetype_day_day_of_week(r.by_day[i])),
                         icalrecurrencetype_day_position(r.by_day[i])});
        out.byDay = days;
    }
    out.byMonthDay = readByList(r.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    out.byYearDay = readByList(r.by_year_day, ICAL_BY_YEARDAY_SIZE);
    out.byWeekNo = readByList(r.by_week_no, ICAL_BY_WEEKNO_SIZE);
    out.byMonth = readByList(r.by_month, ICAL_BY_MONTH_SIZE, true);
    out.bySetPos = readByList(r.by_set_pos, ICAL_BY_SETPOS_SIZE);
    // Parts not carried in Recurrence are flagged: BYSECOND, BYMINUTE, BYHOUR, RSCALE, or a week
    // start other than Monday.
    out.hasOtherParts = r.by_second[0] != ICAL_RECURRENCE_ARRAY_MAX || r.by_minute[0] != ICAL_RECURRENCE_ARRAY_MAX
        || r.by_hour[0] != ICAL_RECURRENCE_ARRAY_MAX || rscale || r.week_start != ICAL_MONDAY_WEEKDAY;
    return out;
}

QByteArray formRecurrence(const Recurrence &rule)
{
    configureOnce();
    icalrecurrencetype r;
    icalrecurrencetype_clear(&r);
    switch (rule.frequency) {
    case Recurrence::Secondly: r.freq = ICAL_SECONDLY_RECURRENCE; break;
    case Recurrence::Minutely: r.freq = ICAL_MINUTELY_RECURRENCE; break;
    case Recurrence::Hourly: r.freq = ICAL_HOURLY_RECURRENCE; break;
    case Recurrence::Daily: r.freq = ICAL_DAILY_RECURRENCE; break;
    case Recurrence::Weekly: r.freq = ICAL_WEEKLY_RECURRENCE; break;
    case Recurrence::Monthly: r.freq = ICAL_MONTHLY_RECURRENCE; break;
    case Recurrence::Yearly: r.freq = ICAL_YEARLY_RECURRENCE; break;
    // No frequency gives empty text, not a rule.
    case Recurrence::None: return {};
    }
    // The interval is clamped to 1..32767, the range of libical's short field.
    r.interval = static_cast<short>(qBound(1, rule.interval, 32767));
    r.count = rule.count > 0 ? rule.count : 0;
    // A positive count wins, and UNTIL is then left out, as the two exclude each other.
    if (rule.until && rule.count <= 0)
        r.until = toIcal(*rule.until);
    if (rule.byDay) {
        int i = 0;
        for (const Recurrence::Day &d : *rule.byDay) {
            // One slot is kept for the end marker, as in writeByList.
            if (i >= ICAL_BY_DAY_SIZE - 1)
                break;
            // libical encodes a day as position * 8 + weekday (sign on the whole).
            const int magnitude = (qAbs(d.position) * 8) + d.weekday;
            // For example position -1 with weekday 6 gives 1*8+6 = 14, stored as -14.
            r.by_day[i++] = static_cast<short>(d.position < 0 ? -magnitude : magnitude);
        }
        r.by_day[i] = ICAL_RECURRENCE_ARRAY_MAX;
    }
    writeByList(r.by_month_day, ICAL_BY_MONTHDAY_SIZE, rule.byMonthDay);
    writeByList(r.by_year_day, ICAL_BY_YEARDAY_SIZE, rule.byYearDay);
    writeByList(r.by_week_no, ICAL_BY_WEEKNO_SIZE, rule.byWeekNo);
    writeByList(r.by_month, ICAL_BY_MONTH_SIZE, rule.byMonth);
    writeByList(r.by_set_pos, ICAL_BY_SETPOS_SIZE, rule.bySetPos);
    return takeString(icalrecurrencetype_as_string_r(&r));
}

int compareTimes(const TimeValue &a, const TimeValue &b)
{
    const auto key = [](const TimeValue &t) {
        // A DATE compares as midnight of its day and isUtc plays no part, so a DATE and a
        // DATE-TIME at 00:00:00 of that day compare as 0.
        return std::array{t.year, t.month, t.day, t.isDate ? 0 : t.hour, t.isDate ? 0 : t.minute, t.isDate ? 0 : t.second};
    };
    const auto ka = key(a), kb = key(b);
    return ka < kb ? -1 : (ka == kb ? 0 : 1);
}

namespace {

// A walk over `ruleText` from `start`; none for a rule that does not parse or that is not walked (see
// expandRecurrence).
IteratorPtr walkOf(const QByteArray &ruleText, const TimeValue &start)
{
    icalrecurrencetype r = icalrecurrencetype_from_string(ruleText.trimmed().constData());
    // Read as parseRecurrence reads it, with RSCALE's text freed the same way.
    IcalString rscale(r.rscale);
    r.rscale = nullptr;
    if (r.freq == ICAL_NO_RECURRENCE)
        return nullptr;
    if (r.freq == ICAL_SECONDLY_RECURRENCE || r.freq == ICAL_MINUTELY_RECURRENCE || r.freq == ICAL_HOURLY_RECURRENCE) {
        // libical finds the next match of such a rule one second, minute or hour at a time, inside one call that
        // cannot be interrupted: a filter that never matches (BYMONTH=2;BYMONTHDAY=30) runs until the year 2582.
        for (const short *by : {r.by_second, r.by_minute, r.by_hour, r.by_day, r.by_month_day, r.by_year_day,
                                r.by_week_no, r.by_month, r.by_set_pos})
            if (by[0] != ICAL_RECURRENCE_ARRAY_MAX)
                return nullptr;
    }
    // The iterator starts at `start`, as a DATE or DATE-TIME according to its form.
    return IteratorPtr(icalrecur_iterator_new(r, toIcal(start)));
}

} // namespace

RecurrenceSet expandRecurrence(const QList<QByteArray> &rules, const TimeValue &start, QList<TimeValue> dates,
                               QList<TimeValue> excluded, int limit)
{
    configureOnce();
    const auto earlier = [](const TimeValue &a, const TimeValue &b) { return compareTimes(a, b) < 0; };
    // Both lists are sorted so that one forward index walks each of them during the merge.
    std::sort(dates.begin(), dates.end(), earlier);
    std::sort(excluded.begin(), excluded.end(), earlier);
    struct Walk
    {
        IteratorPtr it;
        std::optional<TimeValue> next;
        // A null time from libical ends the walk.
        void step()
        {
            const icaltimetype t = icalrecur_iterator_next(it.get());
            next = icaltime_is_null_time(t) ? std::nullopt : std::optional(fromIcal(t));
        }
    };
    RecurrenceSet set;
    std::vector<Walk> walks;
    for (const QByteArray &rule : rules) {
        // Rules that do not parse or that walkOf refuses are only counted in set.unwalkable.
        if (IteratorPtr it = walkOf(rule, start)) {
            walks.push_back({std::move(it), std::nullopt});
            // Each walk holds its first occurrence before the merge begins.
            walks.back().step();
        } else {
            ++set.unwalkable;
        }
    }
    // The rules and the listed dates are merged in order; excluded dates are passed over in the same walk.
    QElapsedTimer budget;
    budget.start();
    qsizetype nextDate = 0;
    qsizetype nextExcluded = 0;
    std::optional<TimeValue> last;
    for (int round = 0; set.dates.size() < limit; ++round) {
        // The merge stops after 200000 rounds, or after 200 ms checked every 256th round; it then
        // returns without setting ended.
        if (round >= 200000 || ((round & 255) == 255 && budget.elapsed() > 200))
            return set;
        Walk *from = nullptr;
        // The next listed date is the first candidate; a walk replaces it only when strictly
        // earlier, so ties go to the listed date, and among walks to the first.
        const TimeValue *earliest = nextDate < dates.size() ? &dates[nextDate] : nullptr;
        for (Walk &walk : walks)
            if (walk.next && (!earliest || earlier(*walk.next, *earliest))) {
                earliest = &*walk.next;
                from = &walk;
            }
        if (!earliest) {
            // Every walk and listed date is used up, so the set is complete.
            set.ended = true;
            return set;
        }
        const TimeValue value = *earliest;
        if (from)
            from->step();
        else
            ++nextDate;
        // Repeats of the value just taken, from another rule or a listed date, are dropped, so
        // each time appears once.
        if (last && compareTimes(*last, value) == 0)
            continue;
        last = value;
        // Excluded values earlier than this one can no longer match and are passed.
        while (nextExcluded < excluded.size() && earlier(excluded[nextExcluded], value))
            ++nextExcluded;
        // Matching goes by compareTimes, so an excluded DATE also removes a DATE-TIME at midnight
        // of that day.
        if (nextExcluded < excluded.size() && compareTimes(excluded[nextExcluded], value) == 0)
            continue;
        set.dates.append(value);
    }
    return set;
}

QByteArray formText(const QString &text)
{
    configureOnce();
    // iCalendar text holds no control characters but tab and line feed (written as "\n"); the others are left out
    // here, a NUL included, which would otherwise end the text early.
    QString clean = text;
    clean.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n'; });
    const QByteArray utf8 = clean.toUtf8();
    ValuePtr value(icalvalue_new_text(utf8.constData()));
    // A text value libical cannot make gives an empty result.
    if (!value)
        return {};
    return takeString(icalvalue_as_ical_string_r(value.get()));
}

namespace {

// The last moment an observance (STANDARD or DAYLIGHT) starts: its DTSTART, RDATEs or RRULE UNTIL; far future for
// an RRULE without end.
icaltimetype lastOnset(icalcomponent *observance)
{
    // Starts from DTSTART and moves to any later RDATE or UNTIL.
    icaltimetype last = icalcomponent_get_dtstart(observance);
    for (icalproperty *p = icalcomponent_get_first_property(observance, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(observance, ICAL_RDATE_PROPERTY)) {
        const icaltimetype t = icalproperty_get_rdate(p).time;
        if (!icaltime_is_null_time(t) && icaltime_compare(t, last) > 0)
            last = t;
    }
    for (icalproperty *p = icalcomponent_get_first_property(observance, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(observance, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype r = icalproperty_get_rrule(p);
        // An RRULE with neither UNTIL nor COUNT, or with a COUNT (which is not expanded), counts
        // as lasting into the far future, so its observance is kept.
        if (icaltime_is_null_time(r.until) && r.count == 0)
            return icaltime_from_string("99991231T000000");
        if (!icaltime_is_null_time(r.until) && icaltime_compare(r.until, last) > 0)
            last = r.until;
        if (r.count > 0)
            return icaltime_from_string("99991231T000000");
    }
    return last;
}

} // namespace

QByteArray vtimezoneFor(const QByteArray &ianaId, const QByteArray &eol)
{
    configureOnce();
    // Built-in zones are owned by libical (loaded from the system's zoneinfo) and must not be freed.
    icaltimezone *zone = icaltimezone_get_builtin_timezone(ianaId.constData());
    // An unknown identifier or a zone without a component gives empty text, and ensureVtimezone
    // then returns false.
    if (!zone || !icaltimezone_get_component(zone))
        return {};
    // The clone is edited, so libical's built-in zone stays whole.
    ComponentPtr component(icalcomponent_new_clone(icaltimezone_get_component(zone)));
    // The system database gives the zone's whole history (kilobytes); observances that ended before 1970 are
    // dropped, except the last of them, which still says the offset in force then.
    const icaltimetype cutoff = icaltime_from_string("19700101T000000");
    std::vector<icalcomponent *> old;
    icalcomponent *lastOld = nullptr;
    icaltimetype lastOldOnset = icaltime_null_time();
    for (icalcomponent *c = icalcomponent_get_first_component(component.get(), ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(component.get(), ICAL_ANY_COMPONENT)) {
        const icaltimetype onset = lastOnset(c);
        // Observances whose last onset is in 1970 or later are kept.
        if (icaltime_compare(onset, cutoff) >= 0)
            continue;
        old.push_back(c);
        // Tracks the old observance with the latest onset, the one kept.
        if (!lastOld || icaltime_compare(onset, lastOldOnset) > 0) {
            lastOld = c;
            lastOldOnset = onset;
        }
    }
    // Removed after the loop, so the component list does not change while it is walked.
    for (icalcomponent *c : old) {
        if (c == lastOld)
            continue;
        icalcomponent_remove_component(component.get(), c);
        icalcomponent_free(c);
    }
    // libical prefixes the TZID with its own namespace; the file names the zone by its IANA identifier.
    if (icalproperty *tzid = icalcomponent_get_first_property(component.get(), ICAL_TZID_PROPERTY))
        icalproperty_set_tzid(tzid, ianaId.constData());
    // The text is split on LF, any CR is chopped, empty lines are dropped, and each line ends with
    // the file's `eol`.
    const QByteArray text = takeString(icalcomponent_as_ical_string_r(component.get()));
    QByteArray out;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            out += line + eol;
    }
    return out;
}

namespace {

// The zone a VTIMEZONE component's text defines; none when it cannot be read.
ZonePtr zoneOfVtimezone(const QByteArray &vtimezone)
{
    ComponentPtr component(icalparser_parse_string(vtimezone.constData()));
    // Anything but a VTIMEZONE at the top level gives none.
    if (!component || icalcomponent_isa(component.get()) != ICAL_VTIMEZONE_COMPONENT)
        return nullptr;
    for (icalcomponent *c = icalcomponent_get_first_component(component.get(), ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(component.get(), ICAL_ANY_COMPONENT)) {
        // SECONDLY, MINUTELY and HOURLY RRULEs are removed from each observance before libical
        // reads the zone; removal waits until that observance's properties have been walked.
        std::vector<icalproperty *> tooFine;
        for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype rule = icalproperty_get_rrule(p);
            if (rule.freq == ICAL_SECONDLY_RECURRENCE || rule.freq == ICAL_MINUTELY_RECURRENCE
                || rule.freq == ICAL_HOURLY_RECURRENCE)
                tooFine.push_back(p);
        }
        for (icalproperty *p : tooFine) {
            icalcomponent_remove_property(c, p);
            icalproperty_free(p);
        }
    }
    ZonePtr zone(icaltimezone_new());
    // icaltimezone_set_component takes ownership of the component on success.
    if (!zone || !icaltimezone_set_component(zone.get(), component.get()))
        return nullptr;
    // Ownership has passed to the zone; releasing here avoids freeing it twice.
    component.release();
    return zone;
}

} // namespace

QList<std::optional<int>> utcOffsetsInVtimezone(const QByteArray &vtimezone, const QList<TimeValue> &wallClocks)
{
    configureOnce();
    const ZonePtr zone = zoneOfVtimezone(vtimezone);
    QList<std::optional<int>> out;
    for (const TimeValue &wallClock : wallClocks) {
        // An unreadable VTIMEZONE gives nothing for each wall clock, so the result is as long as
        // the input.
        if (!zone) {
            out.append(std::nullopt);
            continue;
        }
        // The wall clock is read as floating, in the VTIMEZONE's zone, whatever isUtc says.
        icaltimetype t = toIcal(wallClock);
        t.zone = nullptr;
        int isDaylight = 0;
        // The offset is in seconds, for example 3600 for one hour ahead of UTC.
        out.append(icaltimezone_get_utc_offset(zone.get(), &t, &isDaylight));
    }
    return out;
}

std::optional<int> utcOffsetInVtimezone(const QByteArray &vtimezone, const TimeValue &wallClock)
{
    // One lookup; the VTIMEZONE text is parsed again on each call.
    return utcOffsetsInVtimezone(vtimezone, {wallClock}).first();
}

QList<std::optional<TimeValue>> wallClocksInVtimezone(const QByteArray &vtimezone, const QList<TimeValue> &moments)
{
    configureOnce();
    const ZonePtr zone = zoneOfVtimezone(vtimezone);
    QList<std::optional<TimeValue>> out;
    for (const TimeValue &utc : moments) {
        // Each moment is taken as UTC; a DATE names no moment and gives nothing.
        if (!zone || utc.isDate) {
            out.append(std::nullopt);
            continue;
        }
        icaltimetype t = toIcal(utc);
        // The conversion works on the fields and leaves the zone pointer as it was.
        icaltimezone_convert_time(&t, icaltimezone_get_utc_timezone(), zone.get());
        // With the zone cleared, fromIcal reports a wall clock rather than a UTC time.
        t.zone = nullptr;
        out.append(fromIcal(t));
    }
    return out;
}

} // namespace nvl::ical
