#include "DateDetector.h"

#include "DateParsers.h"
#include "DayPieces.h"
#include "DateTokens.h"
#include "LocalTime.h"

#include <algorithm>
#include <initializer_list>

using namespace datedetect;

namespace {

// The chain, in one place:
// 1. every parser reads the longest phrase of its kind at the start token ("pieces");
// 2. a piece is dropped when it is weak and an ordinary word follows it ("sat nav", "at 5 options", "1/2 cup"),
//    unless it is a time that follows a date ("tomorrow at 5 call Bob") or opens the title ("at 7 feed the cat",
//    "by 4 call the bank"), or when it is glued to the text around it ("x5pm");
// 3. each piece is merged with up to three following pieces (after an optional comma) that add what it lacks: a
//    date takes a time, a deadline or start time or a part of day ("tomorrow at 5pm", "monday by 9am", "Freitag
//    ab 18 Uhr", "friday evening"), a time takes a date ("5pm friday", "um 5 am Freitag"), a weekday takes the day
//    it names ("Friday, June 13");
// 4. readings that cannot stand alone ("Do" without support) and readings glued to what follows are dropped;
// 5. the longest reading that resolves to a valid moment wins; among equally long ones, the first parser's;
// 6. a word that says by when, right before it, joins it ("by Friday", "spätestens morgen"); a repeat, after "every",
//    "each", "jeden" or "alle", is no date, nor is a phrase inside it ("every Sunday", "every day at 9am").
// Parsers are tried in this order, so a tie goes to the earlier one.
//
// Each parser comes with what its phrase may begin with: a word that starts a phrase of one of its roles, a number,
// a lone "@". A token that offers none of them is passed over without calling the parser, so a parser that learns
// to begin otherwise says so here.
using R = datelang::Role;
constexpr RoleSet numberToken = RoleSet(1) << 62;
constexpr RoleSet atSignToken = RoleSet(1) << 63;

constexpr RoleSet beginnings(std::initializer_list<R> roles, RoleSet tokens = 0)
{
    RoleSet mask = tokens;
    for (R role : roles)
        mask |= Vocabulary::bit(role);
    return mask;
}

struct StartParser
{
    Parser parse;
    RoleSet beginsWith;
    bool readsDays = false; // its day may start a range of days ("Tue-Thu")
};

constexpr StartParser startParsers[] = {
    {parseRelativeDay, beginnings({R::RelativeDay, R::This})},
    {parseWeekday, beginnings({R::On, R::This, R::Next, R::Last, R::Weekday}), true},
    {parsePeriod, beginnings({R::On, R::BeforeWeekend, R::This, R::Next})},
    {parseEndOf, beginnings({R::On, R::At, R::Between, R::Article, R::PeriodStart, R::PeriodMiddle, R::PeriodEnd})},
    {parseMonthDate, beginnings({R::On, R::Month, R::Article}, numberToken), true},
    {parseOrdinalDay, beginnings({R::On, R::Article}), true},
    {parseNumericDate, beginnings({R::On}, numberToken), true},
    {parseRangeOfDays, beginnings({R::From, R::FromDay})},
    {parseDuration, beginnings({R::In, R::Fraction, R::Count}, numberToken)},
    {parseOffsetDate, beginnings({R::Count}, numberToken)},
    {parseWeekdayOfMonth, beginnings({R::On, R::Article, R::Ordinal, R::Last}, numberToken)},
    {parseCountedWeeks, beginnings({R::On, R::AfterNext, R::In, R::Article, R::Weekday, R::Weekend, R::Unit})},
    {parseClockTime,
     beginnings({R::At, R::Between, R::From, R::NamedTime, R::ClockFraction, R::BeforeHour, R::PastHour},
                numberToken | atSignToken)},
    {parsePartOfDayAlone, beginnings({R::PartOfDay})},
};
constexpr RoleSet partOfDayBeginsWith = beginnings({R::PartOfDay});
constexpr RoleSet deadlineBeginsWith = beginnings({R::By});
constexpr RoleSet startTimeBeginsWith = beginnings({R::From});
// Words that only lead into a phrase ("on", "at", "the", "next", "two"): whatever a parser reads after one of them
// alone is a known word or a number.
constexpr RoleSet leadingRoles =
    beginnings({R::On, R::BeforeWeekend, R::At, R::Between, R::In, R::Article, R::This, R::Next, R::Last,
                R::AfterNext, R::Ordinal, R::Fraction, R::Count, R::By, R::From, R::FromDay});

constexpr int maxMergedPieces = 4;
constexpr int defaultHourWithoutTime = 12; // a phrase without a time of day is at noon, as the platform's detector
constexpr int latestAfternoonHour = 6;     // a bare "at 1" to "at 6" is meant in the afternoon
// At night ("nachts", 20:00) the hours before 6 are the small ones: "um 2 Uhr nachts" is 2:00.
constexpr int nightHour = 20;
constexpr int smallHoursEnd = 6;

using Readings = QVarLengthArray<Reading, 16>;

// What token i offers the parsers to begin with (StartParser::beginsWith).
RoleSet offeredAt(const Scanner &s, int i)
{
    if (!s.usable(i))
        return 0;
    const Token &t = s.token(i);
    switch (t.kind) {
    case TokenKind::Number:
        return numberToken;
    case TokenKind::Symbol:
        return s.atSign(i) ? atSignToken : 0;
    case TokenKind::Word:
        break;
    }
    if (s.knownWord(i + 1) || (s.symbol(i + 1, u'-') && s.glued(i + 1) && s.glued(i + 2) && s.knownWord(i + 2)))
        return t.roles; // "year-end": a hyphen may join the words of a phrase
    // Only a phrase of this word alone can start here, and a leading word can only lead into a number.
    const bool numberFollows = s.usable(i + 1) && s.token(i + 1).kind == TokenKind::Number;
    return numberFollows ? t.rolesAlone : t.rolesAlone & ~leadingRoles;
}

// A bare hour that opens the title after "at", "um", "@", "by" or "bis" ("at 7 feed the cat", "um 6 Laufen", "by 4
// call the bank"), and a half hour ("halb acht Zahnarzt", "half 9 standup"), is a time before any word but one that
// reads as what the number counts ("um 5 Äpfel", "halb 8 Kilo").
bool opensTitleWithTime(const Scanner &s, const Reading &r)
{
    if (r.first != 0 || r.date || !r.hasTime() || s.countedThings(r.last) || s.phrase(r.last, R::Measure))
        return false;
    return s.phrase(0, R::At) || s.phrase(0, R::By) || s.atSign(0) || s.phrase(0, R::BeforeHour)
           || s.phrase(0, R::PastHour); // not "between 2 and 4 people"
}

Readings piecesAt(const Scanner &s, int i, bool withPartOfDay, bool afterDate)
{
    Readings pieces;
    const RoleSet offered = offeredAt(s, i);
    if (!offered || !s.startsCleanly(i))
        return pieces;
    auto add = [&](const std::optional<Reading> &r) {
        if (r
            && (!r->weak || s.weakMayEndBefore(r->last) || (afterDate && !r->date && r->hasTime())
                || opensTitleWithTime(s, *r)))
            pieces.append(*r);
    };
    for (const StartParser &parser : startParsers) {
        if (!(parser.beginsWith & offered))
            continue;
        const auto r = parser.parse(s, i);
        add(r);
        if (r && parser.readsDays) { // "Tue-Thu", "Aug 30 - Sep 2": its first day, the whole range the phrase
            if (const int end = afterRangeOfDays(s, parser.parse, *r); end > r->last) {
                Reading range = *r;
                range.last = end;
                range.weak = range.needsSupport = false;
                pieces.append(range);
            }
        }
    }
    if (withPartOfDay && (offered & partOfDayBeginsWith))
        add(parsePartOfDay(s, i));
    if ((afterDate || i == 0) && (offered & deadlineBeginsWith)) // "monday by 9am", "by 4 call the bank"
        add(parseDeadline(s, i));
    if (afterDate && (offered & startTimeBeginsWith)) // "Freitag ab 18 Uhr"
        add(parseStartTime(s, i));
    return pieces;
}

std::optional<Reading> merged(const Reading &a, const Reading &b)
{
    if (a.seconds || b.seconds)
        return std::nullopt;
    Reading r = a;
    r.last = b.last;
    r.weak = false; // each piece's own context was checked when it was read
    r.needsSupport = false;
    if (b.date) {
        if (a.date && !(a.bareWeekday && b.explicitDay))
            return std::nullopt;
        r.date = b.date;
        r.hasYear = b.hasYear;
        r.explicitDay = b.explicitDay;
        r.bareWeekday = b.bareWeekday;
    }
    if (b.hasTime()) {
        if (a.hasTime())
            return std::nullopt;
        r.hour = b.hour;
        r.minute = b.minute;
        r.minutesBefore = b.minutesBefore;
        r.hourFixed = b.hourFixed;
        r.partOfDayMoves = b.partOfDayMoves;
        r.endsDay = b.endsDay;
    }
    if (b.partOfDayHour >= 0) {
        if (a.partOfDayHour >= 0)
            return std::nullopt;
        r.partOfDayHour = b.partOfDayHour;
    }
    return r;
}

void extend(const Scanner &s, const Reading &r, int pieces, Readings &out)
{
    out.append(r);
    if (pieces == maxMergedPieces)
        return;
    int j = r.last;
    if (s.symbol(j, u','))
        ++j;
    for (const Reading &piece : piecesAt(s, j, true, r.date.has_value())) {
        if (auto m = merged(r, piece))
            extend(s, *m, pieces + 1, out);
    }
}

// After "every", "each", "jeden" or "alle" stands a repeat, which is no one-off date, and neither is a phrase inside
// it: a day or a period ("every Sunday", "jede Woche", "alle zwei Wochen"), then when on it ("every day at 9am",
// "jeden Tag um 9", "every week on friday"). The token after the repeat that starts at token i; i when none does.
int afterRepeat(const Scanner &s, int i)
{
    const auto every = s.phrase(i, R::Every);
    if (!every)
        return i;
    const int start = every->end;
    int end = start;
    if (const auto amount = amountAt(s, start)) {
        end = amount->end;
    } else if (every->phrase->flags & datelang::CountsUnits) {
        return i;
    } else {
        for (R period : {R::Unit, R::Weekend, R::PartOfDay}) {
            if (const auto word = s.phrase(start, period))
                end = std::max(end, word->end);
        }
        Readings readings;
        for (const Reading &piece : piecesAt(s, start, false, false))
            extend(s, piece, 1, readings);
        for (const Reading &r : readings)
            end = std::max(end, r.last);
    }
    if (end == start)
        return i;
    for (int pieces = 1; pieces < maxMergedPieces; ++pieces) {
        int next = end;
        for (const Reading &piece : piecesAt(s, end, true, true))
            next = std::max(next, piece.last);
        if (next == end)
            break;
        end = next;
    }
    return end;
}

std::optional<DetectedDate> resolve(const Reading &r, const Tokens &tokens, const QDateTime &reference)
{
    DetectedDate result;
    result.location = tokens[r.first].begin;
    result.length = tokens[r.last - 1].end - result.location;
    result.hasYear = r.hasYear;
    if (r.seconds) { // on a whole minute, as a person counting from now means it
        const QDateTime moment = reference.addSecs(*r.seconds);
        result.date = moment.addMSecs(-(moment.time().second() * 1000 + moment.time().msec()));
        result.hasTime = result.hasDate = true;
        return result;
    }
    result.hasDate = r.date.has_value();
    result.hasTime = r.hasTime() || r.partOfDayHour >= 0;
    int hour = defaultHourWithoutTime;
    int minute = 0;
    if (r.hasTime()) {
        hour = r.hour;
        minute = r.minute;
        const bool smallHours = r.partOfDayHour >= nightHour && hour < smallHoursEnd;
        if ((!r.hourFixed || (r.partOfDayMoves && !smallHours)) && r.partOfDayHour >= 12 && hour >= 1
            && hour <= 11) // "tonight at 9", "um 8 Uhr abends"
            hour += 12;
        else if (!r.hourFixed && r.partOfDayHour < 0 && hour >= 1 && hour <= latestAfternoonHour) // "at 5"
            hour += 12;
    } else if (r.partOfDayHour >= 0) {
        hour = r.partOfDayHour;
    }
    const QTime time = QTime(hour, minute).addSecs(-60 * r.minutesBefore); // "quarter to 7"
    QDate day = r.date.value_or(reference.date());
    if (r.endsDay) // "friday at midnight" is the night after Friday, "until midnight" tonight's
        day = day.addDays(1);
    result.endsDay = r.endsDay;
    result.date = wallclock::at(day, time, reference);
    if (!result.date.isValid())
        return std::nullopt;
    return result;
}

} // namespace

struct DateDetector::Private
{
    explicit Private(std::span<const datelang::Language *const> languages)
        : vocabulary(languages) {}
    Vocabulary vocabulary;
};

DateDetector::DateDetector(std::span<const datelang::Language *const> languages)
    : d(std::make_unique<Private>(languages))
{
}

DateDetector::~DateDetector() = default;

const DateDetector &DateDetector::shared()
{
    static const datelang::Language *const languages[] = {&datelang::english(), &datelang::german()};
    static const DateDetector detector(languages);
    return detector;
}

std::optional<DetectedDate> DateDetector::firstDate(const QString &text, const QDateTime &reference,
                                                    const Locale &locale) const
{
    if (text.isEmpty() || !reference.isValid())
        return std::nullopt;
    Tokens tokens;
    tokenize(text, d->vocabulary, tokens);
    const Scanner s(text, tokens, d->vocabulary, reference.date(), locale);
    for (int i = 0; i < s.size(); ++i) {
        if (s.usable(i) && (s.token(i).roles & Vocabulary::bit(R::Every))) {
            if (const int end = afterRepeat(s, i); end > i) {
                i = end - 1;
                continue;
            }
        }
        if (!offeredAt(s, i))
            continue; // no phrase starts here
        Readings readings;
        for (const Reading &piece : piecesAt(s, i, false, false))
            extend(s, piece, 1, readings);
        // The longest reading first; equally long ones in the order they were read (an insertion sort of their
        // indices: a handful of readings, and no buffer to allocate as a library sort would).
        QVarLengthArray<int, 16> longestFirst;
        for (int k = 0; k < int(readings.size()); ++k) {
            qsizetype at = longestFirst.size();
            longestFirst.append(k);
            for (; at > 0 && readings[longestFirst[at - 1]].last < readings[k].last; --at)
                longestFirst[at] = longestFirst[at - 1];
            longestFirst[at] = k;
        }
        for (int k : longestFirst) {
            const Reading &r = readings[k];
            if (r.needsSupport || !s.endsCleanly(r.last))
                continue;
            Reading withDeadline = r;
            while (s.token(withDeadline.first).spaceBefore) {
                const int start = s.phraseBefore(withDeadline.first, R::Deadline);
                if (start < 0 || !s.startsCleanly(start))
                    break;
                withDeadline.first = start;
            }
            if (auto result = resolve(withDeadline, tokens, reference))
                return result;
        }
    }
    return std::nullopt;
}
