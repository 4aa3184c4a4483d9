#include "LocalTime.h"

#include "platform/foundation/LocalZone.h"

namespace wallclock {

QDateTime at(QDate date, QTime time, const QDateTime &reference)
{
    if (!date.isValid() || !time.isValid())
        return {};
    // The zone objects know each day's offsets: no look-up of the environment or the zone's rules per call.
    switch (reference.timeSpec()) {
    case Qt::LocalTime: {
        // In the system's zone, named: a local time would ask the C library for its fields again.
        const LocalZone &local = LocalZone::current();
        return QDateTime::fromMSecsSinceEpoch(local.msecsAt(date, time), local.timeZone());
    }
    case Qt::TimeZone: {
        const QTimeZone zone = reference.timeZone();
        return QDateTime::fromMSecsSinceEpoch(LocalZone::of(zone).msecsAt(date, time), zone);
    }
    case Qt::OffsetFromUTC:
        return QDateTime(date, time, Qt::OffsetFromUTC, reference.offsetFromUtc());
    case Qt::UTC:
        break;
    }
    return QDateTime(date, time, Qt::UTC);
}

} // namespace wallclock
