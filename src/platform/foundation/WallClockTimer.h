#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <optional>

class Clock;
class QSocketNotifier;
class QTimer;

// A one-shot timer for a moment of the shared clock rather than a span of waiting. It is right for moments any
// distance ahead, after the machine sleeps (the wait follows the wall clock, not the time the machine was awake)
// and after the clock is set or the shared clock jumps: each of these re-checks the moment, firing when it has
// passed and waiting again otherwise.
class WallClockTimer : public QObject
{
    Q_OBJECT
public:
    explicit WallClockTimer(QObject *parent = nullptr);
    ~WallClockTimer() override;

    // Replaces any earlier moment. A moment already past fires on the next turn of the event loop.
    void start(const QDateTime &moment);
    void stop();
    bool isActive() const { return m_moment.has_value(); }
    std::optional<QDateTime> fireDate() const { return m_moment; }
    // Fires when the moment has passed, else waits anew for it.
    void recheck();

    // How long the system timer still waits, for tests of far moments; nothing when it does not wait.
    std::optional<qint64> pendingMilliseconds() const;
    // Tests: make new timers wait in steps of an ordinary timer, as they do where no clock timer can be made.
    static void setSteppedForTesting(bool stepped);

Q_SIGNALS:
    void timeout();

private:
    void arm();
    void followClock();

    std::optional<QDateTime> m_moment;
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_stepTimer = nullptr;
    QPointer<Clock> m_clock;
};
