/*
 * Builds the store reminder's new state from the working copy in a fixed order. The due date and
 * the recurrence are touched only when the copy marks them changed, so values the user left alone
 * stay as stored.
 */
#include "editor/ReminderUpdate.h"

#include "data/ReminderProperties.h"
#include "editor/NvlReminder.h"
#include "editor/SmartTypingText.h"

void updateReminder(EKReminder &reminder, const NvlReminder &copy)
{
    // A title the user left as the reminder holds it stays as it is, spaces included.
    const QString title = smarttyping::trimmedSpacesAndTabs(copy.title());
    // A copy title that trims to nothing, such as "  \t", is never written, so the reminder keeps
    // its old title.
    if (!title.isEmpty() && copy.title() != reminder.title())
        reminder.setTitle(title);
    reminder.setNotes(copy.notes());
    if (copy.dateChanged()) {
        if (copy.hasDueDate()) {
            // The old due date goes first, so only the new one remains.
            removeDueDate(reminder);
            setDueDate(reminder, copy.date(), copy.hasTime());
        } else {
            removeDueDateAlarmsAndRecurrence(reminder);
        }
    }
    // With a custom choice the stored recurrence rules stay untouched.
    if (copy.recurrenceChanged() && copy.recurrence() != NvlRecurrenceOption::custom) {
        removeAllRecurrenceRules(reminder);
        // When no rule comes back, the rules just removed stay removed.
        if (const auto rule = recurrenceRule(copy.recurrence()))
            reminder.addRecurrenceRule(*rule);
    }
    reminder.setPriority(copy.priority());
    reminder.setCalendar(copy.calendar());
}
