#include "SeriesMove.h"

#include "ical/IcalValues.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

namespace nvl::calendarstore {
namespace {

using nvl::ical::RecurrenceSet;
using nvl::ical::TimeValue;

// How many dates of the series are compared before and after a move: years of a daily series, still a cheap walk.
constexpr int comparedDates = 1000;

QDateTime naive(const TimeValue &v)
{
    return QDateTime(QDate(v.year, v.month, v.day), QTime(v.hour, v.minute, qMin(v.second, 59)), QTimeZone::utc());
}

TimeValue movedBy(TimeValue v, qint64 seconds)
{
    const QDateTime moved = naive(v).addSecs(seconds);
    v.year = moved.date().year();
    v.month = moved.date().month();
    v.day = moved.date().day();
    if (!v.isDate) {
        v.hour = moved.time().hour();
        v.minute = moved.time().minute();
        v.second = moved.time().second();
    }
    return v;
}

// The dates an RDATE or EXDATE line lists; a period counts from its start. A value that cannot be read is passed
// over.
QList<TimeValue> listedDates(const ContentLine &line)
{
    QList<TimeValue> out;
    for (const QByteArray &part : line.value.split(','))
        if (const auto time = nvl::ical::parseTime(part.split('/').first().trimmed()))
            out.append(*time);
    return out;
}

// `rule` (an RRULE value) with its COUNT set to `count`; every other part as written.
QByteArray withCount(const QByteArray &rule, int count)
{
    QList<QByteArray> parts = rule.split(';');
    for (QByteArray &part : parts) {
        const qsizetype equals = part.indexOf('=');
        if (equals > 0 && part.left(equals).trimmed().toUpper() == "COUNT")
            part = part.left(equals + 1) + QByteArray::number(count);
    }
    return parts.join(';');
}

// Whether the set walked after the move holds what the set before it held but the completed date: the whole of
// both where both ended within the walk, else as far as both reach.
bool sameDatesLeft(const RecurrenceSet &before, const TimeValue &completed, const RecurrenceSet &after)
{
    QList<TimeValue> left = before.dates;
    left.removeIf([&](const TimeValue &t) { return nvl::ical::compareTimes(t, completed) == 0; });
    if (before.ended != after.ended || (before.ended && left.size() != after.dates.size()))
        return false;
    for (qsizetype i = 0; i < qMin(left.size(), after.dates.size()); ++i)
        if (nvl::ical::compareTimes(left[i], after.dates[i]) != 0)
            return false;
    return true;
}

} // namespace

SeriesMove moveSeriesOn(const ParsedContent &c)
{
    constexpr auto refused = SeriesOutcome::refused;
    int startLine = -1;
    int dueLine = -1;
    QList<int> ruleLines;
    QList<TimeValue> dates;
    QList<TimeValue> excluded;
    bool exclusionRule = false;
    for (int li : c.components[c.todo].properties) {
        const ContentLine &line = c.lines[li];
        if (line.name == "DTSTART" && startLine < 0)
            startLine = li;
        else if (line.name == "DUE" && dueLine < 0)
            dueLine = li;
        else if (line.name == "RRULE")
            ruleLines.append(li);
        else if (line.name == "RDATE")
            dates += listedDates(line);
        else if (line.name == "EXDATE")
            excluded += listedDates(line);
        else if (line.name == "EXRULE")
            exclusionRule = true;
    }
    if (startLine < 0)
        startLine = dueLine;
    if (startLine < 0 || ruleLines.isEmpty())
        return {};
    const auto start = nvl::ical::parseTime(c.lines[startLine].value);
    const auto due = dueLine >= 0 ? nvl::ical::parseTime(c.lines[dueLine].value) : std::nullopt;
    if (!start || (dueLine >= 0 && !due))
        return {refused, {}};
    QList<QByteArray> rules;
    for (int li : ruleLines)
        rules.append(c.lines[li].value);

    const RecurrenceSet before = nvl::ical::expandRecurrence(rules, *start, dates, excluded, comparedDates + 1);
    const auto next = std::find_if(before.dates.cbegin(), before.dates.cend(),
                                   [&](const TimeValue &t) { return nvl::ical::compareTimes(t, *start) > 0; });
    if (next == before.dates.cend())
        return {};
    // A rule that is not walked, or an EXRULE, leaves dates unknown that moving the start would change; a listed
    // date of another kind than the start (a day for a time, UTC for a wall clock) cannot become the start.
    if (before.unwalkable > 0 || exclusionRule || next->isDate != start->isDate || next->isUtc != start->isUtc)
        return {refused, {}};

    QList<QByteArray> moved = rules;
    for (qsizetype i = 0; i < rules.size(); ++i) {
        const auto rule = nvl::ical::parseRecurrence(rules[i]);
        const int count = rule ? rule->count : 0;
        if (count <= 0)
            continue;
        // COUNT counts the rule's own occurrences from the start, excluded ones too; between the start and the next
        // date there are only excluded ones, so the walk that counts them is short.
        const RecurrenceSet own = nvl::ical::expandRecurrence({rules[i]}, *start, {}, {},
                                                              int(qMin<qsizetype>(count, excluded.size() + 2)));
        const auto passed = std::count_if(own.dates.cbegin(), own.dates.cend(),
                                          [&](const TimeValue &t) { return nvl::ical::compareTimes(t, *next) < 0; });
        if ((passed == own.dates.size() && !own.ended) || count - passed < 1)
            return {refused, {}};
        moved[i] = withCount(rules[i], int(count - passed));
        // Some readers count the start as the rule's first occurrence where the rule does not give it, others do
        // not: a count is read alike only where the rule gives its start.
        const RecurrenceSet first = nvl::ical::expandRecurrence({moved[i]}, *next, {}, {}, 1);
        if (first.dates.isEmpty() || nvl::ical::compareTimes(first.dates.first(), *next) != 0)
            return {refused, {}};
    }
    const RecurrenceSet after = nvl::ical::expandRecurrence(moved, *next, dates, excluded, comparedDates);
    if (!sameDatesLeft(before, *start, after))
        return {refused, {}};

    const auto rewritten = [&c](int li, const TimeValue &value) {
        const ContentLine &line = c.lines[li];
        return formLine(line.name, line.params, nvl::ical::formTime(value), c.eol);
    };
    ContentEditor editor(c);
    editor.replaceLines({startLine}, rewritten(startLine, *next));
    if (dueLine >= 0 && dueLine != startLine)
        editor.replaceLines({dueLine}, rewritten(dueLine, movedBy(*due, naive(*start).secsTo(naive(*next)))));
    for (qsizetype i = 0; i < rules.size(); ++i)
        if (moved[i] != rules[i])
            editor.replaceLines({ruleLines[i]}, formLine("RRULE", c.lines[ruleLines[i]].params, moved[i], c.eol));
    return {SeriesOutcome::movedOn, editor.apply()};
}

} // namespace nvl::calendarstore
