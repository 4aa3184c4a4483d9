#pragma once

#include "WallClockTimer.h"

#include <QDate>
#include <QDateTime>
#include <QObject>

class QTimer;

// Posts the day-change notification on the default centre when the local date changes: at midnight, after a sleep
// across midnight, when the clock is set to another day and when a new time zone puts the user in another day.
class DayChangeNotifier : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *notificationName = "NSCalendarDayChangedNotification";

    // Starts watching at once, from the shared clock's current day.
    explicit DayChangeNotifier(QObject *parent = nullptr);

    // The moment it waits for: the start of the next local day.
    QDateTime nextDayStart() const;
    // Posts when the local date differs from the last one seen, then waits for the next day's start as the current
    // time zone reckons it. Runs by itself at midnight, on clock jumps and once a minute (the time zone may change
    // without any signal).
    void recheck();

private:
    QDate m_day;
    WallClockTimer m_timer;
    QTimer *m_zoneCheck = nullptr;
};
