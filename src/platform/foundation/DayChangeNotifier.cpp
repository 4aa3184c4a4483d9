/*
 * Watches the local date and, through recheck(), posts the day-change notification on the default
 * centre when it differs from the last one seen, and the zone-change notification when the zone
 * file changed. The wall-clock timer calls recheck() at the next day's start and a coarse minute
 * timer calls it too. Each run compares today with m_day and rearms the timer for tomorrow.
 */
#include "DayChangeNotifier.h"

#include "Clock.h"
#include "NotificationCenter.h"
#include "SystemTimeZone.h"

#include <QTimer>

DayChangeNotifier::DayChangeNotifier(QObject *parent) : QObject(parent), m_day(Clock::shared().now().toLocalTime().date())
{
    connect(&m_timer, &WallClockTimer::timeout, this, &DayChangeNotifier::recheck);
    // Polls once a minute; coarse timing is enough because only a zone or date change is looked
    // for.
    m_zoneCheck = new QTimer(this);
    m_zoneCheck->setTimerType(Qt::VeryCoarseTimer);
    m_zoneCheck->setInterval(60 * 1000);
    connect(m_zoneCheck, &QTimer::timeout, this, &DayChangeNotifier::recheck);
    m_zoneCheck->start();
    // m_day already holds today, so this first run posts nothing; it only arms the timer for the
    // next day's start.
    recheck();
}

QDateTime DayChangeNotifier::nextDayStart() const
{
    return m_timer.fireDate().value_or(QDateTime());
}

void DayChangeNotifier::recheck()
{
    if (SystemTimeZone::refreshIfChanged())
        NotificationCenter::defaultCenter().post(QString::fromLatin1(SystemTimeZone::changedNotificationName), this);
    // Read after the zone refresh, so a new zone's date counts in this same run.
    const QDate today = Clock::shared().now().toLocalTime().date();
    if (today != m_day) {
        m_day = today;
        NotificationCenter::defaultCenter().post(QString::fromLatin1(notificationName), this);
    }
    // startOfDay() gives the first valid time where a time-zone change skips midnight.
    const QDateTime next = today.addDays(1).startOfDay();
    // Restarting only on a new target keeps the minute poll from re-arming an unchanged wait.
    if (m_timer.fireDate() != next)
        m_timer.start(next);
}
