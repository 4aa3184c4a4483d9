/*
 * Builds the form's list menu items from the store's calendars and names the recurrence menu's
 * fixed choices. Both list functions skip null calendars, so an index from selectedListIndex
 * matches the position in listItems.
 */
#include "editor/EditorMenus.h"

namespace editormenus {

QList<ListItem> listItems(const QList<EKCalendarPtr> &calendars)
{
    QList<ListItem> items;
    for (const EKCalendarPtr &calendar : calendars) {
        if (calendar)
            items.append({calendar->calendarIdentifier(), calendar->title(), calendar->color()});
    }
    return items;
}

int selectedListIndex(const QList<EKCalendarPtr> &calendars, const EKCalendarPtr &selection)
{
    if (!selection)
        return -1;
    int index = 0;
    for (const EKCalendarPtr &calendar : calendars) {
        if (!calendar)
            continue;
        // Lists match by identifier, not by object, so another object for the same list still
        // finds its item.
        if (calendar->calendarIdentifier() == selection->calendarIdentifier())
            return index;
        ++index;
    }
    return -1;
}

QList<NvlRecurrenceOption> recurrenceMenuOptions()
{
    return {NvlRecurrenceOption::none, NvlRecurrenceOption::daily, NvlRecurrenceOption::weekly,
            NvlRecurrenceOption::monthly, NvlRecurrenceOption::yearly};
}

bool showsCustomRecurrenceRow(NvlRecurrenceOption recurrence)
{
    return recurrence == NvlRecurrenceOption::custom;
}

bool isRecurrenceMenuEnabled(bool hasDueDate)
{
    return hasDueDate;
}

} // namespace editormenus
