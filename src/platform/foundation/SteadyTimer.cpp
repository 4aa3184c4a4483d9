#include "SteadyTimer.h"

#include "Clock.h"

#include <QTimer>

#include <algorithm>

SteadyTimer::SteadyTimer(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &SteadyTimer::recheck);
}

void SteadyTimer::start(std::chrono::milliseconds span)
{
    Clock &clock = Clock::shared();
    if (m_clock != &clock) {
        if (m_clock)
            disconnect(m_clock, nullptr, this, nullptr);
        m_clock = &clock;
        connect(&clock, &Clock::jumped, this, &SteadyTimer::recheck);
    }
    m_deadline = clock.steadyMilliseconds() + std::max<qint64>(0, span.count());
    arm();
}

void SteadyTimer::stop()
{
    m_deadline.reset();
    m_timer->stop();
}

void SteadyTimer::recheck()
{
    if (!m_deadline)
        return;
    // A clock that went away while the span ran ends the wait.
    const Clock *clock = m_clock.data();
    if (!clock || clock->steadyMilliseconds() >= *m_deadline) {
        stop();
        Q_EMIT timeout();
        return;
    }
    arm();
}

void SteadyTimer::arm()
{
    const Clock *clock = m_clock.data();
    if (!m_deadline || !clock)
        return;
    // With a test clock the real wait is that clock's distance to the end; the test moves its clock instead.
    m_timer->start(std::chrono::milliseconds(std::max<qint64>(0, *m_deadline - clock->steadyMilliseconds())));
}
