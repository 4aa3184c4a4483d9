#pragma once

#include "ContentLines.h"

#include <QByteArray>

namespace nvl::calendarstore {

// What becomes of a recurring reminder moved on past the occurrence it stands at (the one its DTSTART, else its DUE,
// names), as completing that occurrence does.
enum class SeriesOutcome {
    movedOn,   // moved on to the series' next date
    ended,     // the series has no next date (none within the walk): the reminder is simply completed
    refused,   // moving on would change the series' other dates, or they cannot be known
};

struct SeriesMove
{
    SeriesOutcome outcome = SeriesOutcome::ended;
    QByteArray bytes;   // the file moved on
};

// DTSTART and DUE go to the series' next date (both by the same step, each keeping its form and its parameters, a
// TZID too), and a rule with COUNT has the occurrences passed taken off its count in its own text; every other line
// stays byte for byte. The series is walked before and after (bounded): the move is refused unless the dates left
// are exactly the old ones without the one completed.
SeriesMove moveSeriesOn(const ParsedContent &content);

} // namespace nvl::calendarstore
