/*
 * Converts between QDateTime and calendar components whose fields may each be unset. fromDateTime
 * fills the fields as seen in a given zone. toDateTime and toMSecsSinceEpoch read them back
 * through a LocalZone: the stored zone if there is one, else the current local zone.
 */
#include "DateComponents.h"

#include "LocalZone.h"

DateComponents DateComponents::fromDateTime(const QDateTime &dateTime, bool includeTime, const QTimeZone &zone)
{
    DateComponents c;
    // An invalid date-time returns the default-constructed components unchanged.
    if (!dateTime.isValid())
        return c;
    const QDateTime local = dateTime.toTimeZone(zone);
    const QDate d = local.date();
    c.calendar = QStringLiteral("gregorian");
    // QDate has no year 0, so era is 1 for positive years and 0 for negative ones.
    c.era = d.year() > 0 ? 1 : 0;
    c.year = d.year();
    c.month = d.month();
    c.day = d.day();
    // Without includeTime, the zone and time stay unset, so the components float and zone() falls
    // back to LocalZone::current().
    if (includeTime) {
        const QTime t = local.time();
        c.timeZone = zone;
        c.hour = t.hour();
        c.minute = t.minute();
        c.second = t.second();
    }
    return c;
}

QDate DateComponents::date() const
{
    if (!hasDate())
        return {};
    return QDate(*year, *month, *day);
}

const LocalZone &DateComponents::zone() const
{
    return timeZone ? LocalZone::of(*timeZone) : LocalZone::current();
}

QDateTime DateComponents::toDateTime() const
{
    const QDate d = date();
    if (!d.isValid())
        return {};
    // Unset time fields count as 0, so a date alone converts to midnight; an out-of-range field
    // such as hour 24 gives an invalid result.
    const QTime t(hour.value_or(0), minute.value_or(0), second.value_or(0));
    if (!t.isValid())
        return {};
    // The zone objects know each day's offset, so a long list converts without asking the zone (or, for floating
    // components, the environment) every time.
    return zone().at(d, t, LocalZone::Skipped::offsetBefore);
}

std::optional<qint64> DateComponents::toMSecsSinceEpoch() const
{
    const QDate d = date();
    if (!d.isValid())
        return std::nullopt;
    const QTime t(hour.value_or(0), minute.value_or(0), second.value_or(0));
    if (!t.isValid())
        return std::nullopt;
    return zone().msecsAt(d, t, LocalZone::Skipped::offsetBefore);
}

bool operator==(const DateComponents &a, const DateComponents &b)
{
    // An empty calendar equals "gregorian". Zones match when both are unset or when both have the
    // same id.
    const auto cal = [](const QString &c) { return c.isEmpty() ? QStringLiteral("gregorian") : c; };
    return cal(a.calendar) == cal(b.calendar) && a.era == b.era && a.year == b.year && a.month == b.month
        && a.day == b.day && a.hour == b.hour && a.minute == b.minute && a.second == b.second
        && a.timeZone.has_value() == b.timeZone.has_value()
        && (!a.timeZone || a.timeZone->id() == b.timeZone->id());
}
