#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <optional>

class Clock;
class QTimer;

// A one-shot timer for a span of waiting on the steady time of the shared clock, where WallClockTimer waits for a
// moment of the day: setting the clock neither holds it nor cuts it short. A test clock that moves on fires it.
class SteadyTimer : public QObject
{
    Q_OBJECT
public:
    explicit SteadyTimer(QObject *parent = nullptr);

    // Replaces any earlier span. Fires on a later turn of the event loop, never within the call.
    void start(std::chrono::milliseconds span);
    void stop();
    bool isActive() const { return m_deadline.has_value(); }

Q_SIGNALS:
    void timeout();

private:
    void recheck();
    void arm();

    std::optional<qint64> m_deadline;
    QTimer *m_timer;
    // The clock the span is counted on; its readings mean nothing to another clock.
    QPointer<Clock> m_clock;
};
