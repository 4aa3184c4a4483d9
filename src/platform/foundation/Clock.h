#pragma once

#include <QDateTime>
#include <QObject>

#include <algorithm>

// The source of "now" for everything that depends on the time. Tests install a ManualClock.
class Clock : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QDateTime now() const = 0;
    // Milliseconds on a steady clock, for spans of waiting: setting the time of day does not move it. Only the
    // difference of two readings means anything.
    virtual qint64 steadyMilliseconds() const;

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
    qint64 steadyMilliseconds() const override { return m_steady; }
    // The time of day is set: the steady clock stays where it is.
    void set(const QDateTime &now)
    {
        m_now = now;
        Q_EMIT jumped();
    }
    // Time passes (forward) or the time of day is set back (backward).
    void advance(qint64 milliseconds)
    {
        m_steady += std::max<qint64>(0, milliseconds);
        set(m_now.addMSecs(milliseconds));
    }

private:
    QDateTime m_now;
    qint64 m_steady = 0;
};
