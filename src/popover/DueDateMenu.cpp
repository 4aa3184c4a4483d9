/*
 * Works out the days behind the row menu's quick due dates from today's date and the region's
 * non-working days. targetDay maps an option to a day. designatedWeekend finds the run of weekend
 * days that starts at or after today. scheduledDate moves a date onto the target day and keeps its
 * wall time. currentOption works the other way: it finds which option a due date already matches,
 * so the menu can mark it.
 */
#include "popover/DueDateMenu.h"

#include <QLocale>

namespace DueDateMenu {

LocalizedKey labelKey(ScheduleOption option)
{
    switch (option) {
    case ScheduleOption::today: return LocalizedKey::editReminderDueDateTodayOption;
    case ScheduleOption::tomorrow: return LocalizedKey::editReminderDueDateTomorrowOption;
    case ScheduleOption::thisWeekend: return LocalizedKey::editReminderDueDateThisWeekendOption;
    case ScheduleOption::nextWeek: return LocalizedKey::editReminderDueDateNextWeekOption;
    }
    // Reached only for a value outside the enum.
    return LocalizedKey::editReminderDueDateTodayOption;
}

QList<Qt::DayOfWeek> weekendDays()
{
    // With Monday to Friday as working days, the weekend comes out as Saturday and Sunday.
    const QList<Qt::DayOfWeek> working = QLocale::system().weekdays();
    QList<Qt::DayOfWeek> weekend;
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        if (!working.contains(Qt::DayOfWeek(day)))
            weekend << Qt::DayOfWeek(day);
    return weekend;
}

namespace {
bool isWeekend(const QDate &day, const QList<Qt::DayOfWeek> &weekend)
{
    return weekend.contains(Qt::DayOfWeek(day.dayOfWeek()));
}
} // namespace

DayRange designatedWeekend(const QDate &today, const QList<Qt::DayOfWeek> &weekend)
{
    // This guard also keeps both loops finite. With no weekend day the first loop would never
    // stop, and with seven the second would never stop.
    if (weekend.isEmpty() || weekend.size() >= 7)
        return {today, today};
    QDate first = today;
    // When today is itself a weekend day, the range starts at today. A Sunday with a
    // Saturday–Sunday weekend gives Sunday to Sunday.
    while (!isWeekend(first, weekend))
        first = first.addDays(1);
    QDate last = first;
    // Extends the range through the weekend days that follow. A Wednesday with a Saturday–Sunday
    // weekend gives Saturday to Sunday.
    while (isWeekend(last.addDays(1), weekend))
        last = last.addDays(1);
    return {first, last};
}

QDate targetDay(ScheduleOption option, const QDate &today, const QList<Qt::DayOfWeek> &weekend)
{
    switch (option) {
    case ScheduleOption::today: return today;
    case ScheduleOption::tomorrow: return today.addDays(1);
    case ScheduleOption::thisWeekend: return designatedWeekend(today, weekend).first;
    case ScheduleOption::nextWeek: {
        if (!isWeekend(today, weekend))
            return today.addDays(7);
        // Weekdays counted from Sunday = 1 to Saturday = 7: Saturday gives two days, Sunday one, both Monday.
        const int fromSunday = today.dayOfWeek() % 7 + 1;
        // The result is always a Monday, whatever the region's weekend. With a Friday–Saturday
        // weekend, a Friday has fromSunday 6, so (9 − 6) % 7 = 3 days and the result is Monday.
        return today.addDays((9 - fromSunday) % 7);
    }
    }
    return today;
}

QDateTime scheduledDate(ScheduleOption option, const QDateTime &base, const QDateTime &now,
                        const QList<Qt::DayOfWeek> &weekend)
{
    const QDateTime localBase = base.toLocalTime();
    // The day comes from `now`; `base` only supplies the time of day.
    const QDate day = targetDay(option, now.toLocalTime().date(), weekend);
    const QDateTime moved = localBase.addDays(localBase.date().daysTo(day));
    // An invalid result falls back to `base` unchanged.
    return moved.isValid() ? moved : base;
}

std::optional<ScheduleOption> currentOption(const std::optional<QDateTime> &dueDate, const QDateTime &now,
                                            const QList<Qt::DayOfWeek> &weekend)
{
    if (!dueDate || !dueDate->isValid())
        return std::nullopt;
    const QDate today = now.toLocalTime().date();
    const QDate dueDay = dueDate->toLocalTime().date();
    // The first match in menu order wins. Take a Saturday–Sunday weekend: on a Saturday, a
    // Saturday due date shows "Today", and a Sunday due date shows "Tomorrow", not "This weekend".
    for (const ScheduleOption option : allOptions) {
        if (option == ScheduleOption::thisWeekend) {
            // Any day of the weekend counts here, not just its first day. On a Wednesday, a due
            // date on Sunday selects "This weekend".
            DayRange range = designatedWeekend(today, weekend);
            range.first = std::max(range.first, today);
            if (range.contains(dueDay))
                return option;
        } else if (targetDay(option, today, weekend) == dueDay) {
            return option;
        }
    }
    return std::nullopt;
}

} // namespace DueDateMenu
