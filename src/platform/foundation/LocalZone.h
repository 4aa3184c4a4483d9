#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <array>
#include <atomic>
#include <optional>

// The zone the program reads wall-clock times in: the system's, or the one TZ named at start. Every thread converts
// through the same object, which never looks at the environment again, so a change of TZ made by the main thread
// cannot reach a thread in the middle of a conversion. Each day's offset is worked out once per zone: on a day
// without a clock change (all but a couple a year) a conversion is one table look-up.
class LocalZone
{
public:
    // The zone in force. Safe on every thread; the object lives as long as the process.
    static const LocalZone &current();
    // Reads the system's zone (TZ, else the zone file) again; the next current() on any thread gives the result.
    // Called by whoever changed either.
    static void refresh();
    // The object for any other zone (a due date's own), shared the same way.
    static const LocalZone &of(const QTimeZone &zone);

    const QTimeZone &timeZone() const { return m_zone; }

    // Where a wall time skipped by a clock change (spring forward) is placed.
    enum class Skipped {
        toTheChange,     // the program's own arithmetic: the next valid time, the instant of the change
        offsetBefore,    // a stored value (RFC 5545): read with the offset in force before the change, so 02:30
                         // in a gap of one hour is 03:30
    };

    // The instant, in milliseconds since the epoch, at which the wall clock shows `date` at `time`. A skipped wall time
    // is placed as `skipped` says; a repeated one (fall back) is its first occurrence. Invalid date or time: nothing
    // meaningful, check them first.
    qint64 msecsAt(QDate date, QTime time, Skipped skipped = Skipped::toTheChange) const;
    // The same as a date-time in timeZone().
    QDateTime at(QDate date, QTime time, Skipped skipped = Skipped::toTheChange) const;
    // The offset from UTC, in seconds, in force at the instant `msecs`.
    int offsetAt(qint64 msecs) const;
    // The wall-clock date at the instant `msecs`.
    QDate dateAt(qint64 msecs) const;

private:
    friend struct LocalZoneRegistry;
    explicit LocalZone(QTimeZone zone) : m_zone(std::move(zone)) {}
    int exactOffsetAt(qint64 msecs) const;
    // The offset in force through the whole 24 hours that start at `dayStartMsecs` (a wall day read as UTC, or a UTC
    // day) and a day and a half on either side, or none when a clock change falls near. Cached per day.
    std::optional<int> uniformOffset(qint64 dayStartMsecs, bool wall) const;

    QTimeZone m_zone;
    // Per slot: the day number + 1 in the low 32 bits (0: empty) and the offset, or a mark for "a change is near",
    // in the high ones. One word, so threads share the table without a lock.
    static constexpr std::size_t slots = 512;
    mutable std::array<std::atomic<quint64>, slots> m_wallDays{};
    mutable std::array<std::atomic<quint64>, slots> m_utcDays{};
};
