#include "WallClockTimer.h"

#include "Clock.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

bool steppedForTesting = false;

// Without a clock timer an ordinary one waits at most this long at a time, so that a far moment, a sleep or a set
// clock is noticed within a minute.
constexpr qint64 maxStepMilliseconds = 60 * 1000;

} // namespace

WallClockTimer::WallClockTimer(QObject *parent) : QObject(parent)
{
    if (!steppedForTesting)
        m_fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd >= 0) {
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] {
            // The read fails with ECANCELED when the system clock was set; either way the moment is checked anew.
            std::uint64_t expirations = 0;
            [[maybe_unused]] const ssize_t n = ::read(m_fd, &expirations, sizeof expirations);
            recheck();
        });
    } else {
        m_stepTimer = new QTimer(this);
        m_stepTimer->setSingleShot(true);
        m_stepTimer->setTimerType(Qt::PreciseTimer);
        connect(m_stepTimer, &QTimer::timeout, this, &WallClockTimer::recheck);
    }
}

WallClockTimer::~WallClockTimer()
{
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

void WallClockTimer::setSteppedForTesting(bool stepped)
{
    steppedForTesting = stepped;
}

void WallClockTimer::start(const QDateTime &moment)
{
    // An instant: a local time would silently name another instant once the time zone changes.
    m_moment = moment.toUTC();
    arm();
}

void WallClockTimer::stop()
{
    m_moment.reset();
    if (m_fd >= 0) {
        const itimerspec off{};
        ::timerfd_settime(m_fd, 0, &off, nullptr);
    } else {
        m_stepTimer->stop();
    }
}

void WallClockTimer::recheck()
{
    if (!m_moment)
        return;
    if (Clock::shared().now() >= *m_moment) {
        stop();
        Q_EMIT timeout();
        return;
    }
    arm();
}

void WallClockTimer::arm()
{
    followClock();
    const qint64 remaining = std::max<qint64>(0, Clock::shared().now().msecsTo(*m_moment));
    if (m_fd < 0) {
        m_stepTimer->start(std::chrono::milliseconds(std::min(remaining, maxStepMilliseconds)));
        return;
    }
    // An absolute wall-clock expiry: the kernel counts the time asleep and wakes us if the clock is set. With a
    // test clock the real wait is the test clock's distance to the moment; the test moves its clock instead.
    const qint64 at = QDateTime::currentMSecsSinceEpoch() + remaining;
    itimerspec expiry{};
    expiry.it_value.tv_sec = static_cast<time_t>(at / 1000);
    expiry.it_value.tv_nsec = static_cast<long>(at % 1000) * 1000000L + 1;   // zero would disarm
    ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &expiry, nullptr);
}

void WallClockTimer::followClock()
{
    Clock *clock = &Clock::shared();
    if (m_clock == clock)
        return;
    if (m_clock)
        disconnect(m_clock, nullptr, this, nullptr);
    m_clock = clock;
    connect(clock, &Clock::jumped, this, &WallClockTimer::recheck);
}

std::optional<qint64> WallClockTimer::pendingMilliseconds() const
{
    if (!m_moment)
        return std::nullopt;
    if (m_fd < 0)
        return m_stepTimer->remainingTime();
    itimerspec expiry{};
    if (::timerfd_gettime(m_fd, &expiry) != 0)
        return std::nullopt;
    return qint64(expiry.it_value.tv_sec) * 1000 + expiry.it_value.tv_nsec / 1000000;
}
