#include "SeriesMove.h"

#include "VtodoCodec.h"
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

// What moving on reads of a series. Its listed dates are written as its own dates are: in the start's clock.
struct Series
{
    int startLine = -1;   // DTSTART, else DUE
    int dueLine = -1;     // a DUE beside a DTSTART
    TimeValue start;
    std::optional<TimeValue> due;
    QList<int> ruleLines;
    QList<QByteArray> rules;   // the RRULE values, as ruleLines
    QList<TimeValue> added;    // RDATE
    QList<TimeValue> excluded;   // EXDATE
    bool hasExclusionRule = false;

    RecurrenceSet walk(const TimeValue &from, const QList<QByteArray> &withRules, int limit) const
    {
        return nvl::ical::expandRecurrence(withRules, from, added, excluded, limit);
    }
};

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

// A day or a floating time: it has no zone, so it is compared and moved by its wall clock.
bool isWallClock(const ContentLine &line, const TimeValue &value)
{
    return value.isDate || (!value.isUtc && !line.param("TZID"));
}

// Whether two zoned values are written in the same clock (both in UTC, or under the same TZID): their fields then
// compare as they stand, whether the zone is known or not.
bool sameClock(const ContentLine &a, const TimeValue &aValue, const ContentLine &b, const TimeValue &bValue)
{
    if (aValue.isUtc || bValue.isUtc)
        return aValue.isUtc == bValue.isUtc;
    return a.param("TZID") == b.param("TZID");
}

// The dates an RDATE or EXDATE line lists (a period counts from its start), in the start's clock: a time in UTC or in
// a zone of its own is put where the moment it names falls there; a day or a floating time, or any beside a start
// that is one, stays as written (there is no zone to place it in). Nothing when a zone that placing needs is not
// known. A value that cannot be read is passed over.
std::optional<QList<TimeValue>> listedDates(const ParsedContent &c, const ContentLine &line,
                                            const ContentLine &startLine, const TimeValue &start)
{
    QList<TimeValue> dates;
    QList<TimeValue> toPlace;
    for (const QByteArray &part : line.value.split(',')) {
        const auto value = nvl::ical::parseTime(part.split('/').first().trimmed());
        if (!value)
            continue;
        if (isWallClock(line, *value) || isWallClock(startLine, start) || sameClock(line, *value, startLine, start))
            dates.append(*value);
        else
            toPlace.append(*value);
    }
    if (toPlace.isEmpty())
        return dates;
    QList<QDateTime> moments;
    for (const std::optional<QDateTime> &moment : momentsNamed(c, line, toPlace)) {
        if (!moment)
            return std::nullopt;
        moments.append(*moment);
    }
    for (const std::optional<TimeValue> &placed : valuesNaming(c, startLine, start, moments)) {
        if (!placed)
            return std::nullopt;
        dates.append(*placed);
    }
    return dates;
}

// The series' lines; nothing, with *otherwise, when it is none (no start or no rule: ended) or a line cannot be read
// or placed (refused).
std::optional<Series> readSeries(const ParsedContent &c, SeriesOutcome *otherwise)
{
    Series series;
    QList<int> listedLines;
    for (int index : c.components[c.todo].properties) {
        const QByteArray &name = c.lines[index].name;
        if (name == "DTSTART" && series.startLine < 0)
            series.startLine = index;
        else if (name == "DUE" && series.dueLine < 0)
            series.dueLine = index;
        else if (name == "RRULE")
            series.ruleLines.append(index);
        else if (name == "RDATE" || name == "EXDATE")
            listedLines.append(index);
        else if (name == "EXRULE")
            series.hasExclusionRule = true;
    }
    if (series.startLine < 0)
        std::swap(series.startLine, series.dueLine);
    *otherwise = SeriesOutcome::ended;
    if (series.startLine < 0 || series.ruleLines.isEmpty())
        return std::nullopt;
    *otherwise = SeriesOutcome::refused;
    const ContentLine &startLine = c.lines[series.startLine];
    const auto start = nvl::ical::parseTime(startLine.value);
    if (!start)
        return std::nullopt;
    series.start = *start;
    if (series.dueLine >= 0) {
        series.due = nvl::ical::parseTime(c.lines[series.dueLine].value);
        if (!series.due)
            return std::nullopt;
    }
    for (int index : std::as_const(series.ruleLines))
        series.rules.append(c.lines[index].value);
    for (int index : std::as_const(listedLines)) {
        const ContentLine &line = c.lines[index];
        const auto dates = listedDates(c, line, startLine, *start);
        if (!dates)
            return std::nullopt;
        (line.name == "RDATE" ? series.added : series.excluded) += *dates;
    }
    return series;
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

// The rules as they read from `next` on: a rule with COUNT has the occurrences before `next` taken off its count, in
// its own text. Nothing when that cannot be done so that every reader counts alike.
std::optional<QList<QByteArray>> rulesCountedFrom(const Series &series, const TimeValue &next)
{
    QList<QByteArray> counted = series.rules;
    for (qsizetype i = 0; i < series.rules.size(); ++i) {
        const auto rule = nvl::ical::parseRecurrence(series.rules[i]);
        const int count = rule ? rule->count : 0;
        if (count <= 0)
            continue;
        // COUNT counts the rule's own occurrences from the start, excluded ones too; between the start and the next
        // date there are only excluded ones, so the walk that counts them is short.
        const RecurrenceSet own = nvl::ical::expandRecurrence(
            {series.rules[i]}, series.start, {}, {}, int(qMin<qsizetype>(count, series.excluded.size() + 2)));
        const auto passed = std::count_if(own.dates.cbegin(), own.dates.cend(),
                                          [&](const TimeValue &t) { return nvl::ical::compareTimes(t, next) < 0; });
        if ((passed == own.dates.size() && !own.ended) || count - passed < 1)
            return std::nullopt;
        counted[i] = withCount(series.rules[i], int(count - passed));
        // Some readers count the start as the rule's first occurrence where the rule does not give it, others do
        // not: a count is read alike only where the rule gives its start.
        const RecurrenceSet first = nvl::ical::expandRecurrence({counted[i]}, next, {}, {}, 1);
        if (first.dates.isEmpty() || nvl::ical::compareTimes(first.dates.first(), next) != 0)
            return std::nullopt;
    }
    return counted;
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

// DUE for the occurrence at `next`. Where the start and DUE both name moments, DUE keeps its exact distance from the
// start (the length of every occurrence); where one of them has no zone, or both share one that is not known, it
// moves by the start's wall-clock step. Nothing when it cannot be placed, or when the value written would not name
// the moment meant (a wall-clock time its zone skips or repeats).
std::optional<TimeValue> dueAt(const ParsedContent &c, const Series &series, const TimeValue &next)
{
    const ContentLine &startLine = c.lines[series.startLine];
    const ContentLine &dueLine = c.lines[series.dueLine];
    const TimeValue &due = *series.due;
    const auto wallClockStep = [&] { return movedBy(due, naive(series.start).secsTo(naive(next))); };
    if (isWallClock(startLine, series.start) || isWallClock(dueLine, due))
        return wallClockStep();
    const auto startMoment = momentNamed(c, startLine, series.start);
    const auto dueMoment = momentNamed(c, dueLine, due);
    const auto nextMoment = momentNamed(c, startLine, next);
    if (!startMoment || !dueMoment || !nextMoment) {
        if (sameClock(startLine, series.start, dueLine, due))
            return wallClockStep();
        return std::nullopt;
    }
    const QDateTime meant = nextMoment->addSecs(startMoment->secsTo(*dueMoment));
    const auto written = valueNaming(c, dueLine, due, meant);
    if (!written || momentNamed(c, dueLine, *written) != meant)
        return std::nullopt;
    return written;
}

// The file with DTSTART at `next`, DUE at `due` and the rules as given; every other line as it was.
QByteArray movedFile(const ParsedContent &c, const Series &series, const TimeValue &next,
                     const std::optional<TimeValue> &due, const QList<QByteArray> &rules)
{
    const auto withValue = [&c](int index, const QByteArray &value) {
        const ContentLine &line = c.lines[index];
        return formLine(line.name, line.params, value, c.eol);
    };
    ContentEditor editor(c);
    editor.replaceLines({series.startLine}, withValue(series.startLine, nvl::ical::formTime(next)));
    if (due)
        editor.replaceLines({series.dueLine}, withValue(series.dueLine, nvl::ical::formTime(*due)));
    for (qsizetype i = 0; i < rules.size(); ++i)
        if (rules[i] != series.rules[i])
            editor.replaceLines({series.ruleLines[i]}, withValue(series.ruleLines[i], rules[i]));
    return editor.apply();
}

} // namespace

SeriesMove moveSeriesOn(const ParsedContent &c)
{
    const SeriesMove refused{SeriesOutcome::refused, {}};
    auto otherwise = SeriesOutcome::ended;
    const std::optional<Series> series = readSeries(c, &otherwise);
    if (!series)
        return {otherwise, {}};

    const RecurrenceSet before = series->walk(series->start, series->rules, comparedDates + 1);
    const auto next = std::find_if(before.dates.cbegin(), before.dates.cend(), [&](const TimeValue &t) {
        return nvl::ical::compareTimes(t, series->start) > 0;
    });
    if (next == before.dates.cend())
        return {};
    // A rule that is not walked, or an EXRULE, leaves dates unknown that moving the start would change; a listed
    // date of another kind than the start (a day for a time, UTC for a floating time) cannot become the start.
    if (before.unwalkable > 0 || series->hasExclusionRule || next->isDate != series->start.isDate
        || next->isUtc != series->start.isUtc)
        return refused;

    const auto countedRules = rulesCountedFrom(*series, *next);
    if (!countedRules || !sameDatesLeft(before, series->start, series->walk(*next, *countedRules, comparedDates)))
        return refused;
    std::optional<TimeValue> due;
    if (series->due && !(due = dueAt(c, *series, *next)))
        return refused;
    return {SeriesOutcome::movedOn, movedFile(c, *series, *next, due, *countedRules)};
}

} // namespace nvl::calendarstore
