#pragma once

#include <QDateTime>

// Wall-clock arithmetic in the time representation of a reference moment (local time, a time zone, UTC or an offset).
namespace wallclock {

// The moment that the wall clock shows `date` at `time`. A wall time skipped by a clock change (spring forward) moves
// to the next valid time, the instant of the change (02:30 becomes 03:00 in Europe/Berlin); a repeated one (fall
// back) takes its first occurrence. The result keeps the reference's kind of time: a zone, UTC or an offset; for a
// local time, the system's zone by name (the same wall clock).
QDateTime at(QDate date, QTime time, const QDateTime &reference);

} // namespace wallclock
