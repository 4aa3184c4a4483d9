#include "LocalTime.h"

#include "platform/foundation/LocalZone.h"

namespace wallclock {

QDateTime at(QDate date, QTime time, const QDateTime &reference)
{
    if (!date.isValid() || !time.isValid())
        return {};
    // The zone objects know each day's offsets: no look-up of the environment or the zone's rules per call.
    switch (reference.timeSpec()) {
    case Qt::LocalTime:
        return QDateTime::fromMSecsSinceEpoch(LocalZone::current().msecsAt(date, time), Qt::LocalTime);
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
