#pragma once

#include "data/RecurrenceOption.h"
#include "platform/calendarstore/EKCalendar.h"

#include <QColor>
#include <QList>
#include <QString>

// The items of the form's list and recurrence menus.
namespace editormenus {

struct ListItem
{
    QString identifier;
    QString title;
    QColor color;
};
// The store's lists in store order; the menu has no item for "no list".
QList<ListItem> listItems(const QList<EKCalendarPtr> &calendars);
// The item showing `selection`, or -1 when it is none of them (no item is then selected).
int selectedListIndex(const QList<EKCalendarPtr> &calendars, const EKCalendarPtr &selection);

// The menu's choices: none, daily, weekly, monthly, yearly. A custom recurrence is shown as a row of its own that
// can only be cleared.
QList<NvlRecurrenceOption> recurrenceMenuOptions();
bool showsCustomRecurrenceRow(NvlRecurrenceOption recurrence);
// The menu is dimmed and disabled without a due date; the custom row never is.
bool isRecurrenceMenuEnabled(bool hasDueDate);

} // namespace editormenus
