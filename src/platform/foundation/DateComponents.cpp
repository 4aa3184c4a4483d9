#include "DateComponents.h"

#include <QByteArray>
#include <QElapsedTimer>

namespace {

// Asking Qt for the system zone reads up to three files, and sorting a long list asks for it at every comparison.
// The answer is kept while TZ stays the same; while it names the system's zone file, for a second (the file
// changes rarely).
QTimeZone systemZone()
{
    thread_local QByteArray tz;
    thread_local QTimeZone zone;
    thread_local QElapsedTimer age;
    const QByteArray current = qgetenv("TZ");
    const bool followsZoneFile = current.isEmpty() || current == ":/etc/localtime";
    if (!age.isValid() || current != tz || (followsZoneFile && age.elapsed() > 1000)) {
        zone = QTimeZone::systemTimeZone();
        tz = current;
        age.start();
    }
    return zone;
}

} // namespace

DateComponents DateComponents::fromDateTime(const QDateTime &dateTime, bool includeTime, const QTimeZone &zone)
{
    DateComponents c;
    if (!dateTime.isValid())
        return c;
    const QDateTime local = dateTime.toTimeZone(zone);
    const QDate d = local.date();
    c.calendar = QStringLiteral("gregorian");
    c.era = d.year() > 0 ? 1 : 0;
    c.year = d.year();
    c.month = d.month();
    c.day = d.day();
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

QDateTime DateComponents::toDateTime() const
{
    const QDate d = date();
    if (!d.isValid())
        return {};
    const QTime t(hour.value_or(0), minute.value_or(0), second.value_or(0));
    if (!t.isValid())
        return {};
    // Qt moves a wall time in a spring-forward gap by the gap's length, which is the next valid time.
    return QDateTime(d, t, timeZone ? *timeZone : systemZone());
}

bool operator==(const DateComponents &a, const DateComponents &b)
{
    const auto cal = [](const QString &c) { return c.isEmpty() ? QStringLiteral("gregorian") : c; };
    return cal(a.calendar) == cal(b.calendar) && a.era == b.era && a.year == b.year && a.month == b.month
        && a.day == b.day && a.hour == b.hour && a.minute == b.minute && a.second == b.second
        && a.timeZone.has_value() == b.timeZone.has_value()
        && (!a.timeZone || a.timeZone->id() == b.timeZone->id());
}
