#include "LocalZone.h"

#include <QHash>

#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr qint64 dayMs = 24 * 3600 * 1000;
// Wider than any offset from UTC, so the instants of a whole wall day fall inside the checked span.
constexpr qint64 marginMs = 36 * 3600 * 1000;
constexpr qint64 epochJulianDay = 2440588; // 1970-01-01
constexpr qint32 changeNear = std::numeric_limits<qint32>::min();
constexpr qint64 dayBias = qint64(1) << 30;

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::mutex &zonesMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::atomic<const LocalZone *> &currentZone()
{
    static std::atomic<const LocalZone *> zone{nullptr};
    return zone;
}

} // namespace

// Zones are kept for the life of the process: a thread may still hold the one it took before a refresh, and the zone
// changes a handful of times at most.
struct LocalZoneRegistry
{
    static const LocalZone *make(const QTimeZone &zone)
    {
        static std::vector<std::unique_ptr<LocalZone>> made;
        for (const auto &known : made)
            if (known->timeZone() == zone)
                return known.get();
        made.push_back(std::unique_ptr<LocalZone>(new LocalZone(zone)));
        return made.back().get();
    }
};

const LocalZone &LocalZone::current()
{
    if (const LocalZone *zone = currentZone().load(std::memory_order_acquire))
        return *zone;
    const std::lock_guard lock(zonesMutex());
    const LocalZone *zone = currentZone().load(std::memory_order_relaxed);
    if (!zone) {
        zone = LocalZoneRegistry::make(QTimeZone::systemTimeZone());
        currentZone().store(zone, std::memory_order_release);
    }
    return *zone;
}

const LocalZone &LocalZone::of(const QTimeZone &zone)
{
    // Due dates of one store mostly share one zone: the last one found answers without the lock.
    thread_local QTimeZone lastZone;
    thread_local const LocalZone *last = nullptr;
    if (last && lastZone == zone)
        return *last;
    const std::lock_guard lock(zonesMutex());
    last = LocalZoneRegistry::make(zone);
    lastZone = zone;
    return *last;
}

void LocalZone::refresh()
{
    const std::lock_guard lock(zonesMutex());
    currentZone().store(LocalZoneRegistry::make(QTimeZone::systemTimeZone()), std::memory_order_release);
}

int LocalZone::exactOffsetAt(qint64 msecs) const
{
    return m_zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC));
}

std::optional<int> LocalZone::uniformOffset(qint64 dayStartMsecs, bool wall) const
{
    const qint64 day = floorDiv(dayStartMsecs, dayMs);
    if (day <= -dayBias || day >= dayBias)
        return std::nullopt;
    const auto key = quint32(day + dayBias);
    std::atomic<quint64> &slot = (wall ? m_wallDays : m_utcDays)[std::size_t(key) % slots];
    quint64 entry = slot.load(std::memory_order_relaxed);
    if (quint32(entry) != key) {
        const int before = exactOffsetAt(dayStartMsecs - marginMs);
        const int after = exactOffsetAt(dayStartMsecs + dayMs + marginMs);
        const qint32 offset = before == after ? before : changeNear;
        entry = (quint64(quint32(offset)) << 32) | key;
        slot.store(entry, std::memory_order_relaxed);
    }
    const auto offset = qint32(quint32(entry >> 32));
    if (offset == changeNear)
        return std::nullopt;
    return offset;
}

qint64 LocalZone::msecsAt(QDate date, QTime time, Skipped skipped) const
{
    const qint64 dayStart = (date.toJulianDay() - epochJulianDay) * dayMs;
    const qint64 wall = dayStart + time.msecsSinceStartOfDay();
    if (const std::optional<int> offset = uniformOffset(dayStart, true))
        return wall - qint64(*offset) * 1000;
    // A clock change is near: the offsets in force a day before and a day after are the only candidates.
    const int before = exactOffsetAt(wall - dayMs);
    const int after = exactOffsetAt(wall + dayMs);
    // The larger offset gives the earlier instant: try it first, so a repeated wall time is its first occurrence.
    for (const int offset : {std::max(before, after), std::min(before, after)}) {
        const qint64 instant = wall - qint64(offset) * 1000;
        if (exactOffsetAt(instant) == offset)
            return instant;
    }
    // Skipped. The offset in force a day before is the one before the change.
    if (skipped == Skipped::offsetBefore)
        return wall - qint64(before) * 1000;
    // Else find the instant of the change, to the second, between an instant before it and one after it.
    qint64 low = floorDiv(wall, 1000) - std::max(before, after);
    qint64 high = floorDiv(wall, 1000) - std::min(before, after);
    while (high - low > 1) {
        const qint64 middle = low + (high - low) / 2;
        if (exactOffsetAt(middle * 1000) == after)
            high = middle;
        else
            low = middle;
    }
    return high * 1000;
}

QDateTime LocalZone::at(QDate date, QTime time, Skipped skipped) const
{
    return QDateTime::fromMSecsSinceEpoch(msecsAt(date, time, skipped), m_zone);
}

int LocalZone::offsetAt(qint64 msecs) const
{
    if (const std::optional<int> offset = uniformOffset(floorDiv(msecs, dayMs) * dayMs, false))
        return *offset;
    return exactOffsetAt(msecs);
}

QDate LocalZone::dateAt(qint64 msecs) const
{
    return QDate::fromJulianDay(floorDiv(msecs + qint64(offsetAt(msecs)) * 1000, dayMs) + epochJulianDay);
}
