#include "LocalTime.h"

#include <QTimeZone>

namespace wallclock {
namespace {

constexpr qint64 dayMs = 24 * 3600 * 1000;

class Zone
{
public:
    explicit Zone(const QDateTime &reference)
        : m_spec(reference.timeSpec())
    {
        if (m_spec == Qt::TimeZone)
            m_zone = reference.timeZone();
        else if (m_spec == Qt::OffsetFromUTC)
            m_fixedOffset = reference.offsetFromUtc();
    }

    int offsetAt(qint64 ms) const
    {
        switch (m_spec) {
        case Qt::LocalTime:
            return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).offsetFromUtc();
        case Qt::TimeZone:
            return m_zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
        case Qt::OffsetFromUTC:
            return m_fixedOffset;
        case Qt::UTC:
            break;
        }
        return 0;
    }

    QDateTime moment(qint64 ms) const
    {
        switch (m_spec) {
        case Qt::TimeZone:
            return QDateTime::fromMSecsSinceEpoch(ms, m_zone);
        case Qt::OffsetFromUTC:
            return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, m_fixedOffset);
        default:
            return QDateTime::fromMSecsSinceEpoch(ms, m_spec);
        }
    }

private:
    Qt::TimeSpec m_spec;
    QTimeZone m_zone;
    int m_fixedOffset = 0;
};

} // namespace

QDateTime at(QDate date, QTime time, const QDateTime &reference)
{
    if (!date.isValid() || !time.isValid())
        return {};
    const Zone zone(reference);
    const qint64 wall = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    // The offsets in force a day before and a day after: a clock change in between is the only one near.
    const int before = zone.offsetAt(wall - dayMs);
    const int after = zone.offsetAt(wall + dayMs);
    // The larger offset gives the earlier instant: try it first, so a repeated wall time is its first occurrence.
    for (const int offset : {std::max(before, after), std::min(before, after)}) {
        const qint64 instant = wall - qint64(offset) * 1000;
        if (zone.offsetAt(instant) == offset)
            return zone.moment(instant);
    }
    // Skipped: find the instant of the change, to the second, between an instant before it and one after it.
    qint64 low = wall / 1000 - std::max(before, after);
    qint64 high = wall / 1000 - std::min(before, after);
    while (high - low > 1) {
        const qint64 middle = low + (high - low) / 2;
        if (zone.offsetAt(middle * 1000) == after)
            high = middle;
        else
            low = middle;
    }
    return zone.moment(high * 1000);
}

} // namespace wallclock
