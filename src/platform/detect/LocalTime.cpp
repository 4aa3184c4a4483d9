#include "LocalTime.h"

#include "platform/foundation/LocalZone.h"

#include <array>

namespace wallclock {
namespace {

// A date-time in a zone costs Qt a look-up of the zone's rules each time it is made. While a title is typed, the
// recogniser places the same few wall times again and again ("tomorrow" at noon, then at 17:00 once "at 5" is typed,
// back to noon at "at 5p"): the last few made on this thread are handed out again. Zone objects live as long as the
// process, so their address names the zone.
QDateTime inZone(const LocalZone &zone, QDate date, QTime time)
{
    struct Placed
    {
        const LocalZone *zone = nullptr;
        qint64 msecs = 0;
        QDateTime moment;
    };
    thread_local std::array<Placed, 4> recent;
    thread_local std::size_t oldest = 0;
    const qint64 msecs = zone.msecsAt(date, time);
    for (const Placed &placed : recent) {
        if (placed.zone == &zone && placed.msecs == msecs)
            return placed.moment;
    }
    Placed &placed = recent[oldest];
    oldest = (oldest + 1) % recent.size();
    placed = {&zone, msecs, QDateTime::fromMSecsSinceEpoch(msecs, zone.timeZone())};
    return placed.moment;
}

} // namespace

QDateTime at(QDate date, QTime time, const QDateTime &reference)
{
    if (!date.isValid() || !time.isValid())
        return {};
    // The zone objects know each day's offsets: no look-up of the environment or the zone's rules per call.
    switch (reference.timeSpec()) {
    case Qt::LocalTime:
        // In the system's zone, named: a local time would ask the C library for its fields again.
        return inZone(LocalZone::current(), date, time);
    case Qt::TimeZone:
        return inZone(LocalZone::of(reference.timeZone()), date, time);
    case Qt::OffsetFromUTC:
        return QDateTime(date, time, Qt::OffsetFromUTC, reference.offsetFromUtc());
    case Qt::UTC:
        break;
    }
    return QDateTime(date, time, Qt::UTC);
}

} // namespace wallclock
