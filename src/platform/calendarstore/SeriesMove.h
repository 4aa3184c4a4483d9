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

// DTSTART goes to the series' next date and DUE with it, keeping its distance from the start (exact where both name
// moments, else on the wall clock; each keeps its form and its parameters, a TZID too), and a rule with COUNT has the
// occurrences passed taken off its count in its own text; every other line stays byte for byte. An RDATE or EXDATE in UTC or in a zone of its own counts at the
// moment it names. The series is walked before and after (bounded): the move is refused unless the dates left are
// exactly the old ones without the one completed, and where a date cannot be placed (neither the system nor the
// file knows its zone).
SeriesMove moveSeriesOn(const ParsedContent &content);

} // namespace nvl::calendarstore
