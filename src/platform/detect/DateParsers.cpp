#include "DateParsers.h"

namespace datedetect {

using datelang::Role;

namespace {

// Characters that join two words into one ("foo/friday", "friday.com", "x-5pm").
bool isGlue(char16_t c)
{
    switch (c) {
    case u'@': case u'#': case u'_': case u'/': case u'\\': case u'.': case u'-': case u':': case u'+':
    case u'=': case u'&': case u'%': case u'$':
        return true;
    default:
        return false;
    }
}

// Roles of words that may follow a weak reading: they begin a date or time, or are small function words.
bool letsWeakReadingStand(Role role)
{
    switch (role) {
    case Role::Follower: case Role::RelativeDay: case Role::Weekday: case Role::Month: case Role::PartOfDay:
    case Role::NamedTime: case Role::This: case Role::Next: case Role::On: case Role::At: case Role::In:
    case Role::Meridiem: case Role::HourSuffix:
        return true;
    default:
        return false;
    }
}

QDate mondayOfNextWeek(QDate today)
{
    return today.addDays(8 - today.dayOfWeek());
}

// The coming day of this month (today counts), else of the first later month that has it.
std::optional<QDate> comingDayOfMonth(QDate today, int day)
{
    QDate month(today.year(), today.month(), 1);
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

// An optional comma, then a four-digit year (1900-2199). Returns the year and the token after it.
std::optional<std::pair<int, int>> yearAt(const Scanner &s, int k)
{
    if (s.symbol(k, u','))
        ++k;
    const int year = s.number(k, 4);
    if (year < 1900 || year > 2199 || s.token(k).digits != 4)
        return std::nullopt;
    return std::pair{year, k + 1};
}

// A day number, then the ordinal ending written onto it ("8th") or, in German, a dot ("8.").
struct DayNumber
{
    int day = -1;
    int end = 0;
    bool marked = false; // "th" or "."
};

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
            result.marked = true;
        }
    }
    return result;
}

} // namespace

int Scanner::number(int i, int maxDigits) const
{
    if (!usable(i))
        return -1;
    const Token &t = m_tokens[i];
    if (t.kind != TokenKind::Number || t.digits > maxDigits)
        return -1;
    return t.number;
}

bool Scanner::letter(int i, char16_t lower) const
{
    if (!usable(i) || m_tokens[i].kind != TokenKind::Word || m_tokens[i].end - m_tokens[i].begin != 1)
        return false;
    return m_text[m_tokens[i].begin].toLower().unicode() == lower;
}

std::optional<Scanner::Match> Scanner::phrase(int i, Role role) const
{
    if (!usable(i) || m_tokens[i].wordId < 0)
        return std::nullopt;
    std::optional<Match> best;
    for (const CompiledPhrase &phrase : m_vocabulary.phrasesStartingWith(m_tokens[i].wordId)) {
        if (phrase.role != role)
            continue;
        bool matches = true;
        for (int k = 1; k < phrase.wordCount && matches; ++k) {
            const int t = i + k;
            matches = usable(t) && m_tokens[t].spaceBefore && m_tokens[t].wordId == phrase.words[k];
        }
        if (matches && (!best || i + phrase.wordCount > best->end))
            best = Match{&phrase, i + phrase.wordCount};
    }
    return best;
}

int Scanner::afterAbbreviationDot(int end) const
{
    const Token &word = m_tokens[end - 1];
    const bool abbreviation = word.kind == TokenKind::Word && word.end - word.begin <= 4;
    return abbreviation && symbol(end, u'.') && glued(end) ? end + 1 : end;
}

bool Scanner::startsCleanly(int i) const
{
    if (!usable(i))
        return false;
    if (i == 0 || m_tokens[i].spaceBefore)
        return true;
    const Token &previous = m_tokens[i - 1];
    if (previous.kind != TokenKind::Symbol)
        return false;
    return !(isGlue(previous.symbol) && !previous.spaceBefore && i >= 2
             && m_tokens[i - 2].kind != TokenKind::Symbol);
}

bool Scanner::endsCleanly(int i) const
{
    if (i >= size() || m_tokens[i].spaceBefore)
        return true;
    const Token &next = m_tokens[i];
    if (next.kind != TokenKind::Symbol)
        return false;
    if (i + 1 >= size() || m_tokens[i + 1].spaceBefore || m_tokens[i + 1].kind == TokenKind::Symbol)
        return true;
    if (next.symbol == u'-' && m_tokens[i + 1].kind == TokenKind::Number) // a range: "2pm-4pm", "10:00-12:00"
        return true;
    return !isGlue(next.symbol);
}

bool Scanner::weakMayEndBefore(int i) const
{
    if (i >= size())
        return true;
    const Token &t = m_tokens[i];
    if (t.blocked || t.kind != TokenKind::Word)
        return true;
    for (const CompiledPhrase &phrase : m_vocabulary.phrasesStartingWith(t.wordId)) {
        if (letsWeakReadingStand(phrase.role))
            return true;
    }
    return false;
}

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

// "friday" and "this friday" are the coming Friday (today on a Friday); "next friday" is the Friday of the next
// calendar week, weeks starting on Monday (on a Wednesday: in nine days; on a Saturday: in six).
std::optional<Reading> parseWeekday(const Scanner &s, int i)
{
    int j = i;
    bool supported = false;
    if (auto on = s.phrase(j, Role::On)) {
        j = on->end;
        supported = true;
    }
    bool next = false;
    bool modified = false;
    if (auto m = s.phrase(j, Role::This)) {
        j = m->end;
        modified = true;
    } else if (auto n = s.phrase(j, Role::Next)) {
        j = n->end;
        modified = next = true;
    }
    const auto weekday = s.phrase(j, Role::Weekday);
    if (!weekday)
        return std::nullopt;
    const int wanted = weekday->phrase->value;
    const QDate today = s.today();
    const QDate date = next ? mondayOfNextWeek(today).addDays(wanted - 1)
                            : today.addDays((wanted - today.dayOfWeek() + 7) % 7);
    Reading r = dateReading(i, s.afterAbbreviationDot(weekday->end), date);
    r.bareWeekday = true;
    r.weak = (weekday->phrase->flags & datelang::Weak) && !modified;
    r.needsSupport = (weekday->phrase->flags & datelang::NeedsSupport) && !supported && !modified;
    return r;
}

// "this weekend" and "on the weekend": the coming Saturday (today on a Saturday or Sunday); "next weekend": the
// Saturday of the next calendar week. "next week": its Monday; "next month": its first day.
std::optional<Reading> parsePeriod(const Scanner &s, int i)
{
    int j = i;
    bool on = false;
    if (auto m = s.phrase(j, Role::On)) {
        j = m->end;
        on = true;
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
    if (modifier != 2)
        return std::nullopt;
    if (auto unit = s.phrase(j, Role::Unit)) {
        if (unit->phrase->value == datelang::Week)
            return dateReading(i, unit->end, mondayOfNextWeek(today));
        if (unit->phrase->value == datelang::MonthUnit)
            return dateReading(i, unit->end, QDate(today.year(), today.month(), 1).addMonths(1));
    }
    return std::nullopt;
}

// A day and a month name, in either order, with an optional year; without a year it is in the current year.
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
        k = day->end;
    } else { // 8 June, 8th of June, the 8th of June, 8. Juni
        if (auto article = s.phrase(k, Role::Article))
            k = article->end;
        day = dayNumberAt(s, k, false);
        if (!day)
            return std::nullopt;
        k = day->end;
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
// It needs "the", "on" or "am" before it, so "15th" in "my 15th birthday" stays a word.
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
    if (!day || !day->marked)
        return std::nullopt;
    const auto date = comingDayOfMonth(s.today(), day->day);
    if (!date)
        return std::nullopt;
    Reading r = dateReading(i, day->end, *date);
    r.explicitDay = true;
    r.weak = !on;
    return r;
}

// Numbers joined by "/", "." or "-" in the locale's order; a four-digit first number is a year (ISO 8601). Without a
// year: "/" always, "." only with its closing dot ("8.6.", since "8.6" is a decimal), "-" never (a range).
std::optional<Reading> parseNumericDate(const Scanner &s, int i)
{
    int j = i;
    if (auto on = s.phrase(j, Role::On))
        j = on->end;
    const int a = s.number(j, 4);
    if (a < 0 || !s.glued(j + 1))
        return std::nullopt;
    const char16_t sep = s.token(j + 1).symbol;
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
    if (aDigits == 4) {
        if (c < 0 || cDigits > 2)
            return std::nullopt;
        year = a;
        month = b;
        day = c;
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
    }
    const auto date = makeDate(year, month, day);
    if (!date)
        return std::nullopt;
    Reading r = dateReading(i, k, *date);
    r.hasYear = c >= 0;
    r.explicitDay = true;
    r.weak = sep == u'/' && c < 0 && a < b && b <= 10; // "1/2 cup", "3/4 cup": a fraction before a word
    return r;
}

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
