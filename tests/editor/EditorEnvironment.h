#pragma once

#include "SharedSettingsFixture.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/SystemVersion.h"

#include <QDateTime>

// A wall time in the tests' time zone (Europe/Berlin).
inline QDateTime at(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// What the editor reads from its surroundings, pinned: now is Wednesday, 11 June 2025, 14:30 (so a new reminder's
// default time is 15:00), empty settings, the newest system version. Make one per test object; reset() in init().
class EditorEnvironment
{
public:
    static QDateTime now() { return at(2025, 6, 11, 14, 30); }

    EditorEnvironment() { Clock::setShared(&m_clock); }
    ~EditorEnvironment() { Clock::setShared(nullptr); }
    EditorEnvironment(const EditorEnvironment &) = delete;
    EditorEnvironment &operator=(const EditorEnvironment &) = delete;

    bool reset()
    {
        m_clock.set(now());
        SystemVersion::setForTesting(0);
        return m_settings.reset();
    }
    ManualClock &clock() { return m_clock; }

private:
    ManualClock m_clock{now()};
    SharedSettingsFixture m_settings;
};
