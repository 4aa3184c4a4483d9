#pragma once

#include <QDateTime>
#include <QObject>

// The source of "now" for everything that depends on the time. Tests install a ManualClock.
class Clock : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QDateTime now() const = 0;

    static Clock &shared();
    // Replaces the shared clock; nullptr restores the system clock. The caller keeps ownership.
    static void setShared(Clock *clock);

Q_SIGNALS:
    // The clock jumped (a manual clock was set or advanced); timers that wait for a moment re-arm.
    void jumped();
};

class SystemClock final : public Clock
{
    Q_OBJECT
public:
    using Clock::Clock;
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class ManualClock final : public Clock
{
    Q_OBJECT
public:
    explicit ManualClock(QDateTime now, QObject *parent = nullptr)
        : Clock(parent), m_now(std::move(now)) {}

    QDateTime now() const override { return m_now; }
    void set(const QDateTime &now)
    {
        m_now = now;
        Q_EMIT jumped();
    }
    void advance(qint64 milliseconds) { set(m_now.addMSecs(milliseconds)); }

private:
    QDateTime m_now;
};
