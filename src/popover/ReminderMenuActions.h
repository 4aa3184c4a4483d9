#pragma once

#include "platform/calendarstore/EKCalendar.h"
#include "platform/calendarstore/EKReminder.h"
#include "popover/DueDateMenu.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class RemindersService;
struct Alert;

// The one-step changes of a row's menu, each written at once, each made to the reminder as the store holds it then
// (the given one may be older). A write that fails leaves the reminder in memory as
// it is on disk (so no later save of it carries the failed change) and tells the user.
class ReminderMenuActions
{
public:
    // Tells the user that a write failed: a short message and the store's explanation.
    using FailureReporter = std::function<void(const QString &message, const QString &detail)>;

    // `service` defaults to the shared one, `reporter` to an alert.
    explicit ReminderMenuActions(RemindersService *service = nullptr, FailureReporter reporter = {});

    bool setPriority(const EKReminderPtr &reminder, int priority);
    // Nothing is written when the reminder is in that list already. A subtask moved to another list keeps its parent
    // and stands on its own in the new list's section.
    bool moveReminder(const EKReminderPtr &reminder, const EKCalendarPtr &calendar);
    // Moves the due date onto the option's day, keeping the time of a timed reminder (from now, for a reminder
    // without one, as an all-day reminder). Only the alarm at the old due moment moves; other alarms stay.
    bool applyOption(const EKReminderPtr &reminder, DueDateMenu::ScheduleOption option, const QDateTime &now,
                     const QList<Qt::DayOfWeek> &weekend);
    // Removes the due date, every alarm and the repetition.
    bool clearDueDate(const EKReminderPtr &reminder);

    // Puts the reminder back to what was last read from its file, in `calendar` (its list before the change).
    static void revertToSaved(EKReminder &reminder, const EKCalendarPtr &calendar);
    static void alertReporter(const QString &message, const QString &detail);

private:
    bool save(const EKReminderPtr &reminder, const EKCalendarPtr &calendarBefore);

    RemindersService &m_service;
    FailureReporter m_reporter;
};

// Removing a reminder after the user confirmed it, with every reminder below it in the store: its subtasks, theirs
// (other programs make those), completed ones and those in other lists too, which the lists do not show. When one
// of them is found not removable beforehand, none go. A failure while removing (another program acting in between)
// stops there: what was removed stays removed, the parent and what was not reached yet stay. The first failure is
// reported.
class ReminderRemoval
{
public:
    // What removing a reminder takes with it: the reminder and the reminders below it, each before its own parent.
    struct Subtree
    {
        EKReminderPtr reminder;
        QList<EKReminderPtr> subtasks;
    };

    explicit ReminderRemoval(RemindersService *service = nullptr, ReminderMenuActions::FailureReporter reporter = {});

    // The confirmation: title, message (which says how many subtasks go with it when there are any), Delete and
    // Cancel.
    static Alert confirmation(const EKReminder &reminder, qsizetype subtasks);
    // What the store holds below the reminder now, from its records (only files that changed are read); nothing
    // (reported) when the store could not be read.
    std::optional<Subtree> subtree(const EKReminderPtr &reminder);
    // Removes the subtasks, deepest first, then the reminder, once each of them was found removable.
    bool remove(const Subtree &tree);

private:
    // Why the removal was refused: which of them lies in a read-only folder, else the store's explanation.
    QString refusal(const Subtree &tree, const QList<EKReminderPtr> &all, const QString &error) const;

    RemindersService &m_service;
    ReminderMenuActions::FailureReporter m_reporter;
};

// Asks with the program's alert, saying how many subtasks go with the reminder whenever the store holds any below it,
// and removes on confirmation. `reminder` is as its file holds it now (the caller read it): the question names it
// so, and the removal starts from it. `afterRemoval` runs only when the removal succeeded (the editor closes then, and
// stays open on a failure). When more subtasks would go than the question said (some turned up while it was open),
// it is asked again with them counted. The question comes from the event loop, once the menu or button that asked
// for it is done. A failure goes to `reporter` (the popover's own message), else to an alert.
void removeReminderAlert(const EKReminderPtr &reminder, std::function<void()> afterRemoval = {},
                         ReminderMenuActions::FailureReporter reporter = {});
