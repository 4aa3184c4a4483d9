#include "LocalTime.h"

#include "platform/foundation/LocalZone.h"

namespace wallclock {
namespace {

// A date-time in a zone costs Qt a look-up of the zone's rules each time it is made. While a title is typed, the
// recogniser places the same wall time on every keystroke: the last one made on this thread is handed out again.
// Zone objects live as long as the process, so their address names the zone.
QDateTime inZone(const LocalZone &zone, QDate date, QTime time)
{
    struct Last
    {
        const LocalZone *zone = nullptr;
        qint64 msecs = 0;
        QDateTime moment;
    };
    thread_local Last last;
    const qint64 msecs = zone.msecsAt(date, time);
    if (last.zone != &zone || last.msecs != msecs)
        last = {&zone, msecs, QDateTime::fromMSecsSinceEpoch(msecs, zone.timeZone())};
    return last.moment;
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
