#include "Clock.h"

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
