/*
 * Hands out the process-wide clock, which is the installed one when set and otherwise a system
 * clock created on first use.
 */
#include "Clock.h"

#include <chrono>

namespace {
Clock *installedClock = nullptr;
}

Clock &Clock::shared()
{
    static SystemClock systemClock;
    return installedClock ? *installedClock : systemClock;
}

void Clock::setShared(Clock *clock)
{
    installedClock = clock;
}

qint64 Clock::steadyMilliseconds() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
