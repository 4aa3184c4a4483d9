#pragma once

#include "data/LocalizedKey.h"

#include <QDate>
#include <QDateTime>
#include <QList>

#include <array>
#include <optional>

// The quick due dates of a row's menu and the day arithmetic behind them.
namespace DueDateMenu {

enum class ScheduleOption { today, tomorrow, thisWeekend, nextWeek };
inline constexpr std::array<ScheduleOption, 4> allOptions{ScheduleOption::today, ScheduleOption::tomorrow,
                                                         ScheduleOption::thisWeekend, ScheduleOption::nextWeek};

LocalizedKey labelKey(ScheduleOption option);

// The days that are not working days in the user's region.
QList<Qt::DayOfWeek> weekendDays();

// The weekend "This weekend" stands for, as its first and last day: the current one while today is a weekend day,
// else the next one. Without weekend days in the region, today alone.
struct DayRange
{
    QDate first;
    QDate last;
    bool contains(const QDate &day) const { return day >= first && day <= last; }
};
DayRange designatedWeekend(const QDate &today, const QList<Qt::DayOfWeek> &weekend);

// The day an option moves a reminder to: today, tomorrow, the first day of the designated weekend that is not
// before today, or next week (the Monday after a weekend day, else a week from today).
QDate targetDay(ScheduleOption option, const QDate &today, const QList<Qt::DayOfWeek> &weekend);

// `base` moved onto the option's day, keeping its wall time; `base` itself when that day has no such time.
QDateTime scheduledDate(ScheduleOption option, const QDateTime &base, const QDateTime &now,
                        const QList<Qt::DayOfWeek> &weekend);

// The option the menu shows as chosen for a due date: the first, in menu order, whose day is the due day; "This
// weekend" for any day of its weekend. Nothing without a due date or when none fits.
std::optional<ScheduleOption> currentOption(const std::optional<QDateTime> &dueDate, const QDateTime &now,
                                            const QList<Qt::DayOfWeek> &weekend);

} // namespace DueDateMenu
