/*
 * Builds reminder lists in memory for the parser and menu tests. makeCalendar gives one list whose
 * identifier falls back to its title, and makeCalendars turns each title into a list with the
 * identifier "<title>-id".
 */
#pragma once

#include "platform/calendarstore/EKCalendar.h"

#include <QColor>
#include <QStringList>

// A reminder list in memory, as the store would give it.
inline EKCalendarPtr makeCalendar(const QString &title, const QString &identifier = {},
                                  const QColor &color = EKCalendar::defaultColor())
{
    // An empty identifier takes the title, so makeCalendar(u"Gone") has the identifier "Gone". The
    // default weak pointer ties the list to no VdirIndex.
    auto calendar = std::make_shared<EKCalendar>(identifier.isEmpty() ? title : identifier,
                                                 std::weak_ptr<nvl::calendarstore::VdirIndex>());
    calendar->update(title, color, std::nullopt);
    return calendar;
}

inline QList<EKCalendarPtr> makeCalendars(const QStringList &titles)
{
    QList<EKCalendarPtr> calendars;
    for (const QString &title : titles)
        calendars.append(makeCalendar(title, title + u"-id"_qs));
    return calendars;
}
