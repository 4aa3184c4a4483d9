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

std::optional<EdgeWord> edgeAt(const Scanner &s, int k)
{
    if (auto start = s.phrase(k, Role::PeriodStart))
        return EdgeWord{*start, Edge::First};
    if (auto middle = s.phrase(k, Role::PeriodMiddle))
        return EdgeWord{*middle, Edge::Middle};
    if (auto end = s.phrase(k, Role::PeriodEnd))
        return EdgeWord{*end, Edge::Last};
    return std::nullopt;
}

// Of a month: its first day, the 15th or its last day.
QDate dayOfPeriod(QDate first, QDate last, Edge edge)
{
    switch (edge) {
    case Edge::First: return first;
    case Edge::Middle: return std::min(first.addDays(14), last);
    case Edge::Last: return last;
    }
    return last;
}

} // namespace

// The end of a week (its Friday, or its Sunday once that Friday has passed), a month (its last day) or a year
// (31 December): this one, or the next with "next" ("end of the week", "end of next month", "Ende des Monats",
// "Monatsende"); a named month of this year, or with its year ("end of March", "Ende März 2026"). Its start is the
// first day (a week's Monday), its middle the 15th (a week's Wednesday, a year's 1 July): "start of September",
// "early next month", "mid-July", "Anfang nächster Woche".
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
    const Scanner::Match &end = edgeWord->match;
    j = end.end;
    const Edge edge = edgeWord->edge;
    int unit = end.phrase->value;
    bool next = false;
    const QDate today = s.today();
    if (unit == datelang::UnitFollows) {
        if (s.symbol(j, u'-') && s.glued(j) && s.glued(j + 1)) // "mid-July"
            ++j;
        else if (auto of = s.phrase(j, Role::Of))
            j = of->end;
        else if (leadingArticle || s.phrase(i - 1, Role::Article) // "the end next week": done next week
                 || (end.phrase->flags & datelang::NeedsOf))  // "start next week": begin it next week
            return std::nullopt;
        if (auto n = s.phrase(j, Role::Next)) {
            j = n->end;
            next = true;
        } else if (auto m = s.phrase(j, Role::This)) {
            j = m->end;
        } else if (auto article = s.phrase(j, Role::Article)) {
            j = article->end;
        }
        if (auto month = next ? std::nullopt : s.phrase(j, Role::Month)) {
            j = s.afterAbbreviationDot(month->end);
            const auto written = yearAt(s, j);
            if (written)
                j = written->second;
            const QDate first(written ? written->first : today.year(), month->phrase->value, 1);
            Reading r = dateReading(i, j, dayOfPeriod(first, first.addDays(first.daysInMonth() - 1), edge));
            r.hasYear = written.has_value();
            return r;
        }
        const auto named = s.phrase(j, Role::Unit);
        if (!named)
            return std::nullopt;
        unit = named->phrase->value;
        j = named->end;
    }
    switch (unit) {
    case datelang::Week: {
        const QDate monday = mondayOfThisWeek(today).addDays(next ? 7 : 0);
        if (edge != Edge::Last)
            return dateReading(i, j, monday.addDays(edge == Edge::First ? 0 : 2));
        return dateReading(i, j, monday.addDays(!next && today.dayOfWeek() > 5 ? 6 : 4));
    }
    case datelang::MonthUnit: {
        const QDate first = QDate(today.year(), today.month(), 1).addMonths(next ? 1 : 0);
        return dateReading(i, j, dayOfPeriod(first, first.addDays(first.daysInMonth() - 1), edge));
    }
    case datelang::Year: {
        const int year = today.year() + (next ? 1 : 0);
        return dateReading(i, j, edge == Edge::Last ? QDate(year, 12, 31) : QDate(year, edge == Edge::First ? 1 : 7, 1));
    }
    default:
        return std::nullopt;
    }
}

} // namespace datedetect
