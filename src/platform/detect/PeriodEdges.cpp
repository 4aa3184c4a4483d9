#include "DayPieces.h"

namespace datedetect {

using datelang::Role;

namespace {

// The day of a period that an edge word names.
enum class Edge { First, Middle, Last };

struct EdgeWord
{
    Scanner::Match match;
    Edge edge;
};

// An edge word, or a compound written with a hyphen ("year-end").
std::optional<EdgeWord> edgeAt(const Scanner &s, int k)
{
    for (auto [role, edge] : {std::pair{Role::PeriodStart, Edge::First}, std::pair{Role::PeriodMiddle, Edge::Middle},
                              std::pair{Role::PeriodEnd, Edge::Last}}) {
        if (auto word = s.phrase(k, role))
            return EdgeWord{*word, edge};
        if (auto word = s.hyphenatedPhrase(k, role))
            return EdgeWord{*word, edge};
    }
    return std::nullopt;
}

// A month, quarter or year: its first day, its middle (a month's 15th, a quarter's middle month's 15th, a year's
// 1 July) and its last day.
struct Period
{
    QDate first, middle, last;

    QDate day(Edge edge) const { return edge == Edge::First ? first : edge == Edge::Middle ? middle : last; }
};

Period monthPeriod(int year, int month)
{
    const QDate first(year, month, 1);
    return {first, first.addDays(14), first.addMonths(1).addDays(-1)};
}

Period quarterPeriod(int year, int quarter)
{
    const QDate first(year, 3 * quarter - 2, 1);
    return {first, first.addMonths(1).addDays(14), first.addMonths(3).addDays(-1)};
}

Period yearPeriod(int year)
{
    return {QDate(year, 1, 1), QDate(year, 7, 1), QDate(year, 12, 31)};
}

// A month or quarter named, of this year or with its year.
struct NamedPeriod
{
    Period period;
    int end = 0; // the token after it
    bool hasYear = false;
};

// "March", "March 2026", "Q3", "Q1 2026".
std::optional<NamedPeriod> namedPeriodAt(const Scanner &s, int k, QDate today)
{
    int end = k;
    int month = 0;
    int quarter = 0;
    if (auto name = s.phrase(k, Role::Month)) {
        month = name->phrase->value;
        end = s.afterAbbreviationDot(name->end);
    } else if (s.letter(k, u'q') && s.glued(k + 1) && s.number(k + 1, 1) >= 1 && s.number(k + 1, 1) <= 4) {
        quarter = s.number(k + 1, 1);
        end = k + 2;
    } else {
        return std::nullopt;
    }
    const auto written = yearAt(s, end);
    const int year = written ? written->first : today.year();
    return NamedPeriod{month ? monthPeriod(year, month) : quarterPeriod(year, quarter), written ? written->second : end,
                       written.has_value()};
}

} // namespace

// The end of a week (its Friday, or its Sunday once that Friday has passed), a month (its last day), a quarter or a
// year (31 December): this one, or the next with "next" ("end of the week", "end of next month", "Ende des
// Monats", "Monatsende", "quarter-end", "zum Quartalsende", "by year-end"); a named month or quarter of this year,
// or with its year ("end of March", "Ende März 2026", "end of Q3"). Its start is the first day (a week's Monday),
// its middle the 15th (a week's Wednesday, a year's 1 July): "start of September", "early next month", "mid-July",
// "Anfang nächster Woche". "the final day of August" and "letzter Tag im Monat" are its end too.
std::optional<Reading> parseEndOf(const Scanner &s, int i)
{
    int j = i;
    if (auto on = s.phrase(j, Role::On))
        j = on->end;
    else if (auto at = s.phrase(j, Role::At))
        j = at->end;
    else if (auto between = s.phrase(j, Role::Between))
        j = between->end;
    const auto leadingArticle = s.phrase(j, Role::Article);
    if (leadingArticle)
        j = leadingArticle->end;
    const auto edgeWord = edgeAt(s, j);
    if (!edgeWord)
        return std::nullopt;
    const Scanner::Match &word = edgeWord->match;
    j = word.end;
    const Edge edge = edgeWord->edge;
    int unit = word.phrase->value;
    bool next = false;
    const QDate today = s.today();
    const unsigned short flags = word.phrase->flags;
    if (unit == datelang::UnitFollows) {
        if (s.symbol(j, u'-') && s.glued(j) && s.glued(j + 1)) // "mid-July"
            ++j;
        else if (auto of = s.phrase(j, Role::Of))
            j = of->end;
        else if (auto in = (flags & datelang::TakesIn) ? s.phrase(j, Role::InMonth) : std::nullopt)
            j = in->end; // "letzter Tag im Monat"
        else if (leadingArticle || s.phrase(i - 1, Role::Article) // "the end next week": done next week
                 || (flags & datelang::NeedsOf))                 // "start next week": begin it next week
            return std::nullopt;
        j = afterPeriodModifier(s, j, next);
        if (auto named = next ? std::nullopt : namedPeriodAt(s, j, today)) { // "end of March 2026", "end of Q3"
            Reading r = dateReading(i, named->end, named->period.day(edge));
            r.hasYear = named->hasYear;
            return r;
        }
        const auto period = s.phrase(j, Role::Unit);
        if (!period)
            return std::nullopt;
        unit = period->phrase->value;
        j = period->end;
    }
    const int ahead = next ? 1 : 0;
    switch (unit) {
    case datelang::Week: {
        const QDate monday = mondayOfThisWeek(today).addDays(7 * ahead);
        if (edge != Edge::Last)
            return dateReading(i, j, monday.addDays(edge == Edge::First ? 0 : 2));
        return dateReading(i, j, monday.addDays(!next && today.dayOfWeek() > 5 ? 6 : 4));
    }
    case datelang::MonthUnit: {
        const QDate month = QDate(today.year(), today.month(), 1).addMonths(ahead);
        return dateReading(i, j, monthPeriod(month.year(), month.month()).day(edge));
    }
    case datelang::Quarter: {
        const QDate quarter = QDate(today.year(), today.month() - (today.month() - 1) % 3, 1).addMonths(3 * ahead);
        return dateReading(i, j, quarterPeriod(quarter.year(), (quarter.month() + 2) / 3).day(edge));
    }
    case datelang::Year:
        return dateReading(i, j, yearPeriod(today.year() + ahead).day(edge));
    default:
        return std::nullopt;
    }
}

} // namespace datedetect
